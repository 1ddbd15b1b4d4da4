#include "form1.h"

#include "canvas.h"
#include "desktop.h"
#include "documentkeys.h"
#include "droptarget.h"
#include "field.h"
#include "filedialog.h"
#include "fileerror.h"
#include "numbers.h"
#include "qtext.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>

#include <cmath>

namespace field {

namespace {

const char* StartCaption = "Qurzo Gravity";
const char* ProgramTitle = "fieldwright";
const char* StrengthPrompt = "Enter a Value for the strength of this gravpoint";
constexpr qint64 FrameMs = 16;

using wright::Q;

} // namespace

Form1::Form1(wright::Desktop& desktop, QWidget* parent)
    : QMainWindow(parent), desktop_(desktop), session_(desktop, this, SessionPort()) {
    setObjectName("Form1");
    setWindowTitle(StartCaption);
    canvas_ = new wright::Canvas(this, Qt::black);
    canvas_->setObjectName("DrawingArea");
    canvas_->setMinimumSize(1, 1);
    setCentralWidget(canvas_);
    connect(canvas_, &wright::Canvas::MousePressed, this, &Form1::Form_MouseDown);
    connect(canvas_, &wright::Canvas::MouseMoved, this, &Form1::Form_MouseMove);
    BuildMenus();
    session_.InstallKeys();
    // The gravity editor has no New (Clear empties the set without a question): Ctrl+N does nothing.
    wright::InstallDocumentKeys(this, {.save = wright::ClickOf(findChild<QAction*>("mnuFileSave")),
                                       .load = wright::ClickOf(findChild<QAction*>("mnuFileOpen")),
                                       .create = {}});
    wright::AcceptFileDrops(this, wright::Editor::Gravity, desktop_,
                            [this](const std::vector<std::string>& files) { OpenDropped(files.front()); });
}

Form1::~Form1() = default;

Form1::GravSession::Port Form1::SessionPort() {
    GravSession::Port port;
    port.take = [this] { return doc_.Snapshot(); };
    port.restore = [this](const std::vector<GravPoint>& points) { RestorePoints(points); };
    port.keep = [this] {
        return [points = doc_.Snapshot(), path = session_.Path()] { return KeepGravPoints(points, path); };
    };
    port.takeUp = [this](const wright::RecoveryDocument& kept) { return TakeUpKept(kept); };
    // Shown as an Open shows its file: the field rendered.
    port.showTakenUp = [this] { mnuGravRender_Click(); };
    // A file another program changed is read again as Open reads it, and rendered as Open renders it.
    port.reload = [this](int) { return ReadGravPath(); };
    port.showReloaded = [this] { mnuGravRender_Click(); };
    return port;
}

void Form1::BuildMenus() {
    QMenu* mnuFile = menuBar()->addMenu("File");
    mnuFile->setObjectName("mnuFile");
    QAction* open = mnuFile->addAction("Open");
    open->setObjectName("mnuFileOpen");
    connect(open, &QAction::triggered, this, &Form1::mnuFileOpen_Click);
    QAction* save = mnuFile->addAction("Save");
    save->setObjectName("mnuFileSave");
    connect(save, &QAction::triggered, this, &Form1::mnuFileSave_Click);
    mnuFile->addSeparator()->setObjectName("mnuBlank1");
    QAction* exit = mnuFile->addAction("Exit");
    exit->setObjectName("mnuFileExit");
    connect(exit, &QAction::triggered, this, &Form1::mnuFileExit_Click);

    QMenu* mnuGrav = menuBar()->addMenu("GravPoints");
    mnuGrav->setObjectName("mnuGrav");
    QAction* render = mnuGrav->addAction("Render");
    render->setObjectName("mnuGravRender");
    render->setShortcut(QKeySequence(Qt::Key_F5));
    connect(render, &QAction::triggered, this, &Form1::mnuGravRender_Click);
    mnuGrav->addSeparator()->setObjectName("dkshfksj");
    QAction* clear = mnuGrav->addAction("Clear");
    clear->setObjectName("mnuGravClear");
    connect(clear, &QAction::triggered, this, &Form1::mnuGravClear_Click);
    mnuGrav->addSeparator()->setObjectName("mnuLine2");
    const char* kinds[3] = {"Add Falloff points", "Add Dist^2 Falloff", "Add Flat points"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = mnuGrav->addAction(kinds[i]);
        a->setObjectName(QString("mnuGravFlat_%1").arg(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuGravFlat_Click(i); });
        mnuGravFlat_[static_cast<size_t>(i)] = a;
    }
}

void Form1::Start() {
    Form_Load();
    // The client area below the menu bar starts at 640 x 480.
    resize(640, 480 + menuBar()->sizeHint().height());
    show();
}

void Form1::Form_Load() {
    mnuGravFlat_Click(KindFlat);
    doc_ = GravDocument{};
    session_.History().Reset();
}

void Form1::Form_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    cursorX_ = static_cast<float>(px) / static_cast<float>(canvas_->width());
    cursorY_ = static_cast<float>(py) / static_cast<float>(canvas_->height());
    if (button != Qt::LeftButton)
        return;
    // A full set is refused before the strength is asked for, which would be asked in vain.
    if (const wright::Refusal refusal = doc_.CanAppend(); refusal.Refused()) {
        desktop_.ShowMessage(this, refusal.Message(), wright::MessageIcon::Warning);
        return;
    }
    GravPoint point{cursorX_, cursorY_, 1.0f, currentKind_};
    // Anything that is not a number, an empty answer and a cancel alike, gives the default strength;
    // a cancel does not take the point back.
    std::string answer = desktop_.InputBox(this, StrengthPrompt, "", "1");
    if (std::optional<float> value = wright::ParseSingle(answer))
        point.Strength = *value;
    auto before = session_.History().Before();
    if (const wright::Refusal refusal = doc_.Append(point); refusal.Refused()) {
        desktop_.ShowMessage(this, refusal.Message(), wright::MessageIcon::Warning);
        return;
    }
    session_.History().Record("Place point", std::move(before));
    wright::DrawList list;
    list.Circle({px, py}, 4, wright::colour::Red);
    canvas_->Execute(list);
    // A point placed while a render runs belongs in the field it draws: that render starts over.
    if (rendering_)
        renderRequest_ = RenderRequest::Restart;
}

