// Pictures decoded only when shown: a graphic button's hover picture, the icon's images; and the
// drawn buttons' faces following the mouse.

#include "qt/app/GraphicButton.h"
#include "qt/app/PageButton.h"

#include "qt/assets/Assets.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each picture is one flat colour over the whole 30 by 30 button, so the centre pixel at (15, 15)
// tells which of the two pictures was drawn.
QPixmap filled(const QColor& colour) {
    QPixmap pixmap(30, 30);
    pixmap.fill(colour);
    return pixmap;
}

// The factory counts its calls in `made`, so the test can tell when the hover picture is built.
// Setting WA_UnderMouse by hand gives the button its hover state without a real pointer. Two grabs
// under the mouse still leave the count at 1, which shows the picture is kept after the first
// draw.
TEST(GraphicButton, HoverPictureIsMadeWhenFirstDrawnUnderTheMouseAndKept) {
    int made = 0;
    GraphicButton button(
        filled(Qt::blue),
        [&made] {
            ++made;
            return filled(Qt::red);
        },
        "role", nullptr);
    button.resize(30, 30);
    EXPECT_EQ(button.grab().toImage().pixelColor(15, 15), QColor(Qt::blue));
    EXPECT_EQ(made, 0) << "never under the mouse, never made";

    button.setAttribute(Qt::WA_UnderMouse);
    EXPECT_EQ(button.grab().toImage().pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(button.grab().toImage().pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(made, 1);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The filter returns false, so every event still reaches the widget; the counter only watches
    // and counts the paint events.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

// Both buttons draw their face from whether the mouse is over them, so the mouse coming and
// going repaints them.
TEST(DrawnButtons, RepaintWhenTheMouseComesAndGoes) {
    // The frame is the buttons' parent, so both buttons are deleted with it at the end of the
    // test.
    QWidget frame;
    frame.resize(200, 100);
    auto* graphic = new GraphicButton(
        filled(Qt::blue), [] { return filled(Qt::red); }, "role", &frame);
    graphic->setGeometry(10, 10, 30, 30);
    auto* page = new PageButton("caption", &frame);
    page->setGeometry(100, 10, 50, 25);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Both pointers are cast to their common base so that the braced list has a single element
    // type.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(graphic), static_cast<QAbstractButton*>(page)}) {
        const QString name = QString::fromUtf8(button->metaObject()->className());
        const PaintCounter counter(button);
        QTest::mouseMove(&frame, button->geometry().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 1; }, 2000))
            << name.toStdString();
        EXPECT_TRUE(button->underMouse()) << name.toStdString();
        const int paintsOver = counter.paints;
        // (190, 90) lies inside the 200 by 100 frame but clear of both buttons, which span x 10 to
        // 40 and 100 to 150 and y 10 to 40. Moving there makes the button lose the mouse.
        QTest::mouseMove(&frame, QPoint(190, 90));
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > paintsOver; }, 2000))
            << name.toStdString();
        EXPECT_FALSE(button->underMouse()) << name.toStdString();
    }
}

// At each of the four sizes, the corner pixel must be fully transparent and the centre pixel fully
// opaque.
TEST(ProgramIcon, OffersEveryTrueColourSizeAndDrawsEachAtItsSize) {
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));
    for (int size : {16, 32, 48, 256}) {
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        ASSERT_EQ(pixmap.size(), QSize(size, size)) << size;
        const QImage image = pixmap.toImage();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    }
    // A size between two of the file's is drawn from the next larger one.
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).size(), QSize(24, 24));
    // 64 lies below the largest size of 256, so actualSize can give the whole requested size.
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(64, 64));
}

} // namespace
