#pragma once
// `ProportionTable`: per control row (its TabIndex, 0 to 40) and column (1 to 7), the window's
// inner size divided by one of the control's measures, so that the layout can give the control
// back its place, size and font size whatever the window's size. 0 means no proportion is
// stored in that cell. With SW and SH the inner width and height when stored:
//   1 SH / Height   2 SW / Width   3 SH / Top   4 SW / Left   5 SW / FontSize
//   6 SW / (Left + Width)          7 SW / (Left + Width / 2)
#include <array>
#include <optional>

namespace skyvane {

struct ProportionTable {
    static constexpr int FirstRow = 0;
    static constexpr int LastRow = 40;
    static constexpr int FirstColumn = 1;
    static constexpr int LastColumn = 7;

    static bool inRange(int row, int column) {
        return row >= FirstRow && row <= LastRow && column >= FirstColumn && column <= LastColumn;
    }
    // nullopt outside the table.
    std::optional<float> value(int row, int column) const {
        if (!inRange(row, column)) return std::nullopt;
        return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    // False, and nothing stored, outside the table.
    bool set(int row, int column, float proportion) {
        if (!inRange(row, column)) return false;
        cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = proportion;
        return true;
    }

    std::array<std::array<float, LastColumn + 1>, LastRow + 1> cells{};  // column 0 unused
};

}  // namespace skyvane
