#include "settings/reg_store.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/cp1252.h"
#include "base/kept_copies.h"
#include "base/text.h"

namespace skyvane {

namespace {

namespace fs = std::filesystem;

// A byte the file cannot show as a character of its own.
bool needsEscape(unsigned char b) { return b < 0x20 || b == 0x7F || cp1252Undefined(b); }

// One byte of program text as the file shows it, outside of any escaping.
void appendCharacter(std::string& out, unsigned char b) { appendUtf8(out, cp1252CodePoint(b)); }

void appendQuoted(std::string& out, std::string_view bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += '"';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (needsEscape(b)) {
            out += "\\x";
            out += Hex[b >> 4];
            out += Hex[b & 0x0F];
        } else {
            appendCharacter(out, b);
        }
    }
    out += '"';
}

// File text as program bytes. A byte that does not start valid UTF-8 stands for itself, so a
// file saved by a Windows-1252 editor still reads.
std::string decodeText(std::string_view s) { return utf8ToCp1252(s, MalformedUtf8::ByteItself); }

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && foldCase(s.substr(0, prefix.size())) == foldCase(prefix);
}

// A quoted text starting at s[i] == '"'; i ends just past the closing quote. nullopt when the
// quote is not closed or an escape is unknown (a truncated or damaged line).
std::optional<std::string> takeQuoted(std::string_view s, std::size_t& i) {
    if (i >= s.size() || s[i] != '"') return std::nullopt;
    ++i;
    std::string out;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            ++i;
            return out;
        }
        if (c != '\\') {
            out += takeUtf8AsCp1252(s, i, MalformedUtf8::ByteItself);
            continue;
        }
        if (i + 1 >= s.size()) return std::nullopt;
        const char e = s[i + 1];
        if (e == '\\' || e == '"') {
            out += e;
            i += 2;
        } else if (e == 'x' && i + 3 < s.size() && hexDigitValue(s[i + 2]) >= 0 && hexDigitValue(s[i + 3]) >= 0) {
            out += static_cast<char>(hexDigitValue(s[i + 2]) * 16 + hexDigitValue(s[i + 3]));
            i += 4;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> parseHex(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t n = 0;
    for (const char c : digits) {
        const int d = hexDigitValue(c);
        if (d < 0) return std::nullopt;
        n = n * 16 + static_cast<std::uint32_t>(d);
    }
    return n;
}

// "hex:..." is REG_BINARY, "hex(N):..." is type N (hexadecimal).
std::optional<std::uint32_t> rawType(std::string_view rhs) {
    if (!startsWithNoCase(rhs, "hex")) return std::nullopt;
    rhs.remove_prefix(3);
    if (!rhs.empty() && rhs.front() == ':') return 3;
    if (rhs.empty() || rhs.front() != '(') return std::nullopt;
    const auto close = rhs.find(')');
    if (close == std::string_view::npos || close + 1 >= rhs.size() || rhs[close + 1] != ':') {
        return std::nullopt;
    }
    return parseHex(rhs.substr(1, close - 1));
}

// The bytes of "hex(N):41,42,00"; nullopt when the list is not one.
std::optional<std::string> listedBytes(std::string_view raw) {
    std::string bytes;
    std::string_view list = raw.substr(raw.find(':') + 1);
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view item = trimmed(list.substr(0, comma));
        const auto b = parseHex(item);
        if (!b || item.size() > 2) return std::nullopt;
        bytes += static_cast<char>(*b);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return bytes;
}

// A value written as a list of bytes. Texts and numbers in that form (as regedit exports some of
// them) become ordinary texts and numbers; other types are kept as written.
std::optional<RegValue> byteListValue(std::uint32_t type, std::string raw) {
    // Kept as written only when it is a list of bytes: anything else (a control byte after the
    // list, say) would not read back the same after a save.
    const auto bytes = listedBytes(raw);
    if (!bytes) return std::nullopt;
    if (type != REG_SZ && type != REG_DWORD) return RegValue{type, {}, 0, std::move(raw)};
    if (type == REG_SZ) return RegValue::sz(*bytes);
    if (bytes->size() != 4) return std::nullopt;
    std::uint32_t n = 0;
    for (std::size_t i = 4; i-- > 0;) n = n * 256 + static_cast<unsigned char>((*bytes)[i]);
    return RegValue::dword(n);
}

std::int64_t nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Creates a missing folder and its missing parents, private to the user as the store is.
bool makeFolders(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !makeFolders(parent)) return false;
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    return errno == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that a late write error reported by close is seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Keeps two programs from interleaving their read-change-save steps on one folder. Best
// effort: where the file system has no such locks, saving still works, only unguarded.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_.get() >= 0) {
            while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }

