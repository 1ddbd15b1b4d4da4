#pragma once
// A desktop for tests: hands out queued answers in order, records everything shown, and notes every
// dialog nobody expected (answering it with a cancel, so a test never hangs).
#include "desktop.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace wright::testing {

class ScriptedDesktop : public Desktop {
public:
    enum class Kind { Open, Save, Message, Input };

    struct Shown {
        Kind kind;
        std::string text; // message text, input prompt, or dialog title
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
        std::string title;
        std::string defaultAnswer;
        FileDialogRequest request;
    };

    // Answers, taken in the order queued; each must meet a dialog of its kind.
    void QueueOpen(FileChoice choice) { Queue({Kind::Open, std::move(choice), {}, {}}); }
    void QueueSave(FileChoice choice) { Queue({Kind::Save, std::move(choice), {}, {}}); }
    void QueueMessage(MessageAnswer answer = MessageAnswer::Ok) { Queue({Kind::Message, {}, answer, {}}); }
    void QueueInput(std::string answer) { Queue({Kind::Input, {}, {}, std::move(answer)}); }

    // Everything shown, in order; and the texts of the message boxes alone.
    std::vector<Shown> shown;
    std::vector<std::string> Messages() const;
    // Unexpected dialogs and answers left unused; empty when the script ran as written.
    std::string Problems() const;
    void ForgetShown() { shown.clear(); }

    std::string clipboard;
    bool escapeDown = false;
    int screenWidth = 1024;
    int processEventsCalls = 0;
    std::vector<std::string> openedInViewer;
    std::function<void()> onProcessEvents; // runs inside ProcessEvents, to act in the middle of a command

    FileChoice ShowOpenDialog(const FileDialogRequest& request) override;
    FileChoice ShowSaveDialog(const FileDialogRequest& request) override;
    MessageAnswer ShowMessage(QWidget* owner, const std::string& text, MessageIcon icon,
                              MessageButtons buttons, const std::string& title) override;
    std::string InputBox(QWidget* owner, const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    bool IsEscapeDown(QWidget*) override { return escapeDown; }
    int ScreenWidth() override { return screenWidth; }
    void OpenInViewer(const std::string& path, const std::string&) override {
        openedInViewer.push_back(path);
    }
    void ProcessEvents() override;
    // Deletes the file (no trash in a test) and notes it.
    bool RemoveFile(const std::string& path) override;
    std::vector<std::string> removedFiles;

private:
    struct Answer {
        Kind kind;
        FileChoice choice;
        MessageAnswer answer = MessageAnswer::Ok;
        std::string input;
    };
    void Queue(Answer a) { answers_.push_back(std::move(a)); }
    bool Take(Kind kind, const std::string& what, Answer& out);

    std::deque<Answer> answers_;
    std::vector<std::string> unexpected_;
};

} // namespace wright::testing
