#pragma once
// The registry tree of one root key, and the file that holds it between runs.
//
// File layout (UTF-8 text, one root per file, in the manner of a REGEDIT4 export):
//
//   [HKEY_CURRENT_USER\Software\Skyvane\Programm]
//   "Directory"="/home/anna/skyvane"
//   @="the key's unnamed value"
//   "Port0"=dword:00000063            (always eight hexadecimal digits)
//
// Texts inside the program are Windows-1252 bytes. In the file, a printable character is
// written as its UTF-8 form; a backslash and a quote as \\ and \"; control bytes and the five
// bytes Windows-1252 leaves undefined as \xHH. So every byte survives a save and a load, and
// the file stays readable in an editor. Values of other types ("name"=hex(2):...) are kept
// as they were written.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace skyvane {

inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_DWORD = 4;

struct RegValue {
    std::uint32_t type = REG_SZ;
    std::string text;          // REG_SZ: the bytes as stored, NULs included
    std::uint32_t number = 0;  // REG_DWORD
    std::string raw;           // any other type: the file's text after "=", kept verbatim

    static RegValue sz(std::string_view bytes) { return {REG_SZ, std::string(bytes), 0, {}}; }
    static RegValue dword(std::uint32_t n) { return {REG_DWORD, {}, n, {}}; }
    bool operator==(const RegValue&) const = default;
};

// Key paths and value names compare without regard to case, as in the registry: ASCII and
// the letters of Windows-1252. A key path is relative to the root, levels separated by
// backslashes; the empty path is the root key itself.
std::string foldCase(std::string_view name);

class RegTree {
public:
    struct NamedValue {
        std::string name;  // as first written
        RegValue value;
        bool operator==(const NamedValue&) const = default;
    };
    struct Key {
        std::string path;  // as first written, levels joined by backslashes
        std::vector<NamedValue> values;  // in the order they were first written
        // Position in values by folded name, so that a key with many values is read and
        // written in time linear in its size.
        std::unordered_map<std::string, std::size_t> byName;
        bool operator==(const Key& other) const { return path == other.path && values == other.values; }

        // Replaces the value of that name, or adds it at the end.
        void set(std::string_view name, RegValue value);
    };

    // Whether a key path can name a key: no empty level and, since the file names keys in
    // plain text, no control bytes or undefined Windows-1252 bytes in a level.
    static bool validPath(std::string_view keyPath);

    bool hasKey(std::string_view keyPath) const;
    const RegValue* find(std::string_view keyPath, std::string_view valueName) const;

    // Creates the key and any missing parents. False (and nothing changed) for an invalid path.
    bool setValue(std::string_view keyPath, std::string_view valueName, RegValue value);
    // Creates the key and any missing parents. False for an invalid path.
    bool createKey(std::string_view keyPath);
    // Removes a key with its values. Refused (false) for the root, a missing key, or a key
    // that still has subkeys, as the registry's own key deletion does.
    bool deleteKey(std::string_view keyPath);

    const std::map<std::string, Key>& keys() const { return keys_; }
    bool operator==(const RegTree&) const = default;

    // The file text for this tree under the given root name ("HKEY_CURRENT_USER").
    std::string serialize(std::string_view rootName) const;

    struct ParseResult;
    // Reads what it can: a line it cannot read is skipped and counted, and values that follow
    // a header it cannot read are skipped with it, so they never land in the wrong key.
    static ParseResult parse(std::string_view fileText, std::string_view rootName);

private:
    Key* createKeyChain(std::string_view keyPath);
    std::map<std::string, Key> keys_;  // by folded path; parents sort before their children
};

struct RegTree::ParseResult {
    RegTree tree;
    int damagedLines = 0;
};

// One root's tree, kept in `registry.reg` in a folder. Every change is saved at once, and
// atomically: the new text goes to a fresh file beside the old one (`.registry.reg.XXXXXX`), is
// flushed to the disk and then renamed over it, so a crash or a full disk never leaves a
// half-written store. A change whose save fails leaves file and memory as they were. Reading
// reloads the file only when it changed on disk since it was last read.
//
// A program killed during a save leaves its fresh file behind; the first load and every save
// remove such files that are older than the running program. A writable store with lines that
// cannot be read is kept as it was beside it (base/kept_copies.h), and the next save drops the
// damaged lines.
//
// Each save waits for the disk, so a caller writing hundreds of values in a row (the settings
// at the end of the program) groups them in a batch, which saves once when it ends.
class RegFile {
public:
    static constexpr const char* FileName = "registry.reg";

    RegFile(std::filesystem::path folder, std::string rootName, bool writable);

    // The tree as the file holds it now; empty when the file is missing or unreadable.
    const RegTree& tree();

    using Change = std::function<bool(RegTree&)>;
    // Applies change to the present tree and saves the result. change returns false to refuse,
    // and then has changed nothing (nothing is saved). True when the change is on disk, or changed nothing. Inside a batch:
    // true when the change is accepted; it is saved when the batch ends.
    bool update(const Change& change);

    // Batches nest; the outermost end saves. The changes are applied again to the file as it
    // is then, so what another program saved meanwhile is kept. endBatch is false when that
    // save fails; then the batch's changes are dropped and the file stays as it was.
    void beginBatch() { ++batchDepth_; }
    bool endBatch();

    std::filesystem::path path() const { return folder_ / FileName; }
    // Lines the latest load could not read.
    int damagedLines() const { return damagedLines_; }
    // The file name of the copy kept of a damaged store since the last call; empty when none.
    std::string takeKeptDamagedCopy() { return std::exchange(keptDamaged_, {}); }

private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t mtimeNs = 0;
        std::int64_t ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    enum class Presence { Missing, Loaded, Unreadable };

    void refresh();
    bool applyAndSave(const std::vector<Change>& changes);
    bool save(RegTree next);
    // The real file, when the store is reached through a symbolic link.
    std::filesystem::path target() const;
    void removeStrayTemporaryFiles(const std::filesystem::path& dir) const;
    // True when a copy of the store as it is now lies beside it.
    bool keepDamagedCopy();
    void removeStrayFilesOnce();

    std::filesystem::path folder_;
    std::string rootName_;
    bool writable_;
    RegTree tree_;
    Presence presence_ = Presence::Missing;
    std::optional<Stamp> stamp_;
    int damagedLines_ = 0;
    int batchDepth_ = 0;
    std::optional<RegTree> batchTree_;  // the tree with the batch's changes, while one is open
    std::vector<Change> batchChanges_;
    bool strayFilesChecked_ = false;
    bool damagedKept_ = false;
    std::string keptDamaged_;
};

}  // namespace skyvane
