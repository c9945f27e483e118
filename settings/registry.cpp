/*
 * Keeps the program's settings in two RegFile stores, one for each root, plus one process-wide
 * Registry that is built from the environment on first use. A read looks up the key path and value
 * name, both cut at their first NUL, in the chosen root's tree. When no value of the expected type
 * is found, the read falls back to the caller's RegDefault, converted by asDword or asText. A
 * write or delete passes the store a lambda over its tree through update, and the store decides
 * whether the change is saved. The free functions send every call through currentRegistry, which
 * useRegistryFolders can replace.
 */
#include "settings/registry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <pwd.h>
#include <unistd.h>

#include "base/values.h"

namespace skyvane {

namespace {

namespace fs = std::filesystem;

// Names cross the registry interface as C strings: they end at the first NUL.
std::string_view cName(std::string_view name) { return name.substr(0, name.find('\0')); }

// An absolute folder from the environment; relative ones are ignored, as XDG asks.
fs::path absoluteFolder(const char* variable) {
    // An unset variable, or a value that does not start with '/', gives an empty path, which
    // callers test as "no folder".
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// The range check runs after rounding, so a value that rounds outside the signed 32-bit range
// gives 0 instead of wrapping: 2.5 gives 2, 3.5 gives 4, and 2147483647.6 rounds to 2147483648 and
// gives 0.
std::int32_t dwordOf(double value) {
    if (!std::isfinite(value)) return 0;
    const double rounded = std::nearbyint(value);  // the default rounding: halves to even
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return 0;
    return static_cast<std::int32_t>(rounded);
}

std::string_view trimmedBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The one Registry of the process, held in a function-local static; it stays empty until
// currentRegistry builds it or useRegistryFolders replaces it.
std::unique_ptr<Registry>& processRegistry() {
    static std::unique_ptr<Registry> registry;
    return registry;
}

}  // namespace

// The user folder comes from XDG_CONFIG_HOME if absolute, else HOME/.config, else the password
// entry's home/.config; with none of these, currentUser stays empty. The machine folder comes from
// SKYVANE_MACHINE_DIR if absolute, else /etc/skyvane.
RegistryFolders RegistryFolders::fromEnvironment() {
    RegistryFolders folders;
    fs::path config = absoluteFolder("XDG_CONFIG_HOME");
    if (config.empty()) {
        fs::path home = absoluteFolder("HOME");
        if (home.empty()) {
            // The password entry is consulted only when HOME is missing or relative, and its home
            // directory must itself be absolute to be used.
            if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr &&
                                                               user->pw_dir[0] == '/') {
                home = user->pw_dir;
            }
        }
        if (!home.empty()) config = home / ".config";
    }
    if (!config.empty()) folders.currentUser = config / "skyvane";
    folders.localMachine = absoluteFolder("SKYVANE_MACHINE_DIR");
    if (folders.localMachine.empty()) folders.localMachine = "/etc/skyvane";
    return folders;
}

std::int32_t RegDefault::asDword() const {
    switch (kind_) {
        case Kind::Text: {
            // Spaces and tabs are trimmed before parsing, so " 42\t" gives 42; a text NumberOf
            // finds no number in gives 0.
            const auto number = NumberOf(trimmedBlanks(text_));
            return number ? dwordOf(*number) : 0;
        }
        case Kind::Integer:
            // An integer outside the 32-bit range gives 0 rather than a truncated value, e.g.
            // 5000000000 gives 0.
            return integer_ >= INT32_MIN && integer_ <= INT32_MAX ? static_cast<std::int32_t>(integer_) : 0;
        case Kind::Real:
            return dwordOf(real_);
        case Kind::Flag:
            // A flag holds only -1 or 0, so this cast cannot leave the range.
            return static_cast<std::int32_t>(integer_);
    }
    return 0;
}

std::string RegDefault::asText() const {
    switch (kind_) {
        case Kind::Text:
            return text_;
        case Kind::Integer:
            return std::to_string(integer_);
        case Kind::Real: {
            char buf[32];
            // Prints 15 significant digits with %G, so 0.1 prints as 0.1 and 1e20 as 1E+20;
            // negative zero is passed as 0.0 so that it prints as 0.
            std::snprintf(buf, sizeof buf, "%.15G", real_ == 0 ? 0.0 : real_);
            std::string text = buf;
            for (char& c : text) {
                // With a comma separator, 2.5 becomes "2,5".
                if (c == '.') c = decimalSeparator();
            }
            return text;
        }
        case Kind::Flag:
            return integer_ != 0 ? "True" : "False";
    }
    return {};
}

// The two stores differ in their folder, their root name and the flag passed third, which is true
// only for the user root.
Registry::Registry(const RegistryFolders& folders)
    : currentUser_(folders.currentUser, "HKEY_CURRENT_USER", true),
      localMachine_(folders.localMachine, "HKEY_LOCAL_MACHINE", false) {}

const RegValue* Registry::find(RegRoot root, std::string_view keyPath, std::string_view valueName) {
    // Because both names are cut at the first NUL, "Key\0rest" finds "Key".
    return file(root).tree().find(cName(keyPath), cName(valueName));
}

std::int32_t Registry::readDword(RegRoot root, std::string_view keyPath, std::string_view valueName,
                                 const RegDefault& defaultValue) {
    const RegValue* value = find(root, keyPath, valueName);
    // Only a REG_DWORD counts; a REG_SZ stored under the same name is not parsed, and the default
    // is returned instead.
    if (value != nullptr && value->type == REG_DWORD) return static_cast<std::int32_t>(value->number);
    return defaultValue.asDword();
}

std::string Registry::readString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                                 const RegDefault& defaultValue) {
    const RegValue* value = find(root, keyPath, valueName);
    if (value != nullptr && value->type == REG_SZ) return std::string(cName(value->text));
    return defaultValue.asText();
}

