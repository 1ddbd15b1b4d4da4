#pragma once
// "Select Save Folder": picks the folder a tree is saved into. Hidden, not destroyed, when it closes,
// so it opens again on the folder chosen last.
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace scrap {

class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* owner);

    bool CancelledOps = true;

    // The folder chosen in Dir1; empty when none.
    QString Folder() const;
    void SetFolder(const QString& folder);

    void Form_Load();
    void Drive1_Change();
    void Command8_Click(); // OK
    void Command9_Click(); // Cancel

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void StartScrolling();
    void QueueScroll();
    void ShowChosenFolder();

    QComboBox* drive1_ = nullptr;
    QTreeView* dir1_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QString folder_;
    bool scrollPending_ = true; // the chosen folder is still to be brought into view in this showing
    bool scrollQueued_ = false;
    bool scrolling_ = false; // the list moves because the program moves it
};

} // namespace scrap
