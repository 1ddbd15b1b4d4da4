#include "form1.h"

#include "canvas.h"
#include "controls.h"
#include "desktop.h"
#include "documentkeys.h"
#include "droptarget.h"
#include "form2.h"
#include "junkcanvas.h"
#include "numbers.h"
#include "paths.h"
#include "qtext.h"
#include "style.h"
#include "typinglimit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace scrap {

using wright::Place;

using namespace wright::controls;

namespace {

const char* SnapTip =
    "If enabled, vertices will be snapped to the location of the nearest already existing vertex, "
    "if any is within the range specified";

using wright::Q;

// Mouse presses on the tree view, seen before the view acts on them: right clicks open the chunk menu
// without moving the selection; every other press and release is reported as it begins and ends.
class TreeMouseFilter : public QObject {
public:
    TreeMouseFilter(std::function<void(QPoint)> onRightPress, std::function<void(bool)> onPressing)
        : onRightPress_(std::move(onRightPress)), onPressing_(std::move(onPressing)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
            event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                if (event->type() == QEvent::MouseButtonPress)
                    onRightPress_(mouse->globalPosition().toPoint());
                return true;
            }
            onPressing_(event->type() != QEvent::MouseButtonRelease);
        }
        if (event->type() == QEvent::ContextMenu)
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QPoint)> onRightPress_;
    std::function<void(bool)> onPressing_;
};

} // namespace

Form1::Form1(wright::Desktop& desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop),
      session_(desktop, this,
               wright::DocumentSession<JunkSnapshot>::Port{
                   .take = [this] { return TakeSnapshot(); },
                   .restore = [this](const JunkSnapshot& s) { RestoreSnapshot(s); },
                   .keep = [this] { return TakeForKeeping(); },
                   .takeUp = [this](const wright::RecoveryDocument& kept) { return TakeUpRecovered(kept); },
                   .showTakenUp = {},
                   // A property box being typed in has changed the piece already: that is unsaved work too.
                   .isModified =
                       [this] {
                           const auto& history = session_.History();
                           return history.IsModified() || history.EditOpen();
                       },
                   // Every file of the chain is watched: one changed by another program is read again
                   // with the whole chain, as a Load from that folder reads it.
                   .reload = [this](int) { return ReloadTree(); },
                   .showReloaded = {},
                   .files =
                       [this] {
                           std::vector<wright::WatchedFile> files;
                           if (!session_.Path().empty()) {
                               for (const std::string& name : chainFiles_)
                                   files.push_back({0, wright::JoinPath(session_.Path(), name)});
                           }
                           return files;
                       },
                   .isItemModified = {},
                   .filesLost = {},
                   .busy = [this] { return loading_; },
               }) {
    setObjectName("Form1");
    setWindowTitle("Qurzo Junk Editor");
    // A fixed single border without a maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(640, 467);
    BuildControls();
    ConnectControls();
    // The junk editor has no New: "Clear All" erases the tree without a question and "New Drawing" one
    // outline, and neither should be a key's reach. Ctrl+N does nothing here.
    wright::InstallDocumentKeys(
        this, {.save = wright::ClickOf(cmdSave_), .load = wright::ClickOf(cmdLoad_), .create = {}});
    wright::AcceptFileDrops(this, wright::Editor::Junk, desktop_,
                            [this](const std::vector<std::string>& files) { LoadDropped(files.front()); });
}

Form1::~Form1() = default;

