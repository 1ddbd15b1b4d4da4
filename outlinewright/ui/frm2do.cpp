#include "frm2do.h"

#include "canvas.h"
#include "controls.h"
#include "desktop.h"
#include "filedialog.h"
#include "fileerror.h"
#include "meshfile.h"
#include "meshrecovery.h"
#include "numbers.h"
#include "qtext.h"
#include "style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace outline {

using wright::Place;

using namespace wright::controls;

namespace {

const char* StartCaption = "2do Editor - Untitled";
const char* CaptionPrefix = "Qurzo 2do Editor - ";
const char* NewMeshPrompt = "Enter a name for this mesh";
const char* RenamePrompt = "Enter the new name for this object";
const char* DefaultName = "Untitled";
const char* DrawingTypeTip = "Determines whether a line is drawn from the last vertex to the first";
const char* FullMeshMessage =
    "This mesh already holds 101 vertices, the most a mesh can hold. No vertex was added.";
const char* FullListMessage = "The list already holds 32768 meshes, the most it can hold. No mesh was added.";

using wright::Q;

// The unit cell under the pointer: the cell of the whole pixel it is over.
float CellUnder(const MeshView& view, double p) {
    return view.Cell(static_cast<float>(std::floor(p)));
}

// A button whose caption wraps onto a second line when it does not fit on one, as "Place Center"
// must in its narrow place.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

// The mesh list's mouse: the right button opens the menu where it was pressed and leaves the selection
// alone; a left press tells which entry was selected before the list moves its selection.
class ListMouse : public QObject {
public:
    ListMouse(std::function<void(QPoint)> openMenu, std::function<void()> leftPressed)
        : openMenu_(std::move(openMenu)), leftPressed_(std::move(leftPressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress)
                leftPressed_();
            if (mouse->button() != Qt::RightButton)
                break;
            if (event->type() == QEvent::MouseButtonPress)
                openMenu_(mouse->globalPosition().toPoint());
            return true;
        }
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QPoint)> openMenu_;
    std::function<void()> leftPressed_;
};

} // namespace

bool MeshesSnapshot::operator==(const MeshesSnapshot& other) const {
    if (Entries == other.Entries)
        return true;
    return std::equal(Entries->begin(), Entries->end(), other.Entries->begin(), other.Entries->end(),
                      [](const std::shared_ptr<const Entry>& a, const std::shared_ptr<const Entry>& b) {
                          return a == b ||
                                 (a->Id == b->Id && a->Name == b->Name && a->Checked == b->Checked &&
                                  (a->Mesh == b->Mesh || *a->Mesh == *b->Mesh));
                      });
}

Frm2do::Frm2do(wright::Desktop& desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop),
      history_([this] { return TakeSnapshot(); }, [this](const MeshesSnapshot& s) { RestoreSnapshot(s); }),
      recovery_(
          history_.Stack(), [this] { return IsModified(); }, [this] { return TakeForRecovery(); }) {
    setObjectName("frm2do");
    setWindowTitle(StartCaption);
    // A fixed border without a maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(785, 502);
    BuildControls();
    ConnectControls();
    wright::InstallUndoKeys(
        this, [this] { Undo(); }, [this] { Redo(); });
}

Frm2do::~Frm2do() = default;

