#pragma once
// The session ending (SIGTERM, SIGHUP) or an interrupt (SIGINT) ends the program the same
// way as its own exit command, so the clean-up runs. The signal is taken up in the event loop,
// never in the signal handler, so what must be kept can be written first.

#include <QObject>

#include <functional>

class QSocketNotifier;

class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(std::function<void()> endProgram, QObject* parent = nullptr);
    ~EndSignals() override;

signals:
    // A signal arrived: the program ends as soon as the handlers of this have run.
    void ending();

private:
    std::function<void()> endProgram_;
    QSocketNotifier* notifier_ = nullptr;
};