void Form1::BuildControls() {
    frameName_ = Frame(this, "Frame1", "Item Name", 0, 0, 157, 37);
    text1_ = TextBox(frameName_, "Text1", "My Junk", 4, 12, 89, 19);
    // Sixteen characters are a limit on typing: a longer name loaded from a file stands whole.
    wright::LimitTyping(text1_, 16);
    cmdRename_ = Button(frameName_, "cmdRename", "Apply", 96, 12, 57, 21);

    treeView1_ = Make<QTreeWidget>(this, "TreeView1", 0, 40, 157, 425);
    treeView1_->setHeaderHidden(true);
    treeView1_->setColumnCount(1);
    treeView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeView1_->setIndentation(12);
    treeView1_->setExpandsOnDoubleClick(true);

    pic1_ = new wright::Canvas(this, Qt::black);
    pic1_->setObjectName("pic1");
    Place(pic1_, 160, 0, CanvasSize, CanvasSize);

    cmdDrawNew_ = Button(this, "cmdDrawNew", "New Drawing", 560, 4, 77, 21,
                         "Remove all verts from this drawing and start anew");
    cmdDrawDel_ = Button(this, "cmdDrawDel", "Delete Vert", 560, 32, 77, 21, "Deletes the last added vertex");
    cmdDrawEnd_ = Button(this, "cmdDrawEnd", "End Drawing", 560, 60, 77, 21,
                         "Click this to close off the polygon and complete this drawing");

    frameSnap_ = Frame(this, "Frame2", "Snap Verts", 560, 88, 73, 61);
    frameSnap_->setToolTip(SnapTip);
    check1_ = CheckBox(frameSnap_, "Check1", "Snap", 4, 16, 65, 13, true);
    check1_->setToolTip(SnapTip);
    text6_ = TextBox(frameSnap_, "Text6", "5", 4, 36, 25, 19);
    text6_->setToolTip(SnapTip);
    label1_ = Label(frameSnap_, "Label1", "Pixels", 32, 40, 29, 13);
    label1_->setToolTip(SnapTip);

    cmdDrawCenter_ =
        Button(this, "cmdDrawCenter", "Place Center", 560, 160, 77, 21, "Place the center by clicking");
    label4_ = Label(this, "Label4", "", 560, 188, 73, 13, Qt::AlignCenter);
    cmdAutoCenter_ = Button(this, "cmdAutoCenter", "Autocenter", 560, 208, 77, 21,
                            "Repairs messed up centers by putting the center where it belongs");
    cmdRefresh_ = Button(this, "cmdRefresh", "Refresh", 560, 236, 77, 21, "redraws the screen");
    command1_ = Button(this, "Command1", "Move", 560, 264, 77, 21,
                       "Click on spot to move from, then spot to move to");

    frameRandom_ = Frame(this, "Frame3", "Randomizer", 560, 292, 77, 125);
    const char* randomDefaults[3] = {"100", "16", "0.2"};
    const char* randomTips[3] = {"Average radius of the piece", "Number of vertices to create",
                                 "Max deviation that any vertex can be from above specified radius"};
    const char* randomNames[3] = {"Text7_0", "Text7_1", "Text7_2"};
    for (int i = 0; i < 3; ++i) {
        text7_[i] = TextBox(frameRandom_, randomNames[i], randomDefaults[i], 4, 16 + 28 * i, 69, 19);
        text7_[i]->setToolTip(randomTips[i]);
    }
    command9_ = Button(frameRandom_, "Command9", "Generate", 4, 100, 69, 21, "Randomly generates shapes");

    command8_ = Button(this, "Command8", "Clear All", 560, 428, 77, 21, "Erases all junk");
    label5_ = Label(this, "Label5", "", 560, 452, 29, 13);
    label2_ = Label(this, "Label2", "", 596, 452, 37, 13, Qt::AlignRight | Qt::AlignVCenter);

    frameOffset_ = Frame(this, "Frame4", "XY Offset", 160, 396, 77, 69);
    command3_ = Button(frameOffset_, "Command3", "-y", 28, 12, 21, 17);
    command5_ = Button(frameOffset_, "Command5", "-x", 4, 32, 21, 17);
    command6_ = Button(frameOffset_, "Command6", "+y", 28, 32, 21, 17);
    command4_ = Button(frameOffset_, "Command4", "+x", 52, 32, 21, 17);
    label3_ = Label(frameOffset_, "Label3", "0,0", 4, 52, 69, 13, Qt::AlignCenter);

    auto* frameScale = Frame(this, "Frame5", "Scale", 248, 396, 49, 41);
    text2_ = TextBox(frameScale, "Text2", "1.0", 4, 16, 41, 19);
    auto* frameOdds = Frame(this, "Frame6", "Odds Of Appearing", 308, 396, 109, 41);
    text3_ = TextBox(frameOdds, "Text3", "1.0", 4, 16, 101, 19);
    auto* frameHits = Frame(this, "Frame7", "Hit Points", 428, 396, 65, 41);
    text4_ = TextBox(frameHits, "Text4", "1.0", 4, 16, 57, 19);
    auto* frameScore = Frame(this, "Frame8", "Score", 504, 396, 45, 41);
    text5_ = TextBox(frameScore, "Text5", "1.0", 4, 16, 37, 19);

    cmdLoad_ = Button(this, "cmdLoad", "Load", 248, 444, 49, 17);
    cmdSave_ = Button(this, "cmdSave", "Save", 308, 444, 57, 17);
    command10_ = Button(this, "Command10", "Pic", 372, 444, 49, 17);
    command2_ = Button(this, "Command2", "Set all", 428, 440, 65, 17, "Set all hit points in this tree");
    command7_ = Button(this, "Command7", "Set all", 504, 440, 49, 17, "set all scores in this tree");

    mnuPop_ = new QMenu(this);
    mnuPop_->setObjectName("mnuPop");
    QAction* newRock = mnuPop_->addAction("New chunk");
    newRock->setObjectName("mnuNewRock");
    QAction* deleteRock = mnuPop_->addAction("Delete chunk");
    deleteRock->setObjectName("mnuDeleteRock");
    connect(newRock, &QAction::triggered, this, [this] { mnuNewRock_Click(); });
    connect(deleteRock, &QAction::triggered, this, [this] { mnuDeleteRock_Click(); });
}