private:
    FileDescriptor fd_;
};

// A store file bigger than this is not a store file; only its beginning is read.
constexpr std::size_t MaxFileBytes = 16u << 20;

std::int64_t realTimeNow() {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

// Set while the program loads: a fresh file older than this was left by an earlier run.
const std::int64_t ProgramStartNs = realTimeNow();

// The name mkostemp gives a fresh file for the store: "." + the store's name + "." + six
// letters or digits.
bool isTemporaryName(std::string_view name, std::string_view storeName) {
    if (name.size() != storeName.size() + 8 || name[0] != '.' || name.substr(1, storeName.size()) != storeName ||
        name[storeName.size() + 1] != '.') {
        return false;
    }
    return std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

std::optional<std::string> readWhole(const fs::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string foldCase(std::string_view name) { return toUpperCp1252(name); }

bool RegTree::validPath(std::string_view keyPath) {
    if (keyPath.empty()) return true;
    std::size_t levelLength = 0;
    for (const char c : keyPath) {
        if (c == '\\') {
            if (levelLength == 0) return false;
            levelLength = 0;
            continue;
        }
        if (needsEscape(static_cast<unsigned char>(c))) return false;
        ++levelLength;
    }
    return levelLength > 0;
}

bool RegTree::hasKey(std::string_view keyPath) const {
    if (keyPath.empty()) return true;
    return validPath(keyPath) && keys_.contains(foldCase(keyPath));
}

const RegValue* RegTree::find(std::string_view keyPath, std::string_view valueName) const {
    if (!validPath(keyPath)) return nullptr;
    const auto key = keys_.find(foldCase(keyPath));
    if (key == keys_.end()) return nullptr;
    const auto at = key->second.byName.find(foldCase(valueName));
    return at == key->second.byName.end() ? nullptr : &key->second.values[at->second].value;
}

void RegTree::Key::set(std::string_view name, RegValue value) {
    const auto [at, added] = byName.try_emplace(foldCase(name), values.size());
    if (added) values.push_back({std::string(name), std::move(value)});
    else values[at->second].value = std::move(value);
}

RegTree::Key* RegTree::createKeyChain(std::string_view keyPath) {
    if (!validPath(keyPath)) return nullptr;
    if (keyPath.empty()) return &keys_.try_emplace(std::string(), Key{}).first->second;
    Key* key = nullptr;
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string_view::npos) end = keyPath.size();
        const std::string_view prefix = keyPath.substr(0, end);
        auto [it, created] = keys_.try_emplace(foldCase(prefix), Key{});
        if (created) {
            // A new level keeps the spelling of its existing parents.
            it->second.path = key == nullptr ? std::string(prefix)
                                             : key->path + '\\' + std::string(keyPath.substr(start, end - start));
        }
        key = &it->second;
        start = end + 1;
    }
    return key;
}

bool RegTree::createKey(std::string_view keyPath) { return createKeyChain(keyPath) != nullptr; }

bool RegTree::setValue(std::string_view keyPath, std::string_view valueName, RegValue value) {
    Key* key = createKeyChain(keyPath);
    if (key == nullptr) return false;
    key->set(valueName, std::move(value));
    return true;
}

bool RegTree::deleteKey(std::string_view keyPath) {
    if (keyPath.empty() || !validPath(keyPath)) return false;
    const std::string folded = foldCase(keyPath);
    const auto key = keys_.find(folded);
    if (key == keys_.end()) return false;
    const std::string childPrefix = folded + '\\';
    const auto next = keys_.lower_bound(childPrefix);
    if (next != keys_.end() && next->first.starts_with(childPrefix)) return false;
    keys_.erase(key);
    return true;
}

std::string RegTree::serialize(std::string_view rootName) const {
    std::string out =
        "; Skyvane settings, saved by the program at every change. UTF-8; \\xHH stands for a byte\n"
        "; that has no character of its own.\n";
    for (const auto& [folded, key] : keys_) {
        out += "\n[";
        out += rootName;
        if (!key.path.empty()) {
            out += '\\';
            for (const char c : key.path) appendCharacter(out, static_cast<unsigned char>(c));
        }
        out += "]\n";
        for (const NamedValue& v : key.values) {
            if (v.name.empty()) out += '@';
            else appendQuoted(out, v.name);
            out += '=';
            if (v.value.type == REG_SZ) {
                appendQuoted(out, v.value.text);
            } else if (v.value.type == REG_DWORD) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<unsigned>(v.value.number));
                out += digits;
            } else {
                out += v.value.raw;
            }
            out += '\n';
        }
    }
    return out;
}

