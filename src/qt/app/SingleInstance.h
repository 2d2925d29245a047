#pragma once
// One running copy of the program per user and state folder: a second start asks the running
// copy to bring its window forward and ends, so two copies never keep the same notes file and
// its recovery copy at once. The running copy is the one that holds a local socket whose name
// comes from the state folder; the name goes with its process, however that ends. A copy that
// cannot be reached, or a name held by another user, never keeps the program from starting.

#include "core/common/Text.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// The socket's name for a state folder and a user.
QByteArray singleInstanceName(const Text& stateDir, unsigned userId);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Without a state folder nothing is guarded.
    explicit SingleInstance(const Text& stateDir, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // A running copy took this start over: it ends without a window.
    bool handedOver() const { return handedOver_; }
    // This copy is the running one that later starts reach.
    bool listening() const { return listener_ >= 0; }

signals:
    // A later start asked for the window.
    void windowWanted();

private:
    bool listen(const QByteArray& name);
    void takeCalls();

    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool handedOver_ = false;
};