void Form1::ConnectControls() {
    auto click = [this](QPushButton* b, void (Form1::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(cmdRename_, &Form1::cmdRename_Click);
    click(cmdRefresh_, &Form1::cmdRefresh_Click);
    click(cmdDrawNew_, &Form1::cmdDrawNew_Click);
    click(cmdDrawDel_, &Form1::cmdDrawDel_Click);
    click(cmdDrawEnd_, &Form1::cmdDrawEnd_Click);
    click(cmdDrawCenter_, &Form1::cmdDrawCenter_Click);
    click(cmdAutoCenter_, &Form1::cmdAutoCenter_Click);
    click(command1_, &Form1::Command1_Click);
    click(command9_, &Form1::Command9_Click);
    click(command3_, &Form1::Command3_Click);
    click(command5_, &Form1::Command5_Click);
    click(command6_, &Form1::Command6_Click);
    click(command4_, &Form1::Command4_Click);
    click(command2_, &Form1::Command2_Click);
    click(command7_, &Form1::Command7_Click);
    click(command8_, &Form1::Command8_Click);
    click(command10_, &Form1::Command10_Click);
    click(cmdLoad_, &Form1::cmdLoad_Click);
    click(cmdSave_, &Form1::cmdSave_Click);

    // Typing in a property box is one step, ended where the box's edit ends. The history looks at the
    // document before each change is taken over; its first look keeps the value from before the edit.
    auto change = [this](QLineEdit* box, void (Form1::*handler)(), const char* step) {
        connect(box, &QLineEdit::textChanged, this, [this, box, handler, name = QString(step)] {
            if (!fillingBoxes_)
                session_.History().BeginEdit(name, box);
            (this->*handler)();
            if (!fillingBoxes_)
                session_.Recovery().Check(); // kept while the box still has the focus
        });
        connect(box, &QLineEdit::editingFinished, this, [this] { session_.History().EndEdit(); });
    };
    change(text2_, &Form1::Text2_Change, "Edit scale");
    change(text3_, &Form1::Text3_Change, "Edit odds");
    change(text4_, &Form1::Text4_Change, "Edit hit points");
    change(text5_, &Form1::Text5_Change, "Edit score");
    wright::InstallUndoKeys(
        this, [this] { Undo(); }, [this] { Redo(); });

    connect(pic1_, &wright::Canvas::MousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                pic1_MouseDown(button, x, y);
            });
    connect(pic1_, &wright::Canvas::MouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { pic1_MouseMove(x, y); });

    // Whatever moves the selection (a press of any button, released anywhere; the keyboard) makes its
    // piece current, so the tree never shows one piece while the tools act on another.
    connect(treeView1_, &QTreeWidget::currentItemChanged, this, [this] { FollowTreeSelection(); });
    connect(treeView1_, &QTreeWidget::itemSelectionChanged, this, [this] { FollowTreeSelection(); });
    // A click on the node that is selected already selects it again, as every node click does; a click
    // that moved the selection was served as it pressed.
    connect(treeView1_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (pressServed_) {
            pressServed_ = false;
            return;
        }
        TreeView1_NodeClick(item);
    });
    auto* filter = new TreeMouseFilter([this](QPoint global) { mnuPop_->popup(global); },
                                       [this](bool pressing) {
                                           treePressing_ = pressing;
                                           if (pressing)
                                               pressServed_ = false;
                                       });
    filter->setParent(this);
    treeView1_->viewport()->installEventFilter(filter);
}

