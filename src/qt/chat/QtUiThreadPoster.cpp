/*
 * The receiver belongs to the constructing thread, so queued work runs in that thread's event
 * loop.
 */
#include "qt/chat/QtUiThreadPoster.h"

#include <QObject>

QtUiThreadPoster::QtUiThreadPoster() : receiver_(std::make_unique<QObject>()) {}

QtUiThreadPoster::~QtUiThreadPoster() = default;

void QtUiThreadPoster::post(std::function<void()> work) {
    QMetaObject::invokeMethod(receiver_.get(), std::move(work), Qt::QueuedConnection);
}
