#include "frmeditormain.h"

#include "canvas.h"
#include "controls.h"
#include "desktop.h"
#include "documentkeys.h"
#include "droptarget.h"
#include "paths.h"
#include "qtext.h"
#include "style.h"
#include "trackcanvas.h"
#include "trackrecovery.h"
#include "typinglimit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>

namespace course {

using wright::Place;

using namespace wright::controls;

namespace {

using wright::Q;

// Shows a list's entries and marks entry `row` (none at -1), without the selection handler seeing the
// steps: showing what the track holds selected is no pick of the user's.
void Refill(QListWidget* list, int count, std::string (*entry)(int), int row) {
    QSignalBlocker block(list);
    // Entry i always reads the same, so a list of the right length already holds the right entries.
    if (list->count() != count) {
        list->clear();
        for (int i = 0; i < count; ++i)
            list->addItem(Q(entry(i)));
    }
    if (row >= 0) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

} // namespace

FrmEditorMain::FrmEditorMain(wright::Desktop& desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop), doc_(std::make_unique<TrackDocument>()),
      session_(desktop, this, SessionPort()) {
    setObjectName("FrmEditorMain");
    setWindowTitle("Qurzo Rally Track Editor");
    // A fixed border without a maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(770, 514);
    BuildControls();
    ConnectControls();
    wright::InstallDocumentKeys(this, {.save = wright::ClickOf(command4_),
                                       .load = wright::ClickOf(command3_),
                                       .create = wright::ClickOf(command7_)});
    wright::AcceptFileDrops(this, wright::Editor::Track, desktop_,
                            [this](const std::vector<std::string>& files) { LoadDropped(files.front()); });
}

FrmEditorMain::~FrmEditorMain() = default;

FrmEditorMain::TrackSession::Port FrmEditorMain::SessionPort() {
    TrackSession::Port port;
    port.take = [this] { return TakeSnapshot(); };
    port.restore = [this](const TrackSnapshot& s) { RestoreSnapshot(s); };
    port.keep = [this]() -> std::function<wright::RecoveryDocument()> {
        // Copied here, turned into the file on the worker.
        KeptTrackWindow kept;
        kept.Track = CurrentSnapshot();
        kept.FilePath = session_.Path();
        kept.FileLabel = label1_->text().toStdString();
        kept.Mode = state_.Mode;
        return [kept = std::move(kept)] { return KeepTrackWindow(kept); };
    };
    port.takeUp = [this](const wright::RecoveryDocument& kept) { return TakeUpRecovered(kept); };
    // A box being typed in is unsaved work before its edit becomes a step: it is kept, and asked about.
    port.isModified = [this] { return session_.History().IsModified() || session_.History().EditOpen(); };
    // A track file another program changed is read again as Load reads it, but not under a running test.
    port.reload = [this](int) {
        return LoadTrackFile(session_.Path(), wright::FileTitle(session_.Path()), windowTitle());
    };
    port.busy = [this] { return testing_; };
    return port;
}

void FrmEditorMain::BuildControls() {
    pic1_ = new wright::Canvas(this, Qt::black);
    pic1_->setObjectName("Pic1");
    Place(pic1_, 0, 0, 640, 480);
    // The window draws its own pointer there: the cursor dot.
    pic1_->setCursor(Qt::BlankCursor);

    frameMode_ = Frame(this, "FrameMode", "Vertex adding mode", 644, 0, 125, 109);
    const char* modes[3] = {"Add Checkpoints", "Add to Border", "Add AI Paths"};
    const char* modeNames[3] = {"Opt1_0", "Opt1_1", "Opt1_2"};
    for (int i = 0; i < 3; ++i) {
        opt1_[i] = Make<QRadioButton>(frameMode_, modeNames[i], 8, 16 + 16 * i, 105, 17);
        opt1_[i]->setText(modes[i]);
    }
    // The captions fill their given width: the indicator sits close to its text.
    frameMode_->setStyleSheet(
        "QRadioButton { spacing: 1px; } QRadioButton::indicator { width: 11px; height: 11px; }");
    opt1_[0]->setChecked(true);
    opt1_[1]->hide();
    command1_ = Button(frameMode_, "Command1", "Add New Fence", 8, 68, 109, 17);
    command2_ = Button(frameMode_, "Command2", "Delete Fence", 8, 88, 109, 17);
    command2_->hide();

    auto* frameCheckpoints = Frame(this, "FrameCheckpoints", "Checkpoints", 644, 112, 125, 77);
    list1_ = Make<QListWidget>(frameCheckpoints, "List1", 4, 16, 117, 56);
    auto* frameFences = Frame(this, "FrameFences", "Fences", 644, 192, 125, 57);
    list2_ = Make<QListWidget>(frameFences, "List2", 4, 12, 117, 43);
    auto* framePaths = Frame(this, "FramePaths", "AI Path Points", 644, 252, 125, 105);
    list3_ = Make<QListWidget>(framePaths, "List3", 4, 16, 117, 69);
    command12_ = Button(framePaths, "Command12", "Set Center", 4, 84, 117, 17);

    auto* frameOptions = Frame(this, "FrameOptions", "Track Options", 644, 360, 125, 81);
    auto* frameLaps = Frame(frameOptions, "FrameLaps", "Laps", 8, 12, 41, 41);
    text1_ = TextBox(frameLaps, "Text1", "3", 4, 16, 33, 19);
    auto* frameRescale = Frame(frameOptions, "FrameRescale", "Rescale", 56, 12, 61, 41);
    text2_ = TextBox(frameRescale, "Text2", "1", 4, 16, 53, 19);
    check1_ = CheckBox(frameOptions, "Check1", "Screen Wrapping", 8, 60, 109, 13, false);
    check1_->setStyleSheet("QCheckBox { spacing: 2px; }");

    auto* frameDrawing = Frame(this, "FrameDrawing", "Drawing Options", 644, 444, 125, 69);
    chkGrid_ = CheckBox(frameDrawing, "chkGrid", "Draw Grid", 4, 12, 117, 17, true);
    chkSnap_ = CheckBox(frameDrawing, "chkSnap", "Snap to Grid", 4, 28, 117, 17, true);
    command6_ = Button(frameDrawing, "Command6", "Refresh", 4, 48, 117, 17);

    text3_ = TextBox(this, "Text3", "Untitled", 0, 480, 117, 21);
    wright::LimitTyping(text3_, 16);
    command3_ = Button(this, "Command3", "Load", 120, 480, 69, 21);
    command4_ = Button(this, "Command4", "Save", 196, 480, 69, 21);
    command5_ = Button(this, "Command5", "Help", 272, 480, 53, 21);
    command7_ = Button(this, "Command7", "New", 332, 480, 57, 21);
    command11_ = Button(this, "Command11", "Test AI Path", 568, 480, 73, 21);
    label1_ = Make<QLabel>(this, "Label1", 120, 500, 521, 13);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setText("Untitled.Track");
}

void FrmEditorMain::ConnectControls() {
    auto click = [this](QPushButton* b, void (FrmEditorMain::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(command1_, &FrmEditorMain::Command1_Click);
    click(command2_, &FrmEditorMain::Command2_Click);
    click(command3_, &FrmEditorMain::Command3_Click);
    click(command4_, &FrmEditorMain::Command4_Click);
    click(command5_, &FrmEditorMain::Command5_Click);
    click(command6_, &FrmEditorMain::Command6_Click);
    click(command7_, &FrmEditorMain::Command7_Click);
    click(command11_, &FrmEditorMain::Command11_Click);
    click(command12_, &FrmEditorMain::Command12_Click);
    for (int i = 0; i < 3; ++i)
        connect(opt1_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Opt1_Click(i);
        });
    // A pick in a list (a click, the arrow keys) selects that entry of the track; the window's own
    // refills block the lists' signals, so showing the track's selection never comes back as a pick.
    // A click on a list's empty part, or Ctrl with a click on the marked entry, would leave the entry
    // the next click acts on unmarked: the mark is put back.
    const std::pair<QListWidget*, TrackList> lists[3] = {
        {list1_, CheckpointList}, {list2_, FenceList}, {list3_, PathList}};
    for (auto [widget, list] : lists) {
        connect(widget, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (row >= -1 && row < doc_->Entries(list))
                doc_->Select(list, row);
            if (list == CheckpointList)
                List1_Click();
            else if (list == FenceList)
                List2_Click();
            else
                List3_Click();
        });
        // The window's own refill (the list's signals blocked) is left to mark the entry itself.
        connect(widget->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list, widget] {
            if (!widget->signalsBlocked() && widget->selectedItems().isEmpty() && doc_->Selected(list) >= 0)
                ShowList(list);
        });
    }
    // Unticking the grid takes it off the picture at once.
    connect(chkGrid_, &QCheckBox::toggled, this, [this] { RedrawAll(); });
    connect(pic1_, &wright::Canvas::MousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                Pic1_MouseDown(button, x, y);
            });
    connect(pic1_, &wright::Canvas::MouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { pic1_MouseMove(x, y); });

