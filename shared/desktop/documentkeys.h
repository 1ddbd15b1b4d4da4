#pragma once
// Ctrl+S, Ctrl+O and Ctrl+N: the window's own Save, Load (the gravity editor's Open) and New, with the
// keyboard focus anywhere in the window, a text box included (a box has no use for these keys).
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace wright {

struct DocumentCommands {
    std::function<void()> save;
    std::function<void()> load;
    std::function<void()> create; // empty where the editor has no New: Ctrl+N then does nothing
};

// A command run as a click on its button, or on its menu entry, runs it: the same handler, with every
// question and dialog it asks, and nothing while the control is disabled (a running AI path test, say).
std::function<void()> ClickOf(QAbstractButton* button);
std::function<void()> ClickOf(QAction* entry);

// Call it once the window's boxes are made.
void InstallDocumentKeys(QWidget* window, const DocumentCommands& commands);

} // namespace wright
