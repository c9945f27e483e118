// The real window, offscreen, on a scripted receiver: after a box is resized, moved or given
// another background, or the window is resized, every instrument shows again at once, whether
// the acquisition runs, is paused or was stopped; and what a redraw shows agrees with the labels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/core/acquisition.h"
#include "app/qt/platform/qt_seams.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/painter_surface.h"
#include "app/qt/window/picture_box.h"
#include "app/qt/window/window_layout_redraw.h"
#include "instruments/speedometer.h"
#include "layout/proportions.h"
#include "nmea/reception.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"
#include "support/open_port_one.h"
#include "support/user_mouse.h"

namespace skyvane {
namespace {

using test::summed;

// One second of a receiver at a speed (knots and km/h) with an HDOP, course 84.4.
std::string epoch(const std::string& knots, const std::string& kmh, const std::string& hdop) {
    // One epoch is five sentences: the knots go into both the RMC and the VTG sentence and the
    // km/h only into VTG, the HDOP sits in the GGA sentence, and the two GSV sentences together
    // list five satellites, numbered as part 1 and part 2 of 2.
    return summed("GPGGA,123519,4807.038,N,01131.000,E,1,08," + hdop + ",545.4,M,46.9,M,,") +
           summed("GPRMC,123519,A,4807.038,N,01131.000,E," + knots + ",084.4,230394,003.1,W") +
           summed("GPVTG,084.4,T,,M," + knots + ",N," + kmh + ",K") +
           summed("GPGSV,2,1,05,05,40,083,46,12,62,240,38,17,20,310,29,22,11,120,0") +
           summed("GPGSV,2,2,05,25,70,010,41");
}

// Standing: no pass finds the compass due.
const std::string Standing = epoch("000.0", "000.0", "0.9");
// 42.7 knots times 1.852 is about 79.08 km/h, and the VTG sentence says 79.0, so the speed label
// is expected to read "79".
const std::string At79 = epoch("042.7", "079.0", "0.9");

// The five picture boxes that each change is applied to; each name serves both as the control name
// for box() and as the surface name for the provider.
const char* const Instruments[] = {"Anzeige_Tacho", "Anzeige_Kompass", "Anzeige_Sats", "Anzeige_Hoehe",
                                   "Anzeige_Empfang"};

// The three states each test runs in; bring() moves the just-started acquisition into one of them.
enum class Acquiring { Running, Paused, Stopped };
const struct {
    const char* legend;
    Acquiring state;
} States[] = {{"running", Acquiring::Running}, {"paused", Acquiring::Paused}, {"stopped", Acquiring::Stopped}};

// An acquisition that is its own program shell: whenever OrdneControls is called on the shell, it
// runs the session's real layoutAndRedraw, which is the path these tests exercise.
class LayingOut : public Acquisition, public ProgramShell {
public:
    // Registered as shell in the constructor, so the shell is in place before anything can call
    // it.
    explicit LayingOut(Seams seams) : Acquisition(seams) { setShell(this); }

protected:
    void OrdneControls() override { session.layoutAndRedraw(); }
};

// The window laid out as the program lays it out, its mouse and format menu wired, the surface
// unlocked, and the acquisition started on port 1.
struct Receiver : test::ConductorFixture<LayingOut, GPSWindow, QtEventPump> {
    // What the core reads of the controls; the window shows it.
    ControlModel properties;
    // The redraw and the surface provider both work on the fixture's window, so what the core
    // draws and lays out is what the snapshots see.
    WindowLayoutRedraw redraw{window};
    PictureBoxSurfaces pictureBoxes{window};
    // Command steps, scripted dialog answers and a simulated mouse replace the user's and the
    // platform's part.
    test::OpenPortOne steps;
    ScriptedDialogs dialogs;
    test::UserMouse mouse;

    // The text rows supply the rating words that the signal-bar test later finds in the reception
    // label.
    Receiver()
        : ConductorFixture(Options().startAt(1000).withPorts({1}).withTexts({{45, TextColumn, " poor"},
                                                                             {46, TextColumn, " good"},
                                                                             {47, TextColumn, " fair"},
                                                                             {48, TextColumn, " none"}})) {
        acq.setSurfaces(&pictureBoxes);
        acq.setCommandSteps(&steps);
        // Row 0 gets the window's own Start/Stop menu caption, so the core's caption texts agree
        // with the menu it switches.
        acq.texts.cells[0][MenuCaptionColumn] = window.menuCaption(ctl::Menu, cmd::Menu::StartStop);
        properties.attachView(window);
        acq.session.setWindowProperties(&properties);
        acq.session.setLayoutRedraw(&redraw);
        acq.editing.setFormatDialogs(&dialogs);
        window.show();
        // The window is shown and its events handled before the handlers are set, so resizes from
        // first showing never reach Form_Resize; the proportions and scale sizes below are then
        // taken from the laid-out window.
        QApplication::processEvents();
        window.setResizeHandler([this] { acq.session.Form_Resize(); });
        window.setMouseHandler([this](std::string_view control, const MouseEvent& e) { acq.editing.controlMouse(control, e); });
        window.setPressHint([this](std::string_view control, float x, float y) { return acq.editing.pressPointer(control, x, y); });
        takeProportions(window, acq.session.proportions);
        // A missing scale number reads as 0 through value_or.
        acq.session.LastScaleWidth = window.number(MainWindowName, NumberProperty::ScaleWidth).value_or(0);
        acq.session.LastScaleHeight =
            static_cast<std::int32_t>(window.number(MainWindowName, NumberProperty::ScaleHeight).value_or(0));
        // Placement is marked done and the surface unlocked here, before the first Start/Stop
        // click starts the acquisition on port 1.
        acq.session.PlacementDone = true;
        acq.editing.SurfaceUnlocked = true;
        acq.Menu_Click(cmd::Menu::StartStop);
    }
    // The three handlers capture this; clearing them keeps events during teardown away from the
    // fixture.
    ~Receiver() {
        window.setResizeHandler(nullptr);
        window.setMouseHandler(nullptr);
        window.setPressHint(nullptr);
    }

