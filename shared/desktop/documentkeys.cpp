#include "documentkeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace wright {

namespace {

const QKeyCombination DocumentKeys[] = {QKeyCombination(Qt::CTRL, Qt::Key_S),
                                        QKeyCombination(Qt::CTRL, Qt::Key_O),
                                        QKeyCombination(Qt::CTRL, Qt::Key_N)};

// A text box may claim a Ctrl key for an editing binding of the platform's (Ctrl+N moves a line down
// where Emacs keys are in use). These three are the window's: the box is told they are not its own, so
// the window's shortcut takes them.
class BoxLeavesDocumentKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
        return std::find(std::begin(DocumentKeys), std::end(DocumentKeys), pressed) != std::end(DocumentKeys);
    }
};

} // namespace

std::function<void()> ClickOf(QAbstractButton* button) {
    return [button = QPointer<QAbstractButton>(button)] {
        if (button)
            button->click();
    };
}

std::function<void()> ClickOf(QAction* entry) {
    return [entry = QPointer<QAction>(entry)] {
        if (entry)
            entry->trigger();
    };
}

void InstallDocumentKeys(QWidget* window, const DocumentCommands& commands) {
    auto* boxKeys = new BoxLeavesDocumentKeys(window);
    for (QWidget* box : window->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(box) || qobject_cast<QPlainTextEdit*>(box) ||
            qobject_cast<QTextEdit*>(box))
            box->installEventFilter(boxKeys);
    }
    const std::function<void()>* runs[] = {&commands.save, &commands.load, &commands.create};
    for (size_t i = 0; i < std::size(runs); ++i) {
        if (!*runs[i])
            continue;
        auto* shortcut = new QShortcut(QKeySequence(DocumentKeys[i]), window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, *runs[i]);
    }
}

} // namespace wright
