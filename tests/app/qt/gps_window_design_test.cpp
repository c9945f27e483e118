// The window as designed: every label and instrument box with its design values.
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "app/qt/window/picture_box.h"
#include "base/cp1252.h"

namespace skyvane {
namespace {

// A designed colour: fixed, or one of the desktop's (resolved when the test runs).
struct Colour {
    // The channels are used only when no desktop role is set.
    int r = 0, g = 0, b = 0;
    QPalette::ColorRole system = QPalette::NoRole;
    // Desktop colours are looked up in the application palette when the test runs, so the check
    // follows the palette in force at that moment.
    QColor resolve() const {
        return system == QPalette::NoRole ? QColor(r, g, b) : QApplication::palette().color(system);
    }
};
constexpr Colour rgb(int r, int g, int b) { return {r, g, b, QPalette::NoRole}; }
constexpr Colour desktop(QPalette::ColorRole role) { return {0, 0, 0, role}; }

// Fixed keeps the designed size, ToText lets the label size itself to its text, and WrapFixed
// wraps text inside a fixed size. The test expects word wrap only with WrapFixed and auto size
// only with ToText.
enum class Sizing { Fixed, ToText, WrapFixed };

struct Designed {
    const char* name;
    const char* parent;  // nullptr: the window's inner area
    const char* text;    // Windows-1252; nullptr for a picture box
    int left, top, width, height;  // twips
    Colour fore;
    // For a label, an empty value means a transparent background; every picture box row sets one.
    std::optional<Colour> back;  // labels: painted background; boxes: background colour
    const char* font;
    double points;
    bool bold;
    Qt::Alignment alignment;
    Sizing sizing;
    bool visible;
    int tabIndex;
    // Labels leave this empty; a box with an empty size must have no background image.
    QSize picture;  // boxes: size of the background image, empty for none
};

constexpr Qt::Alignment Left = Qt::AlignLeft, Right = Qt::AlignRight, Centre = Qt::AlignHCenter;

// Rows are in the window's control order, and their tab indexes run 0 to 20 in the same order;
// each control's tag is its tab index as text.
const Designed Design[] = {
    {"Anzeige_Sats", nullptr, nullptr, 6705, 2880, 2310, 2310, desktop(QPalette::Text),
     desktop(QPalette::Base), "Arial", 9.75, true, {}, Sizing::Fixed, true, 0, {292, 292}},
    {"Anzeige_Hoehe", nullptr, nullptr, 225, 450, 3120, 2580, rgb(255, 255, 255), rgb(0, 0, 0),
     "MS Sans Serif", 8.25, false, {}, Sizing::Fixed, true, 1, {524, 228}},
    {"Anzeige_Kompass", nullptr, nullptr, 6705, 495, 2355, 2355, rgb(255, 0, 0), rgb(0, 0, 0),
     "Arial", 9, false, {}, Sizing::Fixed, true, 2, {382, 294}},
    {"Anzeige_Empfang", nullptr, nullptr, 180, 3555, 555, 1785, rgb(255, 192, 128), rgb(0, 0, 64),
     "Arial", 20.25, true, {}, Sizing::Fixed, true, 3, {}},
    {"Anzeige_Tacho", nullptr, nullptr, 3600, 360, 2895, 2895, rgb(224, 224, 224), rgb(0, 0, 0),
     "Tahoma", 11.25, false, {}, Sizing::Fixed, true, 4, {382, 294}},
    {"Geschwindigkeit2", "Anzeige_Tacho", "km/h", 1260, 2475, 735, 285, rgb(255, 255, 255),
     std::nullopt, "Tahoma", 11.25, false, Right, Sizing::Fixed, false, 5, {}},
    {"RDS_Info", nullptr, "RDS-Info Anzeige (TMC Receiver)", 180, 6075, 5610, 765, rgb(0, 0, 192),
     std::nullopt, "Arial", 9.75, true, Left, Sizing::WrapFixed, true, 6, {}},
    {"Hoehenwerte", nullptr, "H\xF6henwerte", 240, 120, 1020, 240, rgb(255, 128, 128),
     std::nullopt, "Arial", 9.75, false, Left, Sizing::ToText, true, 7, {}},
    {"GPS_FIX", nullptr, "Time to Fix", 945, 4410, 915, 180, rgb(0, 0, 0), std::nullopt, "Arial",
     9, true, Left, Sizing::ToText, true, 8, {}},
    {"GPS_DGPS", nullptr, "DPGS", 945, 5040, 435, 210, desktop(QPalette::ButtonText), std::nullopt,
     "Arial", 8.25, true, Left, Sizing::ToText, true, 9, {}},
    {"GPS_Hoehe", nullptr, "H\xF6he", 225, 3240, 435, 225, rgb(255, 255, 255), std::nullopt,
     "Arial", 9, true, Left, Sizing::ToText, true, 10, {}},
    {"GPS_Empfang", nullptr, "Empfang", 945, 4725, 750, 225, rgb(0, 0, 192), std::nullopt, "Arial",
     9, true, Left, Sizing::ToText, true, 11, {}},
    {"Buffer", nullptr, "Buffer", 7155, 6840, 465, 210, rgb(128, 128, 128), std::nullopt, "Arial",
     8.25, false, Left, Sizing::ToText, true, 12, {}},
    {"GPS_Satelliten", nullptr, "Satelliten", 180, 5400, 915, 240, rgb(192, 0, 0), std::nullopt,
     "Arial", 9.75, true, Left, Sizing::ToText, true, 13, {}},
    {"GPS_Status", nullptr, "-GPS Status-", 6885, 90, 2160, 285, rgb(192, 192, 0), std::nullopt,
     "Lucida Console", 14.25, true, Centre, Sizing::ToText, true, 14, {}},
    {"GPS_Lgrad", nullptr, "L\xE4ngengrad", 2160, 5715, 1155, 240, rgb(0, 0, 0), std::nullopt,
     "Arial", 9.75, true, Left, Sizing::ToText, true, 15, {}},
    {"GPS_Bgrad", nullptr, "Breitengrad", 180, 5715, 1125, 240, rgb(0, 0, 0), std::nullopt,
     "Arial", 9.75, true, Left, Sizing::ToText, true, 16, {}},
    {"Uhrzeit", nullptr, "Uhrzeit", 7380, 5940, 1215, 435, rgb(192, 0, 0), std::nullopt, "Arial",
     18, true, Right, Sizing::ToText, true, 17, {}},
    {"GPS_Daten", nullptr, "GPS Daten", 3825, 3465, 2460, 2505, rgb(255, 255, 0), std::nullopt,
     "Arial", 8.25, false, Left, Sizing::WrapFixed, true, 18, {}},
    {"Geschwindigkeit", nullptr, "km/h", 5040, 90, 720, 285, rgb(255, 255, 255), rgb(255, 0, 0),
     "Lucida Console", 14.25, true, Right, Sizing::ToText, true, 19, {}},
    {"Kilometer", nullptr, "Kilometerz\xE4hler", 7110, 6345, 1530, 240, rgb(192, 0, 0),
     std::nullopt, "Arial", 9.75, true, Right, Sizing::ToText, true, 20, {}},
};

// Converts at 15 twips per pixel, so a 154-pixel side becomes 2310 twips. Designed values must be
// multiples of 15 for the exact comparisons below to hold.
QRect twips(const QRect& pixels) {
    return QRect(pixels.x() * 15, pixels.y() * 15, pixels.width() * 15, pixels.height() * 15);
}

TEST(WindowDesign, EveryControlHasItsDesignValues) {
    GPSWindow window;
    // The count is checked first so that a missing or extra control fails at once, before the loop
    // indexes both lists.
    ASSERT_EQ(window.controlsInOrder().size(), std::size(Design));
    for (std::size_t i = 0; i < std::size(Design); ++i) {
        const Designed& d = Design[i];
        SCOPED_TRACE(d.name);
        QWidget* widget = window.control(d.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(window.controlsInOrder()[i], widget) << "control order";
        EXPECT_EQ(widget->objectName(), QString::fromLatin1(d.name));
        EXPECT_EQ(GPSWindow::tabIndex(widget), d.tabIndex);
        EXPECT_EQ(GPSWindow::tag(widget), QString::number(d.tabIndex));
        // A null parent in the table means the window's inner surface; the unit label
        // Geschwindigkeit2 is a child of the speedometer box.
        EXPECT_EQ(widget->parentWidget(), d.parent ? window.control(d.parent) : window.surface());
        // isHidden is used because isVisible would be false for every control of a window that has
        // not been shown.
        EXPECT_EQ(!widget->isHidden(), d.visible);
        EXPECT_EQ(widget->font().family(), QString::fromLatin1(d.font));
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), d.points);
        EXPECT_EQ(widget->font().bold(), d.bold);

        // The geometry is relative to the parent, so the positions of controls inside the dial are
        // in the dial's own twips.
        const QRect place = twips(widget->geometry());
        EXPECT_EQ(place.topLeft(), QPoint(d.left, d.top));

        // A null text marks a picture box; its size is always checked, because boxes never size
        // themselves.
        if (!d.text) {
            auto* box = window.pictureBox(d.name);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(place.size(), QSize(d.width, d.height));
            EXPECT_EQ(box->foreColor(), d.fore.resolve());
            EXPECT_EQ(box->backColor(), d.back->resolve());
            EXPECT_EQ(box->hasBackgroundImage(), !d.picture.isEmpty());
            if (box->hasBackgroundImage()) {
                EXPECT_EQ(box->backgroundImage().size(), d.picture);
            }
            EXPECT_FALSE(box->autoSize());
            EXPECT_EQ(box->scaleMode(), ScaleMode::Twips);
            EXPECT_EQ(box->mousePointer(), 0);
            continue;
        }
        auto* label = window.label(d.name);
        ASSERT_NE(label, nullptr);
        // The caption keeps the Windows-1252 bytes, and Qt shows their UTF-8 conversion.
        EXPECT_EQ(label->caption(), d.text);
        EXPECT_EQ(label->text().toStdString(), cp1252ToUtf8(d.text));
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->foreColor(), d.fore.resolve());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), d.fore.resolve());
        // An opaque label must also fill its background, or the colour would never be painted.
        EXPECT_EQ(label->backStyle(), d.back ? BackOpaque : BackTransparent);
        EXPECT_EQ(label->autoFillBackground(), d.back.has_value());
        if (d.back) {
            EXPECT_EQ(label->backColor(), d.back->resolve());
        }
        // Only the horizontal bits are compared, so any vertical alignment the label carries does
        // not matter.
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, d.alignment);
        EXPECT_EQ(label->wordWrap(), d.sizing == Sizing::WrapFixed);
        EXPECT_EQ(label->autoSize(), d.sizing == Sizing::ToText);
        // For text-sized labels the designed width and height are not compared; for example,
        // GPS_FIX is not held to 915 by 180.
        if (d.sizing == Sizing::ToText) {
            EXPECT_EQ(label->size(), label->sizeHint()) << "sized to its text";
        } else {
            EXPECT_EQ(place.size(), QSize(d.width, d.height));
        }
    }
}