    // A second of the cycle: the sentences arrive, ten ticks 100 ms apart.
    void second(const std::string& sentences) {
        port.arrive(1, sentences);
        for (int tick = 0; tick < 10; ++tick) {
            clock.advance(100);
            acq.AblaufTimer_Timer();
            QApplication::processEvents();
        }
    }
    // Running needs nothing, as the constructor already started; Paused is one Pause/Continue
    // click; Stopped is a second Start/Stop click.
    void bring(Acquiring state) {
        if (state == Acquiring::Paused) acq.Menu_Click(cmd::Menu::PauseContinue);
        if (state == Acquiring::Stopped) acq.Menu_Click(cmd::Menu::StartStop);
        QApplication::processEvents();
    }
    // Grows by 40 by 30 pixels; processEvents delivers the resize so the resize handler runs
    // Form_Resize.
    void growWindow() {
        window.resize(window.width() + 40, window.height() + 30);
        QApplication::processEvents();
    }
    // Dereferences without a check, so it is called only with the five instrument names.
    PictureBox& box(const char* name) { return *window.pictureBox(name); }
};

// The box shows nothing but its background: its colour and, where it has one, its image.
bool blank(PictureBox& box) {
    // Builds what an empty box would show: the back colour, then the background image stretched
    // over the whole box with smooth scaling. Any drawn pixel then makes the two images differ.
    const QImage shown = box.snapshot();
    QImage background(shown.size(), shown.format());
    background.fill(box.backColor());
    if (box.hasBackgroundImage()) {
        QPainter painter(&background);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), background.size()), box.backgroundImage());
    }
    return shown == background;
}

// For each state, each instrument and each of the three changes, all five boxes must show
// something right after the change, not only the changed one.
TEST(InstrumentsAfterLayout, EveryBoxShowsItsInstrumentRightAfterItIsChanged) {
    const struct {
        const char* legend;
        std::function<void(Receiver&, const char*)> change;
    } changes[] = {
        {"resized with the mouse",
         [](Receiver& r, const char* name) {
             PictureBox& box = r.box(name);
             // Each box's change counter is recorded first, so the loop below can tell whether a
             // box was drawn again while the resize is still in progress.
             std::map<std::string, std::uint64_t> drawings;
             for (const char* each : Instruments) drawings[each] = r.box(each).changes();
             // A right-button press 4 pixels inside the bottom-right corner, then a move of 14 by
             // 10, is the resize gesture; the box is checked while the button is still held.
             r.mouse.press(&box, {box.width() - 4, box.height() - 4}, Qt::RightButton);
             r.mouse.moveBy({14, 10});
             EXPECT_FALSE(blank(box)) << "while the button is still held";
             for (const char* each : Instruments) {
                 if (std::string(each) == name) continue;
                 EXPECT_EQ(r.box(each).changes(), drawings[each]) << each << " drawn again";
             }
             r.mouse.release(Qt::RightButton);
         }},
        {"moved with the mouse",
         [](Receiver& r, const char* name) { r.mouse.drag(&r.box(name), {4, 4}, {-8, 6}, Qt::LeftButton); }},
        {"given another background",
         [](Receiver& r, const char* name) {
             // One colour answer is queued for the colour dialog; CurrentControl picks the box
             // that the BackColour command then recolours.
             r.dialogs.colourAnswers = {0x402010};
             r.acq.editing.CurrentControl = name;
             r.acq.editing.MTMaus_Click(cmd::MTMaus::BackColour);
         }},
    };
    // A fresh window and acquisition for each state, so nothing drawn in one state shows in the
    // next.
    for (const auto& state : States) {
        SCOPED_TRACE(state.legend);
        Receiver r;
        // Two standing seconds fill every instrument; at 0 knots the compass is never found due,
        // so it too must be shown by the layout redraw.
        r.second(Standing);
        r.second(Standing);
        r.bring(state.state);
        // Every box drawn once, so that a box that still shows its drawing can be told apart.
        r.growWindow();
        for (const char* name : Instruments) {
            for (const auto& c : changes) {
                SCOPED_TRACE(std::string(name) + " " + c.legend);
                c.change(r, name);
                for (const char* each : Instruments) EXPECT_FALSE(blank(r.box(each))) << each;
            }
        }
        // The final window resize must redraw all five boxes once more after all the changes.
        r.growWindow();
        for (const char* each : Instruments) EXPECT_FALSE(blank(r.box(each))) << each << " after the window grew";
    }
}

