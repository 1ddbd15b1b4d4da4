#pragma once
// The gravity editor's window: a menu bar over the drawing area. A left click places a point, the
// GravPoints menu picks the falloff of new points, clears the set and renders the field.
#include "documentsession.h"
#include "drawlist.h"
#include "gravpoints.h"

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
class QMenu;

namespace wright {
class Canvas;
class Desktop;
} // namespace wright

namespace field {

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(wright::Desktop& desktop, QWidget* parent = nullptr);
    ~Form1() override;

    // Runs Form_Load and shows the window with a 640 x 480 drawing area.
    void Start();

    GravDocument& Document() { return doc_; }
    // The points' life: undo, unsaved work, the file, crash recovery, the close question. Undo and redo
    // draw the points as their red circles on a cleared area (F5 renders their field).
    using GravSession = wright::DocumentSession<std::vector<GravPoint>>;
    GravSession& Session() { return session_; }
    const std::string& GravPath() const { return session_.Path(); }
    int16_t CurrentKind() const { return currentKind_; }
    float CursorX() const { return cursorX_; }
    float CursorY() const { return cursorY_; }
    bool IsRendering() const { return rendering_; }
    // How long a render computes before it lets events run and shows its progress again (a frame at
    // start); 0 does it after every column.
    void SetRenderPause(int ms) { renderPauseMs_ = ms; }
    wright::Canvas* DrawingArea() const { return canvas_; }
    QAction* MnuGravFlat(int index) const { return mnuGravFlat_.at(static_cast<size_t>(index)); }

    void Form_Load();
    void Form_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void Form_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, double x, double y);
    void mnuGravFlat_Click(int index);
    void mnuGravClear_Click();
    void mnuGravRender_Click();
    void mnuFileOpen_Click();
    // A .grav file dropped onto the window: opened as Open opens the file chosen, after its question.
    void OpenDropped(const std::string& path);
    // Reads GravPath and renders it; false (message shown, set and drawing untouched) when it cannot.
    bool LoadGravFile();
    // Reads GravPath into the set, without a step or a render; false (message shown) when it cannot.
    bool ReadGravPath();
    void mnuFileSave_Click();
    void mnuFileExit_Click();

    // At start, points a killed editor left are offered back ("Recover"), drawn as an Open draws them.
    bool OfferRecovery() { return session_.OfferRecovery(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class RenderEnd { Finished, Restart, Stop, Cancelled };
    RenderEnd RenderOnce();
    // Saves through the save dialog; false when cancelled or refused.
    bool SaveGrav();
    // Reads the file at path and renders it; on failure the path and the caption (captionBefore) are
    // put back.
    void OpenFile(const std::string& path, const QString& captionBefore);
    GravSession::Port SessionPort();
    void RestorePoints(const std::vector<GravPoint>& points);
    bool TakeUpKept(const wright::RecoveryDocument& kept);
    // The points' red circles on a cleared area: what a cancelled render leaves instead of half a field.
    void ShowPointsAlone();
    void BuildMenus();
    // The drawing area is black, as the other editors' canvases are: the field's white marks must show
    // whatever colour the desktop gives windows.
    wright::Rgb Background() const;

    wright::Desktop& desktop_;
    wright::Canvas* canvas_ = nullptr;
    std::array<QAction*, 3> mnuGravFlat_{};

    GravDocument doc_;
    GravSession session_;
    int16_t currentKind_ = KindFlat;
    float cursorX_ = 0, cursorY_ = 0;

    // A render lets events run after every column. Whatever those events do, the render reads its own
    // copy of the points; what they ask of it waits here, the last command asked for replacing any
    // before it (Clear and then F5 renders; F5 and then Clear leaves the area clear).
    enum class RenderRequest { None, Restart, Stop };
    bool rendering_ = false;
    RenderRequest renderRequest_ = RenderRequest::None;
    bool closing_ = false; // a closed window ends its render, whatever was asked after
    qint64 renderPauseMs_ = 16;
};

} // namespace field
