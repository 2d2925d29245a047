#pragma once
// Waiting for the event loop instead of for a time.

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

#include <memory>

// Runs the event loop until a marker posted now has been delivered: every event this thread
// had posted before it has been delivered too, so whatever was already set in motion here
// would have happened by then. False when the marker did not come within `timeoutMs`.
inline bool deliverPostedEvents(int timeoutMs = 5'000) {
    const auto delivered = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [delivered] { *delivered = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&delivered] { return *delivered; }, timeoutMs);
}
