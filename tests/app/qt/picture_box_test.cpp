// The instruments' drawing surface keeps what is drawn until it is cleared.
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "app/qt/window/label.h"
#include "app/qt/window/picture_box.h"

namespace skyvane {
namespace {

// Blue is the background used throughout; the tests compare exact colours.
const QColor Blue(0, 0, 64), Red(255, 0, 0), Green(0, 255, 0);

class PictureBoxTest : public ::testing::Test {
protected:
    // The box is a child of parent and is deleted with it; it is only shown when a test calls
    // show().
    void SetUp() override {
        box = new PictureBox(&parent);
        box->setGeometry(0, 0, 100, 80);
        box->setBackColor(Blue);
        parent.resize(300, 300);
    }
    // The ASSERT inside a void helper only leaves the helper; the test goes on afterwards.
    void show() {
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    // Paints straight into the kept canvas; the painter is ended before update() schedules the
    // repaint that copies the canvas to the screen.
    void paintRed(const QRect& rect) {
        QPainter painter(&box->canvas());
        painter.fillRect(rect, Red);
        painter.end();
        box->update();
    }
    // onScreen reads what the widget renders, drawn reads the kept canvas; tests compare both.
    QColor onScreen(int x, int y) { return QColor(box->grab().toImage().pixel(x, y)); }
    QColor drawn(int x, int y) { return QColor(box->canvas().pixel(x, y)); }

    QWidget parent;
    PictureBox* box = nullptr;
};

TEST_F(PictureBoxTest, BoxNotYetShownDrawsAtItsFullSize) {
    // The canvas already has the geometry's size before the box is ever shown.
    EXPECT_EQ(box->canvas().size(), QSize(100, 80));
    box->clear();
    EXPECT_EQ(drawn(99, 79), Blue);
}

TEST_F(PictureBoxTest, DrawingStaysThroughRepaintsAndResizesUntilCleared) {
    show();
    paintRed(QRect(10, 10, 20, 20));
    box->repaint();
    EXPECT_EQ(onScreen(15, 15), Red);

    // Growing keeps the drawing at the top-left and fills the new area with the back colour.
    box->resize(150, 120);
    EXPECT_EQ(drawn(15, 15), Red) << "drawing kept at the top-left";
    EXPECT_EQ(drawn(140, 110), Blue) << "new area in the background colour";
    EXPECT_EQ(onScreen(15, 15), Red);
    EXPECT_EQ(onScreen(140, 110), Blue);

    // Shrinking to 20 by 20 cuts the red square at pixel 20; growing back fills the cut-off part
    // with blue, so 15,15 stays red and 25,25 turns blue.
    box->resize(20, 20);
    box->resize(100, 80);
    EXPECT_EQ(drawn(15, 15), Red) << "the part that stayed inside survives shrinking";
    EXPECT_EQ(drawn(25, 25), Blue) << "the part cut off is gone";

    box->clear();
    EXPECT_EQ(drawn(15, 15), Blue);
    EXPECT_EQ(onScreen(15, 15), Blue);
}

TEST_F(PictureBoxTest, NewBackgroundColourWipesTheDrawing) {
    paintRed(QRect(0, 0, 50, 50));
    // Setting a back colour clears the canvas to the new colour.
    box->setBackColor(Green);
    EXPECT_EQ(drawn(10, 10), Green);
    EXPECT_EQ(box->backColor(), Green);
}

TEST_F(PictureBoxTest, BackgroundImageIsStretchedOverTheWholeBox) {
    box->drawBackgroundImage();
    EXPECT_EQ(drawn(50, 40), Blue) << "no image: nothing drawn";

    // A 2 by 2 image stretched over 100 by 80 gives each colour a 50 by 40 quarter; the sample
    // points lie well inside each quarter.
    QImage quarters(2, 2, QImage::Format_RGB32);
    quarters.setPixelColor(0, 0, Red);
    quarters.setPixelColor(1, 0, Green);
    quarters.setPixelColor(0, 1, Qt::white);
    quarters.setPixelColor(1, 1, Qt::black);
    box->setBackgroundImage(quarters);
    EXPECT_EQ(box->size(), QSize(100, 80)) << "auto-size is off";
    box->drawBackgroundImage();
    EXPECT_EQ(drawn(5, 5), Red);
    EXPECT_EQ(drawn(95, 5), Green);
    EXPECT_EQ(drawn(5, 75), QColor(Qt::white));
    EXPECT_EQ(drawn(95, 75), QColor(Qt::black));
}

TEST_F(PictureBoxTest, AutoSizeTakesTheImageSize) {
    // With auto-size on, the box takes the size of the current image and of each new one; once it
    // is off, the size stays as it was.
    box->setBackgroundImage(QImage(30, 20, QImage::Format_RGB32));
    box->setAutoSize(true);
    EXPECT_EQ(box->size(), QSize(30, 20));
    box->setBackgroundImage(QImage(40, 10, QImage::Format_RGB32));
    EXPECT_EQ(box->size(), QSize(40, 10));
    box->setAutoSize(false);
    box->setBackgroundImage(QImage(60, 60, QImage::Format_RGB32));
    EXPECT_EQ(box->size(), QSize(40, 10));
}

// Picture boxes and labels map each pointer number to the same cursor shape and hand back the
// number they were given.
TEST(MousePointer, ShapeNumberIsKeptAndShown) {
    const struct {
        int pointer;
        Qt::CursorShape shape;
    } cases[] = {{15, Qt::SizeAllCursor}, {8, Qt::SizeFDiagCursor}, {0, Qt::ArrowCursor}};
    QWidget parent;
    auto* box = new PictureBox(&parent);
    auto* label = new Label(&parent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        box->setMousePointer(c.pointer);
        label->setMousePointer(c.pointer);
        EXPECT_EQ(box->mousePointer(), c.pointer);
        EXPECT_EQ(label->mousePointer(), c.pointer);
        EXPECT_EQ(box->cursor().shape(), c.shape);
        EXPECT_EQ(label->cursor().shape(), c.shape);
    }
}

// Transparent turns off background filling; turning opaque again shows the colour set before.
TEST(LabelBackground, TransparentAndBackKeepsTheColour) {
    QWidget parent;
    auto* label = new Label(&parent);
    label->setBackColor(Green);
    label->setBackStyle(BackOpaque);
    EXPECT_TRUE(label->autoFillBackground());
    label->setBackStyle(BackTransparent);
    EXPECT_FALSE(label->autoFillBackground());
    label->setBackStyle(BackOpaque);
    EXPECT_EQ(label->palette().color(QPalette::Window), Green);
}

}  // namespace
}  // namespace skyvane
