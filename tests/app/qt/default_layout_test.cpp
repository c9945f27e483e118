// The default window with each shipped language file, at its designed size and enlarged: the
// longest texts the program writes in normal use stay clear of each other and of the
// instruments. Painted rectangles: an instrument's box, an opaque label's own rectangle, and
// for a transparent label the bounds of its text in its own font where its alignment puts it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QFontMetrics>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/qt/window/label.h"
#include "app/qt/window/painter_surface.h"
#include "app/qt/window/picture_box.h"
#include "i18n/language.h"
#include "nmea/fix_timing.h"
#include "seams/menu_commands.h"
#include "support/laid_out_window.h"
#include "support/open_port_one.h"

namespace skyvane {
namespace {

using test::OpenPortOne;
using test::summed;

// Twelve satellites heard, in view and used, DGPS from a station with a four-digit number,
// four-digit altitudes; one epoch per pair of hemispheres.
std::string epoch(const std::string& lat, const std::string& lon, const std::string& altitude,
                  const std::string& course = "247.5", const std::string& knots = "107.9",
                  const std::string& kmh = "199.8") {
    std::string gsv;
    for (int part = 1; part <= 3; ++part) {
        std::string body = "GPGSV,3," + std::to_string(part) + ",12";
        for (int i = 0; i < 4; ++i) {
            const int prn = 10 + (part - 1) * 4 + i;
            body += "," + std::to_string(prn) + "," + std::to_string(15 + 5 * i) + "," +
                    std::to_string(30 * ((part - 1) * 4 + i)) + "," + std::to_string(30 + i);
        }
        gsv += summed(body);
    }
    return summed("GPGGA,235959," + lat + "," + lon + ",2,12,12.5," + altitude + ",M,-32.1,M,12.3,1023") +
           summed("GPRMC,235959,A," + lat + "," + lon + "," + knots + "," + course + ",311224,003.1,W") +
           summed("GPVTG," + course + ",T,,M," + knots + ",N," + kmh + ",K") + gsv;
}

const std::string EpochNorthEast = epoch("5231.1234,N", "17959.9999,E", "8848.9");
const std::string EpochSouthWest = epoch("8959.9999,S", "12327.5678,W", "1234.5");

struct Case {
    const char* file;
    double scale;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.file << " x" << c.scale; }

// The window laid out and acquiring from port 1.
class LiveDefaultWindow : public test::LaidOutWindowTest {
protected:
    LiveDefaultWindow() {
        port.addPort(1);
        acq.setSurfaces(&pictureBoxes);
        acq.setCommandSteps(&steps);
    }

    // A second of the cycle over `sentences`, the fix held for 59:59 after a wait of 9:59.
    void second(const std::string& sentences) {
        port.arrive(1, sentences);
        for (int tick = 0; tick < 10; ++tick) {
            clock.advance(100);
            acq.rs.TimeToFix = 599.0 / 86400;
            acq.rs.FixWaitStart = WholeSecondTimeOfDay(clock) - (599.0 + 3599.0) / 86400;
            acq.AblaufTimer_Timer();
            QApplication::processEvents();
        }
    }

    struct Painted {
        std::string name;
        QRect rect;
    };

    std::vector<Painted> paintedRectangles() const {
        std::vector<Painted> painted;
        for (const std::string& name : window.controlNames()) {
            if (const PictureBox* box = window.pictureBox(name); box != nullptr && box->isVisible()) {
                painted.push_back({name, box->geometry()});
                continue;
            }
            const Label* label = window.label(name);
            // Labels inside an instrument belong to its drawing.
            if (label == nullptr || !label->isVisible() || label->parentWidget() != window.label(ctl::GPS_Daten)->parentWidget())
                continue;
            if (label->backStyle() == BackOpaque || label->wordWrap() || label->text().isEmpty()) {
                if (label->backStyle() == BackOpaque || label->wordWrap()) painted.push_back({name, label->geometry()});
                continue;
            }
            const QFontMetrics metrics(label->font());
            const QRect text = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, label->text());
            const QRect own = label->geometry();
            int left = own.left();
            if (label->alignment() & Qt::AlignRight) left = own.right() + 1 - text.width();
            if (label->alignment() & Qt::AlignHCenter) left = own.left() + (own.width() - text.width()) / 2;
            painted.push_back({name, QRect(left, own.top(), text.width(), text.height())});
        }
        return painted;
    }

