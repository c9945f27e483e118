// RegEinlesen and EndeSpeichern on a window held in memory, with the store in a home folder of
// the test's own.
#include "settings/stored_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/values.h"
#include "settings/registry.h"
#include "support/temp_home.h"

namespace skyvane {
namespace {

// Key name of the program-wide values (WindowState, OrgCapHeight, BorderWidth, DezBreite,
// DezLaenge), as opposed to the per-control keys that controlKey gives.
const std::string Programm(ProgramKey);

class StoredSettings : public ::testing::Test {
protected:
    StoredSettings() { design(window); }
    // Some tests switch the decimal separator to a comma, and that setting outlives the fixture.
    // Putting the point back here keeps later tests, including LocaleNumbers, reading and writing
    // with the point.
    ~StoredSettings() override { setDecimalSeparator('.'); }

    // The designed window is 9360 by 7800 twips outside and 9360 by 7305 inside, so 495 twips of
    // caption and frame lie around the inner height and none around the width. The later size
    // tests build on these numbers. Anzeige_Logo's tag "X" keeps it out of both reading and
    // writing.
    static void design(RecordingControls& w) {
        w.addWindow(1500, 1200, 9360, 7800);
        w.setInnerSize(9360, 7305);
        w.addPictureBox("Anzeige_Sats", 6705, 2880, 2310, 2310);
        w.addPictureBox("Anzeige_Tacho", 3600, 360, 2895, 2895);
        w.addPictureBox("Anzeige_Logo", 100, 100, 300, 300).tag = "X";
        w.addLabel("GPS_Status", 6885, 90, 2160, 285);
        w.addLabel("Uhrzeit", 7380, 5940, 1215, 435);
    }

    // With the default metrics the desktop member supplies the monitor area. Tests that check
    // off-desktop positions assign it before calling.
    void read(const DesktopMetrics& metrics = {}) { RegEinlesen(window, events, settings, metrics, desktop); }
    // The values of an end right after a layout.
    EndValues settled() const {
        // Takes LastScaleWidth and LastScaleHeight from the window's current scale size, as if a
        // layout had just run. A property the window never recorded counts as 0.
        EndValues values;
        values.LastScaleWidth = window.number(MainWindowName, NumberProperty::ScaleWidth).value_or(0);
        values.LastScaleHeight = static_cast<std::int32_t>(window.number(MainWindowName, NumberProperty::ScaleHeight).value_or(0));
        return values;
    }
    void end(const EndValues& values) { EndeSpeichern(window, events, values); }

    static void store(const std::string& control, const std::string& value, const std::string& text) {
        // Writes under the control's own key, the same key that RegEinlesen reads and
        // EndeSpeichern writes.
        WriteRegString(HKEY_CURRENT_USER, controlKey(control), value, text);
    }
    static std::string stored(const std::string& key, const std::string& value) {
        return ReadRegString(HKEY_CURRENT_USER, key, value, "<none>");
    }
    // The properties set on a control, by name, in the order they were set.
    std::vector<std::string> setOn(const std::string& control) const {
        // Log entries have the form "Control.Property=value". For example, "Uhrzeit.FontSize=9.75"
        // yields "FontSize". The prefix check with the trailing dot keeps a control whose name
        // begins with another's from matching.
        std::vector<std::string> names;
        for (const std::string& entry : window.log) {
            if (entry.rfind(control + ".", 0) != 0) continue;
            names.push_back(entry.substr(control.size() + 1, entry.find('=') - control.size() - 1));
        }
        return names;
    }
    double number(const std::string& control, NumberProperty property) const {
        // Gives -1 when the property was never set, a value no case expects.
        return window.number(control, property).value_or(-1);
    }