// Returns update's result, and the lambda returns setValue's result, so a refused path or value
// fails the call.
bool Registry::writeString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                           std::string_view text) {
    // Copies: a batch applies the change again when it ends.
    return file(root).update([path = std::string(cName(keyPath)), name = std::string(cName(valueName)),
                              value = RegValue::sz(text)](RegTree& tree) { return tree.setValue(path, name, value); });
}

bool Registry::deleteKey(RegRoot root, std::string_view keyPath) {
    // Captures its own copy of the cut path, as writeString does, because the lambda may run again
    // later.
    return file(root).update([path = std::string(cName(keyPath))](RegTree& tree) { return tree.deleteKey(path); });
}

// Only the user store is asked. An empty kept name means there is nothing to report, and the
// notice is empty too.
std::string Registry::takeDamageNotice() {
    const std::string kept = currentUser_.takeKeptDamagedCopy();
    if (kept.empty()) return {};
    return "settings file was damaged; kept as " + kept + "; defaults used";
}

Registry& currentRegistry() {
    auto& registry = processRegistry();
    // Built from the environment on the first call; every later call reuses the same object.
    if (!registry) registry = std::make_unique<Registry>(RegistryFolders::fromEnvironment());
    return *registry;
}

void useRegistryFolders(const RegistryFolders& folders) {
    // Destroys the previous Registry, which is why no RegistryBatch may still be open on it.
    processRegistry() = std::make_unique<Registry>(folders);
}

std::int32_t ReadRegDword(RegRoot root, std::string_view keyPath, std::string_view valueName,
                          const RegDefault& defaultValue) {
    return currentRegistry().readDword(root, keyPath, valueName, defaultValue);
}

std::string ReadRegString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                          const RegDefault& defaultValue) {
    return currentRegistry().readString(root, keyPath, valueName, defaultValue);
}

void WriteRegString(RegRoot root, std::string_view keyPath, std::string_view valueName, std::string_view text) {
    currentRegistry().writeString(root, keyPath, valueName, text);
}

void DeleteRegKey(RegRoot root, std::string_view keyPath) { currentRegistry().deleteKey(root, keyPath); }

std::string SettingsDamageNotice() { return currentRegistry().takeDamageNotice(); }

}  // namespace skyvane