// The table gives Kilometer no background, yet it keeps a colour; the last test checks that this
// colour is not painted.
TEST(WindowDesign, KilometerKeepsItsBackgroundColourWhileTransparent) {
    GPSWindow window;
    Label* kilometer = window.label("Kilometer");
    EXPECT_EQ(kilometer->backStyle(), BackTransparent);
    EXPECT_EQ(kilometer->backColor(), QColor(255, 255, 128));
}

TEST(WindowDesign, WindowItself) {
    GPSWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Skyvane - Orbilux Freeware Version"));
    EXPECT_EQ(window.windowCaption(), "Skyvane - Orbilux Freeware Version");
    // What follows the caption in the title bar (a recording played) is not part of it.
    window.setWindowCaptionSuffix(" - playing \xE4.nmea (2\xD7)");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Skyvane - Orbilux Freeware Version - playing ä.nmea (2×)"));
    EXPECT_EQ(window.windowCaption(), "Skyvane - Orbilux Freeware Version");
    window.setWindowCaption("Skyvane - COM3");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Skyvane - COM3 - playing ä.nmea (2×)"));
    window.setWindowCaptionSuffix("");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Skyvane - COM3"));
    EXPECT_EQ(window.font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(window.font().pointSizeF(), 9.75);
    EXPECT_TRUE(window.font().bold());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(window.palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(window.backgroundImage().size(), QSize(628, 471));
    // 9360 twips is 624 pixels at 15 twips per pixel.
    EXPECT_EQ(window.scaleWidth(), 9360) << "designed inner width";
    EXPECT_EQ(window.scaleHeight(), 7020) << "designed inner height";
    EXPECT_NE(window.menuBar()->font(), window.font()) << "the menu bar keeps the desktop font";
}

TEST(WindowDesign, OpaqueLabelsPaintTheirBackgroundTransparentOnesShowTheWindow) {
    GPSWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The top-left pixel of each control's area on the surface shows its own colour only when the
    // label or box paints its background.
    auto cornerOf = [&](const char* name) {
        const QImage shot = window.surface()->grab(window.control(name)->geometry()).toImage();
        return QColor(shot.pixel(0, 0));
    };
    EXPECT_EQ(cornerOf("Geschwindigkeit"), QColor(255, 0, 0));
    // Because Kilometer is transparent, the window shows through where the label's stored colour
    // would otherwise be.
    EXPECT_NE(cornerOf("Kilometer"), QColor(255, 255, 128));
    EXPECT_EQ(cornerOf("Anzeige_Empfang"), QColor(0, 0, 64));
}

}  // namespace
}  // namespace skyvane