RegTree::ParseResult RegTree::parse(std::string_view text, std::string_view rootName) {
    ParseResult result;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::string foldedRoot = foldCase(rootName);
    Key* current = nullptr;
    bool inKey = false;  // false before the first header and after a header we cannot read

    std::size_t lineStart = 0;
    auto nextLine = [&]() -> std::optional<std::string_view> {
        if (lineStart >= text.size()) return std::nullopt;
        std::size_t end = text.find('\n', lineStart);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(lineStart, end - lineStart);
        lineStart = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };

    while (const auto rawLine = nextLine()) {
        const std::string_view line = trimmed(*rawLine);
        if (line.empty() || line.front() == ';' || line == "REGEDIT4" ||
            line == "Windows Registry Editor Version 5.00") {
            continue;
        }

        if (line.front() == '[') {
            inKey = false;
            current = nullptr;
            const std::size_t close = line.rfind(']');
            if (close == std::string_view::npos || close + 1 != line.size()) {
                ++result.damagedLines;
                continue;
            }
            const std::string fullPath = decodeText(line.substr(1, close - 1));
            const std::size_t split = fullPath.find('\\');
            const std::string_view root = std::string_view(fullPath).substr(0, split);
            const std::string_view path =
                split == std::string::npos ? std::string_view() : std::string_view(fullPath).substr(split + 1);
            if (foldCase(root) != foldedRoot || (split != std::string::npos && path.empty()) ||
                (current = result.tree.createKeyChain(path)) == nullptr) {
                ++result.damagedLines;
                continue;
            }
            inKey = true;
            continue;
        }

        std::size_t i = 0;
        std::optional<std::string> name;
        if (line.front() == '@') {
            name = std::string();
            i = 1;
        } else {
            name = takeQuoted(line, i);
        }
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (!inKey || !name || i >= line.size() || line[i] != '=') {
            ++result.damagedLines;
            continue;
        }
        const std::string_view rhs = trimmed(line.substr(i + 1));

        std::optional<RegValue> value;
        if (!rhs.empty() && rhs.front() == '"') {
            std::size_t j = 0;
            if (auto data = takeQuoted(rhs, j); data && j == rhs.size()) value = RegValue::sz(*data);
        } else if (startsWithNoCase(rhs, "dword:")) {
            // Exactly eight digits, as the store writes them, so that a line cut short reads
            // as damaged rather than as a smaller number.
            const std::string_view digits = rhs.substr(6);
            if (const auto n = parseHex(digits); n && digits.size() == 8) value = RegValue::dword(*n);
        } else if (const auto type = rawType(rhs)) {
            // Long binary values go on over lines ending with a backslash.
            std::string raw(rhs);
            while (!raw.empty() && raw.back() == '\\') {
                raw.pop_back();
                const auto more = nextLine();
                if (!more) break;
                raw += trimmed(*more);
            }
            value = byteListValue(*type, std::move(raw));
        }
        if (!value) {
            ++result.damagedLines;
            continue;
        }
        current->set(*name, std::move(*value));
    }
    return result;
}

RegFile::RegFile(std::filesystem::path folder, std::string rootName, bool writable)
    : folder_(std::move(folder)), rootName_(std::move(rootName)), writable_(writable) {}

void RegFile::removeStrayFilesOnce() {
    if (strayFilesChecked_ || !writable_ || folder_.empty()) return;
    strayFilesChecked_ = true;
    struct stat st {};
    if (::stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    // Under the lock no other program is in the middle of a save.
    const FolderLock lock(folder_);
    removeStrayTemporaryFiles(target().parent_path());
}

const RegTree& RegFile::tree() {
    if (batchTree_) return *batchTree_;
    removeStrayFilesOnce();
    refresh();
    return tree_;
}

fs::path RegFile::target() const {
    std::error_code ec;
    const fs::path link = path();
    if (fs::is_symlink(link, ec)) {
        const fs::path resolved = fs::weakly_canonical(link, ec);
        if (!ec) return resolved;
    }
    return link;
}

void RegFile::removeStrayTemporaryFiles(const fs::path& dir) const {
    const std::string storeName = target().filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path();
        if (!isTemporaryName(file.filename().string(), storeName)) continue;
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && nanoseconds(st.st_mtim) < ProgramStartNs) {
            ::unlink(file.c_str());
        }
    }
}

