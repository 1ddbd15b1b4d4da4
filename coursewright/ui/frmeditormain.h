#pragma once
// The track editor's only window: the 640 x 480 canvas, the adding modes, the three lists, the track
// options, the file commands and the AI path test.
#include "documentsession.h"
#include "pathtest.h"
#include "track.h"
#include "trackediting.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wright {
class Canvas;
class Desktop;
class DrawList;
} // namespace wright

namespace course {

class FrmEditorMain : public QWidget {
    Q_OBJECT
public:
    explicit FrmEditorMain(wright::Desktop& desktop, QWidget* parent = nullptr);
    ~FrmEditorMain() override;

    // Form_Load: shows the window, opens what the command line names (or runs Load when it names no
    // file), then draws the track.
    void Start(const std::string& commandLine = {});

    TrackDocument& Document() { return *doc_; }
    EditState& State() { return state_; }
    // The track's life: undo, unsaved work, its file, crash recovery, the close question. A box being
    // typed in counts as unsaved work before its edit becomes a step.
    using TrackSession = wright::DocumentSession<TrackSnapshot>;
    TrackSession& Session() { return session_; }
    wright::Canvas* Pic1() const { return pic1_; }
    bool IsTesting() const { return testing_; }
    const PathTest& Run() const { return pathTest_; }
    // The pace of the AI path test; the steps of a frame are run together and shown once.
    int StepsPerSecond = 2000;

    // ---- the document (New, Load, Save) ----
    void Form_Load(const std::string& commandLine);
    void Command7_Click(); // New
    void Command3_Click(); // Load
    // A .Track file dropped onto the window: read as Load reads the file chosen, after its question.
    void LoadDropped(const std::string& path);
    void Command4_Click(); // Save

    // ---- the canvas, modes and lists ----
    void Pic1_MouseDown(Qt::MouseButton button, double x, double y);
    void pic1_MouseMove(double x, double y);
    void Opt1_Click(int index);
    void Command1_Click();  // Add New Fence
    void Command2_Click();  // Delete Fence
    void Command12_Click(); // Set Center
    void Command6_Click();  // Refresh
    void Command5_Click();  // Help
    // F5 and Backspace; false when the key is not one of them or shortcuts are off.
    bool Form_KeyDown(int key);
    void List1_Click();
    void List2_Click();
    void List3_Click();

    // Redraws the whole window; refilling the lists selects the last entry of each in the track.
    void RedrawAll();
    void DrawCheckpoints();
    void DrawFences();
    void DrawPaths();
    // Each fills its list and marks the entry the track holds selected: the window shows the selection,
    // the track decides it.
    void FillCheckpointList();
    void FillFenceList();
    void FillPathList();

    // ---- undo and unsaved work ----
    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z); the text boxes keep the keys for their own typing.
    void Undo();
    void Redo();
    // Once, after start-up: offers the work an editor that was killed left unsaved, and on Recover puts
    // it in place as one step, unsaved. False when nothing was taken up.
    bool OfferRecovery();

    // ---- the AI path test ----
    void Command11_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TrackSession::Port SessionPort();
    TrackSnapshot TakeSnapshot();
    // The track as it stands, without becoming the snapshot the next one shares its fences with.
    TrackSnapshot CurrentSnapshot() const;
    // Puts recovered work in place as one step; false (after the bad-file message) when it is damaged.
    bool TakeUpRecovered(const wright::RecoveryDocument& recovered);
    void RestoreSnapshot(const TrackSnapshot& snapshot);
    // RedrawAll as the track stands, its selected entries kept.
    void ShowAll();
    // A list's entries with the track's selected one marked.
    void ShowList(TrackList list);
    // Save's checks, dialog and writing; false when refused, cancelled or failed.
    bool SaveTrack();
    void BuildControls();
    void ConnectControls();
    // Reads the file into the document, or shows why not and leaves everything as it was.
    bool LoadTrackFile(const std::string& path, const std::string& fileTitle, const QString& captionBefore);
    // LoadTrackFile as one step "Load", the track then being what its file holds.
    void ReplaceWithFile(const std::string& path, const std::string& fileTitle, const QString& captionBefore);
    // The typed text boxes own the keys while one of them has the focus.
    bool ShortcutsOff() const;
    // Draws onto the canvas without disturbing the cursor dot: it is taken off first and put back after.
    void Paint(const wright::DrawList& list);
    void Refuse(const std::string& message);
    void SelectOption(int index);
    // The whole pixel under the pointer, on the grid when Snap to Grid is ticked.
    std::pair<float, float> PointerSpot(double x, double y) const;
    void SetLabel1(const std::string& text);
    void TestStep();
    void EndTest(bool showDone);

    wright::Desktop& desktop_;
    std::unique_ptr<TrackDocument> doc_;
    EditState state_;
    TrackSnapshot lastSnapshot_; // shares its fences with the next snapshot where they are unchanged
    TrackSession session_;
    bool redrawing_ = false;
    // Where the cursor dot is drawn, if it is.
    wright::Pt cursorMark_{0, 0};
    bool cursorShown_ = false;

    PathTest pathTest_;
    bool testing_ = false;
    bool escapePressed_ = false;
    long long stepsRun_ = 0;
    QTimer testTimer_;
    QElapsedTimer testClock_;
    std::vector<QWidget*> disabledForTest_;

    wright::Canvas* pic1_ = nullptr;
    QGroupBox* frameMode_ = nullptr;
    QRadioButton* opt1_[3] = {};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QListWidget* list1_ = nullptr;
    QListWidget* list2_ = nullptr;
    QListWidget* list3_ = nullptr;
    QPushButton* command12_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* chkGrid_ = nullptr;
    QCheckBox* chkSnap_ = nullptr;
    QPushButton* command6_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command5_ = nullptr;
    QPushButton* command7_ = nullptr;
    QPushButton* command11_ = nullptr;
    QLabel* label1_ = nullptr;
};

} // namespace course