    // Gives the store a home of its own, so no test sees another's values. Loop tests call newRun
    // on it before each case.
    test::TempHome home;
    RecordingControls window;
    NoEvents events;
    SettingsTable settings;
    // The monitor area in twips that read passes on. The fit test overrides it per case.
    MonitorArea desktop{0, 0, 15360, 11520};
};

using Names = std::vector<std::string>;

// --- RegEinlesen -------------------------------------------------------------------------------

TEST_F(StoredSettings, WithNothingStoredEveryControlKeepsItsDesign) {
    RecordingControls designed;
    design(designed);
    // The designed copy is the reference. Reading an empty store must leave every participating
    // control equal to it, and must put the defaults 200, 720 and 50 into settings 10 to 12.
    read();
    for (const std::string& name : participatingControls(designed))
        EXPECT_TRUE(window.control(name) == designed.control(name)) << name;
    EXPECT_EQ(settings.at(10), "200");
    EXPECT_EQ(settings.at(11), "720");
    EXPECT_EQ(settings.at(12), "50");
}

TEST_F(StoredSettings, ReadsEachControlsValuesInTheDesignedOrder) {
    read();
    // Read order differs from the write order checked further down. Here BackStyle comes before
    // BackColor, and position arrives as Top then Left.
    EXPECT_EQ(setOn("Uhrzeit"), (Names{"FontName", "FontSize", "FontBold", "FontItalic", "FontStrikethru",
                                       "FontUnderline", "ForeColor", "BackStyle", "BackColor", "AutoSize", "Top",
                                       "Left", "Width", "Height"}));
    EXPECT_EQ(setOn("Anzeige_Tacho"), (Names{"FontName", "FontSize", "FontBold", "FontItalic", "FontStrikethru",
                                             "FontUnderline", "ForeColor", "BackColor", "AutoSize", "Top", "Left",
                                             "Width", "Height"}))
        << "a picture box has no BackStyle";
    // The main window gets neither BackStyle nor AutoSize.
    EXPECT_EQ(setOn("GPSWindow"), (Names{"FontName", "FontSize", "FontBold", "FontItalic", "FontStrikethru",
                                         "FontUnderline", "ForeColor", "BackColor", "Top", "Left", "Width", "Height"}));
    EXPECT_TRUE(setOn("Anzeige_Logo").empty()) << "tagged X";
    // The first entry that does not belong to the window must be Anzeige_Sats's, the first
    // designed control. That shows the window is read before the controls.
    const auto first = std::find_if(window.log.begin(), window.log.end(),
                                    [](const std::string& e) { return e.rfind("GPSWindow.", 0) != 0; });
    EXPECT_EQ(first->rfind("Anzeige_Sats.", 0), 0u) << "the window first, then the controls in their order";
}

struct ReadCase {
    const char* legend;
    const char* control;
    const char* value;
    const char* text;
    // The stored value name and the log's property name can differ, for example PosLeft is logged
    // as Left and WinWidth as Width.
    const char* property;  // as the window's log names it
    const char* applied;   // the change made, nullptr when the property refuses the text
};

TEST_F(StoredSettings, EachStoredTextThePropertyTakesOrRefuses) {
    // Among the cases, BackColor -2147483633 read as unsigned is 4294967296 - 2147483633 =
    // 2147483663, that is 0x8000000F. Also, 16777216 is 2^24, one past the largest 24-bit colour.
    const ReadCase cases[] = {
        {"font name", "Uhrzeit", "FontName", "DejaVu Sans", "FontName", "DejaVu Sans"},
        {"empty font name", "Uhrzeit", "FontName", "", "FontName", nullptr},
        {"font size", "Uhrzeit", "FontSize", "13.5", "FontSize", "13.5"},
        {"font size with blanks around it", "Uhrzeit", "FontSize", " 12 ", "FontSize", "12"},
        {"font size in another locale's form", "Uhrzeit", "FontSize", "13,5", "FontSize", nullptr},
        {"font size 0", "Uhrzeit", "FontSize", "0", "FontSize", nullptr},
        {"font size that is no number", "Uhrzeit", "FontSize", "big", "FontSize", nullptr},
        {"bold as -1", "Uhrzeit", "FontBold", "-1", "FontBold", "1"},
        {"bold as True", "Uhrzeit", "FontBold", "True", "FontBold", "1"},
        {"bold as yes", "Uhrzeit", "FontBold", "yes", "FontBold", nullptr},
        {"colour", "Uhrzeit", "ForeColor", "255", "ForeColor", "255"},
        {"colour beyond 24 bits", "Uhrzeit", "ForeColor", "16777216", "ForeColor", nullptr},
        {"system colour in its stored negative form", "Uhrzeit", "BackColor", "-2147483633", "BackColor",
         "2147483663"},
        {"opaque", "Uhrzeit", "BackStyle", "1", "BackStyle", "1"},
        {"back style 2", "Uhrzeit", "BackStyle", "2", "BackStyle", nullptr},
        {"back style of a picture box", "Anzeige_Tacho", "BackStyle", "1", "BackStyle", nullptr},
        {"negative left", "Uhrzeit", "PosLeft", "-300", "Left", "-300"},
        {"negative width", "Uhrzeit", "WinWidth", "-15", "Width", nullptr},
        {"auto-size of the window", "GPSWindow", "AutoSize", "-1", "AutoSize", nullptr},
    };
    for (const ReadCase& c : cases) {
        // Each case starts from a fresh window and log, so the first entry with the prefix is this
        // case's change alone.
        home.newRun();
        store(c.control, c.value, c.text);
        window = RecordingControls();
        design(window);
        read();
        const std::string prefix = std::string(c.control) + "." + c.property + "=";
        const auto change = std::find_if(window.log.begin(), window.log.end(),
                                         [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        if (c.applied) {
            ASSERT_NE(change, window.log.end()) << c.legend;
            EXPECT_EQ(*change, prefix + c.applied) << c.legend;
        } else {
            EXPECT_EQ(change, window.log.end()) << c.legend << ": " << *change;
        }
        // Removing the control's key stops this case's value from reaching the next case.
        DeleteRegKey(HKEY_CURRENT_USER, controlKey(c.control));
    }
}

TEST_F(StoredSettings, NumbersReadInTheLocalesDecimalForm) {
    setDecimalSeparator(',');
    store("Uhrzeit", "FontSize", "13,5");
    // With a comma as separator, "13.5" is refused, so GPS_Status keeps its designed font size of
    // 9.75.
    store("GPS_Status", "FontSize", "13.5");
    read();
    EXPECT_EQ(number("Uhrzeit", NumberProperty::FontSize), 13.5);
    EXPECT_EQ(number("GPS_Status", NumberProperty::FontSize), 9.75) << "a point is not this locale's separator";
}

struct SizeCase {
    const char* legend;
    std::int16_t frameWidth;
    // nullptr means the value is absent. For the stored width and height it means nothing is
    // written.
    const char* storedBorder;  // nullptr: absent
    double captionMenuHeight;
    const char* storedCaption;
    const char* storedWidth;
    const char* storedHeight;
    double width, height;
};

TEST_F(StoredSettings, TheWindowKeepsItsInnerAreaWhenTheDesktopsFrameChanged) {
    const SizeCase cases[] = {
        {"nothing stored, the standard frame", 60, nullptr, 540, nullptr, nullptr, nullptr, 9360, 7800},
        {"nothing stored, a wider frame", 75, nullptr, 540, nullptr, nullptr, nullptr, 9390, 7830},
        {"frame 15 twips wider than stored", 75, "60", 540, "540", "9000", "7000", 9030, 7030},
        {"frame narrower than stored", 60, "75", 540, "540", "9000", "7000", 8970, 6970},
        {"caption and menu taller than stored", 60, "60", 585, "540", "9000", "7000", 9000, 7045},
        {"width stored as 0", 60, "60", 540, "540", "0", "7000", 9360, 7000},
        {"width that is no number", 60, "60", 540, "540", "wide", "7000", 9360, 7000},
    };
    for (const SizeCase& c : cases) {
        home.newRun();
        const auto put = [](const std::string& key, const char* value, const char* text) {
            // A null text deletes the whole key, not just the one value.
            if (text) WriteRegString(HKEY_CURRENT_USER, key, value, text);
            else DeleteRegKey(HKEY_CURRENT_USER, key);
        };
        // Both keys are cleared first, so a case never sees the previous case's border, caption or
        // size.
        DeleteRegKey(HKEY_CURRENT_USER, Programm);
        DeleteRegKey(HKEY_CURRENT_USER, controlKey("GPSWindow"));
        put(Programm, "BorderWidth", c.storedBorder);
        put(Programm, "OrgCapHeight", c.storedCaption);
        if (c.storedWidth) store("GPSWindow", "WinWidth", c.storedWidth);
        if (c.storedHeight) store("GPSWindow", "WinHeight", c.storedHeight);
        window = RecordingControls();
        design(window);
        // The braces fill DesktopMetrics as caption-and-menu height first, then frame width.
        read({c.captionMenuHeight, c.frameWidth});
        EXPECT_EQ(number("GPSWindow", NumberProperty::Width), c.width) << c.legend;
        EXPECT_EQ(number("GPSWindow", NumberProperty::Height), c.height) << c.legend;
    }
}

struct FitCase {
    const char* legend;
    const char* left;
    const char* top;
    MonitorArea desktop;
    double expectedLeft, expectedTop;
};

TEST_F(StoredSettings, AWindowStoredOffTheDesktopIsMovedBackOntoIt) {
    const MonitorArea xga{0, 0, 15360, 11520};
    // The window is 9360 by 7800. A window showing less than 500 twips on a side is moved so that
    // its far edge meets the desktop's. For example, 15360 - 9360 = 6000 for the left, 11520 -
    // 7800 = 3720 for the top, and 12000 - 9360 = 2640 on the smaller desktop. Left 14860 leaves
    // exactly 500 showing and stays. An empty area leaves the stored position as it is.
    const FitCase cases[] = {
        {"on the desktop", "1500", "1200", xga, 1500, 1200},
        {"left edge beyond the desktop's right", "15000", "1200", xga, 6000, 1200},
        {"right edge left of 500", "-9000", "1200", xga, 6000, 1200},
        {"500 twips still showing", "14860", "1200", xga, 14860, 1200},
        {"top beyond the desktop's bottom", "1500", "11100", xga, 1500, 3720},
        {"bottom edge above 500", "1500", "-7400", xga, 1500, 3720},
        {"a smaller desktop now", "12000", "1200", {0, 0, 12000, 9000}, 2640, 1200},
        {"no desktop known", "15000", "11100", {}, 15000, 11100},
    };
    for (const FitCase& c : cases) {
        home.newRun();
        store("GPSWindow", "PosLeft", c.left);
        store("GPSWindow", "PosTop", c.top);
        window = RecordingControls();
        design(window);
        desktop = c.desktop;
        read();
        EXPECT_EQ(number("GPSWindow", NumberProperty::Left), c.expectedLeft) << c.legend;
        EXPECT_EQ(number("GPSWindow", NumberProperty::Top), c.expectedTop) << c.legend;
    }
}

// --- EndeSpeichern -----------------------------------------------------------------------------

TEST_F(StoredSettings, WritesEveryControlsValuesInTheDesignedOrder) {
    EndValues values = settled();
    values.LatDeg = 48.137154;
    values.LonDeg = -11.5;
    end(values);
    // Names come in file order, so these lists fix the write order per key. That order puts
    // BackColor before BackStyle and PosTop before PosLeft.
    const std::string file = home.storeText();
    EXPECT_EQ(test::valueNamesInFile(file, "Software\\Skyvane\\Uhrzeit"),
              (Names{"FontName", "FontSize", "FontBold", "FontItalic", "FontStrikethru", "FontUnderline", "ForeColor",
                     "BackColor", "BackStyle", "AutoSize", "PosTop", "PosLeft", "WinWidth", "WinHeight"}));
    EXPECT_EQ(test::valueNamesInFile(file, "Software\\Skyvane\\Anzeige_Sats"),
              (Names{"FontName", "FontSize", "FontBold", "FontItalic", "FontStrikethru", "FontUnderline", "ForeColor",
                     "BackColor", "AutoSize", "PosTop", "PosLeft", "WinWidth", "WinHeight"}));
    EXPECT_EQ(test::valueNamesInFile(file, "Software\\Skyvane\\GPSWindow"),
              (Names{"FontName", "FontSize", "FontBold", "FontItalic", "FontStrikethru", "FontUnderline", "ForeColor",
                     "BackColor", "PosTop", "PosLeft", "WinWidth", "WinHeight"}));
    EXPECT_TRUE(test::valueNamesInFile(file, "Software\\Skyvane\\Anzeige_Logo").empty()) << "tagged X";
    EXPECT_EQ(test::valueNamesInFile(file, Programm),
              (Names{"WindowState", "OrgCapHeight", "BorderWidth", "DezBreite", "DezLaenge"}));

    // Without a read, these are the designed defaults. WinHeight is the outer 7800, not the inner
    // 7305.
    EXPECT_EQ(stored(controlKey("Uhrzeit"), "FontName"), "Arial");
    EXPECT_EQ(stored(controlKey("Uhrzeit"), "FontSize"), "9.75");
    EXPECT_EQ(stored(controlKey("Uhrzeit"), "FontBold"), "0");
    EXPECT_EQ(stored(controlKey("Uhrzeit"), "BackColor"), "16777215");
    EXPECT_EQ(stored(controlKey("Uhrzeit"), "PosTop"), "5940");
    EXPECT_EQ(stored(controlKey("GPSWindow"), "WinHeight"), "7800");
    EXPECT_EQ(stored(Programm, "WindowState"), "0");
    EXPECT_EQ(stored(Programm, "OrgCapHeight"), "540");
    EXPECT_EQ(stored(Programm, "BorderWidth"), "60");
    // LatDeg is stored as DezBreite and LonDeg as DezLaenge.
    EXPECT_EQ(stored(Programm, "DezBreite"), "48.137154");
    EXPECT_EQ(stored(Programm, "DezLaenge"), "-11.5");
}

TEST_F(StoredSettings, TextsOfTheStoredValues) {
    window.setFlag("Uhrzeit", FlagProperty::FontBold, true);
    // 0x8000000F sets the high bit, so as a signed 32-bit number it reads -2147483633.
    window.setColour("Uhrzeit", ColourProperty::BackColor, 0x8000000F);
    window.setNumber("Uhrzeit", NumberProperty::FontSize, 13.5);
    // The separator is set after the window is changed but before the end, so only the texts
    // written by EndeSpeichern take the comma.
    setDecimalSeparator(',');
    EndValues values = settled();
    values.LatDeg = 48.137154;
    end(values);
    EXPECT_EQ(stored(controlKey("Uhrzeit"), "FontBold"), "-1");
    EXPECT_EQ(stored(controlKey("Uhrzeit"), "BackColor"), "-2147483633") << "a system colour, as a signed number";
    EXPECT_EQ(stored(controlKey("Uhrzeit"), "FontSize"), "13,5") << "the locale's separator";
    EXPECT_EQ(stored(Programm, "DezBreite"), "48,137154");
}

TEST_F(StoredSettings, AWindowNotInItsNormalStateEndsMinimised) {
    // A maximised window ends minimised, and WindowState stores 1.
    window.setMainWindowState(WindowState::Maximized);
    end(settled());
    EXPECT_EQ(window.mainWindowState(), WindowState::Minimized);
    EXPECT_EQ(stored(Programm, "WindowState"), "1");
}

TEST_F(StoredSettings, WithoutALayoutSinceTheInnerSizeChangedTheLastLaidOutAreaIsStored) {
    // Without a layout for the current inner 9360 by 7305, the last laid-out area is stored. The
    // 495 of caption and frame is added to the height (7000 + 495 = 7495). Nothing is added to the
    // width, because its outer and inner sizes match.
    EndValues values = settled();
    values.LastScaleWidth = 9000;
    values.LastScaleHeight = 7000;
    end(values);
    EXPECT_EQ(stored(controlKey("GPSWindow"), "WinWidth"), "9000");
    EXPECT_EQ(stored(controlKey("GPSWindow"), "WinHeight"), "7495") << "the inner 7000 with the 495 around it";
}

TEST_F(StoredSettings, AfterAResetTheControlKeysGoAndTheProgramValuesStay) {
    EndValues values = settled();
    values.LatDeg = 48.5;
    end(values);
    home.newRun();
    // The first end writes everything. This second end, with SaveLayoutOnExit off, must delete the
    // control keys and leave DezBreite at 48.5, while OrgCapHeight and BorderWidth stay stored.
    values.SaveLayoutOnExit = false;
    values.LatDeg = 10;
    end(values);
    home.newRun();
    for (const std::string& name : participatingControls(window))
        EXPECT_EQ(stored(controlKey(name), "FontName"), "<none>") << name;
    EXPECT_EQ(stored(Programm, "OrgCapHeight"), "540");
    EXPECT_EQ(stored(Programm, "BorderWidth"), "60");
    EXPECT_EQ(stored(Programm, "DezBreite"), "48.5") << "not written after a reset";
}

TEST(LocaleNumbers, TextAndBack) {
    // This is a plain TEST, so it runs with the point separator that the fixture's destructor
    // restores.
    struct Case {
        const char* legend;
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {"whole", 3600, 7, "3600"},
        {"fraction", 9.75, 7, "9.75"},
        {"negative zero", -0.0, 15, "0"},
        {"single precision", 1.0 / 3, 7, "0.3333333"},
        {"double precision", 48.137154, 15, "48.137154"},
        {"small", 0.00001, 15, "1E-05"},
    };
    for (const Case& c : cases) {
        // digits caps the significant digits. For example, 1/3 at 7 gives 0.3333333, and 0.00001
        // takes exponent form. Each text must read back within 1e-6 of the value.
        EXPECT_EQ(localeNumberText(c.value, c.digits), c.text) << c.legend;
        EXPECT_NEAR(localeNumber(c.text).value_or(-1), c.value, 1e-6) << c.legend;
    }
    // An empty text gives no number, and so does one beyond the range of a double.
    EXPECT_FALSE(localeNumber(""));
    EXPECT_FALSE(localeNumber("1e999")) << "beyond a double";
}

}  // namespace
}  // namespace skyvane
