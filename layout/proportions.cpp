/*
 * Fills the ProportionTable from the window's present inner size. takesPart picks the controls,
 * and takeProportions computes seven proportions for each of them in its TabIndex row. Each goes
 * through store, which drops any cell it cannot compute.
 */
#include "layout/proportions.h"

#include <cmath>
#include <optional>

namespace skyvane {

namespace {

void store(ProportionTable& table, int row, int column, std::optional<double> size, std::optional<double> measure) {
    if (!size || !measure || *measure == 0) return;
    const double proportion = *size / *measure;
    // 3.4e38 is about the largest float, so a quotient beyond it, or an infinite or NaN one, is
    // not narrowed into the float cell.
    if (!std::isfinite(proportion) || std::fabs(proportion) > 3.4e38) return;
    table.set(row, column, static_cast<float>(proportion));
}

std::optional<double> sum(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

}  // namespace

bool takesPart(const ControlProperties& window, std::string_view control) {
    switch (window.kind(control)) {
        case ControlKind::Label: return true;
        case ControlKind::PictureBox: return window.tagOf(control) != "X";
        default: return false;
    }
}

void takeProportions(const ControlProperties& window, ProportionTable& table) {
    // When the window's inner size is missing, store skips every cell, so the table stays as it
    // was.
    const auto W = window.number(MainWindowName, NumberProperty::ScaleWidth);
    const auto H = window.number(MainWindowName, NumberProperty::ScaleHeight);
    for (const std::string& name : window.controlNames()) {
        if (!takesPart(window, name)) continue;
        const int r = window.tabIndexOf(name);
        const auto left = window.number(name, NumberProperty::Left);
        const auto top = window.number(name, NumberProperty::Top);
        const auto width = window.number(name, NumberProperty::Width);
        const auto height = window.number(name, NumberProperty::Height);
        // Example: Left 600 and Width 1200 give column 6 from 1800 and column 7 from 1200.
        const auto halfWidth = width ? std::optional<double>(*width / 2) : std::nullopt;
        store(table, r, 1, H, height);
        store(table, r, 2, W, width);
        store(table, r, 3, H, top);
        store(table, r, 4, W, left);
        store(table, r, 5, W, window.number(name, NumberProperty::FontSize));
        store(table, r, 6, W, sum(left, width));
        store(table, r, 7, W, sum(left, halfWidth));
    }
}

}  // namespace skyvane
