#pragma once
// The Qt front end's windows as the shared logic passes them on.

#include "core/common/NativeWindow.h"

class QWidget;

inline NativeWindow* nativeWindowOf(QWidget* widget) {
    return reinterpret_cast<NativeWindow*>(widget);
}

inline QWidget* widgetOf(NativeWindow* window) {
    return reinterpret_cast<QWidget*>(window);
}
