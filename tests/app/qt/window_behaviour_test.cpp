// What the acquisition core relies on: captions in Windows-1252, the timer, keys reaching
// the window first, the close request, the event pump and the message boxes.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/platform/qt_seams.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/label.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"

namespace skyvane {
namespace {

// set writes bytes through the window's byte API, get reads bytes back, and shown reads the text
// the Qt widget actually displays.
struct CaptionCase {
    const char* legend;
    std::function<void(GPSWindow&, const std::string&)> set;
    std::function<std::string(const GPSWindow&)> get;
    std::function<QString(const GPSWindow&)> shown;
    std::string bytes;
    QString expectedShown;
};

// Each case needs two checks: the bytes must round-trip exactly, and the widget must show Unicode.
// \xF6 shows as ö, CR LF as a single \n, the undefined \x81 as U+0081 yet reads back as \x81, "&"
// in a label stays literal, and "&" in a menu caption is kept as the accelerator mark.
TEST(WindowCaptions, RoundTripWindows1252) {
    const CaptionCase cases[] = {
        {"label with umlaut",
         [](GPSWindow& w, const std::string& t) { w.setCaption("GPS_Hoehe", t); },
         [](const GPSWindow& w) { return w.caption("GPS_Hoehe"); },
         [](const GPSWindow& w) { return w.label("GPS_Hoehe")->text(); },
         "H\xF6he 545,4 m", QStringLiteral("Höhe 545,4 m")},
        {"log with CR LF and bytes 0x80..0x9F",
         [](GPSWindow& w, const std::string& t) { w.setCaption("GPS_Daten", t); },
         [](const GPSWindow& w) { return w.caption("GPS_Daten"); },
         [](const GPSWindow& w) { return w.label("GPS_Daten")->text(); },
         "\x80 \x93x\x94\r\n$GPGGA,1\r\n", QStringLiteral("€ “x”\n$GPGGA,1\n")},
        {"undefined code-page byte survives",
         [](GPSWindow& w, const std::string& t) { w.setCaption("RDS_Info", t); },
         [](const GPSWindow& w) { return w.caption("RDS_Info"); },
         [](const GPSWindow& w) { return w.label("RDS_Info")->text(); },
         "a\x81z", QStringLiteral("a\u0081z")},
        {"ampersand is no mnemonic in a label",
         [](GPSWindow& w, const std::string& t) { w.setCaption("Buffer", t); },
         [](const GPSWindow& w) { return w.caption("Buffer"); },
         [](const GPSWindow& w) { return w.label("Buffer")->text(); },
         "R&D <b>", QStringLiteral("R&D <b>")},
        {"window caption",
         [](GPSWindow& w, const std::string& t) { w.setWindowCaption(t); },
         [](const GPSWindow& w) { return w.windowCaption(); },
         [](const GPSWindow& w) { return w.windowTitle(); },
         "Skyvane - COM3 \x96 \xA9", QStringLiteral("Skyvane - COM3 – ©")},
        {"menu caption with accelerator",
         [](GPSWindow& w, const std::string& t) { w.setMenuCaption(ctl::Menu, cmd::Menu::SurfaceMenu, t); },
         [](const GPSWindow& w) { return w.menuCaption(ctl::Menu, cmd::Menu::SurfaceMenu); },
         [](const GPSWindow& w) { return w.menuAction(ctl::Menu, cmd::Menu::SurfaceMenu)->text(); },
         "&Oberfl\xE4" "che", QStringLiteral("&Oberfläche")},
    };
    // SCOPED_TRACE adds the legend to every failure inside the loop.
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.legend);
        GPSWindow window;
        c.set(window, c.bytes);
        EXPECT_EQ(c.get(window), c.bytes);
        EXPECT_EQ(c.shown(window), c.expectedShown);
    }
}

// Anzeige_Tacho exists but has no caption, and NoSuchControl does not exist. In both cases
// setCaption changes nothing and caption returns "".
TEST(WindowCaptions, ControlsWithoutCaptionReadEmpty) {
    GPSWindow window;
    for (const char* name : {"Anzeige_Tacho", "NoSuchControl"}) {
        SCOPED_TRACE(name);
        window.setCaption(name, "x");
        EXPECT_EQ(window.caption(name), "");
    }
}

