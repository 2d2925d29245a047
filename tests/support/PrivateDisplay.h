#pragma once
// An X server of the test's own: Xvfb with no window manager and no compositor, on a display
// number the server picks itself among the free ones, so tests running side by side never
// meet.

#include <QProcess>
#include <QString>

class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool started() const { return !name_.isEmpty(); }
    // ":N", for DISPLAY.
    const QString& name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};
