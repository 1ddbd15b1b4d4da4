/*
 * Each Show method first records what it would show in `shown`, then asks Take for the front
 * queued answer. Take hands the answer over only when its kind matches the dialog. Otherwise it
 * notes the mismatch and leaves the queue untouched, so one unexpected box does not shift the
 * answers meant for later dialogs. Problems reports those notes along with any answers still
 * queued.
 */
#include "scripteddesktop.h"

#include <cstdio>
#include <filesystem>

namespace wright::testing {

namespace {
const char* KindName(ScriptedDesktop::Kind k) {
    switch (k) {
    case ScriptedDesktop::Kind::Open:
        return "open dialog";
    case ScriptedDesktop::Kind::Save:
        return "save dialog";
    case ScriptedDesktop::Kind::Message:
        return "message box";
    case ScriptedDesktop::Kind::Input:
        return "input box";
    }
    return "?";
}
} // namespace

bool ScriptedDesktop::Take(Kind kind, const std::string& what, Answer& out) {
    if (answers_.empty() || answers_.front().kind != kind) {
        std::string problem = std::string("unexpected ") + KindName(kind) + ": \"" + what + "\"";
        if (!answers_.empty())
            problem += std::string(" (the next answer was for a ") + KindName(answers_.front().kind) + ")";
        // Printed as it happens as well as kept, so the mismatch shows in the test log at the
        // point it occurred.
        std::fprintf(stderr, "ScriptedDesktop: %s\n", problem.c_str());
        unexpected_.push_back(problem);
        return false;
    }
    out = std::move(answers_.front());
    answers_.pop_front();
    return true;
}

std::vector<std::string> ScriptedDesktop::Messages() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown)
        if (s.kind == Kind::Message)
            texts.push_back(s.text);
    return texts;
}

std::string ScriptedDesktop::Problems() const {
    std::string all;
    for (const auto& u : unexpected_)
        all += u + "\n";
    for (const auto& a : answers_)
        all += std::string("unused answer for a ") + KindName(a.kind) + "\n";
    return all;
}

FileChoice ScriptedDesktop::ShowOpenDialog(const FileDialogRequest& request) {
    // A file dialog's title serves as both its text and its title, and the whole request is kept
    // for the test to inspect.
    shown.push_back({Kind::Open, request.title, {}, {}, request.title, {}, request});
    Answer a;
    return Take(Kind::Open, request.title, a) ? a.choice : FileChoice::Cancel();
}

FileChoice ScriptedDesktop::ShowSaveDialog(const FileDialogRequest& request) {
    shown.push_back({Kind::Save, request.title, {}, {}, request.title, {}, request});
    Answer a;
    return Take(Kind::Save, request.title, a) ? a.choice : FileChoice::Cancel();
}

MessageAnswer ScriptedDesktop::ShowMessage(QWidget*, const std::string& text, MessageIcon icon,
                                           MessageButtons buttons, const std::string& title) {
    shown.push_back({Kind::Message, text, icon, buttons, title, {}, {}});
    Answer a;
    if (!Take(Kind::Message, text, a)) {
        // An unexpected question gets the answer that changes least.
        if (buttons == MessageButtons::SaveDiscardCancel || buttons == MessageButtons::RecoverDiscard)
            return MessageAnswer::Cancel;
        // With no matching answer, a YesNo box gives No and any other button set gives Ok.
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    return a.answer;
}

std::string ScriptedDesktop::InputBox(QWidget*, const std::string& prompt, const std::string& title,
                                      const std::string& defaultAnswer) {
    shown.push_back({Kind::Input, prompt, {}, {}, title, defaultAnswer, {}});
    Answer a;
    // An unmatched input box gives an empty string.
    return Take(Kind::Input, prompt, a) ? a.input : std::string();
}

bool ScriptedDesktop::RemoveFile(const std::string& path) {
    // The path is noted even when removing it fails.
    removedFiles.push_back(path);
    std::error_code ec;
    // The error_code overloads keep a failure from throwing. The result is whether the path is
    // gone afterwards, so a path that never existed also gives true.
    std::filesystem::remove(path, ec);
    return !std::filesystem::exists(path, ec);
}

void ScriptedDesktop::ProcessEvents() {
    // Counted on every call, whether or not a hook is set.
    ++processEventsCalls;
    if (onProcessEvents)
        onProcessEvents();
}

} // namespace wright::testing