// A label that sizes to its text keeps its top-left corner and grows to its sizeHint for a longer
// caption. The GPS_Daten text block keeps its geometry even for four times the text.
TEST(WindowCaptions, LabelsSizedToTextFollowTheirCaptionTextBlocksKeepTheirSize) {
    GPSWindow window;
    Label* altitude = window.label("GPS_Hoehe");
    Label* log = window.label("GPS_Daten");
    const QRect altitudeBefore = altitude->geometry();
    const QRect logBefore = log->geometry();

    const std::string longer = "H\xF6he 1234.5 m (GeoID 47.1 m)";
    window.setCaption("GPS_Hoehe", longer);
    window.setCaption("GPS_Daten", longer + longer + longer + longer);

    EXPECT_EQ(altitude->pos(), altitudeBefore.topLeft());
    EXPECT_GT(altitude->width(), altitudeBefore.width());
    EXPECT_EQ(altitude->size(), altitude->sizeHint());
    EXPECT_EQ(log->geometry(), logBefore);

    // Changing the font alone, with no new caption, must also resize the label.
    QFont bigger = altitude->font();
    bigger.setPointSizeF(20);
    const int widthBefore = altitude->width();
    altitude->setFont(bigger);
    EXPECT_GT(altitude->width(), widthBefore) << "a new font resizes too";
}

// The window's own notes on stderr while it lives, other Qt chatter left out.
class WindowNotes {
public:
    // A Qt message handler is a plain function pointer with no object, so record writes to a
    // static list. The previous handler is kept so the destructor can put it back.
    WindowNotes() { previous_ = qInstallMessageHandler(&WindowNotes::record); }
    ~WindowNotes() { qInstallMessageHandler(previous_); }
    static std::vector<std::string>& notes() {
        static std::vector<std::string> recorded;
        return recorded;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& text) {
        // Only lines starting with "GPSWindow:" are kept; other Qt warnings are ignored.
        if (text.startsWith(QStringLiteral("GPSWindow:"))) notes().push_back(text.toStdString());
    }
    QtMessageHandler previous_ = nullptr;
};

// The list is cleared before the handler is installed. Each unknown name is used twice, yet each
// must be noted only once.
TEST(WindowNames, AnUnknownNameIsNotedOnceKnownNamesAndMissingMenuIndicesNever) {
    GPSWindow window;
    WindowNotes::notes().clear();
    const WindowNotes notes;
    for (int i = 0; i < 2; ++i) {
        window.setCaption("NoSuchControl", "x");
        window.caption("NoSuchControl");
        window.setMenuEnabled("NoSuchMenu", 1, true);
    }
    // What the program does every day: designed names, the window's own name, and the language
    // file probing indices a menu array does not have.
    window.setCaption("GPS_Daten", "x");
    // The window's own name, a designed control and menu index 99 must all stay silent.
    window.backStyle("GPSWindow");
    window.number("GPSWindow", NumberProperty::Width);
    window.menuExists("Menu", 99);
    EXPECT_EQ(WindowNotes::notes(), (std::vector<std::string>{"GPSWindow: no control named NoSuchControl",
                                                              "GPSWindow: no menu array named NoSuchMenu"}));
}

// A new window's timer is off with interval 100, and the QTimer is named AblaufTimer.
TEST(WindowTimer, DisabledAtCreationWithInterval100) {
    GPSWindow window;
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_EQ(window.timerInterval(), 100);
    EXPECT_FALSE(window.ablaufTimer()->isActive());
    EXPECT_EQ(window.ablaufTimer()->objectName(), QStringLiteral("AblaufTimer"));
}

// The window's enabled flag and the QTimer's active state can differ. Interval 0 keeps the flag on
// but stops the timer, and a later nonzero interval starts it again. Disabling keeps the last
// interval.
TEST(WindowTimer, EnabledStateAndIntervalDriveTheQtTimer) {
    GPSWindow window;
    QTimer* timer = window.ablaufTimer();

    window.setTimerEnabled(true);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);

    window.setTimerInterval(500);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);

    window.setTimerInterval(0);
    EXPECT_TRUE(window.timerEnabled());
    EXPECT_FALSE(timer->isActive()) << "interval 0 holds the timer still";

    window.setTimerInterval(5000);
    EXPECT_TRUE(timer->isActive());
    window.setTimerEnabled(false);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(window.timerInterval(), 5000);
}

TEST(WindowTimer, EachTickRunsTheHandler) {
    GPSWindow window;
    int ticks = 0;
    window.setTimerHandler([&] { ++ticks; });
    // Emitting timeout through the meta-object runs the handler at once, with no waiting on a real
    // interval.
    QMetaObject::invokeMethod(window.ablaufTimer(), "timeout");
    QMetaObject::invokeMethod(window.ablaufTimer(), "timeout");
    EXPECT_EQ(ticks, 2);
}

