/*
 * Keeps each label and picture box of the main window in proportion to the window's inner size.
 * resizeWantsLayout serves events and decides from the window state and inner size whether a
 * layout is due, recording that in LayoutPending. arrange clears the flag and derives scale
 * factors from the previous inner size. It places each control with arrangeControl, from its
 * ProportionTable row or by those factors, then has LayoutRedraw repaint the boxes and window and
 * records the new inner size. SaveSize writes a control's present proportions back into its row.
 */
#include "layout/layout_engine.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "seams/control_names.h"

namespace skyvane {

namespace {

constexpr std::string_view SkyViewBox = ctl::Anzeige_Sats;
constexpr std::string_view SignalBarBox = ctl::Anzeige_Empfang;
// Cleared and given their background again, in this order.
constexpr std::array<std::string_view, 4> BackgroundBoxes{ctl::Anzeige_Tacho, ctl::Anzeige_Hoehe, ctl::Anzeige_Kompass,
                                                          ctl::Anzeige_Sats};
// The only labels that wrap their text in a fixed rectangle; all others size to their text.
bool wrapsText(std::string_view label) { return label == ctl::GPS_Daten || label == ctl::RDS_Info; }

// Inner sizes at or below this are a window rolled up or dragged to nothing.
constexpr double SmallestLaidOutTwips = 200;

// nullopt when the divisor is missing or 0, so SaveSize leaves such a cell as it was.
std::optional<double> quotient(double dividend, std::optional<double> divisor) {
    if (!divisor || *divisor == 0) return std::nullopt;
    return dividend / *divisor;
}

}  // namespace

// Example: an inner height of 6000 gives round(6120 * 1.333333) = 8160.
double fourThirdsWidth(double scaleHeight) { return std::round((scaleHeight + 120) * 1.333333); }

bool LayoutEngine::resizeWantsLayout(bool placementDone) {
    events_.serveEvents();
    const double sw = controls_.number(MainWindowName, NumberProperty::ScaleWidth).value_or(0);
    const double sh = controls_.number(MainWindowName, NumberProperty::ScaleHeight).value_or(0);
    const WindowState state = controls_.mainWindowState();
    // Setting the width resizes the window again while it is unplaced; once placementDone is true
    // this branch is no longer taken.
    if (state == WindowState::Normal && !placementDone) {
        LayoutPending = 1;
        controls_.setNumber(MainWindowName, NumberProperty::Width, fourThirdsWidth(sh));
    } else if (state != WindowState::Minimized && sh > SmallestLaidOutTwips && sw > SmallestLaidOutTwips) {
        // A minimised window keeps its inner size here, so its state has to say it.
        LayoutPending = 1;
    }
    // This method sets LayoutPending but never clears it, so a layout asked for earlier stays due
    // until arrange runs.
    return LayoutPending == 1;
}

double LayoutEngine::stored(int row, int column) const { return proportions_.value(row, column).value_or(0); }

void LayoutEngine::arrange(double& lastScaleWidth, std::int32_t& lastScaleHeight) {
    LayoutPending = 0;
    const auto sw = controls_.number(MainWindowName, NumberProperty::ScaleWidth);
    const auto sh = controls_.number(MainWindowName, NumberProperty::ScaleHeight);
    // LayoutPending is already cleared at this point, so when the inner size cannot be read this
    // layout is dropped and the previous sizes are kept.
    if (!sw || !sh) return;
    // A factor that cannot be computed is 0: controls without proportions then go to 0.
    const double fy = lastScaleHeight != 0 ? *sh / lastScaleHeight : 0;
    const double fx = lastScaleWidth != 0 ? *sw / lastScaleWidth : 0;

    for (const std::string& name : controls_.controlNames()) {
        const ControlKind kind = controls_.kind(name);
        if (kind != ControlKind::Label && kind != ControlKind::PictureBox) continue;
        arrangeControl(name, *sw, *sh, fx, fy);
        // Pending events are handled between controls, not only once the whole layout is done.
        events_.serveEvents();
    }

    redrawBackgrounds();
    lastScaleWidth = *sw;
    const double rounded = std::round(*sh);
    // The height is recorded rounded, and only when it fits the 32-bit field; otherwise the old
    // value stays and the next factor is taken against it.
    if (rounded >= INT32_MIN && rounded <= INT32_MAX) lastScaleHeight = static_cast<std::int32_t>(rounded);
}

void LayoutEngine::arrangeControl(const std::string& name, double sw, double sh, double fx, double fy) {
    ControlProperties& c = controls_;
    const int row = c.tabIndexOf(name);
    // Outside the table every statement that reads the row fails; the pull-back still runs.
    const bool hasRow = ProportionTable::inRange(row, ProportionTable::FirstColumn);
    const auto col = [&](int column) { return stored(row, column); };
    const auto get = [&](NumberProperty p) { return c.number(name, p); };
    const auto set = [&](NumberProperty p, std::optional<double> v) {
        if (v) c.setNumber(name, p, *v);
    };
    const auto times = [](double factor, std::optional<double> v) -> std::optional<double> {
        if (!v) return std::nullopt;
        return factor * *v;
    };

    const auto left0 = get(NumberProperty::Left);
    const auto width0 = get(NumberProperty::Width);
    // The edges before the move, when the control has a place and a width.
    const bool edgesKnown = left0 && width0;
    const double right0 = edgesKnown ? *left0 + *width0 : 0.0;
    const double centre0 = edgesKnown ? *left0 + *width0 / 2 : 0.0;

    // Example: an inner width of 12000 and a column 5 of 1500 give a font size of 8.
    if (hasRow && col(5) > 0) set(NumberProperty::FontSize, sw / col(5));

    const ControlKind kind = c.kind(name);
    const bool autoSized = kind == ControlKind::PictureBox && c.flag(name, FlagProperty::AutoSize).value_or(false);

    if (hasRow && name == SkyViewBox) {
        // Kept square and centred in its stored width, whatever the window's aspect.
        set(NumberProperty::Height, col(1) != 0 ? std::optional(sh / col(1)) : times(fy, get(NumberProperty::Height)));
        // Width follows height, so the box stays square.
        if (const auto height = get(NumberProperty::Height)) set(NumberProperty::Width, *height);
        set(NumberProperty::Top, col(3) != 0 ? std::optional(sh / col(3)) : times(fy, get(NumberProperty::Top)));
        if (col(4) != 0) {
            const auto width = get(NumberProperty::Width);
            // Example: inner width 12000, column 4 of 2 and column 2 of 3 put the stored rectangle
            // at 6000 with a width of 4000; a height of 3000 then gives Left 6000 + (4000 - 3000)
            // / 2 = 6500. Without column 2, Left stays as it was.
            if (col(2) != 0 && width) set(NumberProperty::Left, sw / col(4) + (sw / col(2) - *width) / 2);
        } else {
            set(NumberProperty::Left, times(fx, left0));
        }
    } else if (hasRow && autoSized) {
        // Its size is its image's; it is centred in its stored rectangle.
        const auto height = get(NumberProperty::Height);
        const auto width = get(NumberProperty::Width);
        // Only Top and Left change here; a zero column leaves that coordinate as it was, with no
        // fallback to the scale factors.
        if (col(3) != 0 && col(1) != 0 && height) set(NumberProperty::Top, sh / col(3) + (sh / col(1) - *height) / 2);
        if (col(4) != 0 && col(2) != 0 && width) set(NumberProperty::Left, sw / col(4) + (sw / col(2) - *width) / 2);
    } else if (hasRow) {
        set(NumberProperty::Top, col(3) != 0 ? std::optional(sh / col(3)) : times(fy, get(NumberProperty::Top)));

        // Picture boxes get no alignment, and nullopt matches neither Right nor Centre, so they
        // take the plain Left rule.
        const std::optional<TextAlignment> alignment =
            kind == ControlKind::Label ? c.alignment(name) : std::nullopt;
        // Left is placed using the width the control has before this layout, because Height and
        // Width are set only afterwards.
        const auto width = get(NumberProperty::Width);
        if (alignment == TextAlignment::Right) {
            if (col(4) != 0) {
                // Column 4 only decides whether stored proportions are used; the right edge itself
                // comes from column 6, so the control keeps its stored right edge at its present
                // width.
                if (col(6) != 0 && width) set(NumberProperty::Left, sw / col(6) - *width);
            } else if (edgesKnown && width) {
                set(NumberProperty::Left, fx * right0 - *width);
            }
        } else if (alignment == TextAlignment::Centre) {
            if (col(4) != 0) {
                if (col(7) != 0 && width) set(NumberProperty::Left, sw / col(7) - *width / 2);
            } else if (edgesKnown && width) {
                set(NumberProperty::Left, fx * centre0 - *width / 2);
            }
        } else {
            set(NumberProperty::Left, col(4) != 0 ? std::optional(sw / col(4)) : times(fx, left0));
        }

        // Other labels keep the size their text gives them.
        if (kind == ControlKind::PictureBox || wrapsText(name)) {
            set(NumberProperty::Height,
                col(1) != 0 ? std::optional(sh / col(1)) : times(fy, get(NumberProperty::Height)));
            set(NumberProperty::Width, col(2) != 0 ? std::optional(sw / col(2)) : times(fx, get(NumberProperty::Width)));
        }
    }

    // Runs last, even for a control without a row: a left edge beyond the inner width comes back
    // to 150 twips inside it, and a top edge beyond the inner height likewise.
    if (const auto left = get(NumberProperty::Left); left && *left > sw) set(NumberProperty::Left, sw - PullBackTwips);
    if (const auto top = get(NumberProperty::Top); top && *top > sh) set(NumberProperty::Top, sh - PullBackTwips);
}

void LayoutEngine::redrawBackgrounds() {
    if (redraw_ == nullptr) return;
    // The signal bar box is only cleared; the four boxes in BackgroundBoxes are cleared and get
    // their background, and the window background is drawn last.
    redraw_->clearBox(SignalBarBox);
    for (const std::string_view box : BackgroundBoxes) {
        redraw_->clearBox(box);
        redraw_->drawBoxBackground(box);
    }
    redraw_->redrawWindowBackground();
}

void LayoutEngine::SaveSize(std::string_view control) {
    // A tab index outside the table makes every proportions_.set store nothing. An unreadable
    // inner size counts as 0, so each cell whose measure is known and non-zero gets 0, which the
    // table reads as no proportion.
    const int row = controls_.tabIndexOf(control);
    const double sw = controls_.number(MainWindowName, NumberProperty::ScaleWidth).value_or(0);
    const double sh = controls_.number(MainWindowName, NumberProperty::ScaleHeight).value_or(0);
    const auto left = controls_.number(control, NumberProperty::Left);
    const auto top = controls_.number(control, NumberProperty::Top);
    const auto width = controls_.number(control, NumberProperty::Width);
    const auto height = controls_.number(control, NumberProperty::Height);
    const auto store = [&](int column, double dividend, std::optional<double> divisor) {
        if (const auto value = quotient(dividend, divisor)) proportions_.set(row, column, static_cast<float>(*value));
    };
    const auto sum = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
        if (!a || !b) return std::nullopt;
        return *a + *b;
    };
    // Column 5, the font size, is not written here and keeps its value.
    store(1, sh, height);
    store(2, sw, width);
    store(3, sh, top);
    store(4, sw, left);
    store(6, sw, sum(left, width));
    store(7, sw, sum(left, width ? std::optional(*width / 2) : std::nullopt));
}

}  // namespace skyvane
