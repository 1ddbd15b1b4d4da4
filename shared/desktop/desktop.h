#pragma once
// The one way every editor reaches the desktop: file dialogs, message and input boxes, clipboard,
// keyboard, screen, viewer and event pumping. QtDesktop serves the programs; tests script it.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace wright {

struct FileDialogRequest {
    QWidget* owner = nullptr;
    // (description, pattern) pairs; the first is in force when the dialog opens.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string initialFolder; // empty: wherever the platform chooses
    std::string title;
};

struct FileChoice {
    bool cancelled = true;
    std::string path;      // folder and name
    std::string fileTitle; // the name without its folder, as the user chose it

    static FileChoice Cancel() { return {}; }
    static FileChoice Chosen(std::string path, std::string fileTitle) {
        return {false, std::move(path), std::move(fileTitle)};
    }
};

enum class MessageIcon { None, Information, Warning, Critical, Question };
// SaveDiscardCancel is the question before unsaved work is closed away; RecoverDiscard the one about
// work an editor left unsaved when it ended without closing (Escape answers Cancel: nothing decided).
enum class MessageButtons { Ok, YesNo, SaveDiscardCancel, RecoverDiscard };
enum class MessageAnswer { Ok, Yes, No, Save, Discard, Cancel, Recover };

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual FileChoice ShowOpenDialog(const FileDialogRequest& request) = 0;
    virtual FileChoice ShowSaveDialog(const FileDialogRequest& request) = 0;
    // A modal message box; an empty title shows the program's title.
    virtual MessageAnswer ShowMessage(QWidget* owner, const std::string& text, MessageIcon icon,
                                      MessageButtons buttons = MessageButtons::Ok,
                                      const std::string& title = {}) = 0;
    // A modal input box; a cancel gives an empty answer.
    virtual std::string InputBox(QWidget* owner, const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Whether Escape is held down, pressed while `window` had the keyboard focus: an Escape that went to
    // a message box, an input box, a file dialog or an open menu does not count, though its release may
    // come only after that box or menu has closed.
    virtual bool IsEscapeDown(QWidget* window) = 0;
    virtual int ScreenWidth() = 0;
    virtual void OpenInViewer(const std::string& path, const std::string& workingFolder) = 0;
    // Lets pending window events run, from inside a long command.
    virtual void ProcessEvents() = 0;
    // Moves a file the user chose to remove to the desktop's trash where there is one, and deletes it
    // otherwise; false when it is still there. This plain form only deletes.
    virtual bool RemoveFile(const std::string& path) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return !std::filesystem::exists(path, ec);
    }
};

} // namespace wright
