#pragma once
// The junk editor's main window: tree view, canvas, drawing tools, properties, load and save.
#include "documentsession.h"
#include "junkdocument.h"
#include "junktree.h"
#include "properties.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wright {
class Canvas;
class Desktop;
} // namespace wright

namespace scrap {

class Form2;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(wright::Desktop& desktop, QWidget* parent = nullptr);
    ~Form1() override;

    // Runs the start-up and shows the window (maximized on a screen exactly 640 pixels wide).
    void Start();

    JunkDocument& Document() { return doc_; }
    wright::Canvas* Pic1() const { return pic1_; }
    QTreeWidget* TreeView1() const { return treeView1_; }
    // The tree view's item of node n (1-based).
    QTreeWidgetItem* NodeItem(int n) const;
    // The node number of a tree view item; 0 when it is none of ours.
    int NodeNumber(const QTreeWidgetItem* item) const;
    const std::string& BackgroundPath() const { return backgroundPath_; }
    bool IsLoading() const { return loading_; }
    Form2* SaveFolderDialog();

    // Where "Generate" takes its random numbers in [0, 1); seeded from the clock at each press unless
    // a test gives a fixed sequence.
    void SetRandomSource(std::function<float()> next) { randomSource_ = std::move(next); }

    // ---- start-up, tree view and display ----
    void Form_Load();
    void TreeView1_NodeClick(QTreeWidgetItem* item);
    void mnuNewRock_Click();
    void mnuDeleteRock_Click();
    void cmdRename_Click();
    void cmdRefresh_Click();
    void RenameTree();
    void ShowPieceProperties();
    void DrawJunkCanvas();

    // ---- loading and saving trees ----
    void cmdLoad_Click();
    // A .Junk file dropped onto the window: its tree is loaded as Load loads the file chosen.
    void LoadDropped(const std::string& path);
    // Reads the chain that begins with the file name in folder; false when the tree was not taken.
    bool LoadJunkTree(const std::string& folder, const std::string& name);
    void cmdSave_Click();
    // Writes one file per node into folder; false when the save stopped or failed.
    bool SaveJunkTree(const std::string& folder);

    // ---- drawing tools ----
    void pic1_MouseDown(Qt::MouseButton button, double x, double y);
    void pic1_MouseMove(double x, double y);
    void cmdDrawNew_Click();
    void cmdDrawDel_Click();
    void cmdDrawEnd_Click();
    void cmdDrawCenter_Click();
    void cmdAutoCenter_Click();
    void Command1_Click();
    void Command9_Click();

    // ---- properties and bulk setters ----
    void Text2_Change();
    void Text3_Change();
    void Text4_Change();
    void Text5_Change();
    void Command3_Click();  // -y
    void Command5_Click();  // -x
    void Command6_Click();  // +y
    void Command4_Click();  // +x
    void Command2_Click();  // set all hit points
    void Command7_Click();  // set all scores
    void Command8_Click();  // clear all
    void Command10_Click(); // background picture