bool RegFile::keepDamagedCopy() {
    const fs::path store = target();
    // A store left damaged by an earlier run (one that ended before it saved) is kept once.
    if (const std::vector<std::string> kept = damagedCopies(store); !kept.empty()) {
        const auto newest = readWhole(store.parent_path() / kept.back());
        if (newest && newest == readWhole(store)) return damagedKept_ = true;
    }
    keptDamaged_ = keepDamaged(store, KeepBy::Copy);
    return damagedKept_ = !keptDamaged_.empty();
}

void RegFile::refresh() {
    auto forget = [this](Presence presence) {
        tree_ = RegTree();
        presence_ = presence;
        stamp_.reset();
        damagedLines_ = 0;
    };
    if (folder_.empty()) return forget(Presence::Missing);

    struct stat st {};
    if (::stat(path().c_str(), &st) != 0) {
        return forget(errno == ENOENT || errno == ENOTDIR ? Presence::Missing : Presence::Unreadable);
    }
    const Stamp seen{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    if (stamp_ && *stamp_ == seen) return;

    // Non-blocking, so that a pipe or device put in the store's place cannot hang the program.
    FileDescriptor fd(::open(path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return forget(Presence::Unreadable);
    }
    std::string text;
    const auto size = static_cast<std::size_t>(st.st_size);
    text.resize(std::min(size, MaxFileBytes));
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return forget(Presence::Unreadable);
        if (n == 0) break;  // shrank while we read: take what is there
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);

    auto parsed = RegTree::parse(text, rootName_);
    tree_ = std::move(parsed.tree);
    damagedLines_ = parsed.damagedLines + (size > MaxFileBytes ? 1 : 0);
    presence_ = Presence::Loaded;
    stamp_ = Stamp{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    damagedKept_ = false;
    if (damagedLines_ > 0 && writable_) keepDamagedCopy();
}

bool RegFile::update(const Change& change) {
    if (!writable_ || folder_.empty()) return false;
    removeStrayFilesOnce();

    if (batchDepth_ > 0) {
        if (!batchTree_) {
            refresh();
            if (presence_ == Presence::Unreadable) return false;
            batchTree_ = tree_;
        }
        // In place: a copy per change would make a batch quadratic in the store's size. A
        // refused change has changed nothing.
        if (!change(*batchTree_)) return false;
        batchChanges_.push_back(change);
        return true;
    }

    // Try the change first, so that a refused or empty change creates no folder.
    refresh();
    if (presence_ == Presence::Unreadable) return false;
    RegTree next = tree_;
    if (!change(next)) return false;
    if (next == tree_) return true;
    return applyAndSave({change});
}

bool RegFile::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return true;
    const std::vector<Change> changes = std::move(batchChanges_);
    batchChanges_.clear();
    batchTree_.reset();
    return changes.empty() || applyAndSave(changes);
}

bool RegFile::applyAndSave(const std::vector<Change>& changes) {
    if (!makeFolders(folder_)) return false;
    const FolderLock lock(folder_);
    // Another program may have saved since we looked; change what is on disk now.
    refresh();
    if (presence_ == Presence::Unreadable) return false;
    RegTree next = tree_;
    bool accepted = false;
    for (const Change& change : changes) accepted = change(next) || accepted;
    if (!accepted) return false;
    if (next == tree_) return true;
    return save(std::move(next));
}

bool RegFile::save(RegTree next) {
    // A store kept elsewhere through a symbolic link stays there.
    const fs::path target = this->target();
    const fs::path dir = target.parent_path();
    removeStrayTemporaryFiles(dir);
    // The lines this save drops stay readable in the kept copy; without one, nothing is dropped.
    if (damagedLines_ > 0 && presence_ == Presence::Loaded && !damagedKept_ && !keepDamagedCopy()) return false;

    std::string tempLeaf(1, '.');
    tempLeaf += target.filename().string();
    tempLeaf += ".XXXXXX";
    std::string tempName = (dir / tempLeaf).string();
    FileDescriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    auto discard = [&tempName]() {
        ::unlink(tempName.c_str());
        return false;
    };
    const std::string text = next.serialize(rootName_);
    if (::fchmod(fd.get(), 0600) != 0 || !writeAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.close()) {
        return discard();
    }

    if (::rename(tempName.c_str(), target.c_str()) != 0) return discard();
    // Makes the rename itself durable; the new file is complete either way.
    if (const FileDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dirFd.get() >= 0) {
        ::fsync(dirFd.get());
    }

    tree_ = std::move(next);
    presence_ = Presence::Loaded;
    damagedLines_ = 0;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        stamp_ = Stamp{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    } else {
        stamp_.reset();
    }
    return true;
}

}  // namespace skyvane