void Frm2do::BuildControls() {
    bigPic_ = new wright::Canvas(this, Qt::black);
    bigPic_->setObjectName("BigPic");
    Place(bigPic_, 0, 0, CanvasSize, CanvasSize);
    bigPic_->setCursor(Qt::CrossCursor);

    littlePic_ = new wright::Canvas(this, Qt::black);
    littlePic_->setObjectName("LittlePic");
    Place(littlePic_, 504, 0, PreviewSize, PreviewSize);
    littlePic_->setCursor(Qt::ArrowCursor);

    frame1_ = Make<QGroupBox>(this, "Frame1", 504, 128, 81, 49);
    frame1_->setTitle("Drawing Type");
    frame1_->setToolTip(DrawingTypeTip);
    const char* types[2] = {"Open", "Closed"};
    const char* typeNames[2] = {"opt1_0", "opt1_1"};
    for (int i = 0; i < 2; ++i) {
        auto* o = Make<QRadioButton>(frame1_, typeNames[i], 4, 16 + 16 * i, 73, 13);
        o->setText(types[i]);
        o->setToolTip(DrawingTypeTip);
        opt1_[static_cast<size_t>(i)] = o;
    }
    opt1_[1]->setChecked(true);

    check1_ = CheckBox(this, "Check1", "Show Grid", 508, 180, 73, 13, true);
    command4_ = Button(this, "Command4", "Clear Lines", 504, 200, 81, 17);
    command7_ = Button<WrapButton>(this, "Command7", "Place Center", 588, 208, 41, 29);
    command5_ =
        Button(this, "Command5", "Delete Vertex", 504, 220, 81, 17, "Deletes last vertex on this object");

    list1_ = Make<QListWidget>(this, "List1", 504, 244, 125, 184);
    list1_->setSelectionMode(QAbstractItemView::SingleSelection);
    list1_->setUniformItemSizes(true);

    label1_ = Make<QLabel>(this, "Label1", 508, 432, 49, 13);
    label1_->setText("0,0");

    command1_ = Button(this, "Command1", "Load", 512, 460, 65, 17);
    command2_ = Button(this, "Command2", "Save", 512, 484, 65, 17);

    text1_ = Make<QPlainTextEdit>(this, "Text1", 632, 0, 153, 477);
    text1_->setPlainText("Vert data");
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);

    check2_ = CheckBox(this, "Check2", "Ignore First Line", 632, 484, 149, 13, false);

    mnuPop_ = new QMenu("pop", this);
    mnuPop_->setObjectName("mnuPop");
    QAction* rename = mnuPop_->addAction("Rename");
    rename->setObjectName("mnuRename");
    QAction* create = mnuPop_->addAction("New");
    create->setObjectName("mnuNew");
    QAction* remove = mnuPop_->addAction("Remove");
    remove->setObjectName("mnuRemove");
    connect(rename, &QAction::triggered, this, [this] { mnuRename_Click(); });
    connect(create, &QAction::triggered, this, [this] { mnuNew_Click(); });
    connect(remove, &QAction::triggered, this, [this] { mnuRemove_Click(); });
}

void Frm2do::ConnectControls() {
    auto click = [this](QAbstractButton* b, void (Frm2do::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(check1_, &Frm2do::Check1_Click);
    click(command1_, &Frm2do::Command1_Click);
    click(command2_, &Frm2do::Command2_Click);
    click(command4_, &Frm2do::Command4_Click);
    click(command5_, &Frm2do::Command5_Click);
    click(command7_, &Frm2do::Command7_Click);
    for (int i = 0; i < 2; ++i)
        connect(opt1_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { opt1_Click(i); });

    connect(bigPic_, &wright::Canvas::MousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                BigPic_MouseDown(button, x, y);
            });
    connect(bigPic_, &wright::Canvas::MouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { BigPic_MouseMove(x, y); });

    // Every click on an entry, on its text or its box, runs the selection handler once, also on the
    // entry already selected; so does every other move of the selection (keys, dragging).
    connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            List1_Click();
    });
    connect(list1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click on another entry has already run the handler as the selection moved.
        if (list1_->row(item) == rowAtPress_)
            List1_Click();
    });
    // A click on an entry's box toggles it without selecting the entry; the box belongs to the entry,
    // so the entry is selected and its handler runs, which also shows or hides the mesh at once. The
    // program's own changes to entries are made with the list's signals blocked.
    connect(list1_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = list1_->row(item);
        // The box has already changed: the step's start is the document with it as it was.
        MeshesSnapshot before = history_.Before();
        if (row >= 0 && static_cast<size_t>(row) < before.Entries->size()) {
            auto entries = std::make_shared<MeshesSnapshot::EntryList>(*before.Entries);
            auto entry = std::make_shared<MeshesSnapshot::Entry>(*(*entries)[static_cast<size_t>(row)]);
            entry->Checked = item->checkState() != Qt::Checked;
            (*entries)[static_cast<size_t>(row)] = std::move(entry);
            before.Entries = std::move(entries);
        }
        SelectEntry(row);
        history_.Record(item->checkState() == Qt::Checked ? "Show mesh" : "Hide mesh", std::move(before));
    });
    auto* filter = new ListMouse([this](QPoint global) { mnuPop_->popup(global); },
                                 [this] { rowAtPress_ = list1_->currentRow(); });
    filter->setParent(this);
    list1_->viewport()->installEventFilter(filter);
}

