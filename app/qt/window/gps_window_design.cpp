// The window as designed: every label and instrument box with its design values. The menus are
// designed in window_menus.cpp.
#include <cstdint>

#include "app/qt/art/background_images.h"
#include "app/qt/window/colours.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "app/qt/window/picture_box.h"
#include "app/qt/window/window_surface.h"
#include "base/twips.h"
#include "seams/control_names.h"

namespace skyvane {
namespace {

struct FontDesign {
    const char* family;
    double points;
    bool bold;
};

constexpr FontDesign WindowFont{"Arial", 9.75, true};

QFont makeFont(const FontDesign& design) {
    QFont font(QString::fromLatin1(design.family));
    // Where the designed font is missing, the stand-in should at least be fixed-pitch too.
    if (std::string_view(design.family) == "Lucida Console") font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    return font;
}

enum class Picture { None, StarField, EarthOnStars, Black };

struct BoxDesign {
    std::string_view name;
    int left, top, width, height;  // twips
    std::uint32_t back, fore;
    FontDesign font;
    Picture picture;
};

constexpr BoxDesign Boxes[] = {
    {ctl::Anzeige_Tacho, 3600, 360, 2895, 2895, rgb(0, 0, 0), rgb(224, 224, 224),
     {"Tahoma", 11.25, false}, Picture::StarField},
    {ctl::Anzeige_Kompass, 6705, 495, 2355, 2355, rgb(0, 0, 0), rgb(255, 0, 0),
     {"Arial", 9, false}, Picture::StarField},
    {ctl::Anzeige_Sats, 6705, 2880, 2310, 2310, SystemWindowBackground, SystemWindowText, WindowFont,
     Picture::EarthOnStars},
    {ctl::Anzeige_Hoehe, 225, 450, 3120, 2580, rgb(0, 0, 0), rgb(255, 255, 255),
     {"MS Sans Serif", 8.25, false}, Picture::Black},
    {ctl::Anzeige_Empfang, 180, 3555, 555, 1785, rgb(0, 0, 64), rgb(255, 192, 128),
     {"Arial", 20.25, true}, Picture::None},
};

enum Alignment { AlignLeft, AlignRight, AlignCentre };

// The parent of a label that lies on the window.
constexpr std::string_view OnWindow;

struct LabelDesign {
    std::string_view name;
    std::string_view parent;  // OnWindow or an instrument box
    const char* caption;  // Windows-1252
    int left, top, width, height;  // twips, within the parent
    std::uint32_t fore, back;
    BackStyle backStyle;
    FontDesign font;
    Alignment alignment;
    bool autoSize, wordWrap, visible;
};

// Labels whose background colour the design leaves alone carry the toolkit's default.
constexpr std::uint32_t DefaultBack = SystemButtonFace;

constexpr LabelDesign Labels[] = {
    {ctl::GPS_Daten, OnWindow, "GPS Daten", 3825, 3465, 2460, 2505, rgb(255, 255, 0), DefaultBack,
     BackTransparent, {"Arial", 8.25, false}, AlignLeft, false, true, true},
    {ctl::RDS_Info, OnWindow, "RDS-Info Anzeige (TMC Receiver)", 180, 6075, 5610, 765,
     rgb(0, 0, 192), DefaultBack, BackTransparent, WindowFont, AlignLeft, false, true, true},
    {ctl::GPS_Status, OnWindow, "-GPS Status-", 6885, 90, 2160, 285, rgb(192, 192, 0), DefaultBack,
     BackTransparent, {"Lucida Console", 14.25, true}, AlignCentre, true, false, true},
    {ctl::Geschwindigkeit, OnWindow, "km/h", 5040, 90, 720, 285, rgb(255, 255, 255),
     rgb(255, 0, 0), BackOpaque, {"Lucida Console", 14.25, true}, AlignRight, true, false,
     true},
    {ctl::Geschwindigkeit2, ctl::Anzeige_Tacho, "km/h", 1260, 2475, 735, 285, rgb(255, 255, 255),
     DefaultBack, BackTransparent, {"Tahoma", 11.25, false}, AlignRight, false, false, false},
    {ctl::Uhrzeit, OnWindow, "Uhrzeit", 7380, 5940, 1215, 435, rgb(192, 0, 0), DefaultBack,
     BackTransparent, {"Arial", 18, true}, AlignRight, true, false, true},
    {ctl::Kilometer, OnWindow, "Kilometerz\xE4hler", 7110, 6345, 1530, 240, rgb(192, 0, 0),
     rgb(255, 255, 128), BackTransparent, WindowFont, AlignRight, true, false, true},
    {ctl::Hoehenwerte, OnWindow, "H\xF6henwerte", 240, 120, 1020, 240, rgb(255, 128, 128),
     DefaultBack, BackTransparent, {"Arial", 9.75, false}, AlignLeft, true, false, true},
    {ctl::GPS_FIX, OnWindow, "Time to Fix", 945, 4410, 915, 180, rgb(0, 0, 0), DefaultBack,
     BackTransparent, {"Arial", 9, true}, AlignLeft, true, false, true},
    {ctl::GPS_Empfang, OnWindow, "Empfang", 945, 4725, 750, 225, rgb(0, 0, 192), DefaultBack,
     BackTransparent, {"Arial", 9, true}, AlignLeft, true, false, true},
    {ctl::GPS_DGPS, OnWindow, "DPGS", 945, 5040, 435, 210, SystemButtonText, DefaultBack,
     BackTransparent, {"Arial", 8.25, true}, AlignLeft, true, false, true},
    {ctl::GPS_Hoehe, OnWindow, "H\xF6he", 225, 3240, 435, 225, rgb(255, 255, 255), DefaultBack,
     BackTransparent, {"Arial", 9, true}, AlignLeft, true, false, true},
    {ctl::GPS_Satelliten, OnWindow, "Satelliten", 180, 5400, 915, 240, rgb(192, 0, 0), DefaultBack,
     BackTransparent, WindowFont, AlignLeft, true, false, true},
    {ctl::GPS_Bgrad, OnWindow, "Breitengrad", 180, 5715, 1125, 240, rgb(0, 0, 0), DefaultBack,
     BackTransparent, WindowFont, AlignLeft, true, false, true},
    {ctl::GPS_Lgrad, OnWindow, "L\xE4ngengrad", 2160, 5715, 1155, 240, rgb(0, 0, 0), DefaultBack,
     BackTransparent, WindowFont, AlignLeft, true, false, true},
    {ctl::Buffer, OnWindow, "Buffer", 7155, 6840, 465, 210, rgb(128, 128, 128), DefaultBack,
     BackTransparent, {"Arial", 8.25, false}, AlignLeft, true, false, true},
};

constexpr std::string_view ControlOrder[] = {
    ctl::Anzeige_Sats, ctl::Anzeige_Hoehe, ctl::Anzeige_Kompass, ctl::Anzeige_Empfang,
    ctl::Anzeige_Tacho, ctl::Geschwindigkeit2, ctl::RDS_Info, ctl::Hoehenwerte, ctl::GPS_FIX,
    ctl::GPS_DGPS, ctl::GPS_Hoehe, ctl::GPS_Empfang, ctl::Buffer, ctl::GPS_Satelliten,
    ctl::GPS_Status, ctl::GPS_Lgrad, ctl::GPS_Bgrad, ctl::Uhrzeit, ctl::GPS_Daten,
    ctl::Geschwindigkeit, ctl::Kilometer,
};

QRect pixelRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

const QImage& pictureFor(Picture picture) {
    static const QImage none;
    switch (picture) {
    case Picture::StarField: return dialBackgroundImage();
    case Picture::EarthOnStars: return skyBackgroundImage();
    case Picture::Black: return profileBackgroundImage();
    case Picture::None: break;
    }
    return none;
}

Qt::Alignment qtAlignment(Alignment alignment) {
    switch (alignment) {
    case AlignRight: return Qt::AlignRight | Qt::AlignTop;
    case AlignCentre: return Qt::AlignHCenter | Qt::AlignTop;
    case AlignLeft: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

void GPSWindow::buildControls() {
    std::map<std::string, QWidget*, std::less<>> made;
    for (const BoxDesign& design : Boxes) {
        auto* box = new PictureBox(surface_);
        box->setFont(makeFont(design.font));
        box->setForeColor(colourFromValue(design.fore));
        box->setBackgroundImage(pictureFor(design.picture));
        box->setGeometry(pixelRect(design.left, design.top, design.width, design.height));
        // The first layout shows every box cleared and covered with its picture.
        box->setBackColor(colourFromValue(design.back));
        box->drawBackgroundImage();
        made[std::string(design.name)] = box;
    }
    for (const LabelDesign& design : Labels) {
        QWidget* parent = design.parent == OnWindow ? surface_ : made.at(std::string(design.parent));
        auto* label = new Label(parent);
        label->setFont(makeFont(design.font));
        label->setForeColor(colourFromValue(design.fore));
        label->setBackColor(colourFromValue(design.back));
        label->setBackStyle(design.backStyle);
        label->setAlignment(qtAlignment(design.alignment));
        label->setWordWrap(design.wordWrap);
        label->setCaption(design.caption);
        label->setGeometry(pixelRect(design.left, design.top, design.width, design.height));
        // A label sized to its text measures it with the fonts at hand, which are not quite
        // those the window was designed with; its top-left corner stays as designed.
        label->setAutoSize(design.autoSize);
        label->setVisible(design.visible);
        made[std::string(design.name)] = label;
    }
    // Labels lie beneath the instrument boxes, as in the toolkit the window was designed for;
    // but the speed figure, whose font makes it reach a few pixels into the dial below it,
    // lies above, so that the dial does not cut off its lower part.
    for (const BoxDesign& design : Boxes) made.at(std::string(design.name))->raise();
    made.at(std::string(ctl::Geschwindigkeit))->raise();

    for (std::string_view name : ControlOrder) addControl(made.at(std::string(name)), name);
}

}  // namespace skyvane
