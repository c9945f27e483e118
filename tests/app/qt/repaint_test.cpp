// The live window repaints only what a pass changed. With the receiver repeating the same
// epoch, no label whose text stayed and no instrument whose inputs stayed is painted again
// (unless something that did change lies over or under it), and what the screen holds after
// those partial repaints is what a full repaint of the window shows.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/core/acquisition.h"
#include "app/qt/platform/qt_seams.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "app/qt/window/painter_surface.h"
#include "app/qt/window/picture_box.h"
#include "instruments/compass.h"
#include "instruments/sky_view.h"
#include "instruments/speedometer.h"
#include "seams/control_names.h"
#include "seams/dialogs.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"
#include "support/open_port_one.h"

using namespace skyvane;
using test::OpenPortOne;
using test::summed;

namespace {

// One second of a moving receiver that reports exactly the same every second.
const std::string Epoch = summed("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
                          summed("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") +
                          summed("GPVTG,084.4,T,,M,022.4,N,041.5,K") +
                          summed("GPGSV,2,1,05,05,40,083,46,12,62,240,38,17,20,310,29,22,11,120,0") +
                          summed("GPGSV,2,2,05,25,70,010,41");

// Paint events per widget.
class PaintCounter : public QObject {
public:
    std::map<const QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
};

struct LiveWindow : test::ConductorFixture<Acquisition, GPSWindow, QtEventPump> {
    PictureBoxSurfaces pictureBoxes{window};
    OpenPortOne steps;

    LiveWindow() : ConductorFixture(Options().startAt(1000).withPorts({1})) {
        acq.setSurfaces(&pictureBoxes);
        acq.setCommandSteps(&steps);
        acq.texts.cells[0][MenuCaptionColumn] = window.menuCaption(ctl::Menu, cmd::Menu::StartStop);
        window.show();
        QApplication::processEvents();
        acq.Menu_Click(cmd::Menu::StartStop);
    }
    // A second of the cycle: the epoch arrives, ten ticks 100 ms apart, each followed by what
    // the event loop paints.
    void second(const std::function<void()>& afterTick = [] {}) {
        port.arrive(1, Epoch);
        for (int tick = 0; tick < 10; ++tick) {
            clock.advance(100);
            acq.AblaufTimer_Timer();
            QApplication::processEvents();
            afterTick();
        }
    }
};

TEST(Repaint, ASteadyReceiverRepaintsOnlyWhatChanged) {
    LiveWindow live;
    ASSERT_TRUE(live.acq.rs.AcquisitionRunning);
    for (int s = 0; s < 3; ++s) live.second();

    std::vector<QWidget*> widgets;
    std::map<QWidget*, std::string> names;
    for (const std::string& name : live.window.controlNames()) {
        QWidget* w = live.window.label(name);
        if (w == nullptr) w = live.window.pictureBox(name);
        if (w == nullptr || !w->isVisible()) continue;
        widgets.push_back(w);
        names[w] = name;
    }
    PaintCounter counter;
    for (QWidget* w : widgets) w->installEventFilter(&counter);

    // What changed while counting: a caption, or a drawing in a box.
    std::set<QWidget*> changed;
    std::map<QWidget*, std::string> captions;
    std::map<QWidget*, std::uint64_t> drawings;
    const auto look = [&] {
        for (QWidget* w : widgets) {
            if (auto* label = dynamic_cast<Label*>(w)) {
                if (captions.count(w) && captions[w] != label->caption()) changed.insert(w);
                captions[w] = label->caption();
            }
        }
    };
    look();
    for (QWidget* w : widgets)
        if (auto* box = dynamic_cast<PictureBox*>(w)) drawings[w] = box->changes();
    for (int s = 0; s < 3; ++s) live.second(look);
    for (QWidget* w : widgets)
        if (auto* box = dynamic_cast<PictureBox*>(w); box != nullptr && box->changes() != drawings[w]) changed.insert(w);

    std::set<std::string> steady;
    for (QWidget* w : widgets) {
        if (changed.count(w)) continue;
        bool overlaps = false;
        for (QWidget* c : changed) overlaps = overlaps || w->geometry().intersects(c->geometry());
        if (overlaps) continue;
        steady.insert(names[w]);
        EXPECT_EQ(counter.paints[w], 0) << names[w] << " showed the same and was painted again";
    }
    // The instruments whose inputs stay the same are among them, or the test shows nothing.
    for (const char* box : {"Anzeige_Kompass", "Anzeige_Sats", "Anzeige_Empfang"})
        EXPECT_TRUE(steady.count(box)) << box << " was drawn again with the same inputs";
    EXPECT_TRUE(changed.count(live.window.label("GPS_Daten"))) << "the data log takes every sentence";

    // The screen after the partial repaints against a full repaint of the window.
    const QImage shown = live.window.screen()->grabWindow(live.window.winId()).toImage();
    const QImage full = live.window.grab().toImage();
    ASSERT_EQ(shown.size(), full.size());
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == full.convertToFormat(QImage::Format_RGB32))
        << "the partial repaints left the screen different from a full repaint";
}

// A box that was resized, given another font or cleared by the layout is drawn anew by the next
// pass: what it holds then equals a drawing of the same state from scratch.
TEST(Repaint, AResizedOrRestyledBoxShowsNoStalePicture) {
    LiveWindow live;
    for (int s = 0; s < 2; ++s) live.second();
    PictureBox& compass = *live.window.pictureBox("Anzeige_Kompass");
    PictureBox& sats = *live.window.pictureBox("Anzeige_Sats");
    compass.resize(compass.width() + 20, compass.height() + 20);
    QFont font = sats.font();
    font.setPointSizeF(font.pointSizeF() + 3);
    sats.setFont(font);
    // The receiver stays the same: the bar's picture too.
    PictureBox& bar = *live.window.pictureBox("Anzeige_Empfang");
    const QImage barBefore = bar.canvas().copy();
    bar.clear();
    live.second();

    const QImage compassShown = compass.canvas().copy();
    const QImage satsShown = sats.canvas().copy();
    compass.clear();
    paintCompass(*live.pictureBoxes.surface("Anzeige_Kompass"), live.acq.rs.Course);
    sats.clear();
    drawSkyView(*live.pictureBoxes.surface("Anzeige_Sats"), satellitesInView(live.acq.rs));
    EXPECT_TRUE(compass.canvas() == compassShown) << "the resized compass";
    EXPECT_TRUE(sats.canvas() == satsShown) << "the sky view with its new font";
    EXPECT_TRUE(bar.canvas() == barBefore) << "the signal bar cleared in between";
}

// The dial, the rose and the rings are kept between drawings and put back; an instrument drawn
// over what was kept must equal the same drawing from scratch on a fresh surface, also after
// the box was restyled or resized, and leave the box with the same font and colours.
TEST(Repaint, KeptDialsAndRingsDrawAsFromScratch) {
    LiveWindow live;
    for (int s = 0; s < 2; ++s) live.second();
    PictureBox& tacho = *live.window.pictureBox("Anzeige_Tacho");
    PictureBox& compass = *live.window.pictureBox("Anzeige_Kompass");
    PictureBox& sats = *live.window.pictureBox("Anzeige_Sats");
    const DialConstants dial = dialConstantsFrom(live.acq.settings);

    const auto drawnAsFromScratch = [&](const char* name, const std::function<void(DrawingSurface&)>& draw) {
        PictureBox& box = *live.window.pictureBox(name);
        draw(*live.pictureBoxes.surface(name));
        const QImage kept = box.picture().copy();
        const QFont keptFont = box.font();
        const QColor keptFore = box.foreColor();
        PainterSurface fresh(box);
        box.clear();
        draw(fresh);
        EXPECT_TRUE(box.picture() == kept) << name;
        EXPECT_EQ(box.font(), keptFont) << name;
        EXPECT_EQ(box.foreColor(), keptFore) << name;
    };
    const struct {
        const char* legend;
        std::function<void()> change;
    } changes[] = {
        {"as they were", [] {}},
        {"the compass in a larger font", [&] {
             QFont font = compass.font();
             font.setPointSizeF(font.pointSizeF() + 2);
             compass.setFont(font);
         }},
        {"the speedometer on another background", [&] { tacho.setBackColor(QColor(0, 0, 90)); }},
        {"the speedometer in another colour", [&] { tacho.setForeColor(QColor(255, 200, 0)); }},
        {"the sky view resized", [&] { sats.resize(sats.width() + 15, sats.height() + 9); }},
        {"the sky view bold", [&] {
             QFont font = sats.font();
             font.setBold(!font.bold());
             sats.setFont(font);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.legend);
        c.change();
        std::map<PictureBox*, QFont> styled;
        for (PictureBox* box : {&tacho, &compass, &sats}) styled[box] = box->font();
        live.second();
        // Drawing may set a box's font bold or plain, never back to another size.
        for (PictureBox* box : {&tacho, &compass, &sats})
            EXPECT_EQ(box->font().pointSizeF(), styled[box].pointSizeF()) << box->objectName().toStdString();
        drawnAsFromScratch("Anzeige_Tacho",
                           [&](DrawingSurface& surface) { TachoDarstellen(surface, live.acq.rs, 42, dial); });
        drawnAsFromScratch("Anzeige_Kompass",
                           [&](DrawingSurface& surface) { paintCompass(surface, live.acq.rs.Course); });
        drawnAsFromScratch("Anzeige_Sats", [&](DrawingSurface& surface) { drawSkyView(surface, satellitesInView(live.acq.rs)); });
    }
}

// A kept dial, rose or ring layer is put back, not drawn again, however the drawing over it
// last time left the surface: a needle's or the last disc's colour must not make it look like
// another layer. (The second drawing may still miss: it starts from the state the first left,
// not from a fresh box's.)
TEST(Repaint, KeptLayersArePutBackWhateverTheLastDrawingLeft) {
    struct Watched : PainterSurface {
        using PainterSurface::PainterSurface;
        std::vector<bool> restored;
        bool restoreLayer(std::uint64_t key) override {
            restored.push_back(PainterSurface::restoreLayer(key));
            return restored.back();
        }
    };
    LiveWindow live;
    const DialConstants dial = dialConstantsFrom(live.acq.settings);
    using Sky = std::vector<SkySatellite>;
    const Sky skies[] = {
        {{Gnss::Gps, 5, 60, 40, 45}, {Gnss::Gps, 12, 20, 200, 28}},  // last disc yellow
        // Last disc red and ringed as used, every number lettered, a legend: the ring's pen and
        // the legend's colour are put back.
        {{Gnss::Gps, 5, 60, 40, 45}, {Gnss::Glonass, 72, 20, 200, 12, true}},
        {{Gnss::Gps, 7, 10, 300, 0}},  // grey
        {},
    };
    const struct {
        const char* box;
        std::function<void(DrawingSurface&, int)> draw;
    } cases[] = {
        {"Anzeige_Tacho",
         [&](DrawingSurface& s, int i) {
             TachoDarstellen(s, live.acq.rs, std::array{10, 80, 150, 0}[static_cast<std::size_t>(i)], dial);
         }},
        {"Anzeige_Kompass",
         [&](DrawingSurface& s, int i) { paintCompass(s, std::array{0.0, 95.0, 181.0, 270.0}[static_cast<std::size_t>(i)]); }},
        {"Anzeige_Sats", [&](DrawingSurface& s, int i) { drawSkyView(s, skies[i]); }},
    };
    for (const auto& c : cases) {
        Watched surface(*live.window.pictureBox(c.box));
        for (int i = 0; i < 4; ++i) c.draw(surface, i);
        ASSERT_EQ(surface.restored.size(), 4u) << c.box;
        EXPECT_FALSE(surface.restored[0]) << c.box;
        EXPECT_TRUE(surface.restored[2] && surface.restored[3]) << c.box;
    }
}

// A label lays out only the lines it can show; on screen that must not differ from laying out
// the whole caption, wrapped or not, whatever its size.
TEST(Repaint, ALongCaptionShowsAsIfLaidOutWhole) {
    std::string log;
    for (int i = 0; i < 40; ++i) log += "$GPGSV,3," + std::to_string(i) + ",09,03,45,120,,06,30,200,27,11,70,045*72\r\n";
    const struct {
        const char* legend;
        bool wrap;
        QSize size;
    } cases[] = {
        {"the data log: wrapped", true, {164, 167}},
        {"wrapped, one line high", true, {164, 12}},
        {"not wrapped", false, {300, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // The same label tall enough for every line, cut to the size of the short one.
        QWidget parent;
        Label label(&parent);
        Label tall(&parent);
        for (Label* l : {&label, &tall}) {
            l->setWordWrap(c.wrap);
            l->setFont(QFont("Arial", 8));
        }
        label.resize(c.size);
        tall.resize(c.size.width(), 4000);
        label.setCaption(log);
        tall.setCaption(log);
        EXPECT_LT(label.text().size(), tall.text().size()) << "nothing was left out";
        EXPECT_TRUE(label.grab().toImage() == tall.grab().toImage().copy(QRect(QPoint(0, 0), c.size)));
    }
}

// A label draws its lines from layouts it keeps, and sizes itself to its text from them; what it
// shows and the size it takes must be what the toolkit's own label draws and asks for with the
// same text, font, size, alignment and wrapping, pixel for pixel.
TEST(Repaint, LabelsDrawTheirTextAsTheToolkitsLabelDoes) {
    std::string log;
    for (int i = 0; i < 6; ++i) log += "$GPGSV,3," + std::to_string(i) + ",09,03,45,120,,06,30,200,27,11,70,045*72\r\n";
    constexpr Qt::Alignment Left = Qt::AlignLeft, Right = Qt::AlignRight, Centre = Qt::AlignHCenter;
    const struct {
        const char* legend;
        std::string text;
        bool wrap;
        Qt::Alignment across;
        QSize size;
        QFont font;
    } cases[] = {
        {"the data log", log, true, Left, {164, 167}, QFont("Arial", 8)},
        {"the data log cut mid-line", log, true, Left, {164, 50}, QFont("Arial", 8)},
        {"words wrap at spaces", "Fix for 00:59:59 (acquired in 9:59 min) and more words here", true, Left, {90, 80},
         QFont("Arial", 9, QFont::Bold)},
        {"wrapped and centred", "Fix for 00:59:59 (acquired in 9:59 min)", true, Centre, {90, 80}, QFont("Arial", 9)},
        {"empty lines, a leading and a trailing break", "\nfirst\r\n\r\n\nlast line\n", true, Left, {120, 120},
         QFont("Arial", 10)},
        {"tabs and returns", "a\tb\rc\r\nd\t\te", false, Left, {120, 60}, QFont("Arial", 10)},
        {"not wrapped, wider than the label", log, false, Left, {200, 90}, QFont("Arial", 8)},
        {"a clock, right-aligned", "12:34:56", false, Right, {81, 29}, QFont("Arial", 18, QFont::Bold)},
        {"right-aligned, wider than the label", "Kilometerz\xE4hler 12345.6 km", false, Right, {60, 20}, QFont("Arial", 8)},
        {"right-aligned lines of two widths", "9999 km/h\n1 km/h ", false, Right, {80, 40}, QFont("Arial", 9, QFont::Bold)},
        {"a centred status", "-GPS Status-\nNo fix", false, Centre, {144, 60}, QFont("Lucida Console", 14, QFont::Bold)},
        {"italic, cut at the edge", "Satellites: 12 received", false, Left, {40, 20}, QFont("Arial", 12, -1, true)},
        {"accented letters", "H\xF6he 1234 m\nL\xE4ngengrad", false, Left, {100, 40}, QFont("Arial", 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        QWidget parent;
        Label ours(&parent);
        QLabel toolkit(&parent);
        ours.setCaption(c.text);
        toolkit.setTextFormat(Qt::PlainText);
        for (QLabel* l : std::initializer_list<QLabel*>{&ours, &toolkit}) {
            l->setAlignment(c.across | Qt::AlignTop);
            l->setWordWrap(c.wrap);
            l->setFont(c.font);
            QPalette colours = l->palette();
            colours.setColor(QPalette::WindowText, QColor(0, 0, 160));
            colours.setColor(QPalette::Window, QColor(255, 255, 200));
            l->setPalette(colours);
            l->setAutoFillBackground(true);
            l->resize(c.size);
        }
        // The label shows the lines its size holds; it learns its size when first drawn.
        const QImage shown = ours.grab().toImage();
        toolkit.setText(ours.text());
        EXPECT_TRUE(shown == toolkit.grab().toImage());
        // Drawn again from what it kept: still the same.
        ours.repaint();
        EXPECT_TRUE(ours.grab().toImage() == shown);

        // Sized to its text, unwrapped: the toolkit's size for the whole caption.
        if (c.wrap) continue;
        ours.setAutoSize(true);
        toolkit.setText(ours.text());
        EXPECT_EQ(ours.size(), toolkit.sizeHint());
        toolkit.resize(toolkit.sizeHint());
        EXPECT_TRUE(ours.grab().toImage() == toolkit.grab().toImage());
    }
}

}  // namespace
