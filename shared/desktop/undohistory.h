#pragma once
// One undo history for every editor: each command that changes the document records a step holding the
// document as it stood before and after; undo and redo put a whole snapshot back. Snapshots are values
// the window chooses (its document, with big tables behind shared pointers where that keeps them small),
// so a restore can never leave the document half-changed.
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace wright {

// Ends a box's own typing history: what was typed stays, but the box has nothing left to undo or redo.
void ForgetTyping(QLineEdit* box);

template <class Snapshot> class UndoHistory {
public:
    using Take = std::function<Snapshot()>;
    // Puts the document back as the snapshot holds it and shows it: lists, selection, boxes, drawing.
    using Restore = std::function<void(const Snapshot&)>;

    UndoHistory(Take take, Restore restore) : take_(std::move(take)), restore_(std::move(restore)) {}

    // The document as it stands, for a command to keep before it changes anything.
    Snapshot Before() const { return take_(); }

    // Records a finished command as one step named `name`, from `before` to the document as it stands.
    // A command that changed nothing records nothing.
    void Record(const QString& name, Snapshot before) {
        Snapshot after = take_();
        if (after == before)
            return;
        stack_.push(new Step(*this, name, std::move(before), std::move(after)));
    }

    // One command as a scope: the document is taken as it begins and the step recorded as it ends,
    // whichever way the command returns. A command run from inside another is part of that one's step.
    class Command {
    public:
        Command(UndoHistory& history, QString name) : history_(history), name_(std::move(name)) {
            if (history_.depth_++ == 0) {
                history_.EndEdit();
                before_ = history_.take_();
            }
        }
        ~Command() {
            if (--history_.depth_ == 0) {
                history_.Record(name_, std::move(*before_));
                if (history_.savedAtEnd_) {
                    history_.savedAtEnd_ = false;
                    history_.stack_.setClean();
                }
            }
        }
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

    private:
        UndoHistory& history_;
        QString name_;
        std::optional<Snapshot> before_;
    };
    [[nodiscard]] Command Begin(const QString& name) { return Command(*this, name); }

    // Typing in a box changes the document at every key but is one step: call BeginEdit before each
    // change is taken over (the first keeps the document as it was), EndEdit when the box's edit ends.
    // Any command, undo or redo ends an open edit first. Once the edit is a step, the box given here has
    // no typing of its own left to undo: its Ctrl+Z would otherwise take the typing back as a new edit,
    // and the window's next Ctrl+Z would put back what had just been taken back.
    void BeginEdit(const QString& name, QLineEdit* box = nullptr) {
        if (!EditOpen())
            BeginEdit(name, take_(), box);
    }
    // The same for a document that reads the box itself, which already shows the change: the window
    // gives the document as it was.
    void BeginEdit(const QString& name, Snapshot before, QLineEdit* box = nullptr) {
        if (!edit_ && depth_ == 0 && !restoring_)
            edit_ = OpenEdit{name, std::move(before), box};
    }
    bool EditOpen() const { return edit_.has_value(); }
    void EndEdit() {
        if (!edit_)
            return;
        OpenEdit edit = std::move(*edit_);
        edit_.reset();
        Record(edit.name, std::move(edit.before));
        if (edit.box)
            ForgetTyping(edit.box);
    }

    void Undo() {
        EndEdit();
        if (stack_.canUndo())
            stack_.undo();
    }
    void Redo() {
        EndEdit();
        if (stack_.canRedo())
            stack_.redo();
    }
    bool CanUndo() const { return stack_.canUndo(); }
    bool CanRedo() const { return stack_.canRedo(); }
    QString UndoText() const { return stack_.undoText(); }
    QString RedoText() const { return stack_.redoText(); }
    int Count() const { return stack_.count(); }

    // Whether the document differs from the one last loaded or saved: the stack's clean index, so undo
    // back to the saved step makes the document clean again.
    bool IsModified() const { return !stack_.isClean(); }
    // The document as it stands is the one on disk (after a save). Inside a command (a save that also
    // corrects boxes, say) the document is the saved one once that command's step is recorded.
    void MarkSaved() {
        if (depth_ > 0 && !restoring_) {
            savedAtEnd_ = true;
            return;
        }
        EndEdit();
        stack_.setClean();
    }
    // No file holds the document as it stands (the file it was read from went): it is unsaved until
    // the next save, whatever undo does.
    void MarkUnsaved() {
        EndEdit();
        stack_.resetClean();
    }
    // Forgets every step: the document as it stands is a fresh start, with nothing to save.
    void Reset() {
        edit_.reset();
        stack_.clear();
    }

    QUndoStack& Stack() { return stack_; }

private:
    class Step : public QUndoCommand {
    public:
        Step(UndoHistory& history, const QString& name, Snapshot before, Snapshot after)
            : QUndoCommand(name), history_(history), before_(std::move(before)), after_(std::move(after)) {}
        void undo() override { history_.Put(before_); }
        void redo() override {
            // Pushing a step runs redo at once; the command has already done its work by then.
            if (first_) {
                first_ = false;
                return;
            }
            history_.Put(after_);
        }

    private:
        UndoHistory& history_;
        Snapshot before_, after_;
        bool first_ = true;
    };

    // What the window does to show a snapshot (fill its boxes, say) is no edit or command of its own.
    void Put(const Snapshot& snapshot) {
        restoring_ = true;
        ++depth_;
        restore_(snapshot);
        --depth_;
        restoring_ = false;
    }

    struct OpenEdit {
        QString name;
        Snapshot before;
        QPointer<QLineEdit> box;
    };

    Take take_;
    Restore restore_;
    QUndoStack stack_;
    int depth_ = 0;
    bool restoring_ = false;
    bool savedAtEnd_ = false;
    std::optional<OpenEdit> edit_;
};

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, anywhere in `window`; a focused text box of the window
// keeps these keys while it has typing of its own to undo or redo. Call it once the boxes are made.
void InstallUndoKeys(QWidget* window, std::function<void()> undo, std::function<void()> redo);

inline constexpr const char* SaveChangesQuestion = "Save changes before closing?";

} // namespace wright