    // A caption on one line, the data log's cut short.
    std::string shown(const std::string& name) const {
        std::string text = window.caption(name).substr(0, 60);
        for (char& c : text)
            if (c == '\r' || c == '\n') c = ' ';
        return text;
    }

    void expectNoOverlap(const char* when) {
        const std::vector<Painted> painted = paintedRectangles();
        // The designed places of the speed label and the dial meet: the opaque label, as tall as
        // its font, reaches a few pixels into the dial's top edge whatever it says.
        const auto designed = [](const std::string& a, const std::string& b) {
            return (a == ctl::Geschwindigkeit && b == ctl::Anzeige_Tacho) ||
                   (b == ctl::Geschwindigkeit && a == ctl::Anzeige_Tacho);
        };
        for (std::size_t i = 0; i < painted.size(); ++i)
            for (std::size_t j = i + 1; j < painted.size(); ++j)
                if (!designed(painted[i].name, painted[j].name)) {
                    EXPECT_FALSE(painted[i].rect.intersects(painted[j].rect))
                        << when << ": " << painted[i].name << " \"" << shown(painted[i].name) << "\" and "
                        << painted[j].name << " \"" << shown(painted[j].name) << "\" overlap by "
                        << (painted[i].rect & painted[j].rect).width() << "x"
                        << (painted[i].rect & painted[j].rect).height() << " px";
                }
    }

    void openShipped(const char* file) {
        OpenLanguage(std::string(SKYVANE_SOURCE_DIR) + "/i18n/languages/" + file, acq.texts, window, boxes);
    }