    // The window sees the keys before its controls do (the text boxes excepted, see ShortcutsOff).
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    connect(&testTimer_, &QTimer::timeout, this, [this] { TestStep(); });

    // The option boxes are part of the track as typed: each box's edit is one step.
    // The box already shows the key when it says so: the text from before is the last snapshot's.
    struct Box {
        QLineEdit* box;
        const char* name;
        std::string TrackSnapshot::*text;
    };
    const Box boxes[] = {{text1_, "Edit laps", &TrackSnapshot::Laps},
                         {text2_, "Edit rescale", &TrackSnapshot::Rescale},
                         {text3_, "Edit description", &TrackSnapshot::Description}};
    for (const Box& b : boxes) {
        connect(b.box, &QLineEdit::textEdited, this,
                [this, box = b.box, name = QString(b.name), text = b.text] {
                    wright::UndoHistory<TrackSnapshot>& history = session_.History();
                    if (!history.EditOpen()) {
                        const std::string textBefore = lastSnapshot_.*text;
                        TrackSnapshot before = history.Before();
                        before.*text = textBefore;
                        history.BeginEdit(name, std::move(before), box);
                    }
                    session_.Recovery().Check(); // kept while the box still has the focus
                });
        connect(b.box, &QLineEdit::editingFinished, this, [this] { session_.History().EndEdit(); });
    }
    connect(check1_, &QCheckBox::clicked, this, [this](bool on) {
        TrackSnapshot before = session_.History().Before();
        before.ScreenWrapping = !on; // the box has already changed
        session_.History().Record("Screen wrapping", std::move(before));
    });
    wright::InstallUndoKeys(
        this, [this] { Undo(); }, [this] { Redo(); });
}

