// The tests never touch the real home: HOME and the XDG folders point into a folder of the
// run's own before any test starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/temp_folder.h"

namespace {

class TemporaryHome : public ::testing::Environment {
public:
    void SetUp() override {
        const auto& home = home_.emplace("skyvane-home").path();
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    }
    void TearDown() override { home_.reset(); }

private:
    std::optional<skyvane::test::TempFolder> home_;
};

[[maybe_unused]] const auto* environment = ::testing::AddGlobalTestEnvironment(new TemporaryHome);

}  // namespace