void Form1::Start() {
    Form_Load();
    session_.History().Reset();
    if (desktop_.ScreenWidth() == 640)
        showMaximized();
    else
        show();
}

void Form1::closeEvent(QCloseEvent* event) {
    // Saved or discarded, the kept entry goes with the window: nothing is left to recover.
    if (loading_ || !session_.MayClose([this] { return SaveWithDialog(); })) {
        event->ignore();
        return;
    }
    // Closing the main window ends the program, whatever other window is open.
    if (form2_)
        form2_->hide();
    event->accept();
}

JunkSnapshot Form1::TakeSnapshot() {
    // An emptying by selection stands until a step changes the piece (or the tree's shape).
    std::erase_if(emptied_, [this](const EmptiedOutline& e) {
        return e.piece > doc_.PieceCount() || !SamePiece(doc_.Piece(e.piece), e.emptied);
    });
    for (const EmptiedOutline& e : emptied_)
        doc_.Piece(e.piece) = e.before;
    lastSnapshot_ = doc_.Snapshot(lastSnapshot_);
    lastSnapshot_.NameBox = treeName_;
    lastSnapshot_.Emptied.clear();
    for (const EmptiedOutline& e : emptied_) {
        doc_.Piece(e.piece) = e.emptied;
        lastSnapshot_.Emptied.emplace_back(e.piece, std::make_shared<const JunkPiece>(e.emptied));
    }
    return lastSnapshot_;
}

void Form1::RestoreSnapshot(const JunkSnapshot& snapshot) {
    doc_.Restore(snapshot);
    lastSnapshot_ = snapshot;
    emptied_.clear();
    for (const auto& [piece, emptied] : snapshot.Emptied) {
        if (piece < 1 || piece > doc_.PieceCount())
            continue;
        emptied_.push_back(EmptiedOutline{piece, doc_.Piece(piece), *emptied});
        doc_.Piece(piece) = *emptied;
    }
    DropArming();
    // The name box goes back with the tree it named; a name typed and not applied stays while the
    // tree keeps its name.
    if (snapshot.NameBox != treeName_) {
        treeName_ = snapshot.NameBox;
        text1_->setText(Q(treeName_));
        text1_->setCursorPosition(0);
    }
    RebuildTreeView();
    ShowCurrentPiece();
}

void Form1::DropArming() {
    PlaceCentreArmed = false;
    MoveArmed = false;
    MoveHasStart = false;
}

void Form1::Undo() {
    if (!loading_)
        session_.Undo();
}

void Form1::Redo() {
    if (!loading_)
        session_.Redo();
}

float Form1::CanvasHalfWidth() const {
    return static_cast<float>(CanvasSize) / 2;
}
float Form1::CanvasHalfHeight() const {
    return static_cast<float>(CanvasSize) / 2;
}

void Form1::SetCaption(const std::string& caption) {
    setWindowTitle(Q(caption));
}

void Form1::ShowError(const std::string& text) {
    desktop_.ShowMessage(this, text, wright::MessageIcon::Critical);
}

void Form1::SetBoxQuietly(QLineEdit* box, const std::string& text) {
    bool was = fillingBoxes_;
    fillingBoxes_ = true;
    box->setText(Q(text));
    fillingBoxes_ = was;
}

