/*
 * Wraps every event delivery in a catch-all: a caught exception is counted, the event counts as
 * not handled, and one warning box is queued through Dialogs.
 */
#include "qt/app/GuardedApplication.h"

#include "core/common/Dialogs.h"
#include "qt/common/Codec.h"

#include <QScopeGuard>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::setDialogs(Dialogs* dialogs) {
    dialogs_ = dialogs;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ++caughtExceptions_;
        if (dialogs_ && !telling_) {
            telling_ = true;
            // Told from a fresh event, not from inside the handler that failed, which may have
            // left its window half updated.
            try {
                QMetaObject::invokeMethod(this, &GuardedApplication::tellUser,
                                          Qt::QueuedConnection);
            } catch (...) {
                // If queuing throws, the flag is cleared so a later failure can try again.
                telling_ = false;
            }
        }
        return false;
    }
}

void GuardedApplication::tellUser() {
    // The guard clears the flag however messageBox returns, even by throwing, so the next failure
    // can be told.
    const auto done = qScopeGuard([this] { telling_ = false; });
    dialogs_->messageBox(
        "程序出错（可能是内存不足），刚才的操作没有完成。请保存笔记后重新启动程序。"_gbk,
        "提示信息："_gbk, MessageStyle::Ok | MessageStyle::IconWarning);
}
