// Pictures decoded only when shown: a graphic button's hover picture, the icon's images.

#include "app/GraphicButton.h"

#include "assets/Assets.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

QPixmap filled(const QColor& colour) {
    QPixmap pixmap(30, 30);
    pixmap.fill(colour);
    return pixmap;
}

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
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(64, 64));
}

} // namespace
