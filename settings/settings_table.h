#pragma once
// `SettingsTable`: texts shared for one program run (serial settings, speedometer constants,
// first TMC frequency). Nothing of it is stored.
#include <array>
#include <string>

namespace skyvane {

struct SettingsTable {
    static constexpr int Rows = 251;
    static constexpr int Columns = 4;
    std::array<std::array<std::string, Columns>, Rows> cells{};

    std::string& at(int row, int column = 1) {
        return cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
    const std::string& at(int row, int column = 1) const {
        return cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
    // A cell read as a number: the number its text holds; the empty text reads as 0.
    double number(int row, int column = 1) const;
};

}  // namespace skyvane
