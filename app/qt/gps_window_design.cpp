// The window as designed: every label, instrument box and menu item with its design values.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <cstdint>

#include "app/qt/background_images.h"
#include "app/qt/colours.h"
#include "app/qt/gps_window.h"
#include "app/qt/label.h"
#include "app/qt/picture_box.h"
#include "base/twips.h"
#include "app/qt/window_surface.h"

namespace skyvane {
namespace {

// A font as the design gives it. makeFont turns it into a QFont with no italic or other styles.
struct FontDesign {
    const char* family;
    double points;
    bool bold;
};

// Shared by the satellite box and several labels.
constexpr FontDesign WindowFont{"Arial", 9.75, true};

QFont makeFont(const FontDesign& design) {
    QFont font(QString::fromLatin1(design.family));
    // Where the designed font is missing, the stand-in should at least be fixed-pitch too.
    if (std::string_view(design.family) == "Lucida Console") font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    return font;
}

// The background picture a box gets. pictureFor maps None to an empty image.
enum class Picture { None, StarField, EarthOnStars, Black };

// One instrument box. Its name is the key in buildControls' map and in ControlOrder. Position and
// size are in twips within the surface. back and fore are colour values that colourFromValue
// reads, whether rgb or system colours.
struct BoxDesign {
    const char* name;
    int left, top, width, height;  // twips
    std::uint32_t back, fore;
    FontDesign font;
    Picture picture;
};

// Built before the labels, so a label naming one of these as its parent finds it.
constexpr BoxDesign Boxes[] = {
    {"Anzeige_Tacho", 3600, 360, 2895, 2895, rgb(0, 0, 0), rgb(224, 224, 224),
     {"Tahoma", 11.25, false}, Picture::StarField},
    {"Anzeige_Kompass", 6705, 495, 2355, 2355, rgb(0, 0, 0), rgb(255, 0, 0),
     {"Arial", 9, false}, Picture::StarField},
    {"Anzeige_Sats", 6705, 2880, 2310, 2310, SystemWindowBackground, SystemWindowText, WindowFont,
     Picture::EarthOnStars},
    {"Anzeige_Hoehe", 225, 450, 3120, 2580, rgb(0, 0, 0), rgb(255, 255, 255),
     {"MS Sans Serif", 8.25, false}, Picture::Black},
    {"Anzeige_Empfang", 180, 3555, 555, 1785, rgb(0, 0, 64), rgb(255, 192, 128),
     {"Arial", 20.25, true}, Picture::None},
};

// Horizontal alignment only; qtAlignment always adds AlignTop.
enum Alignment { AlignLeft, AlignRight, AlignCentre };

// fore and back are colour values as for boxes. Only BackOpaque has the label fill its background,
// so a transparent label's back colour is not painted. autoSize resizes the label to its text from
// its designed top-left corner.
struct LabelDesign {
    const char* name;
    const char* parent;   // nullptr: the window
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

// A parent, where given, must be a name in Boxes, or made.at throws. Geschwindigkeit2 lies inside
// Anzeige_Tacho and is the only label that starts hidden. Escaped bytes in captions are
// Windows-1252 and converted when the caption is shown.
constexpr LabelDesign Labels[] = {
    {"GPS_Daten", nullptr, "GPS Daten", 3825, 3465, 2460, 2505, rgb(255, 255, 0), DefaultBack,
     BackTransparent, {"Arial", 8.25, false}, AlignLeft, false, true, true},
    {"RDS_Info", nullptr, "RDS-Info Anzeige (TMC Receiver)", 180, 6075, 5610, 765,
     rgb(0, 0, 192), DefaultBack, BackTransparent, WindowFont, AlignLeft, false, true, true},
    {"GPS_Status", nullptr, "-GPS Status-", 6885, 90, 2160, 285, rgb(192, 192, 0), DefaultBack,
     BackTransparent, {"Lucida Console", 14.25, true}, AlignCentre, true, false, true},
    {"Geschwindigkeit", nullptr, "km/h", 5040, 90, 720, 285, rgb(255, 255, 255),
     rgb(255, 0, 0), BackOpaque, {"Lucida Console", 14.25, true}, AlignRight, true, false,
     true},
    {"Geschwindigkeit2", "Anzeige_Tacho", "km/h", 1260, 2475, 735, 285, rgb(255, 255, 255),
     DefaultBack, BackTransparent, {"Tahoma", 11.25, false}, AlignRight, false, false, false},
    {"Uhrzeit", nullptr, "Uhrzeit", 7380, 5940, 1215, 435, rgb(192, 0, 0), DefaultBack,
     BackTransparent, {"Arial", 18, true}, AlignRight, true, false, true},
    {"Kilometer", nullptr, "Kilometerz\xE4hler", 7110, 6345, 1530, 240, rgb(192, 0, 0),
     rgb(255, 255, 128), BackTransparent, WindowFont, AlignRight, true, false, true},
    {"Hoehenwerte", nullptr, "H\xF6henwerte", 240, 120, 1020, 240, rgb(255, 128, 128),
     DefaultBack, BackTransparent, {"Arial", 9.75, false}, AlignLeft, true, false, true},
    {"GPS_FIX", nullptr, "Time to Fix", 945, 4410, 915, 180, rgb(0, 0, 0), DefaultBack,
     BackTransparent, {"Arial", 9, true}, AlignLeft, true, false, true},
    {"GPS_Empfang", nullptr, "Empfang", 945, 4725, 750, 225, rgb(0, 0, 192), DefaultBack,
     BackTransparent, {"Arial", 9, true}, AlignLeft, true, false, true},
    {"GPS_DGPS", nullptr, "DPGS", 945, 5040, 435, 210, SystemButtonText, DefaultBack,
     BackTransparent, {"Arial", 8.25, true}, AlignLeft, true, false, true},
    {"GPS_Hoehe", nullptr, "H\xF6he", 225, 3240, 435, 225, rgb(255, 255, 255), DefaultBack,
     BackTransparent, {"Arial", 9, true}, AlignLeft, true, false, true},
    {"GPS_Satelliten", nullptr, "Satelliten", 180, 5400, 915, 240, rgb(192, 0, 0), DefaultBack,
     BackTransparent, WindowFont, AlignLeft, true, false, true},
    {"GPS_Bgrad", nullptr, "Breitengrad", 180, 5715, 1125, 240, rgb(0, 0, 0), DefaultBack,
     BackTransparent, WindowFont, AlignLeft, true, false, true},
    {"GPS_Lgrad", nullptr, "L\xE4ngengrad", 2160, 5715, 1155, 240, rgb(0, 0, 0), DefaultBack,
     BackTransparent, WindowFont, AlignLeft, true, false, true},
    {"Buffer", nullptr, "Buffer", 7155, 6840, 465, 210, rgb(128, 128, 128), DefaultBack,
     BackTransparent, {"Arial", 8.25, false}, AlignLeft, true, false, true},
};

// The order in which addControl receives the controls. It names each of the 21 controls in Boxes
// and Labels once.
constexpr const char* ControlOrder[] = {
    "Anzeige_Sats", "Anzeige_Hoehe", "Anzeige_Kompass", "Anzeige_Empfang", "Anzeige_Tacho",
    "Geschwindigkeit2", "RDS_Info", "Hoehenwerte", "GPS_FIX", "GPS_DGPS", "GPS_Hoehe",
    "GPS_Empfang", "Buffer", "GPS_Satelliten", "GPS_Status", "GPS_Lgrad", "GPS_Bgrad", "Uhrzeit",
    "GPS_Daten", "Geschwindigkeit", "Kilometer",
};

// An entry addressed by array name and index, the pair that addMenuEntry, subMenu and
// setMenuEnabled take. parentArray and parentIndex name the menu the entry goes into. holdsItems
// makes a menu-bar entry a submenu.
struct MenuDesign {
    const char* array;
    int index;
    const char* caption;  // Windows-1252
    const char* parentArray;  // nullptr: the menu bar; "MFormat": the format menu
    int parentIndex;
    bool holdsItems, visible, enabled, checkable, checked;
};

// Each parent (Menu 6, 13 and 15) comes before its children and has holdsItems set, so its menu
// exists when they are added. Captions split as "\xE4" "che" because in "\xE4che" the hex escape
// would also swallow the c.
constexpr MenuDesign Menus[] = {
    {"Menu", 0, "Start", nullptr, 0, false, true, true, false, false},
    {"Menu", 1, "&Pause", nullptr, 0, false, true, false, false, false},
    {"Menu", 2, "&Stop", nullptr, 0, false, false, true, false, false},
    {"Menu", 3, "&Weiter", nullptr, 0, false, false, true, false, false},
    {"Menu", 6, "&Oberfl\xE4" "che", nullptr, 0, true, false, true, false, false},
    {"Menu", 13, "E&xtras", nullptr, 0, true, true, true, false, false},
    {"Menu", 15, "&Info", nullptr, 0, true, true, true, false, false},
    {"Menu", 16, "E&nde", nullptr, 0, false, true, true, false, false},
    {"MOber", 41, "Oberfl\xE4" "che gesperrt", "Menu", 6, false, true, true, true, true},
    {"MOber", 42, "Oberfl\xE4" "chen Reset...", "Menu", 6, false, true, true, false, false},
    {"MExtra", 4, "Google Earth", "Menu", 13, false, true, true, false, false},
    {"MExtra", 5, "Karte im Internet", "Menu", 13, false, true, true, false, false},
    {"Minfo", 1, "Homepage", "Menu", 15, false, true, true, false, false},
    {"Minfo", 4, "-", "Menu", 15, false, true, true, false, false},
    {"Minfo", 6, "Info", "Menu", 15, false, true, true, false, false},
    {"Minfo", 8, "-", "Menu", 15, false, true, true, false, false},
    {"Minfo", 9, "Update", "Menu", 15, false, true, true, false, false},
    {"MTMaus", 2, "Schriftart...", "MFormat", 0, false, true, true, false, false},
    {"MTMaus", 3, "Schriftfarbe...", "MFormat", 0, false, true, true, false, false},
    {"MTMaus", 4, "Hintergrund...", "MFormat", 0, false, true, true, false, false},
    {"MTMaus", 5, "Transparent", "MFormat", 0, false, true, true, true, false},
};

// Each of the four values is converted on its own, so the right edge is the converted left plus
// the converted width, not the converted sum.
QRect pixelRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

// None gives a static null image that lives as long as the program, so the returned reference
// stays valid.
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

// AlignLeft and any other value fall through to the left; every result aligns to the top.
Qt::Alignment qtAlignment(Alignment alignment) {
    switch (alignment) {
    case AlignRight: return Qt::AlignRight | Qt::AlignTop;
    case AlignCentre: return Qt::AlignHCenter | Qt::AlignTop;
    case AlignLeft: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

// Boxes are built first, then labels (placed in the surface or in a box looked up by name), then
// the boxes are raised and every control is registered.
void GPSWindow::buildControls() {
    std::map<std::string, QWidget*, std::less<>> made;
    // Each box is a child of the surface.
    for (const BoxDesign& design : Boxes) {
        auto* box = new PictureBox(surface_);
        box->setFont(makeFont(design.font));
        box->setForeColor(colourFromValue(design.fore));
        box->setBackgroundImage(pictureFor(design.picture));
        box->setGeometry(pixelRect(design.left, design.top, design.width, design.height));
        // The first layout shows every box cleared and covered with its picture.
        box->setBackColor(colourFromValue(design.back));
        box->drawBackgroundImage();
        made[design.name] = box;
    }
    for (const LabelDesign& design : Labels) {
        // Throws std::out_of_range if the parent is not a box built above.
        QWidget* parent = design.parent ? made.at(design.parent) : surface_;
        auto* label = new Label(parent);
        label->setFont(makeFont(design.font));
        label->setForeColor(colourFromValue(design.fore));
        label->setBackColor(colourFromValue(design.back));
        label->setBackStyle(design.backStyle);
        label->setAlignment(qtAlignment(design.alignment));
        label->setWordWrap(design.wordWrap);
        // The caption comes before the geometry, and autosize comes after it: fitToText only
        // resizes, so the position just set is kept.
        label->setCaption(design.caption);
        label->setGeometry(pixelRect(design.left, design.top, design.width, design.height));
        // A label sized to its text measures it with the fonts at hand, which are not quite
        // those the window was designed with; its top-left corner stays as designed.
        label->setAutoSize(design.autoSize);
        label->setVisible(design.visible);
        made[design.name] = label;
    }
    // Labels lie beneath the instrument boxes, as in the toolkit the window was designed for.
    for (const BoxDesign& design : Boxes) made.at(design.name)->raise();

    // Registration follows ControlOrder, not the order of building; a name missing from both
    // tables throws.
    for (const char* name : ControlOrder) addControl(made.at(name), name);
}

// Styles the menu bar, creates the hidden format menu, then adds each Menus entry in turn and sets
// its caption, visibility, enabled state and check state.
void GPSWindow::buildMenus() {
    // The menu bar and its menus keep the desktop's look, not the window's yellow on black.
    QFont systemFont = QApplication::font();
    // With every property marked as resolved, the font and palette count as set in full, so
    // nothing is inherited from the window's own font and palette.
    systemFont.setResolveMask(QFont::AllPropertiesResolved);
    QPalette systemPalette = QApplication::palette();
    systemPalette.setResolveMask(~QPalette::ResolveMask(0));
    menuBar()->setFont(systemFont);
    menuBar()->setPalette(systemPalette);

    // The format menu has no place in the menu bar; it only pops up over a control.
    formatMenu_ = new QMenu(QStringLiteral("Labelformat"), this);
    formatMenu_->setObjectName(QStringLiteral("MFormat"));

    for (const MenuDesign& design : Menus) {
        QAction* action = nullptr;
        QMenu* holder = nullptr;
        // Menu-bar entries: a submenu where holdsItems is set, otherwise a plain action in the
        // bar.
        if (!design.parentArray) {
            if (design.holdsItems) {
                // Empty title here; the caption travels with the entry to addMenuEntry.
                holder = menuBar()->addMenu(QString());
                action = holder->menuAction();
            } else {
                action = new QAction(this);
                menuBar()->addAction(action);
            }
        } else {
            // Entries of MFormat go into the format menu. The others go into the submenu that
            // subMenu returns for the parent's array and index.
            QMenu* parentMenu = std::string_view(design.parentArray) == "MFormat"
                                    ? formatMenu_
                                    : subMenu(design.parentArray, design.parentIndex);
            action = new QAction(parentMenu);
            parentMenu->addAction(action);
        }
        // holder is non-null only for a submenu in the menu bar.
        addMenuEntry(design.array, design.index, design.caption, action, holder);
        action->setVisible(design.visible);
        // Enabled through setMenuEnabled by array and index, not on the action directly.
        setMenuEnabled(design.array, design.index, design.enabled);
        action->setCheckable(design.checkable);
        action->setChecked(design.checked);
    }
    // Added to the bar with its action hidden, so the bar shows no entry for it.
    menuBar()->addMenu(formatMenu_)->setVisible(false);
}

}  // namespace skyvane