TrackSnapshot FrmEditorMain::CurrentSnapshot() const {
    TrackSnapshot snapshot = SnapshotTrack(*doc_, lastSnapshot_);
    snapshot.Laps = text1_->text().toStdString();
    snapshot.Rescale = text2_->text().toStdString();
    snapshot.Description = text3_->text().toStdString();
    snapshot.ScreenWrapping = check1_->isChecked();
    snapshot.SecondEndPending = state_.SecondEndPending;
    snapshot.PathStage = state_.PathStage;
    snapshot.SetCentreArmed = state_.SetCentreArmed;
    return snapshot;
}

TrackSnapshot FrmEditorMain::TakeSnapshot() {
    lastSnapshot_ = CurrentSnapshot();
    return lastSnapshot_;
}

void FrmEditorMain::RestoreSnapshot(const TrackSnapshot& snapshot) {
    RestoreTrack(*doc_, snapshot);
    lastSnapshot_ = snapshot;
    state_.SecondEndPending = snapshot.SecondEndPending;
    // The stage and the arming that set it come back together, so the next click does what it did.
    state_.PathStage = snapshot.PathStage;
    state_.SetCentreArmed = snapshot.SetCentreArmed;
    text1_->setText(QString::fromStdString(snapshot.Laps));
    text2_->setText(QString::fromStdString(snapshot.Rescale));
    text3_->setText(QString::fromStdString(snapshot.Description));
    check1_->setChecked(snapshot.ScreenWrapping);
    // The fence controls show while there are fences, as Add New Fence and Delete Fence leave them.
    opt1_[1]->setVisible(doc_->LastFence() >= 0);
    command2_->setVisible(doc_->LastFence() >= 0);
    ShowAll();
}

void FrmEditorMain::Undo() {
    if (!testing_)
        session_.Undo();
}

void FrmEditorMain::Redo() {
    if (!testing_)
        session_.Redo();
}

// ---- drawing ----

