#include "qt/common/FormTimer.h"

#include <QDeadlineTimer>
#include <QTimer>

FormTimer::FormTimer(const QString& name, int periodMs, QObject* parent)
    : QObject(parent), pending_(new QTimer(this)) {
    setObjectName(name);
    pending_->setSingleShot(true);
    connect(pending_, &QTimer::timeout, this, [this] { wokenUp(); });
    setPeriod(periodMs);
}

std::int64_t FormTimer::monotonicNs() const {
    return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
}

void FormTimer::wakeUpAfter(std::int64_t waitMs, bool coarse) {
    // Qt's coarse timers are the ones that may move by a twentieth of their interval. A fired
    // single-shot timer is started afresh, so the event loop never holds it back as a timer
    // whose handler is still running.
    pending_->setTimerType(coarse ? Qt::CoarseTimer : Qt::PreciseTimer);
    pending_->start(static_cast<int>(waitMs));
}

void FormTimer::cancelWakeUp() {
    pending_->stop();
}

void FormTimer::deliverTick() {
    PeriodicTimer::deliverTick();
    emit tick();
}
