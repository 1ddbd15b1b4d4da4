// The 2do editor's window: its controls, how it shows its document (the list, the caption, the
// Drawing Type buttons and the drawing), and undo.
#include "frm2do.h"

#include "canvas.h"
#include "controls.h"
#include "desktop.h"
#include "documentkeys.h"
#include "droptarget.h"
#include "meshfile.h"
#include "qtext.h"
#include "style.h"

#include <QCheckBox>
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

#include <functional>

namespace outline {

using wright::Place;

using namespace wright::controls;

namespace {

const char* StartCaption = "2do Editor - Untitled";
const char* CaptionPrefix = "Qurzo 2do Editor - ";
const char* DrawingTypeTip = "Determines whether a line is drawn from the last vertex to the first";

using wright::Q;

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

Frm2do::Frm2do(wright::Desktop& desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop), session_(desktop, this, SessionPort()) {
    setObjectName("frm2do");
    setWindowTitle(StartCaption);
    // A fixed border without a maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(785, 502);
    BuildControls();
    ConnectControls();
    session_.InstallKeys();
    // New is the list menu's: a new mesh, asked for by name.
    wright::InstallDocumentKeys(this, {.save = wright::ClickOf(command2_),
                                       .load = wright::ClickOf(command1_),
                                       .create = wright::ClickOf(mnuPop_->findChild<QAction*>("mnuNew"))});
    wright::AcceptFileDrops(this, wright::Editor::Mesh, desktop_,
                            [this](const std::vector<std::string>& files) { LoadDropped(files); });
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
    // No uniform item sizes: the list would then size every entry as its last one, and a long name
    // (a loaded mesh is named after its whole path) above a short one would be cut, without a scroll bar.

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
        if (row < 0 || row >= doc_.MeshCount())
            return;
        const bool shown = item->checkState() == Qt::Checked;
        if (shown == doc_.Shown(row))
            return;
        auto step = session_.History().Begin(shown ? "Show mesh" : "Hide mesh");
        doc_.ShowMesh(row, shown);
        SelectEntry(row);
    });
    // What the list shows selected is the current mesh, always: a click on the list's empty part, or
    // Ctrl with a click on the selected entry, would leave no entry marked while a mesh stays current,
    // and Rename or Remove would then act on an entry that does not look chosen.
    connect(list1_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (list1_->selectedItems().isEmpty())
            ShowSelection();
    });
    auto* filter = new ListMouse([this](QPoint global) { mnuPop_->popup(global); },
                                 [this] { rowAtPress_ = list1_->currentRow(); });
    filter->setParent(this);
    list1_->viewport()->installEventFilter(filter);
}

void Frm2do::Start() {
    Form_Load();
    session_.History().Reset();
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
    doc_.RemoveAllMeshes();
    ShowList();
    AskForNewMesh();
}

// ---- showing the document ----

void Frm2do::ShowDocument() {
    ShowList();
    if (doc_.MeshCount() > 0)
        ShowCurrentMesh();
}

void Frm2do::ShowList() {
    QSignalBlocker block(list1_);
    const int count = doc_.MeshCount();
    // Entries are changed in place, not made anew: an entry whose name and box did not change is left
    // alone (the list skips a value it already holds).
    while (list1_->count() > count)
        delete list1_->takeItem(list1_->count() - 1);
    for (int row = 0; row < count; ++row) {
        QListWidgetItem* item = list1_->item(row);
        if (!item) {
            item = new QListWidgetItem;
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            list1_->addItem(item);
        }
        item->setText(Q(doc_.Name(row)));
        item->setCheckState(doc_.Shown(row) ? Qt::Checked : Qt::Unchecked);
    }
    ShowSelection();
}

void Frm2do::ShowSelection() {
    if (doc_.MeshCount() == 0)
        return;
    QSignalBlocker block(list1_);
    list1_->setCurrentRow(doc_.CurrentMesh(), QItemSelectionModel::ClearAndSelect);
}

// What the list's selection handler shows of the mesh it made current.
void Frm2do::ShowCurrentMesh() {
    const MeshRecord* mesh = doc_.Current();
    if (!mesh)
        return;
    setWindowTitle(CaptionPrefix + Q(doc_.Name(doc_.CurrentMesh())));
    opt1_[mesh->Closed ? 1 : 0]->setChecked(true);
    RedrawAll();
}

MeshScene Frm2do::Scene() const {
    MeshScene scene;
    scene.Meshes = std::span<const MeshRecord>(doc_.Meshes());
    scene.Checked = doc_.ShownFlags();
    scene.Current = doc_.CurrentMesh();
    scene.ShowGrid = check1_->isChecked();
    return scene;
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
    const MeshRecord* mesh = doc_.Current();
    if (!mesh)
        return;
    const std::string text = VertexDataText(*mesh);
    text1_->setPlainText(Q(text));
    desktop_.SetClipboardText(text);
}

// ---- undo ----

void Frm2do::RestoreSnapshot(const MeshesSnapshot& snapshot) {
    doc_.Restore(snapshot);
    ShowDocument();
}

} // namespace outline
