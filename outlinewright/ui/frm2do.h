#pragma once
// The 2do editor's window: the canvas on which vertices are placed with the mouse, the preview, the
// vertex data, the mesh list with its Rename / New / Remove menu, and the buttons that edit the current mesh.
#include "documentsession.h"
#include "meshcanvas.h"
#include "meshdocument.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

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

class Frm2do : public QWidget {
    Q_OBJECT
public:
    explicit Frm2do(wright::Desktop& desktop, QWidget* parent = nullptr);
    ~Frm2do() override;

    // Shows the window and asks for the name of the first mesh.
    void Start();

    // The document the window shows: the meshes in List1's order with their names and boxes, the
    // current mesh, an armed Place Center, the file name and each mesh's file.
    const MeshDocument& Document() const { return doc_; }
    const std::vector<MeshRecord>& Meshes() const { return doc_.Meshes(); }
    int16_t CurrentMesh() const { return doc_.CurrentMesh(); }
    const std::string& FileName() const { return doc_.FileName(); }
    bool PlaceCentreArmed() const { return doc_.PlaceCentreArmed(); }
    const MeshView& View() const { return view_; }
    wright::Canvas* BigPic() const { return bigPic_; }
    wright::Canvas* LittlePic() const { return littlePic_; }
    QListWidget* List1() const { return list1_; }
    QMenu* MnuPop() const { return mnuPop_; }

    static constexpr int MaxMeshes = MeshDocument::MaxMeshes;

    void Form_Load();
    void BigPic_MouseDown(Qt::MouseButton button, double x, double y);
    void BigPic_MouseMove(double x, double y);
    void Check1_Click();
    void Command1_Click(); // Load
    // .2do files dropped onto the window: each added as a mesh of its own, as Load adds the file chosen.
    void LoadDropped(const std::vector<std::string>& paths);
    void Command2_Click(); // Save
    void Command4_Click(); // Clear Lines
    void Command5_Click(); // Delete Vertex
    void Command7_Click(); // Place Center
    void opt1_Click(int index);
    void List1_Click();
    void mnuRename_Click();
    void mnuNew_Click();
    void mnuRemove_Click();

    // The meshes' life: undo (Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z), unsaved work (a mesh holding vertices
    // that are in no file; names and boxes are in no file), crash recovery, the close question asked
    // about each unsaved mesh in turn, and the save through the dialog. Its path is FileName.
    using MeshSession = wright::DocumentSession<MeshesSnapshot>;
    MeshSession& Session() { return session_; }
    // At start, meshes a killed editor left are offered back ("Recover"), in place of the window's.
    bool OfferRecovery() { return session_.OfferRecovery(); }

    void RedrawAll();
    void DrawCanvas();
    void DrawPreview();
    void ShowVertexData();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What only the window knows, for its session: the document taken, put back and shown, kept on the
    // worker, and taken up from a kept entry.
    MeshSession::Port SessionPort();
    void RestoreSnapshot(const MeshesSnapshot& snapshot);
    // Puts recovered meshes in place; false (message shown, window unchanged) when a kept file cannot
    // be read.
    bool TakeUpKept(const wright::RecoveryDocument& kept);

    // Saves the current mesh through the save dialog; false when cancelled or refused.
    bool SaveCurrentMesh();
    // Reads the file and adds it as a new mesh named after its path; a file that cannot be read is
    // refused with its message and adds nothing.
    void AddMeshFromFile(const std::string& path);
    // Reads the file of the mesh with the number again (another program changed it); false, with the
    // load's message shown and the mesh as it was, when it does not read.
    bool ReloadMesh(int id);
    void BuildControls();
    void ConnectControls();
    // Appends a mesh with the name and shows it as the current, selected one; false (message shown)
    // when the list is full.
    bool CreateMesh(const std::string& name);
    // Asks for the name of a new mesh ("Untitled" when none is given) and creates it.
    void AskForNewMesh();
    bool RefuseWhenListFull();
    // Makes the mesh in the row current and shows it as the list's selection handler does.
    void SelectEntry(int row);

    // Showing the document: List1 holds one entry per mesh with its name and box, and its one selected
    // entry is the current mesh; the caption, the Drawing Type buttons and the drawing follow that mesh
    // as the list's selection handler shows it.
    void ShowDocument();
    void ShowList();
    void ShowSelection();
    void ShowCurrentMesh();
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

    MeshDocument doc_;
    MeshView view_;
    int rowAtPress_ = -1; // the list's selected entry when the left button went down on it
    MeshSession session_; // last: its crash recovery reads the meshes until it is gone
};

} // namespace outline
