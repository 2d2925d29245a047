// An exception that a handler lets escape stops at the program's application object: the
// program goes on, and the user is told once, after the failed handler has unwound.
//
// The application object under test must be the process's only one, so this test has a main
// of its own instead of the shared one, which makes a plain QApplication.

#include "qt/app/GuardedApplication.h"

#include "FakeDialogs.h"
#include "qt/common/Codec.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

GuardedApplication& application() {
    return *static_cast<GuardedApplication*>(QCoreApplication::instance());
}

// Throws from its event handler, as a handler that runs out of memory does.
class FailingReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::bad_alloc();
        }
        return QObject::event(event);
    }
};

class GuardedApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { application().setDialogs(&dialogs); }
    void TearDown() override { application().setDialogs(nullptr); }

    static void expectTheReport(const DialogCall& box) {
        EXPECT_EQ(box.kind, DialogCall::Message);
        EXPECT_EQ(box.text,
                  "程序出错（可能是内存不足），刚才的操作没有完成。请保存笔记后重新启动程序。"_gbk);
        EXPECT_EQ(box.title, "提示信息："_gbk);
        EXPECT_EQ(box.style, MessageStyle::Ok | MessageStyle::IconWarning);
    }

    FakeDialogs dialogs;
};

TEST_F(GuardedApplicationTest, ExceptionFromAnEventHandlerIsCaughtAndToldOnce) {
    const int caughtBefore = application().caughtExceptions();
    FailingReceiver receiver;
    QEvent first(QEvent::User);
    QEvent second(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &first));
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &second));
    EXPECT_EQ(application().caughtExceptions(), caughtBefore + 2);
    EXPECT_TRUE(dialogs.boxes().empty()) << "not told from inside the failed handler";

    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.boxes().size(), 1u) << "two failures in a row, one box";
    expectTheReport(dialogs.boxes().front());

    // Once that box is closed, a later failure is told again.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.boxes().size(), 2u);
}

TEST_F(GuardedApplicationTest, ExceptionFromATimerHandlerLeavesTheEventLoopRunning) {
    bool ranAfter = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("a handler failed"); });
    QTimer::singleShot(10, [&ranAfter] {
        ranAfter = true;
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ranAfter);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    expectTheReport(dialogs.boxes().front());
}

TEST_F(GuardedApplicationTest, WithoutDialogsTheExceptionIsOnlyCounted) {
    application().setDialogs(nullptr);
    const int caughtBefore = application().caughtExceptions();
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    QCoreApplication::processEvents();
    EXPECT_EQ(application().caughtExceptions(), caughtBefore + 1);
    EXPECT_TRUE(dialogs.calls.empty());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