void Frm2do::Start() {
    Form_Load();
    history_.Reset();
}

void Frm2do::Form_Load() {
    view_.Zoom = 5;
    show();
    repaint();
    desktop_.ProcessEvents();
    // Both surfaces are measured, not assumed: the centres follow their sizes.
    view_.PreviewCentreX = static_cast<float>(littlePic_->width()) / 2;
    view_.PreviewCentreY = static_cast<float>(littlePic_->height()) / 2;
    view_.CanvasCentreX = static_cast<float>(bigPic_->width()) / 2;
    view_.CanvasCentreY = static_cast<float>(bigPic_->height()) / 2;
    view_.CanvasWidth = bigPic_->width();
    view_.CanvasHeight = bigPic_->height();
    {
        QSignalBlocker block(list1_);
        list1_->clear();
    }
    meshes_.clear();
    meshIds_.clear();
    if (RefuseWhenListFull())
        return;
    std::string name = desktop_.InputBox(this, NewMeshPrompt, "", DefaultName);
    CreateMesh(name.empty() ? DefaultName : name);
}

MeshRecord* Frm2do::Current() {
    if (currentMesh_ < 0 || currentMesh_ >= list1_->count() ||
        static_cast<size_t>(currentMesh_) >= meshes_.size())
        return nullptr;
    return &meshes_[static_cast<size_t>(currentMesh_)];
}

MeshScene Frm2do::Scene() const {
    MeshScene scene;
    const size_t entries = std::min(meshes_.size(), static_cast<size_t>(list1_->count()));
    scene.Meshes = std::span<const MeshRecord>(meshes_.data(), entries);
    scene.Checked.resize(entries);
    for (size_t i = 0; i < entries; ++i)
        scene.Checked[i] = list1_->item(static_cast<int>(i))->checkState() == Qt::Checked;
    scene.Current = currentMesh_;
    scene.ShowGrid = check1_->isChecked();
    return scene;
}

// ---- the canvas ----

void Frm2do::BigPic_MouseDown(Qt::MouseButton, double x, double y) {
    // Place Center lasts until the next press on the canvas, whatever that press does.
    const bool moveOrigin = placeCentreArmed_;
    placeCentreArmed_ = false;
    MeshRecord* mesh = Current();
    if (!mesh)
        return;
    const float cellX = CellUnder(view_, x);
    const float cellY = CellUnder(view_, y);
    auto step = history_.Begin(moveOrigin ? "Move centre" : "Add vertex");
    if (moveOrigin) {
        mesh->MoveOrigin(cellX, cellY);
    } else if (!mesh->AddVertex(cellX, cellY)) {
        desktop_.ShowMessage(this, FullMeshMessage, wright::MessageIcon::Warning);
        return;
    }
    RedrawAll();
}

void Frm2do::BigPic_MouseMove(double x, double y) {
    const float cellX = CellUnder(view_, x);
    const float cellY = CellUnder(view_, y);
    label1_->setText(Q(wright::NumberText(cellX) + "," + wright::NumberText(cellY)));
}

void Frm2do::Check1_Click() {
    RedrawAll();
}

void Frm2do::Command4_Click() {
    auto step = history_.Begin("Clear Lines");
    EmptyCurrentMesh();
}

void Frm2do::EmptyCurrentMesh() {
    if (MeshRecord* mesh = Current())
        mesh->MakeEmpty();
    RedrawAll();
}

void Frm2do::Command5_Click() {
    MeshRecord* mesh = Current();
    if (!mesh)
        return;
    auto step = history_.Begin("Delete vertex");
    mesh->DeleteLastVertex();
    RedrawAll();
}

void Frm2do::Command7_Click() {
    placeCentreArmed_ = true;
}