// ---- the tree view ----

QTreeWidgetItem* Form1::NodeItem(int n) const {
    return n >= 1 && n < static_cast<int>(items_.size()) ? items_[n] : nullptr;
}

int Form1::NodeNumber(const QTreeWidgetItem* item) const {
    for (int n = 1; n < static_cast<int>(items_.size()); ++n)
        if (items_[n] == item)
            return n;
    return 0;
}

QTreeWidgetItem* Form1::AddTreeItem(int node, const TreeNode& t) {
    QTreeWidgetItem* item;
    if (node == 1 || !NodeItem(t.ParentNode)) {
        item = new QTreeWidgetItem(treeView1_);
    } else {
        item = new QTreeWidgetItem(items_[t.ParentNode]);
    }
    item->setText(0, Q(t.Text));
    if (static_cast<int>(items_.size()) <= node)
        items_.resize(node + 1, nullptr);
    items_[node] = item;
    return item;
}

void Form1::RebuildTreeView() {
    QSignalBlocker block(treeView1_);
    treeView1_->clear();
    items_.assign(1, nullptr);
    for (int n = 1; n <= doc_.NodeCount(); ++n)
        AddTreeItem(n, doc_.Node(n));
    treeView1_->expandAll();
}

void Form1::SelectNode(int node) {
    QTreeWidgetItem* item = NodeItem(node);
    if (!item)
        return;
    {
        QSignalBlocker block(treeView1_);
        treeView1_->setCurrentItem(item);
    }
    TreeView1_NodeClick(item);
}

// ---- start-up and selection ----

void Form1::Form_Load() {
    emptied_.clear();
    doc_.New();
    RebuildTreeView();
    SelectNode(1);
}

void Form1::TreeView1_NodeClick(QTreeWidgetItem* item) {
    if (loading_)
        return;
    int n = NodeNumber(item);
    if (n < 1)
        return;
    if (!doc_.SetCurrentPiece(n))
        return;
    if (doc_.Current().LastIndex < 1)
        EmptySelectedOutline();
    ShowCurrentPiece();
}

void Form1::FollowTreeSelection() {
    const QList<QTreeWidgetItem*> selected = treeView1_->selectedItems();
    QTreeWidgetItem* shown = selected.isEmpty() ? nullptr : selected.front();
    if (!shown) {
        // Nothing shows selected (a control click took the selection away): show the current piece.
        if (QTreeWidgetItem* item = NodeItem(doc_.CurrentPiece())) {
            QSignalBlocker block(treeView1_);
            treeView1_->setCurrentItem(item);
        }
        return;
    }
    if (loading_ || NodeNumber(shown) == doc_.CurrentPiece())
        return;
    TreeView1_NodeClick(shown);
    if (treePressing_)
        pressServed_ = true;
}

void Form1::ShowCurrentPiece() {
    if (!doc_.HasCurrent())
        return;
    if (QTreeWidgetItem* item = NodeItem(doc_.CurrentPiece()); item && treeView1_->currentItem() != item) {
        QSignalBlocker block(treeView1_);
        treeView1_->setCurrentItem(item);
    }
    const JunkPiece& piece = doc_.Current();
    label2_->setText(Q(wright::NumberText(int32_t{doc_.CurrentPiece() - 1}) + ", " +
                       wright::NumberText(int32_t{piece.Parent}) + ", " + wright::NumberText(piece.Level)));
    ShowPieceProperties();
    DrawJunkCanvas();
}

void Form1::mnuNewRock_Click() {
    if (loading_)
        return;
    auto step = session_.History().Begin("New chunk");
    // The tree's selection is the current piece (every selection makes its piece current, and whatever
    // makes a piece current selects its node), so the document says which node the chunk hangs under.
    const auto [added, refusal] = doc_.AddChunk(doc_.CurrentPiece(), text1_->text().toStdString());
    if (refusal.Refused()) {
        desktop_.ShowMessage(this, refusal.Message(), wright::MessageIcon::Information);
        return;
    }
    treeName_ = text1_->text().toStdString(); // the chunk's name renamed the tree
    QTreeWidgetItem* item = AddTreeItem(added, doc_.Node(added));
    for (int n = 1; n <= doc_.NodeCount(); ++n)
        items_[n]->setText(0, Q(doc_.Node(n).Text));
    treeView1_->scrollToItem(item); // expands the parents too
}

