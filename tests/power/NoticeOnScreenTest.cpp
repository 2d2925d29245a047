// The auto-closing notices on a real X server with no window manager: while a notice is open,
// the screen is read back from the server (what a user sees there), and the notice's text must
// be drawn on it from the first look on; and it still closes on time. The notice is owned by a
// borderless, partly transparent window, as the main window is.

#include "core/power/TimedNotice.h"
#include "qt/power/ProcessWindow.h"

#include "PrivateDisplay.h"
#include "core/common/Clock.h"
#include "qt/common/Codec.h"
#include "qt/common/QtDialogs.h"
#include "qt/common/QtNativeWindow.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <iostream>

namespace {

struct NoticeCase {
    const char* name;
    const char* text;
    const char* title;
    int style;
    int timeoutMs;
};

// One look at the screen where the notice's text stands.
struct Look {
    double atMs;    // since the notice was asked for
    int colours;    // distinct colours in the text's area
    int darkPixels; // pixels dark enough to be letters
};

Look lookAt(const QImage& image, double atMs) {
    QSet<QRgb> colours;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            dark += qGray(pixel) < 96 ? 1 : 0;
        }
    }
    return {atMs, static_cast<int>(colours.size()), dark};
}

// The owner: borderless, at the main window's size and opacity, in the middle of the screen.
class NoticeOnScreenTest : public ::testing::TestWithParam<NoticeCase> {
protected:
    void SetUp() override {
        owner.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        owner.resize(500, 320);
        owner.move(owner.screen()->geometry().center() - owner.rect().center());
        owner.setWindowOpacity(225 / 255.0);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    QDialog owner;
    QtDialogs dialogs;
    SystemClock clock;
};

TEST_P(NoticeOnScreenTest, TextIsDrawnFromTheFirstLookAndTheNoticeClosesOnTime) {
    const NoticeCase& notice = GetParam();
    QElapsedTimer since;
    std::vector<Look> looks;
    QMessageBox* seen = nullptr;
    double closedAtMs = -1;

    // Looks at the screen every few milliseconds while the notice is open, but not in its last
    // 100 ms: each look grabs the screen on the event loop, and a closing tick that fell due
    // during a grab would run only when the grab ends, which says nothing of the notice.
    QTimer looker;
    looker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&looker, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle()->isExposed()) {
            return;
        }
        if (!seen) {
            seen = box;
            QObject::connect(box, &QDialog::finished,
                             [&] { closedAtMs = static_cast<double>(since.nsecsElapsed()) / 1e6; });
        }
        if (static_cast<double>(since.nsecsElapsed()) / 1e6 > notice.timeoutMs - 100) {
            return;
        }
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const QRect area(label->mapToGlobal(QPoint(0, 0)), label->size());
        const QImage shot =
            box->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        looks.push_back(lookAt(shot, static_cast<double>(since.nsecsElapsed()) / 1e6));
    });
    looker.start(10);

    const NoticeOwnerFinder findOwner = [this] {
        return nativeWindowOf(
            findProcessWindow(QCoreApplication::applicationPid(), dialogs, clock));
    };
    since.start();
    const int answer = showTimedNotice(
        dialogs, findOwner, gbkFromUtf8(notice.text),
        {.style = notice.style, .title = gbkFromUtf8(notice.title), .timeoutMs = notice.timeoutMs});
    looker.stop();

    ASSERT_NE(seen, nullptr) << "the notice was never on the screen";
    EXPECT_EQ(answer, TimedAnswer::TimedOut - 1);
    ASSERT_GE(looks.size(), 3u);
    std::cout << "[ measured ] " << notice.name << ": " << looks.size()
              << " looks, the first after " << looks.front().atMs << " ms; closed after "
              << closedAtMs << " ms\n";
    for (const Look& look : looks) {
        EXPECT_GT(look.colours, 2) << "one colour at " << look.atMs << " ms";
        EXPECT_GT(look.darkPixels, 30) << "no letters at " << look.atMs << " ms";
    }
    EXPECT_GE(closedAtMs, notice.timeoutMs - 50);
    EXPECT_LE(closedAtMs, notice.timeoutMs + 100);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeOnScreenTest,
    ::testing::Values(
        NoticeCase{"alarm_set", "设置铃声成功", "设置提醒：", MessageStyle::IconInformation, 350},
        NoticeCase{"alarm_cancelled", "取消铃声成功", "取消提醒", MessageStyle::Ok, 350},
        NoticeCase{"shutdown_armed", "将于22时30分0秒 关机", "关机提示", MessageStyle::Ok, 500},
        NoticeCase{"restart_armed", "将于22时30分0秒 重启", "重启提示", MessageStyle::Ok, 500}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The test runs on an X server of its own, started before the application connects to it and
// stopped after the application is gone.
int main(int argc, char** argv) {
    const PrivateDisplay display;
    if (!display.started()) {
        std::cerr << "Xvfb did not start\n";
        return 1;
    }
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
