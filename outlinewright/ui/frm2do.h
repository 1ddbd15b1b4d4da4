#pragma once
// The 2do editor's window: the canvas on which vertices are placed with the mouse, the preview, the
// vertex data, the mesh list with its Rename / New / Remove menu, and the buttons that edit the current mesh.
#include "crashrecovery.h"
#include "meshcanvas.h"
#include "meshrecord.h"
#include "undohistory.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace wright {
class Canvas;
class Desktop;
} // namespace wright

namespace outline {

// The window's document as the undo history keeps it: every mesh with its list entry's name and box,
// and which one is current. A mesh, an entry and the whole list of entries are each shared between
// snapshots for as long as they stay unchanged, so a step costs the history little more than what it
// changed.
struct MeshesSnapshot {
    struct Entry {
        std::shared_ptr<const MeshRecord> Mesh;
        std::string Name;
        bool Checked = true;
        int Id = 0; // the mesh's own number for its whole life, through undo and redo
    };
    using EntryList = std::vector<std::shared_ptr<const Entry>>;
    std::shared_ptr<const EntryList> Entries = std::make_shared<const EntryList>();
    int16_t Current = 0;
    // Equal when the meshes, names and boxes are; which one is current is the view's, not a change.
    bool operator==(const MeshesSnapshot& other) const;
};

class Frm2do : public QWidget {
    Q_OBJECT
public:
    explicit Frm2do(wright::Desktop& desktop, QWidget* parent = nullptr);
    ~Frm2do() override;

    // Shows the window and asks for the name of the first mesh.
    void Start();

    // The meshes, one per entry of List1 and in its order; the name and the check box are the entry's.
    const std::vector<MeshRecord>& Meshes() const { return meshes_; }
    int16_t CurrentMesh() const { return currentMesh_; }
    const std::string& FileName() const { return fileName_; }
    bool PlaceCentreArmed() const { return placeCentreArmed_; }
    const MeshView& View() const { return view_; }
    wright::Canvas* BigPic() const { return bigPic_; }
    wright::Canvas* LittlePic() const { return littlePic_; }
    QListWidget* List1() const { return list1_; }
    QMenu* MnuPop() const { return mnuPop_; }

    // The most meshes the list holds: its index is a 16-bit number.
    static constexpr int MaxMeshes = 32768;

    void Form_Load();
    void BigPic_MouseDown(Qt::MouseButton button, double x, double y);
    void BigPic_MouseMove(double x, double y);
    void Check1_Click();
    void Command1_Click(); // Load
    void Command2_Click(); // Save
    void Command4_Click(); // Clear Lines
    void Command5_Click(); // Delete Vertex
    void Command7_Click(); // Place Center
    void opt1_Click(int index);
    void List1_Click();
    void mnuRename_Click();
    void mnuNew_Click();
    void mnuRemove_Click();

    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z).
    void Undo();
    void Redo();
    wright::UndoHistory<MeshesSnapshot>& History() { return history_; }
    // Whether a mesh holds vertices that are in no file: different from what was last loaded into it or
    // saved from it, or never loaded or saved and not empty. Names and boxes are not kept in files.
    bool IsModified() const;

    // Unsaved meshes are kept against a crash; at start, work a killed editor left is offered once.
    wright::CrashRecovery& Recovery() { return recovery_; }
    // Asks whether to recover work left by an editor that did not close; Recover puts its meshes in
    // place of the window's as one step. False when nothing was taken up.
    bool OfferRecovery();

    void RedrawAll();
    void DrawCanvas();
    void DrawPreview();
    void ShowVertexData();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MeshesSnapshot TakeSnapshot();
    void RestoreSnapshot(const MeshesSnapshot& snapshot);
    // The meshes as they stand, to be written for recovery on the worker.
    std::function<wright::RecoveryDocument()> TakeForRecovery();
    // Puts recovered meshes in place as one step; false (message shown, window unchanged) when a kept
    // file cannot be read.
    bool TakeUpRecovered(const wright::RecoveryDocument& doc);
    // Saves the current mesh through the save dialog; false when cancelled or refused.
    bool SaveCurrentMesh();
    // The row of the first mesh with unsaved vertices, or -1.
    int FirstUnsavedRow() const;
    void BuildControls();
    void ConnectControls();
    // Appends a mesh with the name and makes it the current, selected one; false (message shown) when
    // the list is full.
    bool CreateMesh(const std::string& name);
    bool RefuseWhenListFull();
    // Empties the current mesh and redraws: Clear Lines.
    void EmptyCurrentMesh();
    // Makes the entry the list's selected one and runs the selection handler once.
    void SelectEntry(int row);
    MeshRecord* Current();
    MeshScene Scene() const;

    wright::Desktop& desktop_;

    wright::Canvas* bigPic_ = nullptr;
    wright::Canvas* littlePic_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    std::array<QRadioButton*, 2> opt1_{};
    QCheckBox* check1_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command7_ = nullptr;
    QPushButton* command5_ = nullptr;
    QListWidget* list1_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QMenu* mnuPop_ = nullptr;

    std::vector<MeshRecord> meshes_;
    std::vector<int> meshIds_; // one per mesh, in step with meshes_
    int nextMeshId_ = 1;
    // The file each mesh was last loaded from or saved to, and what it holds, by the mesh's number.
    struct MeshOnDisk {
        std::string Path;
        std::shared_ptr<const MeshRecord> Held;
    };
    std::map<int, MeshOnDisk> onDisk_;
    MeshesSnapshot lastSnapshot_; // the meshes it holds are shared by the next snapshot where unchanged
    wright::UndoHistory<MeshesSnapshot> history_;
    int16_t currentMesh_ = 0;
    std::string fileName_;
    MeshView view_;
    bool placeCentreArmed_ = false;
    int rowAtPress_ = -1;            // the list's selected entry when the left button went down on it
    wright::CrashRecovery recovery_; // last: it reads the meshes until it is gone
};

} // namespace outline
