#pragma once
// The program's application object. An exception that a handler lets escape (above all
// std::bad_alloc) would end the program from inside the event loop and take every unsaved note
// with it. Here it is caught where the event reaches its receiver: that event counts as not
// handled, the program goes on, and once the failed handler has unwound the user is told that
// the operation did not complete, so the notes can still be saved before anything else fails.

#include <QApplication>

class Dialogs;

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    // The boxes through which the user is told. Until they are set, a caught exception is only
    // counted.
    void setDialogs(Dialogs* dialogs);

    bool notify(QObject* receiver, QEvent* event) override;

    // How many exceptions were caught so far.
    int caughtExceptions() const { return caughtExceptions_; }

private:
    void tellUser();

    Dialogs* dialogs_ = nullptr;
    int caughtExceptions_ = 0;
    // A report is on its way or on screen: failures meanwhile add no second box.
    bool telling_ = false;
};
