#pragma once
// The real window, offscreen, shown and laid out as the program lays it out, with its
// proportions taken: the controls follow every resize through the resize handler. The core
// works on a control model that the window shows, as in the program.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/core/acquisition.h"
#include "app/qt/platform/qt_seams.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/window_layout_redraw.h"
#include "layout/proportions.h"
#include "support/conductor_fixture.h"

namespace skyvane::test {

class LayingOut : public Acquisition, public ProgramShell {
public:
    explicit LayingOut(Seams seams) : Acquisition(seams) { setShell(this); }
protected:
    void OrdneControls() override { session.layoutAndRedraw(); }
};

// Twips come from whole pixels: 15 twips each, and a little more where two are summed.
constexpr double PixelSlack = 31;

class LaidOutWindowTest : public ::testing::Test, protected ConductorFixture<LayingOut, GPSWindow, QtEventPump> {
protected:
    LaidOutWindowTest() : ConductorFixture(Options().startAt(0)) {
        properties.attachView(window);
        acq.session.setWindowProperties(&properties);
        acq.session.setLayoutRedraw(&redraw);
        window.setCaption("Uhrzeit", "12:34:56");
        window.show();
        QApplication::processEvents();
        window.setResizeHandler([this] { acq.session.Form_Resize(); });
        innerWidth = number(MainWindowName, NumberProperty::ScaleWidth);
        innerHeight = number(MainWindowName, NumberProperty::ScaleHeight);
        takeProportions(window, acq.session.proportions);
        acq.session.LastScaleWidth = innerWidth;
        acq.session.LastScaleHeight = static_cast<std::int32_t>(innerHeight);
        acq.session.PlacementDone = true;
    }
    ~LaidOutWindowTest() override { window.setResizeHandler(nullptr); }
    double number(std::string_view control, NumberProperty property) const {
        return window.number(control, property).value_or(-1);
    }
    // The frame and the menu bar stay as they are, so the inner area grows by what the window grows.
    void growInnerBy(double width, double height) {
        window.resize(window.width() + static_cast<int>(width / 15), window.height() + static_cast<int>(height / 15));
        QApplication::processEvents();
    }

    ControlModel properties;
    WindowLayoutRedraw redraw{window};
    double innerWidth = 0;
    double innerHeight = 0;
};

}  // namespace skyvane::test