    PictureBoxSurfaces pictureBoxes{window};
    OpenPortOne steps;
};

class DefaultLayout : public LiveDefaultWindow, public ::testing::WithParamInterface<Case> {};

TEST_P(DefaultLayout, TheLongestTextsOverlapNothing) {
    openShipped(GetParam().file);
    if (GetParam().scale != 1)
        growInnerBy(innerWidth * (GetParam().scale - 1), innerHeight * (GetParam().scale - 1));
    ASSERT_NEAR(number(MainWindowName, NumberProperty::ScaleWidth), innerWidth * GetParam().scale, test::PixelSlack);

    acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_TRUE(acq.rs.AcquisitionRunning);
    acq.rs.Odometer = 1234.5678;
    for (const auto& [when, sentences] : {std::pair{"north and east", EpochNorthEast}, {"south and west", EpochSouthWest}}) {
        for (int s = 0; s < 3; ++s) second(sentences);
        // The fixture really wrote the longest texts.
        ASSERT_NE(window.caption(ctl::GPS_FIX).find("00:59:59"), std::string::npos) << window.caption(ctl::GPS_FIX);
        ASSERT_NE(window.caption(ctl::GPS_FIX).find("9:59"), std::string::npos) << window.caption(ctl::GPS_FIX);
        ASSERT_EQ(window.caption(ctl::GPS_Satelliten).find("12", 0) != std::string::npos, true);
        ASSERT_NE(window.caption(ctl::GPS_DGPS).find("1023"), std::string::npos) << window.caption(ctl::GPS_DGPS);
        expectNoOverlap(when);
    }
    EXPECT_NE(window.caption(ctl::Hoehenwerte).find("8849"), std::string::npos) << window.caption(ctl::Hoehenwerte);
    EXPECT_NE(window.caption(ctl::GPS_Hoehe).find("1234"), std::string::npos) << window.caption(ctl::GPS_Hoehe);
}

// The speed figure reaches a few pixels into the dial below it; it lies above the dial, so
// its lower part is not cut off, at every size.
TEST_P(DefaultLayout, TheSpeedFigureLiesAboveTheDial) {
    openShipped(GetParam().file);
    if (GetParam().scale != 1)
        growInnerBy(innerWidth * (GetParam().scale - 1), innerHeight * (GetParam().scale - 1));
    acq.Menu_Click(cmd::Menu::StartStop);
    for (int s = 0; s < 2; ++s) second(EpochNorthEast);
    const Label* speed = window.label(ctl::Geschwindigkeit);
    const PictureBox* dial = window.pictureBox(ctl::Anzeige_Tacho);
    ASSERT_TRUE(speed != nullptr && dial != nullptr);
    ASSERT_NE(window.caption(ctl::Geschwindigkeit).find("200"), std::string::npos) << window.caption(ctl::Geschwindigkeit);
    const QRect overlap = speed->geometry() & dial->geometry();
    ASSERT_FALSE(overlap.isEmpty()) << "the designed places meet";
    QWidget* parent = speed->parentWidget();
    for (const QPoint at : {overlap.topLeft(), overlap.center(), overlap.bottomRight()})
        EXPECT_EQ(parent->childAt(at), speed) << at.x() << "," << at.y();
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, DefaultLayout,
                         ::testing::Values(Case{"German.lng", 1}, Case{"German.lng", 1.5}, Case{"German.lng", 2},
                                           Case{"English.lng", 1}, Case{"English.lng", 1.5},
                                           Case{"English.lng", 2}));

// What assistive technology gets from the window: the instruments by name with what they show,
// the data log by its newest sentence, and news when a pass changes what a box shows.
using AccessibleWindow = LiveDefaultWindow;

struct Announced {
    const QObject* object;
    QAccessible::Event type;
};
std::vector<Announced> announced;
void noteAnnouncement(QAccessibleEvent* event) { announced.push_back({event->object(), event->type()}); }

QString accessible(QWidget* widget, QAccessible::Text what) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(what) : QString("(no interface)");
}

