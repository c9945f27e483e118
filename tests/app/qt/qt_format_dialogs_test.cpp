// The format menu's font and colour dialogs: presets in, the user's choice out, cancel as none.
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

#include "app/qt/dialogs/qt_format_dialogs.h"
#include "app/qt/window/colours.h"
#include "base/cp1252.h"

namespace skyvane {
namespace {

// Each choice goes to a QFont and back. The sizes are multiples of 0.25, which doubles hold
// exactly, so exact comparison of sizes is sound here.
TEST(FontChoiceConversion, RoundTripsThroughAFont) {
    const struct {
        const char* legend;
        FontChoice choice;
    } cases[] = {
        {"plain", {"Arial", 9.75, false, false, false, false}},
        {"every style", {"Lucida Console", 14.25, true, true, true, true}},
        {"name outside ASCII", {"Caf\xE9 Sans", 8.25, true, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const QFont font = fontForChoice(c.choice);
        // The choice's name is in cp1252, so the family is compared with its UTF-8 conversion; the
        // non-ASCII case checks that the byte is converted rather than copied.
        EXPECT_EQ(font.family().toStdString(), cp1252ToUtf8(c.choice.name));
        EXPECT_EQ(font.pointSizeF(), c.choice.size);
        EXPECT_EQ(choiceForFont(font), c.choice);
    }
}

TEST(FontChoiceConversion, FontSizedInPixelsCountsNinetySixToTheInch) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    // 16 pixels at 96 per inch is 16 * 72 / 96 = 12 points.
    EXPECT_EQ(choiceForFont(font).size, 12.0);
}

// Runs `answer` on the modal dialog of type D as soon as it is up, and keeps what it showed.
template <typename D>
struct ModalAnswer {
    // Set only when a dialog of type D was the active modal widget as the timer fired; tests
    // assert it so that a result the answer did not give is caught.
    bool seen = false;
    // Used as the timer's context object, so a pending timer is dropped with this object and the
    // lambda never runs on a destroyed `this`.
    QObject alive;  // a timer still pending when the answer ends is dropped with it
    void arm(std::function<void(D*)> answer) {
        // A zero-delay timer fires once events are served, which during ShowColor or ShowFont is
        // while their dialog is up.
        QTimer::singleShot(0, &alive, [this, answer = std::move(answer)] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            // With no modal widget, or one of another type, nothing is answered and `seen` stays
            // false.
            if (!dialog) return;
            seen = true;
            answer(dialog);
        });
    }
};

TEST(QtFormatDialogs, ColourDialogStartsAtThePresetAndGivesTheChoice) {
    // The system-colour case expects the dialog to open at what the palette gives for buttons, and
    // accepting it to return that colour's value.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    struct Case {
        const char* legend;
        std::uint32_t preset;
        QColor shown;
        std::function<void(QColorDialog*)> answer;
        std::optional<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"accepted as it was", rgb(10, 20, 30), QColor(10, 20, 30),
         [](QColorDialog* d) { d->accept(); }, rgb(10, 20, 30)},
        {"another colour picked", rgb(10, 20, 30), QColor(10, 20, 30),
         [](QColorDialog* d) {
             d->setCurrentColor(QColor(255, 128, 0));
             d->accept();
         },
         rgb(255, 128, 0)},
        {"cancelled", rgb(10, 20, 30), QColor(10, 20, 30),
         [](QColorDialog* d) { d->reject(); }, std::nullopt},
        {"system colour shown as what it stands for", SystemButtonFace, buttonFace,
         [](QColorDialog* d) { d->accept(); }, colourValue(buttonFace)},
    };
    QWidget parent;
    QtFormatDialogs dialogs(&parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        QColor shown;
        ModalAnswer<QColorDialog> modal;
        // The current colour is read before answering, so `shown` is what the dialog opened with.
        modal.arm([&](QColorDialog* d) {
            shown = d->currentColor();
            c.answer(d);
        });
        // ShowColor returns only after the answer; a rejected dialog gives nullopt.
        EXPECT_EQ(dialogs.ShowColor(c.preset), c.expected);
        ASSERT_TRUE(modal.seen);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(QtFormatDialogs, FontDialogStartsAtThePresetAndGivesTheChoice) {
    // A family the font database has, so the dialog can show it as it is.
    const QString family = QApplication::font().family();
    // The family comes from the application font, converted to cp1252 as FontChoice holds names;
    // its two set flags are checked below as strike-out and underline on the shown font.
    const FontChoice preset{utf8ToCp1252(family.toStdString()), 12, false, false, true, true};
    QWidget parent;
    QtFormatDialogs dialogs(&parent);

    QFont shown;
    ModalAnswer<QFontDialog> accepted;
    accepted.arm([&](QFontDialog* d) {
        shown = d->currentFont();
        d->accept();
    });
    EXPECT_EQ(dialogs.ShowFont(preset), preset);
    ASSERT_TRUE(accepted.seen);
    EXPECT_EQ(shown.family(), family);
    EXPECT_EQ(shown.pointSizeF(), 12.0);
    EXPECT_TRUE(shown.strikeOut());
    EXPECT_TRUE(shown.underline());

    ModalAnswer<QFontDialog> changed;
    changed.arm([&](QFontDialog* d) {
        // Starting from the current font leaves every field but size and underline as the preset
        // set them.
        QFont other = d->currentFont();
        other.setPointSizeF(20);
        other.setUnderline(false);
        d->setCurrentFont(other);
        d->accept();
    });
    // Built from the preset, so every other field must come back unchanged.
    FontChoice expected = preset;
    expected.size = 20;
    expected.underline = false;
    EXPECT_EQ(dialogs.ShowFont(preset), expected);
    ASSERT_TRUE(changed.seen);

    ModalAnswer<QFontDialog> cancelled;
    cancelled.arm([](QFontDialog* d) { d->reject(); });
    EXPECT_EQ(dialogs.ShowFont(preset), std::nullopt);
    ASSERT_TRUE(cancelled.seen);
}

}  // namespace
}  // namespace skyvane