void Form1::Form_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
    cursorX_ = static_cast<float>(std::floor(x)) / static_cast<float>(canvas_->width());
    cursorY_ = static_cast<float>(std::floor(y)) / static_cast<float>(canvas_->height());
    setWindowTitle(Q(wright::FormatFixed(cursorX_, 1, 2) + "," + wright::FormatFixed(cursorY_, 1, 2)));
}

void Form1::mnuGravFlat_Click(int index) {
    if (index < 0 || index > 2)
        return;
    currentKind_ = static_cast<int16_t>(index);
    for (QAction* a : mnuGravFlat_)
        a->setChecked(false);
    mnuGravFlat_[static_cast<size_t>(index)]->setChecked(true);
}

void Form1::mnuGravClear_Click() {
    auto before = session_.History().Before();
    doc_.Clear();
    session_.History().Record("Clear", std::move(before));
    wright::DrawList list;
    list.Clear(Background());
    canvas_->Execute(list);
    // Finishing the render would draw the field of an empty set over the cleared area: it stops.
    if (rendering_)
        renderRequest_ = RenderRequest::Stop;
}

void Form1::mnuGravRender_Click() {
    if (rendering_) {
        // Asked for from inside a running render (F5, Render, an Open): rather than nest a second
        // render and then finish the first over it, the running one starts over with what is now in hand.
        renderRequest_ = RenderRequest::Restart;
        return;
    }
    rendering_ = true;
    closing_ = false;
    RenderEnd end;
    do {
        end = RenderOnce();
    } while (end == RenderEnd::Restart);
    rendering_ = false;
    if (end == RenderEnd::Cancelled)
        ShowPointsAlone();
    setWindowTitle(ProgramTitle);
}