TEST_F(AccessibleWindow, InstrumentsAndDataLogReadWhatTheyShow) {
    QAccessible::installUpdateHandler(noteAnnouncement);
    QAccessible::setActive(true);
    openShipped("English.lng");
    acq.Menu_Click(cmd::Menu::StartStop);
    const std::string sentences = epoch("5231.1234,N", "01324.5678,E", "545.4", "225.0", "027.0", "050.0");
    for (int s = 0; s < 3; ++s) second(sentences);

    struct Want {
        const char* control;
        const char* name;
        const char* description;  // the whole of it, or its beginning when it ends in "..."
    } want[] = {
        {"Anzeige_Tacho", "Speedometer", "Speed 50 km/h, mean ..."},
        {"Anzeige_Kompass", "Compass", "Course 225 degrees, south-west"},
        {"Anzeige_Sats", "Sky view", "12 satellites in view, 12 used, strongest 13 (33 dB), 17 (33 dB), 21 (33 dB)"},
        {"Anzeige_Hoehe", "Altitude and speed profile", "Altitude 545 m, minimum ..."},
        {"Anzeige_Empfang", "Signal quality", "HDOP 12.5, poor"},
    };
    for (const Want& w : want) {
        QWidget* box = window.pictureBox(w.control);
        ASSERT_NE(box, nullptr) << w.control;
        EXPECT_EQ(accessible(box, QAccessible::Name), w.name) << w.control;
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        EXPECT_EQ(face != nullptr ? face->role() : QAccessible::NoRole, QAccessible::Graphic) << w.control;
        const QString description = accessible(box, QAccessible::Description);
        const QString expected = QString::fromLatin1(w.description);
        if (expected.endsWith("..."))
            EXPECT_TRUE(description.startsWith(expected.chopped(3))) << w.control << ": " << description.toStdString();
        else
            EXPECT_EQ(description, expected) << w.control;
    }
    EXPECT_TRUE(accessible(window.pictureBox("Anzeige_Tacho"), QAccessible::Description).contains("maximum 50 km/h"));

    // The data log: its own name, and the newest whole sentence rather than the buffer.
    QWidget* log = window.label(ctl::GPS_Daten);
    EXPECT_EQ(accessible(log, QAccessible::Name), "Data log");
    std::string shownLog = window.caption(ctl::GPS_Daten);
    shownLog.erase(shownLog.size() - 2);
    const std::string lastSentence = shownLog.substr(shownLog.rfind('\n') + 1);
    EXPECT_EQ(accessible(log, QAccessible::Description).toStdString(), lastSentence);
    // Labels keep their captions as names.
    EXPECT_EQ(accessible(window.label(ctl::Uhrzeit), QAccessible::Name).toStdString(), window.caption(ctl::Uhrzeit));

    // A pass that changes the speed changes what the speedometer reads (the needle moves on
    // towards the new speed pass by pass).
    const QString before = accessible(window.pictureBox("Anzeige_Tacho"), QAccessible::Description);
    for (int s = 0; s < 3; ++s) second(epoch("5231.1234,N", "01324.5678,E", "545.4", "225.0", "043.5", "080.5"));
    const QString after = accessible(window.pictureBox("Anzeige_Tacho"), QAccessible::Description);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.startsWith("Speed 7") || after.startsWith("Speed 8")) << after.toStdString();
    QAccessible::installUpdateHandler(nullptr);
}

// The change is announced where the platform takes accessibility events: not offscreen, but on
// X with an AT-SPI bus, where ctest runs it as app_qt_accessibility_events.
TEST_F(AccessibleWindow, ASpeedChangeIsNewsForTheSpeedometerOnly) {
    QAccessible::installUpdateHandler(noteAnnouncement);
    QAccessible::setActive(true);
    // The bridge to the bus turns active once it has connected.
    QDeadlineTimer connecting(5000);
    while (!QAccessible::isActive() && !connecting.hasExpired() && QGuiApplication::platformName() != "offscreen")
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!QAccessible::isActive()) {
        QAccessible::installUpdateHandler(nullptr);
        GTEST_SKIP() << "this platform plugin takes no accessibility events";
    }
    openShipped("English.lng");
    acq.Menu_Click(cmd::Menu::StartStop);
    for (int s = 0; s < 3; ++s) second(epoch("5231.1234,N", "01324.5678,E", "545.4", "225.0", "027.0", "050.0"));
    // A pass that changes the speed is news for the speedometer, told once per change.
    announced.clear();
    for (int s = 0; s < 3; ++s) second(epoch("5231.1234,N", "01324.5678,E", "545.4", "225.0", "043.5", "080.5"));
    const auto newsFor = [](const QWidget* widget) {
        return std::count_if(announced.begin(), announced.end(), [&](const Announced& a) {
            return a.object == widget && a.type == QAccessible::DescriptionChanged;
        });
    };
    EXPECT_GE(newsFor(window.pictureBox("Anzeige_Tacho")), 1) << accessible(window.pictureBox("Anzeige_Tacho"), QAccessible::Description).toStdString();
    // The needle moves on towards the new speed pass by pass.
    const QString now = accessible(window.pictureBox("Anzeige_Tacho"), QAccessible::Description);
    EXPECT_TRUE(now.startsWith("Speed 7") || now.startsWith("Speed 8")) << now.toStdString();
    // The same sky again is no news.
    EXPECT_EQ(newsFor(window.pictureBox("Anzeige_Sats")), 0);
    QAccessible::installUpdateHandler(nullptr);
}

}  // namespace
}  // namespace skyvane
