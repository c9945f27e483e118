#pragma once
// `Registry`: the four operations through which the program keeps its settings. Every caller
// names root, key path and value name itself; a read that finds no value of the expected type
// returns the caller's default, and a write or delete that fails changes nothing and is not
// reported to the caller (only the `Registry` methods tell whether it worked). So a value never
// stored and one that cannot be read look alike.
//
// The two roots live in files (see reg_store.h):
//   HKEY_CURRENT_USER   $XDG_CONFIG_HOME/skyvane/registry.reg (else ~/.config/skyvane/...)
//   HKEY_LOCAL_MACHINE  /etc/skyvane/registry.reg, read only ($SKYVANE_MACHINE_DIR overrides)
// Key paths use backslashes between levels; keys and value names ignore case. Texts are
// Windows-1252 bytes. Everything runs on the user-interface thread.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "settings/reg_store.h"

namespace skyvane {

enum class RegRoot { CurrentUser, LocalMachine };
inline constexpr RegRoot HKEY_CURRENT_USER = RegRoot::CurrentUser;
inline constexpr RegRoot HKEY_LOCAL_MACHINE = RegRoot::LocalMachine;

struct RegistryFolders {
    std::filesystem::path currentUser;
    std::filesystem::path localMachine;

    // The folders of the real program, from the environment. An empty currentUser (no home
    // to be found) leaves a store that reads nothing and refuses writes.
    static RegistryFolders fromEnvironment();
};

// A read's default, which the callers give as a number, a text holding one, or a flag.
class RegDefault {
public:
    RegDefault(const char* text) : kind_(Kind::Text), text_(text) {}
    RegDefault(std::string_view text) : kind_(Kind::Text), text_(text) {}
    RegDefault(const std::string& text) : kind_(Kind::Text), text_(text) {}
    RegDefault(bool flag) : kind_(Kind::Flag), integer_(flag ? -1 : 0) {}
    RegDefault(double number) : kind_(Kind::Real), real_(number) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    RegDefault(T number) : kind_(Kind::Integer), integer_(static_cast<long long>(number)) {}

    // 0 unless the default is a number (or a text holding one) that rounds, halves to even,
    // into the 32-bit range; true counts as -1.
    std::int32_t asDword() const;
    // The default as text: numbers in the shortest form with the locale's decimal separator,
    // flags as "True" and "False".
    std::string asText() const;

private:
    enum class Kind { Text, Integer, Real, Flag };
    Kind kind_;
    std::string text_;
    long long integer_ = 0;
    double real_ = 0;
};

class Registry {
public:
    explicit Registry(const RegistryFolders& folders);

    std::int32_t readDword(RegRoot root, std::string_view keyPath, std::string_view valueName,
                           const RegDefault& defaultValue);
    std::string readString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                           const RegDefault& defaultValue);
    // True when the value is stored (or already was). False for the machine root, an invalid
    // key path, or a save that failed; then nothing changed.
    bool writeString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                     std::string_view text);
    // Deletes a key with its values. False, and nothing deleted, when the key is missing, is
    // the root, still has subkeys, belongs to the machine root, or the save failed.
    bool deleteKey(RegRoot root, std::string_view keyPath);

    // "settings file was damaged; kept as registry.reg.damaged-...; defaults used" once for each
    // damaged user store the reads came upon and kept; empty otherwise.
    std::string takeDamageNotice();

    // See RegistryBatch.
    void beginBatch() { currentUser_.beginBatch(); }
    bool endBatch() { return currentUser_.endBatch(); }

private:
    RegFile& file(RegRoot root) { return root == RegRoot::CurrentUser ? currentUser_ : localMachine_; }
    const RegValue* find(RegRoot root, std::string_view keyPath, std::string_view valueName);

    RegFile currentUser_;
    RegFile localMachine_;
};

// The store the program's operations below work on: made from the environment at first use.
Registry& currentRegistry();
// Points the program's operations at other folders, as tests of the callers do. Not while a
// RegistryBatch is open on the current store.
void useRegistryFolders(const RegistryFolders& folders);

std::int32_t ReadRegDword(RegRoot root, std::string_view keyPath, std::string_view valueName,
                          const RegDefault& defaultValue);
std::string ReadRegString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                          const RegDefault& defaultValue);
void WriteRegString(RegRoot root, std::string_view keyPath, std::string_view valueName, std::string_view text);
void DeleteRegKey(RegRoot root, std::string_view keyPath);
// The current store's takeDamageNotice, for the data log at start-up.
std::string SettingsDamageNotice();

// Writes and deletes made while a batch lives are read back at once but saved together, once,
// when the outermost batch ends: a save waits for the disk, and the settings written at the
// end of the program are hundreds of values. If that save fails, none of them is kept.
class RegistryBatch {
public:
    explicit RegistryBatch(Registry& registry = currentRegistry()) : registry_(&registry) {
        registry_->beginBatch();
    }
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    ~RegistryBatch() { end(); }

    // Ends the batch now. True when its changes are on disk.
    bool end() {
        if (registry_ == nullptr) return true;
        Registry* registry = std::exchange(registry_, nullptr);
        return registry->endBatch();
    }

private:
    Registry* registry_;
};

}  // namespace skyvane
