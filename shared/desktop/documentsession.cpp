/*
 * Holds the questions every document window asks: the close question over its unsaved items, a
 * save through a dialog that puts the caption back after a failed write, the changed-on-disk text,
 * and whether a change on disk may be taken now. The one-item close question is the many-item one
 * over a list of item 0 with no show.
 */
#include "documentsession.h"

#include "filedialog.h"
#include "fileerror.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace wright {

bool AskAboutUnsavedWork(Desktop& desktop, QWidget* window, const UnsavedItems& items) {
    // Each item is asked about once: Discard means the item shown, which stays unsaved and is passed
    // over from then on; a saved one is settled. The list is asked again after every answer, as a save
    // may settle other items too.
    std::vector<int> answered;
    // The loop ends only when every id in the list is answered, or on Cancel or a failed save; a
    // discarded id stays in the list and is skipped. Example: list {2, 5}, Discard 2, then the
    // list is still {2, 5} and 5 is asked.
    for (;;) {
        const std::vector<int> unsaved = items.list();
        const auto next = std::find_if(unsaved.begin(), unsaved.end(), [&](int id) {
            return std::find(answered.begin(), answered.end(), id) == answered.end();
        });
        if (next == unsaved.end())
            return true;
        const int id = *next;
        if (items.show)
            items.show(id);
        switch (desktop.ShowMessage(window, SaveChangesQuestion, MessageIcon::Question,
                                    MessageButtons::SaveDiscardCancel)) {
        case MessageAnswer::Discard:
            answered.push_back(id);
            break;
        case MessageAnswer::Save:
            // A save that did not go through stops the question with false, whatever was answered
            // before.
            if (!items.save(id))
                return false;
            answered.push_back(id);
            break;
        // Cancel, Escape and the close button all land here.
        default:
            return false;
        }
    }
}

bool AskAboutUnsavedWork(Desktop& desktop, QWidget* window, bool modified,
                         const std::function<bool()>& save) {
    // The flag is captured by value, so after Save the list is still {0}; item 0 is answered by
    // then, and the next pass returns true.
    return AskAboutUnsavedWork(
        desktop, window,
        UnsavedItems{[modified] { return modified ? std::vector<int>{0} : std::vector<int>{}; },
                     {},
                     [&save](int) { return save(); }});
}

std::optional<FileChoice> SaveThroughDialog(Desktop& desktop, QWidget* window, const FileDialogRow& row,
                                            const std::function<void(const std::string&)>& write) {
    // Taken before the dialog runs, as RunFileDialog sets the row's caption on a choice.
    const QString captionBefore = window ? window->windowTitle() : QString();
    std::optional<FileChoice> choice = RunFileDialog(desktop, window, row);
    if (!choice)
        return std::nullopt;
    try {
        write(choice->path);
    } catch (const FileError& e) {
        if (window)
            window->setWindowTitle(captionBefore);
        desktop.ShowMessage(window, e.what(), MessageIcon::Warning);
        return std::nullopt;
    }
    return choice;
}

std::string ChangedOnDiskQuestion(const std::string& path) {
    return "\"" + path + "\" was changed on disk. Reload it and lose your changes?";
}

bool MayTakeDiskChange(QWidget* window) {
    // With no window, only the open box and popup count.
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           (!window || window->isEnabled());
}

} // namespace wright