void Frm2do::opt1_Click(int) {
    auto step = history_.Begin("Drawing type");
    if (MeshRecord* mesh = Current())
        mesh->Closed = opt1_[1]->isChecked();
    RedrawAll();
}

// ---- the mesh list ----

void Frm2do::List1_Click() {
    const int row = list1_->currentRow();
    if (row < 0)
        return;
    currentMesh_ = static_cast<int16_t>(row);
    setWindowTitle(CaptionPrefix + list1_->item(row)->text());
    if (MeshRecord* mesh = Current())
        opt1_[mesh->Closed ? 1 : 0]->setChecked(true);
    RedrawAll();
}

void Frm2do::SelectEntry(int row) {
    {
        QSignalBlocker block(list1_);
        list1_->setCurrentRow(row);
    }
    List1_Click();
}

bool Frm2do::RefuseWhenListFull() {
    if (list1_->count() < MaxMeshes)
        return false;
    desktop_.ShowMessage(this, FullListMessage, wright::MessageIcon::Warning);
    return true;
}

bool Frm2do::CreateMesh(const std::string& name) {
    if (RefuseWhenListFull())
        return false;
    auto* item = new QListWidgetItem(Q(name));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    {
        QSignalBlocker block(list1_);
        list1_->addItem(item);
    }
    meshes_.resize(static_cast<size_t>(list1_->count()));
    meshIds_.resize(meshes_.size());
    meshIds_.back() = nextMeshId_++;
    currentMesh_ = static_cast<int16_t>(list1_->count() - 1);
    Current()->Closed = true;
    EmptyCurrentMesh();
    {
        QSignalBlocker block(list1_);
        item->setCheckState(Qt::Checked);
    }
    SelectEntry(list1_->count() - 1);
    return true;
}

void Frm2do::mnuRename_Click() {
    QListWidgetItem* item = list1_->currentItem();
    if (!item)
        return;
    std::string answer = desktop_.InputBox(this, RenamePrompt, "", item->text().toStdString());
    if (answer.empty())
        return;
    auto step = history_.Begin("Rename");
    // The caption and the drawing stay as they are until the entry is selected again.
    QSignalBlocker block(list1_);
    item->setText(Q(answer));
}

void Frm2do::mnuNew_Click() {
    if (RefuseWhenListFull())
        return;
    auto step = history_.Begin("New mesh");
    std::string name = desktop_.InputBox(this, NewMeshPrompt, "", DefaultName);
    if (name.empty())
        name = DefaultName;
    CreateMesh(name);
}

void Frm2do::mnuRemove_Click() {
    const int row = list1_->currentRow();
    if (row < 0)
        return;
    auto step = history_.Begin("Remove mesh");
    if (static_cast<size_t>(row) < meshes_.size()) {
        meshes_.erase(meshes_.begin() + row);
        meshIds_.erase(meshIds_.begin() + row);
    }
    {
        QSignalBlocker block(list1_);
        delete list1_->takeItem(row);
    }
    if (list1_->count() == 0) {
        // The list is never left empty: the window starts afresh and asks for a first mesh.
        Form_Load();
    } else {
        // The entry that moved into the removed one's place, or the one before it when the last went.
        SelectEntry(std::min(row, list1_->count() - 1));
    }
}

// ---- drawing ----

void Frm2do::RedrawAll() {
    DrawPreview();
    DrawCanvas();
}

void Frm2do::DrawCanvas() {
    MeshScene scene = Scene();
    // The vertex data is written between the shown meshes and the current one, as the canvas is drawn.
    ShowVertexData();
    bigPic_->Execute(outline::DrawCanvas(scene, view_));
}

void Frm2do::DrawPreview() {
    littlePic_->Execute(outline::DrawPreview(Scene(), view_));
}

void Frm2do::ShowVertexData() {
    const MeshRecord* mesh = Current();
    if (!mesh)
        return;
    const std::string text = VertexDataText(*mesh);
    text1_->setPlainText(Q(text));
    desktop_.SetClipboardText(text);
}

// ---- files ----

