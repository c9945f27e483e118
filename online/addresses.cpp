/*
 * Reads each address from the current user's registry at every call, and uses the compiled default
 * when none is stored; the update server and the logo host also lose their trailing slashes.
 */
#include "online/addresses.h"

#include "settings/registry.h"

namespace skyvane {
namespace {

constexpr const char* ProgramKey = "Software\\Skyvane\\Programm";

std::string stored(const char* valueName, const char* defaultValue) {
    return ReadRegString(HKEY_CURRENT_USER, ProgramKey, valueName, defaultValue);
}

std::string withoutTrailingSlashes(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace

std::string GermanHomepage() { return stored(HomepageGermanValue, HomepageGermanDefault); }
std::string InternationalHomepage() { return stored(HomepageInternationalValue, HomepageInternationalDefault); }

std::string Homepage(const std::string& currentLanguage) {
    return currentLanguage == "german" ? GermanHomepage() : InternationalHomepage();
}

std::string UpdateServer() { return withoutTrailingSlashes(stored(UpdateServerValue, UpdateServerDefault)); }
std::string LogoHost() { return withoutTrailingSlashes(stored(LogoHostValue, LogoHostDefault)); }

}  // namespace skyvane
