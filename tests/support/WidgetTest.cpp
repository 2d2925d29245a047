/*
 * SetUp points HOME at a fresh temporary folder and aims every service path inside it. It also
 * links the fake dialogs to the fake clock and starts a watchdog that fails and closes any real
 * modal dialog. TearDown undoes this in reverse order.
 */
#include "WidgetTest.h"

#include "qt/common/Codec.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QWidget>

void WidgetTest::SetUp() {
    home_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(home_->isValid());
    QDir(home_->path()).mkpath("Documents");
    // The previous HOME is saved so that TearDown can put it back.
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", home_->path().toLocal8Bit());
    // From here on, waits and unanswered timed boxes advance this test's clock.
    dialogs.clock = &clock;
    services.paths.documentsDir = fromQt(documentsDir());
    services.paths.programDir = fromQt(homeDir() + "/program");
    services.paths.systemLibraryDir = fromQt(homeDir() + "/system");
    services.paths.skinDefaultPath = fromQt(homeDir() + "/preferred/libSkinH_EL.so");
    services.paths.stateDir = fromQt(stateDir());

    // A real modal dialog in a test means something bypassed the dialogs interface; close it
    // and fail rather than wait for a click that never comes.
    watchdog_.setInterval(250);
    QObject::connect(&watchdog_, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // When no modal widget is active, any visible modal top-level is caught as well.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top->isModal()) {
                    modal = top;
                }
            }
        }
        if (modal) {
            ADD_FAILURE() << "a modal dialog was left open: " << modal->windowTitle().toStdString()
                          << " (" << modal->metaObject()->className() << ")";
            // A QDialog is rejected so that a pending exec returns; any other widget is just
            // closed.
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        }
    });
    watchdog_.start();
}

void WidgetTest::TearDown() {
    watchdog_.stop();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        top->close();
    }
    // Closing can schedule deleteLater, so deferred deletes are flushed before HOME is restored
    // and the folder removed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qputenv("HOME", savedHome_);
    home_.reset();
}

QString WidgetTest::homeDir() const {
    return home_->path();
}

QString WidgetTest::stateDir() const {
    return home_->path() + "/.local/state/quorvell";
}

QString WidgetTest::documentsDir() const {
    return home_->path() + "/Documents";
}