void Frm2do::Command1_Click() {
    if (RefuseWhenListFull())
        return;
    std::optional<wright::FileChoice> choice =
        wright::RunFileDialog(desktop_, this, wright::dialogs::MeshLoad);
    if (!choice)
        return;
    // The whole file is read before a mesh is made: a file that cannot be read adds nothing.
    MeshRecord read;
    try {
        read = ReadMeshFile(choice->path, check2_->isChecked());
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return;
    }
    fileName_ = choice->path;
    auto step = history_.Begin("Load");
    if (!CreateMesh(MeshNameFromPath(fileName_)))
        return;
    meshes_[static_cast<size_t>(currentMesh_)] = read;
    onDisk_[meshIds_[static_cast<size_t>(currentMesh_)]] = {fileName_,
                                                            std::make_shared<const MeshRecord>(read)};
    RedrawAll();
}

void Frm2do::Command2_Click() {
    SaveCurrentMesh();
}

bool Frm2do::SaveCurrentMesh() {
    const QString captionBefore = windowTitle();
    std::optional<wright::FileChoice> choice =
        wright::RunFileDialog(desktop_, this, wright::dialogs::MeshSave);
    if (!choice)
        return false;
    const MeshRecord* mesh = Current();
    if (!mesh)
        return false;
    try {
        WriteMeshFile(choice->path, *mesh);
    } catch (const wright::FileError& e) {
        // A caption naming a file that was not written would read as success.
        setWindowTitle(captionBefore);
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    fileName_ = choice->path;
    onDisk_[meshIds_[static_cast<size_t>(currentMesh_)]] = {fileName_,
                                                            std::make_shared<const MeshRecord>(*mesh)};
    // A save is no step: whether anything is left unsaved is looked at again here.
    recovery_.Check();
    return true;
}

// ---- undo and unsaved work ----

MeshesSnapshot Frm2do::TakeSnapshot() {
    MeshesSnapshot snapshot;
    snapshot.Current = currentMesh_;
    const size_t count = std::min(meshes_.size(), static_cast<size_t>(list1_->count()));
    auto entries = std::make_shared<MeshesSnapshot::EntryList>();
    entries->reserve(count);
    const MeshesSnapshot::EntryList& last = *lastSnapshot_.Entries;
    bool allSame = count == last.size();
    for (size_t i = 0; i < count; ++i) {
        const QListWidgetItem* item = list1_->item(static_cast<int>(i));
        std::string name = item->text().toStdString();
        const bool checked = item->checkState() == Qt::Checked;
        const int id = meshIds_[i];
        // An unchanged entry is shared with the snapshot before, and so is an unchanged mesh under a new
        // name or box; after a New or a Remove it sits one place further on or back.
        std::shared_ptr<const MeshesSnapshot::Entry> entry;
        for (size_t j : {i, i + 1, i - 1}) {
            if (j < last.size() && last[j]->Id == id && *last[j]->Mesh == meshes_[i]) {
                if (last[j]->Name == name && last[j]->Checked == checked)
                    entry = last[j];
                else
                    entry = std::make_shared<const MeshesSnapshot::Entry>(
                        MeshesSnapshot::Entry{last[j]->Mesh, std::move(name), checked, id});
                break;
            }
        }
        if (!entry)
            entry = std::make_shared<const MeshesSnapshot::Entry>(MeshesSnapshot::Entry{
                std::make_shared<const MeshRecord>(meshes_[i]), std::move(name), checked, id});
        allSame = allSame && entry == last[i];
        entries->push_back(std::move(entry));
    }
    snapshot.Entries = allSame ? lastSnapshot_.Entries : std::move(entries);
    lastSnapshot_ = snapshot;
    return snapshot;
}

void Frm2do::RestoreSnapshot(const MeshesSnapshot& snapshot) {
    meshes_.clear();
    meshIds_.clear();
    {
        QSignalBlocker block(list1_);
        list1_->clear();
        for (const auto& entry : *snapshot.Entries) {
            auto* item = new QListWidgetItem(Q(entry->Name));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(entry->Checked ? Qt::Checked : Qt::Unchecked);
            list1_->addItem(item);
            meshes_.push_back(*entry->Mesh);
            meshIds_.push_back(entry->Id);
        }
    }
    lastSnapshot_ = snapshot;
    // A Place Center armed on the document before is not carried over to the one put back.
    placeCentreArmed_ = false;
    if (!snapshot.Entries->empty())
        SelectEntry(std::clamp<int>(snapshot.Current, 0, list1_->count() - 1));
}

void Frm2do::Undo() {
    history_.Undo();
}

void Frm2do::Redo() {
    history_.Redo();
}

int Frm2do::FirstUnsavedRow() const {
    for (size_t i = 0; i < meshes_.size(); ++i) {
        auto saved = onDisk_.find(meshIds_[i]);
        if (saved == onDisk_.end() ? meshes_[i].VertexCount() > 0
                                   : !SameVertices(*saved->second.Held, meshes_[i]))
            return static_cast<int>(i);
    }
    return -1;
}

bool Frm2do::IsModified() const {
    return FirstUnsavedRow() >= 0;
}

void Frm2do::closeEvent(QCloseEvent* event) {
    // Each mesh with unsaved vertices in turn, shown while the question is asked, as Save saves the
    // current mesh alone.
    for (int row = FirstUnsavedRow(); row >= 0; row = FirstUnsavedRow()) {
        if (row != list1_->currentRow())
            SelectEntry(row);
        const wright::MessageAnswer answer =
            desktop_.ShowMessage(this, wright::SaveChangesQuestion, wright::MessageIcon::Question,
                                 wright::MessageButtons::SaveDiscardCancel);
        if (answer == wright::MessageAnswer::Discard)
            break;
        if (answer != wright::MessageAnswer::Save || !SaveCurrentMesh()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // Saved or discarded: nothing is left to recover.
    recovery_.Forget();
}

// ---- crash recovery ----

std::function<wright::RecoveryDocument()> Frm2do::TakeForRecovery() {
    // Copied here, on the window's thread; the meshes are shared, not copied.
    const MeshesSnapshot snapshot = TakeSnapshot();
    KeptMeshes kept;
    kept.Current = snapshot.Current;
    kept.FileName = fileName_;
    kept.Meshes.reserve(snapshot.Entries->size());
    for (const auto& shared : *snapshot.Entries) {
        const MeshesSnapshot::Entry& entry = *shared;
        KeptMesh mesh{entry.Mesh, entry.Name, entry.Checked, {}, nullptr};
        if (auto saved = onDisk_.find(entry.Id); saved != onDisk_.end()) {
            mesh.FilePath = saved->second.Path;
            mesh.FileHeld = saved->second.Held;
        }
        kept.Meshes.push_back(std::move(mesh));
    }
    return [kept = std::move(kept)] { return MeshesToRecovery(kept); };
}

bool Frm2do::OfferRecovery() {
    return recovery_.Offer(desktop_, this,
                           [this](const wright::RecoveryDocument& doc) { return TakeUpRecovered(doc); });
}

bool Frm2do::TakeUpRecovered(const wright::RecoveryDocument& doc) {
    // Every kept file is read before anything changes: a damaged one leaves the window as it was.
    KeptMeshes kept;
    try {
        kept = MeshesFromRecovery(doc, MaxMeshes);
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    MeshesSnapshot recovered;
    recovered.Current = static_cast<int16_t>(kept.Current);
    auto entries = std::make_shared<MeshesSnapshot::EntryList>();
    entries->reserve(kept.Meshes.size());
    for (KeptMesh& mesh : kept.Meshes) {
        const int id = nextMeshId_++;
        // Each mesh counts as unsaved exactly when it did before: against what its file held.
        if (mesh.FileHeld)
            onDisk_[id] = {std::move(mesh.FilePath), std::move(mesh.FileHeld)};
        entries->push_back(std::make_shared<const MeshesSnapshot::Entry>(
            MeshesSnapshot::Entry{std::move(mesh.Mesh), std::move(mesh.Name), mesh.Shown, id}));
    }
    recovered.Entries = std::move(entries);
    auto step = history_.Begin("Recover");
    fileName_ = kept.FileName;
    RestoreSnapshot(recovered);
    return true;
}

} // namespace outline
