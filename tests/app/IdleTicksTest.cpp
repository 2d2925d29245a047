// The main window at rest: timer ticks that find nothing changed write nothing, so nothing is
// repainted, and nothing hidden is repainted at all. Paints are counted, not timed.

#include "qt/app/MainWindow.h"

#include "WidgetTest.h"
#include "qt/batch/BatchPage.h"
#include "qt/common/FormTimer.h"
#include "qt/power/PowerPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <map>

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    void watch(const QWidget* widget) {
        const_cast<QWidget*>(widget)->installEventFilter(this);
        paints[widget] = 0;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints[watched];
        }
        return false;
    }
    void reset() {
        for (auto& [widget, count] : paints) {
            count = 0;
        }
    }
    std::map<const QObject*, int> paints;
};

class IdleTicksTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        clock.setTime(9, 5, 7);
        window = std::make_unique<MainWindow>(services);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Every timer of the window at rest has ticked once.
        fireAll();
        settle();
    }
    void TearDown() override {
        window.reset();
        WidgetTest::TearDown();
    }

    void fireAll() {
        window->时钟1->fire();
        window->batchPage->时钟5->fire();
        window->powerPage->时钟6->fire();
        window->powerPage->时钟7->fire();
    }
    // Lets the repaints that the ticks asked for happen.
    void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(IdleTicksTest, TicksThatFindNothingChangedRepaintNothing) {
    PaintCounter counter;
    QLabel* clockLine = window->powerPage->标签5导航;
    PowerPage& power = *window->powerPage;
    const QWidget* const watchedWidgets[] = {
        clockLine,     power.组合框秒,           power.组合框秒1,
        power.分组框2, window->batchPage->标签1, window->batchPage->标签3};
    for (const QWidget* watched : watchedWidgets) {
        counter.watch(watched);
    }
    QSignalSpy secondsPicked(window->powerPage->组合框秒, &QComboBox::currentIndexChanged);
    const QString line = clockLine->text();

    // The same second again: nothing to write, nothing repainted.
    fireAll();
    settle();
    EXPECT_EQ(clockLine->text(), line);
    EXPECT_EQ(secondsPicked.count(), 0);
    for (const auto& [widget, paints] : counter.paints) {
        EXPECT_EQ(paints, 0) << widget->objectName().toStdString();
    }

    // The next second: the clock line and the second lists change and are repainted.
    clock.setTime(9, 5, 8);
    fireAll();
    settle();
    EXPECT_NE(clockLine->text(), line);
    EXPECT_EQ(secondsPicked.count(), 1);
    EXPECT_GE(counter.paints[clockLine], 1);
    EXPECT_GE(counter.paints[window->powerPage->组合框秒], 1);
    EXPECT_EQ(counter.paints[window->batchPage->标签1], 0) << "a page not shown is not painted";
}

TEST_F(IdleTicksTest, ThePageNotShownIsNotRepaintedAndShowsTheTimeWhenShownAgain) {
    window->showPage(Page::Batch);
    settle();
    PaintCounter counter;
    counter.watch(window->powerPage->标签5导航);
    counter.watch(window->powerPage->组合框秒);
    clock.setTime(9, 5, 8);
    fireAll();
    settle();
    EXPECT_EQ(counter.paints[window->powerPage->标签5导航], 0);
    EXPECT_EQ(counter.paints[window->powerPage->组合框秒], 0);
    // What the ticks wrote meanwhile is what the page shows again.
    window->showPage(Page::Power);
    settle();
    EXPECT_EQ(window->powerPage->组合框秒->currentIndex(), 8);
    EXPECT_TRUE(window->powerPage->标签5导航->text().endsWith(QString::fromUtf8("9时5分8秒 ")));
}

TEST_F(IdleTicksTest, BatchCaptionsFollowOnlyAChangedOperation) {
    window->showPage(Page::Batch);
    settle();
    BatchPage& batch = *window->batchPage;
    PaintCounter counter;
    counter.watch(batch.标签1);
    counter.watch(batch.标签3);
    counter.watch(batch.编辑框4);
    batch.时钟5->fire();
    settle();
    EXPECT_EQ(counter.paints[batch.标签3], 0);
    EXPECT_FALSE(batch.编辑框4->isVisible());

    batch.组合框1->setCurrentIndex(2); // generating files: a count and a content row
    batch.时钟5->fire();
    settle();
    EXPECT_EQ(batch.标签3->text(), QString::fromUtf8("生成数量"));
    EXPECT_TRUE(batch.编辑框4->isVisible());
    EXPECT_GE(counter.paints[batch.标签3], 1);

    counter.reset();
    batch.时钟5->fire();
    settle();
    EXPECT_EQ(counter.paints[batch.标签3], 0);
    EXPECT_EQ(counter.paints[batch.编辑框4], 0);
    EXPECT_TRUE(batch.编辑框4->isVisible());
}

} // namespace