void Form1::mnuDeleteRock_Click() {
    if (loading_)
        return;
    // The node selected is the current piece: deleting it makes its parent current, and the selection
    // follows.
    const int n = doc_.CurrentPiece();
    if (n <= 1)
        return;
    auto step = session_.History().Begin("Delete chunk");
    doc_.DeleteChunk(n);
    emptied_.clear(); // the pieces after it moved: what was emptied is now simply the tree
    RebuildTreeView();
    ShowCurrentPiece();
}

void Form1::cmdRename_Click() {
    RenameTree();
}

void Form1::RenameTree() {
    // The step's before holds the name the tree had, not the one just typed: undo puts that back.
    auto step = session_.History().Begin("Rename");
    treeName_ = text1_->text().toStdString();
    doc_.RenameTree(treeName_);
    for (int n = 1; n <= doc_.NodeCount() && n < static_cast<int>(items_.size()); ++n)
        items_[n]->setText(0, Q(doc_.Node(n).Text));
}

void Form1::ShowPieceProperties() {
    if (!doc_.HasCurrent())
        return;
    const JunkPiece& root = doc_.Root();
    const JunkPiece& piece = doc_.Current();
    SetBoxQuietly(text2_, wright::NumberText(root.Scale));
    SetBoxQuietly(text3_, wright::NumberText(root.Odds));
    SetBoxQuietly(text4_, wright::NumberText(piece.HitPoints));
    SetBoxQuietly(text5_, wright::NumberText(piece.Score));
    label3_->setText(Q(OffsetLabel(piece.OffsetX, piece.OffsetY)));
    bool isRoot = doc_.CurrentPiece() == 1;
    text2_->setEnabled(isRoot);
    text3_->setEnabled(isRoot);
    label5_->setText(QString::number(piece.Children));
}

void Form1::cmdRefresh_Click() {
    DrawJunkCanvas();
}

void Form1::DrawJunkCanvas() {
    if (!doc_.HasCurrent())
        return;
    auto failed = pic1_->Execute(BuildJunkCanvas(doc_, CanvasSize, CanvasSize, backgroundPath_));
    if (!failed.empty()) {
        // Said once: the picture is dropped, so later redraws do not ask again.
        std::string path = backgroundPath_;
        backgroundPath_.clear();
        desktop_.ShowMessage(
            this, "The background picture \"" + path + "\" cannot be loaded; it is left out of the drawing.",
            wright::MessageIcon::Warning);
    }
}

void Form1::cmdDrawNew_Click() {
    if (!doc_.HasCurrent())
        return;
    auto step = session_.History().Begin("New outline");
    EmptyCurrentOutline();
}

void Form1::EmptySelectedOutline() {
    const int16_t piece = doc_.CurrentPiece();
    auto kept = std::find_if(emptied_.begin(), emptied_.end(),
                             [piece](const EmptiedOutline& e) { return e.piece == piece; });
    const JunkPiece before = kept != emptied_.end() ? kept->before : doc_.Current();
    EmptyCurrentOutline();
    if (kept != emptied_.end())
        kept->emptied = doc_.Current();
    else
        emptied_.push_back(EmptiedOutline{piece, before, doc_.Current()});
}

void Form1::EmptyCurrentOutline() {
    JunkPiece& piece = doc_.Current();
    piece.LastIndex = -1;
    int parent = piece.Parent >= 0 && piece.Parent <= doc_.PieceCount() ? piece.Parent : 0;
    // Read the parent's offset first: for a loaded root the parent is the piece itself.
    float px = doc_.Piece(parent).OffsetX;
    float py = doc_.Piece(parent).OffsetY;
    piece.OffsetX = -px;
    piece.OffsetY = -py;
    DrawJunkCanvas();
}

} // namespace scrap