    // ---- undo, unsaved work and crash recovery ----
    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z); the name box keeps the keys for its own typing. Nothing is
    // taken back while a chain is loading.
    void Undo();
    void Redo();
    // The tree's life: its undo history, whether it differs from its files (a property box being typed
    // in counts), the folder it was last loaded from or saved to (Path; empty for a tree that never
    // was), keeping it against a crash and the close question.
    wright::DocumentSession<JunkSnapshot>& Session() { return session_; }
    // Run once after start-up: offers work left by a junk editor that was killed, and on Recover shows
    // it as a load shows a tree, as one step ("Recover") that leaves it unsaved. False when nothing was
    // taken up.
    bool OfferRecovery() { return session_.OfferRecovery(); }
    // The files of the chain last loaded from or saved to the session's folder, in chain order.
    const std::vector<std::string>& ChainFiles() const { return chainFiles_; }

    // Drawing-tool state.
    bool PlaceCentreArmed = false;
    bool MoveArmed = false;
    bool MoveHasStart = false;
    float MoveFromX = 0, MoveFromY = 0, MoveToX = 0, MoveToY = 0;

    // Names of the last load.
    std::string OpenedName;
    std::string RootName;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void RebuildTreeView();
    QTreeWidgetItem* AddTreeItem(int node, const TreeNode& t);
    void SelectNode(int node);
    // Makes the piece of the node the tree view shows selected the current one.
    void FollowTreeSelection();
    // Shows the current piece without changing it: its node selected, its place, properties, the canvas.
    void ShowCurrentPiece();
    // One offset button: the step, the offset label in the form that button shows, the redraw.
    void StepCurrentOffset(OffsetStep step);
    void ShowError(const std::string& text);
    void SetCaption(const std::string& caption);
    void SetBoxQuietly(QLineEdit* box, const std::string& text);
    float CanvasHalfWidth() const;
    float CanvasHalfHeight() const;
    JunkSnapshot TakeSnapshot();
    void RestoreSnapshot(const JunkSnapshot& snapshot);
    // A move or a centre placing waiting for its click is dropped, with its first click, when the tree
    // it was armed on is replaced (undo, redo, recovery): never the one without the other.
    void DropArming();
    // Selecting a piece of fewer than two vertex slots empties its outline. That is no step of its own:
    // the piece as it was is kept here, and the snapshots hold it so, until a step changes the piece.
    void EmptySelectedOutline();
    // The emptying of the current piece that New Drawing and a selection share.
    void EmptyCurrentOutline();
    // After a save into folder: offers to remove the files of the tree's former chain there that the
    // saved tree no longer uses.
    void OfferToRemoveUnusedFiles(const std::string& folder, const SavePlan& plan);
    // Save's folder dialog and the save itself; false when cancelled, refused or failed.
    bool SaveWithDialog();
    bool LoadWithDialog();
    // Load's question, step and marking saved around `load`, which reads a tree or says why not.
    void ReplaceTree(const std::function<bool()>& load);
    // What Load does with the file chosen (or dropped): reads the chain that begins with it from its
    // folder, and shows it; false (message shown, tree, name box and caption as they were) when the tree
    // was not taken.
    bool LoadChosen(const std::string& path, const std::string& fileTitle, const QString& captionBefore);
    // Reads the chain of the last load or save again, from its first file (another program changed it).
    bool ReloadTree();
    // On the window's thread: the tree as it stands and what the window shows of it, and the work that
    // turns them into a recovery entry on the keeping's worker thread.
    std::function<wright::RecoveryDocument()> TakeForKeeping();
    // Takes up a recovered tree inside the session's "Recover" step; false (with the bad-file message)
    // when it cannot be read. It lets no events run.
    bool TakeUpRecovered(const wright::RecoveryDocument& kept);

    wright::Desktop& desktop_;
    JunkDocument doc_;
    JunkSnapshot lastSnapshot_; // shares its pieces with the next snapshot where they are unchanged
    // After the document and the last snapshot: its history takes and restores them.
    wright::DocumentSession<JunkSnapshot> session_;
    std::vector<std::string> chainFiles_; // the files of the chain last loaded or saved, in session_.Path()
    // The name the tree was last named from (start-up, Rename, New chunk, Load, Recover); undo puts the
    // name box back to it with the tree, and typing in the box alone changes nothing here.
    std::string treeName_ = "My Junk";
    struct EmptiedOutline {
        int16_t piece = 0;
        JunkPiece before, emptied;
    };
    std::vector<EmptiedOutline> emptied_;
    std::string backgroundPath_;
    bool loading_ = false;
    bool fillingBoxes_ = false;
    bool treePressing_ = false; // a mouse button is down on the tree view
    bool pressServed_ = false;  // the press moved the selection and its piece was made current
    std::function<float()> randomSource_;
    std::vector<QTreeWidgetItem*> items_; // items_[n] is node n; items_[0] unused
    std::unique_ptr<Form2> form2_;

    // Controls, named as the designers know them.
    QGroupBox* frameName_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QPushButton* cmdRename_ = nullptr;
    QTreeWidget* treeView1_ = nullptr;
    wright::Canvas* pic1_ = nullptr;
    QPushButton* cmdDrawNew_ = nullptr;
    QPushButton* cmdDrawDel_ = nullptr;
    QPushButton* cmdDrawEnd_ = nullptr;
    QGroupBox* frameSnap_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QLineEdit* text6_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* cmdDrawCenter_ = nullptr;
    QLabel* label4_ = nullptr;
    QPushButton* cmdAutoCenter_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* command1_ = nullptr;
    QGroupBox* frameRandom_ = nullptr;
    QLineEdit* text7_[3] = {};
    QPushButton* command9_ = nullptr;
    QPushButton* command8_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label2_ = nullptr;
    QGroupBox* frameOffset_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command5_ = nullptr;
    QPushButton* command6_ = nullptr;
    QPushButton* command4_ = nullptr;
    QLabel* label3_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QLineEdit* text5_ = nullptr;
    QPushButton* cmdLoad_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* command10_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command7_ = nullptr;
    QMenu* mnuPop_ = nullptr;
};

} // namespace scrap