Form1::RenderEnd Form1::RenderOnce() {
    renderRequest_ = RenderRequest::None;
    const int W = canvas_->width();
    const int H = canvas_->height();
    FieldRender render(doc_.InUse(), W, H);
    // Segments reach the canvas about once a frame rather than once a column: every Execute repaints the
    // whole canvas at the next event pump, which at full screen would cost more than the field itself.
    // The clear goes with the first frame's segments, so a render that fits in a frame repaints once.
    // Anything that stops or restarts the render drops what is still pending, so no half field is drawn
    // (a stop and a cancel clear the area themselves, a restart starts with its own clear).
    wright::DrawList pending;
    pending.Clear(Background());
    QElapsedTimer sinceDrawn, sincePaused;
    sinceDrawn.start();
    sincePaused.start();
    std::vector<Segment> segments;
    while (!render.Done()) {
        const int x = render.NextColumn();
        segments.clear();
        render.Column(segments);
        AddSegments(segments, pending);
        // Nine columns in ten have no segments and take no time: the clocks are read after the others.
        const bool worked = !segments.empty() || render.Done();
        if (worked && !pending.Empty() && (render.Done() || sinceDrawn.elapsed() >= FrameMs)) {
            canvas_->Execute(pending);
            pending = {};
            sinceDrawn.restart();
        }
        // Events run, and the progress shows, after the first column, the last, and any column that ends
        // a pause as long as the one chosen: a column takes microseconds, so letting events run after
        // every one would cost more than the field itself, yet no one sees or types faster than a frame.
        const bool pause = renderPauseMs_ == 0 || x == 0 || render.Done() ||
                           (worked && sincePaused.elapsed() >= renderPauseMs_);
        if (!pause)
            continue;
        sincePaused.restart();
        desktop_.ProcessEvents();
        if (closing_ || renderRequest_ == RenderRequest::Stop)
            return RenderEnd::Stop;
        if (desktop_.IsEscapeDown(this))
            return RenderEnd::Cancelled;
        // The field stands in proportion to the drawing area: a new size means a new field.
        if (renderRequest_ == RenderRequest::Restart || canvas_->width() != W || canvas_->height() != H)
            return RenderEnd::Restart;
        float percent = static_cast<float>(x) / static_cast<float>(W) * 100.0f;
        setWindowTitle(Q("Calculating Field - " + wright::FormatFixed(percent, 2, 2) + "%"));
    }
    return RenderEnd::Finished;
}

void Form1::ShowPointsAlone() {
    const float w = static_cast<float>(canvas_->width());
    const float h = static_cast<float>(canvas_->height());
    wright::DrawList list;
    list.Clear(Background());
    for (const GravPoint& p : doc_.InUse()) {
        int x = wright::RoundToPixel(w * p.X);
        int y = wright::RoundToPixel(p.Y * h);
        list.Circle({x, y}, 4, wright::colour::Red);
    }
    canvas_->Execute(list);
}

wright::Rgb Form1::Background() const {
    return wright::colour::Black;
}

void Form1::mnuFileOpen_Click() {
    // The points in hand are replaced: unsaved ones are asked about first, and Cancel leaves them all.
    if (!session_.MayReplace([this] { return SaveGrav(); }))
        return;
    const QString captionBefore = windowTitle();
    std::optional<wright::FileChoice> choice =
        wright::RunFileDialog(desktop_, this, wright::dialogs::GravOpen);
    if (!choice || choice->path.empty())
        return;
    OpenFile(choice->path, captionBefore);
}

void Form1::OpenDropped(const std::string& path) {
    if (!session_.MayReplace([this] { return SaveGrav(); }))
        return;
    OpenFile(path, windowTitle());
}

void Form1::OpenFile(const std::string& path, const QString& captionBefore) {
    const std::string pathBefore = session_.Path();
    session_.SetPath(path);
    if (!LoadGravFile()) {
        // The set and the drawing are those of before the Open, and so are the caption and the path.
        session_.SetPath(pathBefore);
        setWindowTitle(captionBefore);
    }
}

bool Form1::LoadGravFile() {
    // The step is taken before the render, which lets events run (and points be placed) as it draws.
    {
        auto step = session_.History().Begin("Open");
        if (!ReadGravPath())
            return false;
    }
    session_.MarkSaved();
    mnuGravRender_Click();
    return true;
}

bool Form1::ReadGravPath() {
    GravDocument read;
    try {
        read = ReadGravFile(GravPath());
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    doc_ = read;
    return true;
}

void Form1::mnuFileSave_Click() {
    SaveGrav();
}

bool Form1::SaveGrav() {
    return session_
        .SaveThroughDialog(wright::dialogs::GravSave,
                           [this](const std::string& path) { WriteGravFile(path, doc_); })
        .has_value();
}

bool Form1::TakeUpKept(const wright::RecoveryDocument& kept) {
    RecoveredGrav read;
    try {
        read = TakeUpGravPoints(kept);
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    doc_ = read.Doc;
    session_.SetPath(read.Path);
    return true;
}

void Form1::RestorePoints(const std::vector<GravPoint>& points) {
    doc_.Restore(points);
    // A render under way draws the field of the points now in hand; else the points alone show.
    if (rendering_)
        renderRequest_ = RenderRequest::Restart;
    else
        ShowPointsAlone();
}

void Form1::mnuFileExit_Click() {
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (!session_.MayClose([this] { return SaveGrav(); })) {
        event->ignore();
        return;
    }
    // A render under way stops at its next column instead of drawing on into a closed window.
    if (rendering_)
        closing_ = true;
    event->accept();
}

} // namespace field