struct KeySeen {
    int code, shift;
    // The defaulted comparison needs C++20 and lets EXPECT_EQ compare whole vectors.
    bool operator==(const KeySeen&) const = default;
};

// The handlers capture this, so the recorder must stay alive as long as the window can send keys.
struct KeyRecorder {
    std::vector<KeySeen> down, up;
    void attach(GPSWindow& window) {
        window.setKeyDownHandler([this](int code, int shift) { down.push_back({code, shift}); });
        window.setKeyUpHandler([this](int code, int shift) { up.push_back({code, shift}); });
    }
};

// Expected codes are Windows virtual-key codes: F2 113, K 75, Esc 27, Shift 16, Ctrl 17, Alt 18.
// The shift state is a bit set with Shift 1, Ctrl 2 and Alt 4. For Ctrl+Alt+K, Ctrl goes down with
// 2, then Alt and K with 6. On release the state drops again: Alt leaves 2, Ctrl leaves 0.
TEST(WindowKeys, KeysArriveAsVirtualKeyCodesWithShiftState) {
    struct Case {
        const char* legend;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<KeySeen> down, up;  // modifier keys report themselves too
    };
    const Case cases[] = {
        {"F2 starts", Qt::Key_F2, Qt::NoModifier, {{113, 0}}, {{113, 0}}},
        {"K for the map", Qt::Key_K, Qt::NoModifier, {{75, 0}}, {{75, 0}}},
        {"Escape stops", Qt::Key_Escape, Qt::NoModifier, {{27, 0}}, {{27, 0}}},
        {"F3 with Shift", Qt::Key_F3, Qt::ShiftModifier, {{16, 1}, {114, 1}}, {{114, 1}, {16, 0}}},
        {"K with Ctrl and Alt", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier,
         {{17, 2}, {18, 6}, {75, 6}}, {{75, 6}, {18, 2}, {17, 0}}},
        {"key without a code", Qt::Key_Adiaeresis, Qt::NoModifier, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        GPSWindow window;
        KeyRecorder keys;
        keys.attach(window);
        QTest::keyPress(&window, c.key, c.modifiers);
        QTest::keyRelease(&window, c.key, c.modifiers);
        EXPECT_EQ(keys.down, c.down);
        EXPECT_EQ(keys.up, c.up);
    }
}

// Two auto-repeat press/release pairs must give two key-downs and no key-up. Only the final real
// release reports a key-up.
TEST(WindowKeys, HeldKeyRepeatsKeyDownOnly) {
    GPSWindow window;
    KeyRecorder keys;
    keys.attach(window);
    for (int i = 0; i < 2; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier, QString(), true);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&window, &press);
        QApplication::sendEvent(&window, &release);
    }
    QTest::keyRelease(&window, Qt::Key_F2);
    EXPECT_EQ(keys.down.size(), 2u);
    EXPECT_EQ(keys.up, (std::vector<KeySeen>{{113, 0}}));
}