void FrmEditorMain::Paint(const wright::DrawList& list) {
    if (!cursorShown_) {
        pic1_->Execute(list);
        return;
    }
    wright::DrawList framed;
    InvertCursorDot(framed, cursorMark_);
    pic1_->Execute(framed);
    pic1_->Execute(list);
    pic1_->Execute(framed);
}

void FrmEditorMain::RedrawAll() {
    // Refilling the lists selects the last entry of each.
    for (TrackList list : {CheckpointList, FenceList, PathList})
        doc_->SelectLast(list);
    ShowAll();
}

void FrmEditorMain::ShowAll() {
    redrawing_ = true;
    setWindowTitle(Q(TrackCaption(doc_->Description)));
    FillFenceList();
    FillCheckpointList();
    FillPathList();
    Paint(DrawTrack(*doc_,
                    {doc_->Selected(CheckpointList), doc_->Selected(FenceList), doc_->Selected(PathList)},
                    chkGrid_->isChecked()));
    redrawing_ = false;
}

void FrmEditorMain::DrawCheckpoints() {
    wright::DrawList list;
    course::DrawCheckpoints(list, *doc_, doc_->Selected(CheckpointList));
    Paint(list);
}

void FrmEditorMain::DrawFences() {
    wright::DrawList list;
    course::DrawFences(list, *doc_, doc_->Selected(FenceList));
    Paint(list);
}

void FrmEditorMain::DrawPaths() {
    wright::DrawList list;
    course::DrawPaths(list, *doc_, doc_->Selected(PathList));
    Paint(list);
}

void FrmEditorMain::ShowList(TrackList list) {
    const int row = doc_->Selected(list);
    if (list == CheckpointList)
        Refill(list1_, doc_->Entries(list), &CheckpointEntry, row);
    else if (list == FenceList)
        Refill(list2_, doc_->Entries(list), &FenceEntry, row);
    else
        Refill(list3_, doc_->Entries(list), &PathEntry, row);
}

void FrmEditorMain::FillCheckpointList() {
    ShowList(CheckpointList);
    if (doc_->Entries(CheckpointList) > 0)
        List1_Click();
}

void FrmEditorMain::FillFenceList() {
    ShowList(FenceList);
    if (doc_->Entries(FenceList) > 0)
        List2_Click();
}

void FrmEditorMain::FillPathList() {
    ShowList(PathList);
    if (doc_->Entries(PathList) > 0)
        List3_Click();
}

void FrmEditorMain::List1_Click() {
    if (!redrawing_)
        DrawCheckpoints();
}

void FrmEditorMain::List2_Click() {
    if (!redrawing_)
        DrawFences();
}

void FrmEditorMain::List3_Click() {
    // The entry picked is the track's selected path point, and so the one "Set Center" moves.
    if (!redrawing_)
        DrawPaths();
}

// ---- the mouse ----

std::pair<float, float> FrmEditorMain::PointerSpot(double x, double y) const {
    float px = static_cast<float>(std::floor(x));
    float py = static_cast<float>(std::floor(y));
    if (chkSnap_->isChecked()) {
        px = SnapToGrid(px);
        py = SnapToGrid(py);
    }
    return {px, py};
}

void FrmEditorMain::pic1_MouseMove(double x, double y) {
    const auto [px, py] = PointerSpot(x, y);
    const wright::Pt at = ToPixel(px, py);
    // The same spot again (a move within one snapped cell) keeps the dot as it is.
    if (!cursorShown_ || !(at == cursorMark_)) {
        wright::DrawList list;
        if (cursorShown_)
            InvertCursorDot(list, cursorMark_);
        InvertCursorDot(list, at);
        pic1_->Execute(list);
        cursorMark_ = at;
        cursorShown_ = true;
    }
    setWindowTitle(Q(PointerCaption(doc_->Description, px, py)));
}

void FrmEditorMain::Refuse(const std::string& message) {
    desktop_.ShowMessage(this, message, wright::MessageIcon::Information);
}

