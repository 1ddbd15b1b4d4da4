#include "undohistory.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QWidget>

namespace wright {

namespace {

enum class UndoKey { None, Undo, Redo };

UndoKey Which(const QKeyEvent* key) {
    const QKeyCombination pressed = key->keyCombination();
    if (pressed == QKeyCombination(Qt::CTRL, Qt::Key_Z))
        return UndoKey::Undo;
    if (pressed == QKeyCombination(Qt::CTRL, Qt::Key_Y) ||
        pressed == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z))
        return UndoKey::Redo;
    return UndoKey::None;
}

// A text box keeps the undo keys while it has typing of its own to undo or redo, Ctrl+Y included (which
// the platform's boxes may not know as redo). A box with nothing of its own to take back, such as one the
// window has just filled, leaves them to the window, or a designer whose focus sits in a name box would
// press Ctrl+Z after a click on the canvas and see nothing happen.
class BoxUndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const UndoKey which = Which(key);
        if (which == UndoKey::None)
            return false;
        bool can = false;
        std::function<void()> act;
        if (auto* line = qobject_cast<QLineEdit*>(watched); line && !line->isReadOnly()) {
            can = which == UndoKey::Undo ? line->isUndoAvailable() : line->isRedoAvailable();
            act = [line, which] { which == UndoKey::Undo ? line->undo() : line->redo(); };
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(watched); text && !text->isReadOnly()) {
            can = which == UndoKey::Undo ? text->document()->isUndoAvailable()
                                         : text->document()->isRedoAvailable();
            act = [text, which] { which == UndoKey::Undo ? text->undo() : text->redo(); };
        } else {
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            if (!can)
                return true; // not claimed: the window's shortcut takes the key
            key->accept();
            return true;
        }
        if (!can)
            return false;
        act();
        return true;
    }
};

} // namespace

void ForgetTyping(QLineEdit* box) {
    // setText ends the box's history; the text and the cursor stay, and no change is reported.
    QSignalBlocker quiet(box);
    const int cursor = box->cursorPosition();
    box->setText(box->text());
    box->setCursorPosition(cursor);
}

void InstallUndoKeys(QWidget* window, std::function<void()> undo, std::function<void()> redo) {
    auto* boxKeys = new BoxUndoKeys(window);
    for (QWidget* box : window->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(box) || qobject_cast<QPlainTextEdit*>(box))
            box->installEventFilter(boxKeys);
    }
    auto add = [window](const QKeySequence& keys, const std::function<void()>& run) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, run);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), undo);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), redo);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redo);
}

} // namespace wright
