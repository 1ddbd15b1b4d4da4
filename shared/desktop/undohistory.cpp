#include "undohistory.h"

#include "desktop.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace wright {

void InstallUndoKeys(QWidget* window, std::function<void()> undo, std::function<void()> redo) {
    auto add = [window](const QKeySequence& keys, const std::function<void()>& run) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, run);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), undo);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), redo);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redo);
}

bool MayClose(Desktop& desktop, QWidget* window, bool modified, const std::function<bool()>& save) {
    if (!modified)
        return true;
    switch (desktop.ShowMessage(window, SaveChangesQuestion, MessageIcon::Question,
                                MessageButtons::SaveDiscardCancel)) {
    case MessageAnswer::Discard:
        return true;
    case MessageAnswer::Save:
        return save();
    default:
        return false;
    }
}

} // namespace wright
