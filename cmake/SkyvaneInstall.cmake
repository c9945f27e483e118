# What `cmake --install` puts where, and the Debian package CPack makes of it (`cpack -G DEB`
# from the build folder, or scripts/package.sh). The shipped files go to share/skyvane, where the
# programs look for them: ../share/skyvane next to themselves.
include(GNUInstallDirs)

set(SKYVANE_APP_ID org.skyvane.Skyvane)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(programs skyvane-sim skyvane-replay)
set(man_pages skyvane-sim skyvane-replay)
if(SKYVANE_BUILD_GUI)
  list(PREPEND programs skyvane)
  list(PREPEND man_pages skyvane)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/i18n/languages/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skyvane/Language
        FILES_MATCHING PATTERN "*.lng")

# Manual pages and the changelog go compressed, as Debian has them; gzip -n keeps the bytes the
# same from build to build.
set(compressed)
foreach(page ${man_pages})
  list(APPEND compressed ${packaging}/man/${page}.1)
endforeach()
list(APPEND compressed ${packaging}/changelog)
set(compressed_outputs)
foreach(file ${compressed})
  get_filename_component(name ${file} NAME)
  set(out ${PROJECT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${PROJECT_BINARY_DIR}/packaging/${name}
    COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/packaging/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND compressed_outputs ${out})
endforeach()
add_custom_target(skyvane_packaging_files ALL DEPENDS ${compressed_outputs})
foreach(page ${man_pages})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${packaging}/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(SKYVANE_BUILD_GUI)
  install(FILES ${packaging}/${SKYVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging}/${SKYVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${packaging}/icons/${SKYVANE_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The PNG sizes are rendered from the SVG by scripts/render-icons.sh and kept in the tree.
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${packaging}/icons/${size}x${size}/${SKYVANE_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skyvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Skyvane developers <dev@skyvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "status display for a GPS receiver on a serial line")
# Lines of the extended description as Debian wants them: at most 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Skyvane shows what a GPS receiver on a serial port reports, in one window:"
  "a speedometer, a compass, a sky view of the satellites, an altitude and"
  "speed profile, a signal bar, the position, the clock, the fix state and the"
  "time to fix, the DGPS state, an odometer and the raw data log. It finds the"
  "port and the baud rate of the receiver by itself, and reads an FM/RDS/TMC"
  "receiver on the same line."
  ""
  "The package also holds skyvane-sim, which simulates a receiver on a"
  "pseudo-terminal, and skyvane-replay, which decodes a recorded receiver log.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.skyvane.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window is designed in Arial, whose metrics Liberation Sans shares; documents and web pages
# open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils")
include(CPack)