// Whether the focused control consumes the key (QLineEdit) or passes it on to its parents (plain
// QWidget), the window handler must see it exactly once. A line edit must still receive its
// character.
TEST(WindowKeys, WindowSeesKeysOfTheFocusedControlFirstAndOnce) {
    struct Case {
        const char* legend;
        std::function<QWidget*(QWidget*)> make;
    };
    const Case cases[] = {
        {"control that takes the key", [](QWidget* p) { return new QLineEdit(p); }},
        {"control that passes the key on to its parents",
         [](QWidget* p) {
             auto* w = new QWidget(p);
             w->setFocusPolicy(Qt::StrongFocus);
             return w;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        GPSWindow window;
        KeyRecorder keys;
        keys.attach(window);
        QWidget* focused = c.make(window.surface());
        window.show();
        // The window must be exposed before setFocus works; otherwise focusWidget would not be the
        // control.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        focused->setFocus();
        ASSERT_EQ(window.focusWidget(), focused);

        QTest::keyClick(focused, Qt::Key_K);

        EXPECT_EQ(keys.down, (std::vector<KeySeen>{{75, 0}}));
        EXPECT_EQ(keys.up, (std::vector<KeySeen>{{75, 0}}));
        if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
            EXPECT_EQ(edit->text(), QStringLiteral("k")) << "the control still gets its key";
        }
    }
}

// The close handler returns true to cancel. ClosesByProgramAndCancels calls closeByProgram inside
// the handler and still returns true, yet the window must close. A close by the program never asks
// the handler. Every close must unload once and switch the timer off.
TEST(WindowClose, CloseRequestAsksTheHandlerUnlessTheProgramCloses) {
    enum class Handler { None, Cancels, Allows, ClosesByProgramAndCancels };
    struct Case {
        const char* legend;
        Handler handler;
        bool byProgram;
        bool closed;
        int asked;
    };
    const Case cases[] = {
        {"user close, handler cancels", Handler::Cancels, false, false, 1},
        {"user close, handler allows", Handler::Allows, false, true, 1},
        {"user close, handler ends the program", Handler::ClosesByProgramAndCancels, false, true, 1},
        {"user close without a handler", Handler::None, false, true, 0},
        {"program close does not ask", Handler::Cancels, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        int asked = 0, unloads = 0;
        {
            GPSWindow window;
            if (c.handler != Handler::None) {
                window.setCloseHandler([&] {
                    ++asked;
                    if (c.handler == Handler::ClosesByProgramAndCancels) window.closeByProgram();
                    return c.handler != Handler::Allows;
                });
            }
            window.setUnloadHandler([&] { ++unloads; });
            window.setTimerEnabled(true);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

            if (c.byProgram)
                window.closeByProgram();
            else
                window.close();

            EXPECT_EQ(asked, c.asked);
            EXPECT_EQ(window.isVisible(), !c.closed);
            EXPECT_EQ(unloads, c.closed ? 1 : 0);
            EXPECT_EQ(window.timerEnabled(), !c.closed) << "no ticks after unloading";
        }
        EXPECT_EQ(unloads, 1) << "unloaded exactly once, at the latest when destroyed";
    }
}

TEST(QtEventPump, ServesPendingEvents) {
    bool ran = false;
    // A queued call on qApp runs only when the event loop serves events, so ran proves that
    // serveEvents processed it.
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    QtEventPump pump;
    pump.serveEvents();
    EXPECT_TRUE(ran);
}

TEST(QtMessageBoxes, ShowsConvertedTextsWithIconAndButtons) {
    struct Case {
        const char* legend;
        MsgIcon icon;
        MsgButtons buttons;
        QMessageBox::StandardButton press;
        QMessageBox::Icon expectedIcon;
        MsgAnswer expectedAnswer;
    };
    const Case cases[] = {
        {"error with OK", MsgIcon::Error, MsgButtons::Ok, QMessageBox::Ok, QMessageBox::Critical,
         MsgAnswer::Ok},
        {"question answered Yes", MsgIcon::Question, MsgButtons::YesNo, QMessageBox::Yes,
         QMessageBox::Question, MsgAnswer::Yes},
        {"question answered No", MsgIcon::Question, MsgButtons::YesNo, QMessageBox::No,
         QMessageBox::Question, MsgAnswer::No},
        {"warning", MsgIcon::Warning, MsgButtons::Ok, QMessageBox::Ok, QMessageBox::Warning,
         MsgAnswer::Ok},
        {"information", MsgIcon::Information, MsgButtons::Ok, QMessageBox::Ok,
         QMessageBox::Information, MsgAnswer::Ok},
        {"no icon", MsgIcon::None, MsgButtons::Ok, QMessageBox::Ok, QMessageBox::NoIcon, MsgAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        QString title, text;
        // The icon starts as Critical so that the "no icon" case passes only if NoIcon was
        // actually read from the box.
        QMessageBox::Icon icon = QMessageBox::Critical;
        QMessageBox::StandardButtons offered;
        // show blocks in its modal loop, so a zero-delay single shot fires inside that loop. It
        // finds the active modal box, records what it shows and clicks the chosen button.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            offered = box->standardButtons();
            // Clicking ends the modal loop, and show returns the answer for that button.
            box->button(c.press)->click();
        });
        QtMessageBoxes boxes;
        const MsgAnswer answer =
            boxes.show("Fehler", "Untermen\xFC 60-110!!\r\nzweite Zeile", c.icon, c.buttons);
        EXPECT_EQ(answer, c.expectedAnswer);
        EXPECT_EQ(title, QStringLiteral("Fehler"));
        // The box must show the Windows-1252 text as Unicode (\xFC shows as ü) with CR LF turned
        // into \n.
        EXPECT_EQ(text, QStringLiteral("Untermenü 60-110!!\nzweite Zeile"));
        EXPECT_EQ(icon, c.expectedIcon);
        EXPECT_EQ(offered, c.buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                           : QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

}  // namespace
}  // namespace skyvane
