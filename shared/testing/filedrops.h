#pragma once
// Files dragged from a file manager onto a widget and dropped there: the drag's entry and the drop, as
// the platform delivers them, and then the events the drop leaves for the window to run.
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <string>
#include <vector>

namespace wright::testing {

inline void PutFileUrls(QMimeData& data, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
}

// Whether the widget shows a drag of these files entering its middle as one it would take.
inline bool DragEnterAccepted(QWidget* target, const std::vector<std::string>& paths) {
    QMimeData data;
    PutFileUrls(data, paths);
    QDragEnterEvent enter(target->rect().center(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    return enter.isAccepted();
}

// Drags the files onto the widget's middle and drops them there, then lets the window act on the drop: a
// box it shows is answered inside. Whether the drop was taken.
inline bool DropFiles(QWidget* target, const std::vector<std::string>& paths) {
    if (!DragEnterAccepted(target, paths))
        return false; // the platform delivers no drop after a drag that was not taken
    QMimeData data;
    PutFileUrls(data, paths);
    QDropEvent drop(QPointF(target->rect().center()), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    const bool taken = drop.isAccepted();
    QCoreApplication::processEvents();
    return taken;
}

} // namespace wright::testing
