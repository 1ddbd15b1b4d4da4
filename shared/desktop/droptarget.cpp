#include "droptarget.h"

#include "desktop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace wright {

namespace {

class DropTarget : public QObject {
public:
    DropTarget(QWidget* window, Editor editor, Desktop& desktop,
               std::function<void(const std::vector<std::string>&)> load)
        : QObject(window), window_(window), editor_(editor), desktop_(desktop), load_(std::move(load)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!drag->mimeData() || !drag->mimeData()->hasUrls())
                return false; // not files: a box takes its text as it would
            // Every drag of files is taken, also one that will not load: a drag refused here never
            // delivers its drop, and the user would not learn why nothing opened, nor which editor opens
            // the file. The drop answers with a load or with that message.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData() || !drop->mimeData()->hasUrls())
                return false;
            DropDecision decision = DecideDrop(editor_, DroppedPaths(drop->mimeData()));
            if (decision.Loads()) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
            } else {
                drop->ignore();
            }
            // The mime data goes with the drop: the decision holds what is needed.
            QTimer::singleShot(0, window_, [this, decision = std::move(decision)] { Handle(decision); });
            return true;
        }
        default:
            return false;
        }
    }

private:
    void Handle(const DropDecision& decision) {
        if (decision.Loads())
            load_(decision.load);
        else if (!decision.message.empty())
            desktop_.ShowMessage(window_, decision.message, MessageIcon::Information);
    }

    QWidget* window_;
    Editor editor_;
    Desktop& desktop_;
    std::function<void(const std::vector<std::string>&)> load_;
};

} // namespace

std::vector<std::string> DroppedPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls())
        paths.push_back(url.isLocalFile() ? url.toLocalFile().toStdString() : std::string());
    return paths;
}

void AcceptFileDrops(QWidget* window, Editor editor, Desktop& desktop,
                     std::function<void(const std::vector<std::string>&)> load) {
    auto* target = new DropTarget(window, editor, desktop, std::move(load));
    window->setAcceptDrops(true);
    window->installEventFilter(target);
    // A box (or its viewport) takes drops of its own; a file dropped there is the window's all the same.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(target);
}

} // namespace wright