void FrmEditorMain::Pic1_MouseDown(Qt::MouseButton button, double x, double y) {
    if (testing_)
        return;
    const auto [px, py] = PointerSpot(x, y);
    wright::Refusal refused = wright::Refusal::None();
    auto step =
        session_.History().Begin(button != Qt::LeftButton                         ? "Close fence"
                                 : state_.Mode == AddCheckpoints                  ? "Place checkpoint"
                                 : state_.Mode == AddFencePoints                  ? "Add fence point"
                                 : state_.SetCentreArmed && state_.PathStage == 2 ? "Move centre"
                                                                                  : "Place path point");
    if (button != Qt::LeftButton) {
        // Any other button closes the selected fence.
        if (state_.Mode == AddFencePoints) {
            refused = CloseFence(*doc_);
            if (!refused.Refused())
                DrawFences();
        }
    } else if (state_.Mode == AddCheckpoints) {
        refused = PlaceCheckpointEnd(*doc_, state_, px, py);
        if (!refused.Refused()) {
            FillCheckpointList();
            DrawCheckpoints();
        }
    } else if (state_.Mode == AddFencePoints) {
        refused = AddFencePoint(*doc_, px, py);
        if (!refused.Refused())
            DrawFences();
    } else {
        const int16_t stage = state_.PathStage;
        refused = PlacePathClick(*doc_, state_, px, py);
        if (!refused.Refused()) {
            // The first two clicks renumber the list, which selects the last complete point.
            if (stage != 2)
                FillPathList();
            RedrawAll();
        }
    }
    if (refused.Refused())
        Refuse(refused.Message());
}

// ---- modes, fences and the small commands ----

void FrmEditorMain::Opt1_Click(int index) {
    state_.Mode = static_cast<int16_t>(index);
}

void FrmEditorMain::SelectOption(int index) {
    opt1_[index]->setChecked(true);
    // Already chosen: no toggle, so the mode is set here.
    Opt1_Click(index);
}

void FrmEditorMain::Command1_Click() {
    auto step = session_.History().Begin("Add fence");
    if (wright::Refusal refused = AddNewFence(*doc_); refused.Refused()) {
        Refuse(refused.Message());
        return;
    }
    SelectOption(AddFencePoints);
    opt1_[1]->show();
    command2_->show();
    RedrawAll();
}

void FrmEditorMain::Command2_Click() {
    auto step = session_.History().Begin("Delete fence");
    DeleteFence(*doc_);
    if (doc_->LastFence() < 0) {
        // The chosen option stays as it was, hidden or not.
        opt1_[1]->hide();
        command2_->hide();
    }
    RedrawAll();
}

void FrmEditorMain::Command12_Click() {
    SelectOption(AddPaths);
    ArmSetCentre(state_);
}

void FrmEditorMain::Command6_Click() {
    RedrawAll();
}

void FrmEditorMain::Command5_Click() {
    desktop_.OpenInViewer(wright::JoinPath(wright::ProgramFolder(), "TrackEdit.txt"),
                          wright::ProgramFolder());
}

// ---- keys ----

bool FrmEditorMain::ShortcutsOff() const {
    // Typing in a box edits only the box: a Backspace there must not also take back a placement.
    QWidget* focus = focusWidget();
    return testing_ || focus == text1_ || focus == text2_ || focus == text3_;
}

bool FrmEditorMain::Form_KeyDown(int key) {
    if (key != Qt::Key_F5 && key != Qt::Key_Backspace)
        return false;
    if (ShortcutsOff())
        return false;
    if (key == Qt::Key_F5) {
        // A redraw, no step: it selects the last entries, and a selection alone is no change.
        RedrawAll();
        return true;
    }
    // Backspace takes back the last placement, itself a step that Ctrl+Z takes back in turn.
    auto step = session_.History().Begin("Take back");
    switch (state_.Mode) {
    case AddCheckpoints:
        TakeBackCheckpoint(*doc_, state_);
        break;
    case AddFencePoints:
        TakeBackFencePoint(*doc_);
        break;
    default:
        TakeBackPath(*doc_, state_);
        break;
    }
    RedrawAll();
    return true;
}

bool FrmEditorMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched != text1_ && watched != text2_ && watched != text3_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (testing_ && key->key() == Qt::Key_Escape) {
            escapePressed_ = true;
            return true;
        }
        if (Form_KeyDown(key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmEditorMain::keyPressEvent(QKeyEvent* event) {
    // A key that no control took, or one pressed while no control has the focus.
    if (testing_ && event->key() == Qt::Key_Escape) {
        escapePressed_ = true;
        return;
    }
    if (!Form_KeyDown(event->key()))
        QWidget::keyPressEvent(event);
}

} // namespace course
