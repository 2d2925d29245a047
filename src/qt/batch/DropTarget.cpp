/*
 * Claims drags of local files over an area and every widget inside it by installing itself as the
 * event filter of each widget: recursively when attached, and again for each widget added later,
 * through ChildAdded. Enter and move events are accepted only when the drag carries at least one
 * local path, and a drop with such paths is accepted and reported through filesDropped. Any other
 * event, and any drag without a local file, goes on to the watched widget as usual.
 */
#include "qt/batch/DropTarget.h"

#include <QChildEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

DropTarget::DropTarget(QObject* parent) : QObject(parent) {}

void DropTarget::attach(QWidget* area) {
    // Widgets that take no drops of their own pass a drag on to the area.
    area->setAcceptDrops(true);
    watch(area);
}

void DropTarget::watch(QWidget* widget) {
    widget->installEventFilter(this);
    // Only direct children are listed here, and the recursion reaches each deeper level.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        watch(child);
    }
}

QStringList DropTarget::localPathsOf(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        QString path = url.toLocalFile();
        // A trailing "/" is cut, so "/home/a/" arrives as "/home/a". The size check keeps the root
        // "/" whole rather than emptying it.
        while (path.size() > 1 && path.endsWith('/')) {
            path.chop(1);
        }
        if (!path.isEmpty()) {
            paths.append(path);
        }
    }
    return paths;
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // Only widget children are watched. Other child objects get no filter.
        if (child->isWidgetType()) {
            watch(static_cast<QWidget*>(child));
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Returning true claims the event, so the widget under the cursor never sees it. A drag
        // with no local file falls through to that widget, so plain text can still land in an edit
        // box.
        if (!localPathsOf(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = localPathsOf(drop->mimeData());
        if (!paths.isEmpty()) {
            drop->acceptProposedAction();
            emit filesDropped(paths);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
