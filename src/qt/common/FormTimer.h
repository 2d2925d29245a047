#pragma once
// A timer of a window form on Qt: the schedule of PeriodicTimer, woken by a single-shot QTimer,
// its ticks delivered as the signal tick() (and to the tick handler).

#include "core/common/PeriodicTimer.h"

#include <QObject>
#include <QString>
#include <cstdint>

class QTimer;

class FormTimer : public QObject, public PeriodicTimer {
    Q_OBJECT
public:
    FormTimer(const QString& name, int periodMs, QObject* parent);

signals:
    void tick();

protected:
    std::int64_t monotonicNs() const override;
    void wakeUpAfter(std::int64_t waitMs, bool coarse) override;
    void cancelWakeUp() override;
    void deliverTick() override;

private:
    QTimer* pending_ = nullptr;
};
