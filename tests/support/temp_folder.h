#pragma once
// A folder of the test's own under the system's temporary folder, removed with everything in it,
// and whole files written and read byte for byte.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace skyvane::test {

// Writes the bytes exactly as given, creating the folders on the way.
inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // A new file rather than a truncated one: the file system flushes truncated files on close.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

// The file's bytes; nullopt when there is no such file.
inline std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class TempFolder {
public:
    // The prefix names the folder in the temporary folder, so that a leftover tells whose it is.
    explicit TempFolder(std::string_view prefix = "skyvane-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Tests may leave folders without write or search permission; give it back first, or
        // their contents stay behind. The walk sees a folder before it goes into it, and leaves
        // links alone so that nothing outside the folder is touched.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it); it.increment(ec)) {
            std::error_code entry;
            if (fs::is_directory(it->symlink_status(entry)))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, entry);
        }
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

    // Writes the bytes exactly as given, creating the folders on the way, and returns the path.
    std::string write(std::string_view relativeName, std::string_view bytes) const {
        const auto file = path_ / relativeName;
        writeFile(file, bytes);
        return file.string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace skyvane::test