// Where the needle would be at a speed: points along it, clear of the hub, in pixels.
std::vector<QPoint> needlePoints(Receiver& r, int speed) {
    // The geometry is computed from the surface's current size and font and from the dial
    // constants in the settings, so it matches the redraw that follows growWindow.
    DrawingSurface& tacho = *r.pictureBoxes.surface("Anzeige_Tacho");
    const SpeedometerGeometry g =
        speedometerGeometry(tacho.width(), tacho.height(), tacho.fontSize(), dialConstantsFrom(r.acq.settings));
    const SurfacePoint tip = g.needleTip(speed);
    std::vector<QPoint> points;
    // Points at 45, 60 and 75 per cent of the way from the centre to the tip skip the hub;
    // dividing by 15 turns twips into pixels, e.g. a centre at 1447 twips falls on pixel 96.
    for (double along : {0.45, 0.6, 0.75})
        points.push_back(QPoint(static_cast<int>((g.cx + along * (tip.x - g.cx)) / 15),
                                static_cast<int>((g.cy + along * (tip.y - g.cy)) / 15)));
    return points;
}

// Exact pure white is required, with no tolerance for antialiasing; the sampled points lie on the
// middle of the needle.
bool allWhite(const QImage& image, const std::vector<QPoint>& points) {
    for (const QPoint& p : points)
        if (image.pixelColor(p) != QColor(255, 255, 255)) return false;
    return true;
}

// The speed label is read before the redraw and compared after it, and the running statistics must
// not move: the needle is drawn from stored values, not from a new sample.
TEST(InstrumentsAfterLayout, ARedrawShowsTheNeedleAtTheSpeedTheLabelsShow) {
    for (const auto& state : States) {
        SCOPED_TRACE(state.legend);
        Receiver r;
        r.second(At79);
        r.second(At79);
        r.bring(state.state);
        ASSERT_EQ(r.window.caption("Geschwindigkeit2"), "79");
        const double meanBefore = r.acq.rs.SpeedMean;
        const int samplesBefore = r.acq.rs.SpeedSamples;

        r.growWindow();
        const QImage dial = r.box("Anzeige_Tacho").snapshot();
        EXPECT_TRUE(allWhite(dial, needlePoints(r, 79))) << "the needle at 79";
        // Along the zero direction at least one point must be off white, so a needle drawn at both
        // places cannot pass.
        EXPECT_FALSE(allWhite(dial, needlePoints(r, 0))) << "not at 0";
        EXPECT_EQ(r.window.caption("Geschwindigkeit2"), "79");
        EXPECT_EQ(r.acq.rs.SpeedSamples, samplesBefore) << "a redraw is no speed sample";
        EXPECT_EQ(r.acq.rs.SpeedMean, meanBefore);
    }
}

TEST(InstrumentsAfterLayout, ARedrawShowsTheBarInTheColourOfTheRatingTheLabelShows) {
    const struct {
        const char* legend;
        const char* hdop;
        Acquiring state;
    } cases[] = {
        {"good, stopped", "0.9", Acquiring::Stopped},
        {"fair, stopped", "3.0", Acquiring::Stopped},
        {"poor, stopped", "6.0", Acquiring::Stopped},
        {"fair, paused", "3.0", Acquiring::Paused},
        {"poor, running", "6.0", Acquiring::Running},
    };
    // Each rating word found in the label picks the colour that the bar must show.
    const struct {
        const char* word;
        QColor colour;
    } ratings[] = {{" good", QColor(0, 255, 0)}, {" fair", QColor(255, 255, 0)}, {" poor", QColor(255, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Receiver r;
        r.second(epoch("000.0", "000.0", c.hdop));
        r.second(epoch("000.0", "000.0", c.hdop));
        r.bring(c.state);
        const std::string label = r.window.caption("GPS_Empfang");
        QColor rated;
        // If no word matches, rated stays an invalid QColor and the ASSERT stops this case with
        // the label in its message.
        for (const auto& rating : ratings)
            if (label.find(rating.word) != std::string::npos) rated = rating.colour;
        ASSERT_TRUE(rated.isValid()) << label;

        r.growWindow();
        PictureBox& bar = r.box("Anzeige_Empfang");
        // Below the satellite count, which stands on nine tenths of the height.
        EXPECT_EQ(bar.snapshot().pixelColor(bar.width() / 2, bar.height() - 2), rated) << label;
        EXPECT_EQ(r.window.caption("GPS_Empfang"), label);
    }
}

}  // namespace
}  // namespace skyvane
