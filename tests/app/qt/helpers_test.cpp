// Key codes, colour values, display text and the generated background pictures.
#include <QApplication>
#include <QPalette>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>

#include "app/qt/art/background_images.h"
#include "app/qt/platform/qt_seams.h"
#include "app/qt/window/colours.h"
#include "app/qt/window/display_text.h"
#include "app/qt/window/key_codes.h"

namespace skyvane {
namespace {

// Function keys, letters, digits, arrows and Shift itself map to the listed codes, keypad Enter
// gives the same 13 as Return, and a key without a code gives 0. The shift state sums Shift 1,
// Ctrl 2 and Alt 4 and ignores the keypad modifier, so the last case gives 5.
TEST(KeyCodes, QtKeysMapToVirtualKeyCodes) {
    const struct {
        const char* legend;
        int qtKey;
        int code;
    } cases[] = {
        {"F2", Qt::Key_F2, 113},         {"F3", Qt::Key_F3, 114},       {"F1", Qt::Key_F1, 112},
        {"F12", Qt::Key_F12, 123},       {"K", Qt::Key_K, 75},          {"A", Qt::Key_A, 65},
        {"digit 0", Qt::Key_0, 48},      {"Escape", Qt::Key_Escape, 27}, {"Return", Qt::Key_Return, 13},
        {"keypad Enter", Qt::Key_Enter, 13}, {"Left", Qt::Key_Left, 37}, {"Down", Qt::Key_Down, 40},
        {"Shift itself", Qt::Key_Shift, 16}, {"umlaut has none", Qt::Key_Adiaeresis, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(virtualKeyCode(c.qtKey), c.code);
    }
    EXPECT_EQ(shiftState(Qt::ShiftModifier), 1);
    EXPECT_EQ(shiftState(Qt::ControlModifier), 2);
    EXPECT_EQ(shiftState(Qt::AltModifier), 4);
    EXPECT_EQ(shiftState(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier), 5);
}

TEST(Colours, ValueIsRedPlus256GreenPlus65536Blue) {
    // 255 + 255 × 256 + 128 × 65536 = 255 + 65280 + 8388608 = 8454143.
    EXPECT_EQ(rgb(255, 255, 128), 8454143u);
    EXPECT_EQ(colourFromValue(8454143u), QColor(255, 255, 128));
    EXPECT_EQ(colourValue(QColor(1, 2, 3)), 1u + 2u * 256u + 3u * 65536u);
    // The system colour values are resolved through the application palette rather than as red,
    // green and blue.
    EXPECT_EQ(colourFromValue(SystemWindowBackground), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(colourFromValue(SystemWindowText), QApplication::palette().color(QPalette::Text));
}

// A CR LF pair, a lone CR and a lone LF each become one "\n", and bytes above ASCII are converted
// to the characters listed.
TEST(DisplayText, ConvertsCodePageAndLineBreaks) {
    const struct {
        const char* legend;
        const char* bytes;
        QString shown;
    } cases[] = {
        {"CR LF", "a\r\nb", QStringLiteral("a\nb")},
        {"lone CR", "a\rb", QStringLiteral("a\nb")},
        {"lone LF", "a\nb", QStringLiteral("a\nb")},
        {"euro and micro", "\x80 \xB5", QStringLiteral("€ µ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(toDisplayText(c.bytes), c.shown);
    }
}

// Each designed picture has its listed size and equals a fresh call of its generator. Only the
// plain black picture has a brightest gray of 0; every other picture must have at least one pixel
// that is not black.
TEST(BackgroundImages, DesignedSizesDeterministicAndNotBlank) {
    const struct {
        const char* legend;
        std::function<QImage()> make;
        QImage designed;
        QSize size;
        bool plain;
    } cases[] = {
        {"window: earth with satellites", [] { return earthWithSatellites({628, 471}); },
         windowBackgroundImage(), {628, 471}, false},
        {"dials: star field", [] { return starField({382, 294}, 5); }, dialBackgroundImage(),
         {382, 294}, false},
        {"sky view: earth on stars", [] { return earthOnStarField({292, 292}); },
         skyBackgroundImage(), {292, 292}, false},
        {"profile: black", [] { return plainBlack({524, 228}); }, profileBackgroundImage(),
         {524, 228}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(c.designed.size(), c.size);
        EXPECT_EQ(c.make(), c.designed) << "same picture every time";
        int brightest = 0;
        for (int y = 0; y < c.designed.height(); ++y)
            for (int x = 0; x < c.designed.width(); ++x)
                brightest = std::max(brightest, qGray(c.designed.pixel(x, y)));
        EXPECT_EQ(brightest == 0, c.plain);
    }
}

// The mean gray, by integer division of the sum, must stay under 40, while more than 20 pixels
// must be brighter than 150.
TEST(BackgroundImages, StarFieldIsDarkWithBrightStars) {
    const QImage stars = dialBackgroundImage();
    long long sum = 0;
    int bright = 0;
    for (int y = 0; y < stars.height(); ++y) {
        for (int x = 0; x < stars.width(); ++x) {
            const int gray = qGray(stars.pixel(x, y));
            sum += gray;
            if (gray > 150) ++bright;
        }
    }
    EXPECT_LT(sum / (stars.width() * stars.height()), 40);
    EXPECT_GT(bright, 20);
}

}  // namespace
}  // namespace skyvane

// Events waiting for the pump: served at every call by default; with a settle time, a call
// soon after the last serve leaves them for later, and a call after it serves them.
TEST(QtEventPump, ServesWaitingEventsUnlessItJustDid) {
    int served = 0;
    QObject receiver;
    // A queued invoke only posts the call, so the counter rises only when a pump serves the
    // waiting events.
    const auto post = [&] { QMetaObject::invokeMethod(&receiver, [&] { ++served; }, Qt::QueuedConnection); };

    // With no settle time, every call serves what is waiting.
    skyvane::QtEventPump always;
    for (int i = 1; i <= 3; ++i) {
        post();
        always.serveEvents();
        EXPECT_EQ(served, i);
    }

    served = 0;
    // A 300 ms settle time. The first call serves, since nothing was served before; the second
    // comes within 300 ms and leaves its event waiting; after 350 ms the next call serves it,
    // bringing the count to 2.
    skyvane::QtEventPump settling(std::chrono::milliseconds(300));
    post();
    settling.serveEvents();
    EXPECT_EQ(served, 1) << "the first call serves";
    post();
    settling.serveEvents();
    EXPECT_EQ(served, 1) << "a call right after waits";
    QThread::msleep(350);
    settling.serveEvents();
    EXPECT_EQ(served, 2) << "a call after the settle time serves what waited";
}
