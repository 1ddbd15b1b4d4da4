#include "form2.h"

#include "controls.h"
#include "paths.h"
#include "savefolder.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

namespace scrap {

using wright::controls::Label;
using wright::controls::Make;

Form2::Form2(QWidget* owner) : QDialog(owner) {
    setObjectName("Form2");
    setWindowTitle("Select Save Folder");
    setModal(true);
    // A fixed dialog border, no control box, no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(385, 385);

    auto* panel = Make<QWidget>(this, "picFolder", 0, 0, 385, 385);

    drive1_ = Make<QComboBox>(panel, "Drive1", 4, 4, 373, 21);
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            roots << volume.rootPath();
    roots.removeDuplicates();
    roots.sort();
    roots.removeAll("/");
    roots.prepend("/");
    drive1_->addItems(roots);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath("/");
    dir1_ = Make<QTreeView>(panel, "Dir1", 4, 32, 373, 321);
    dir1_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c)
        dir1_->hideColumn(c);
    dir1_->setHeaderHidden(true);
    dir1_->setIndentation(12);

    // Plain push buttons: unlike the main window's, they take the focus when clicked.
    auto* cancel = Make<QPushButton>(panel, "Command9", 4, 356, 69, 21);
    cancel->setText("Cancel");
    Label(panel, "Label6", "Select the directory to save this rock", 80, 360, 221, 13, Qt::AlignCenter);
    auto* ok = Make<QPushButton>(panel, "Command8", 308, 356, 69, 21);
    ok->setText("OK");
    ok->setDefault(true);

    connect(cancel, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(ok, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(drive1_, &QComboBox::currentTextChanged, this, [this] { Drive1_Change(); });
    // The folder list fills and sorts itself in the background, and every folder that arrives above
    // the chosen one shifts it: it is brought back into view as that happens, until the user browses.
    // So the list comes to rest once on the chosen folder per showing, and a folder the user opens
    // later never pulls it back.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (LiesInside(folder_.toStdString(), QDir::cleanPath(path).toStdString()))
            QueueScroll();
    });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { QueueScroll(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { QueueScroll(); });
    // Once the user browses, the list stays where the user put it.
    auto userBrowsed = [this] {
        if (!scrolling_)
            scrollPending_ = false;
    };
    connect(dir1_, &QTreeView::expanded, this, userBrowsed);
    connect(dir1_, &QTreeView::collapsed, this, userBrowsed);
    connect(dir1_->verticalScrollBar(), &QScrollBar::actionTriggered, this, userBrowsed);
    connect(dir1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, userBrowsed](const QModelIndex& index) {
                userBrowsed();
                if (index.isValid())
                    folder_ = model_->filePath(index);
            });
    Form_Load();
}

void Form2::Form_Load() {
    QString program = QString::fromStdString(wright::ContentFolder());
    QString junk = QString::fromStdString(wright::DataFolder("Junk"));
    SetFolder(QDir(junk).exists() ? junk : program);
}

void Form2::SetFolder(const QString& folder) {
    std::vector<std::string> drives;
    for (int i = 0; i < drive1_->count(); ++i)
        drives.push_back(drive1_->itemText(i).toStdString());
    QString root = QString::fromStdString(DriveOf(folder.toStdString(), drives));
    {
        QSignalBlocker block(drive1_);
        drive1_->setCurrentText(root);
    }
    folder_ = folder;
    dir1_->setRootIndex(model_->index(root));
    StartScrolling();
}

void Form2::StartScrolling() {
    scrollPending_ = true;
    ShowChosenFolder();
}

void Form2::QueueScroll() {
    if (!scrollPending_ || scrollQueued_)
        return;
    scrollQueued_ = true;
    // After the list has laid out what arrived.
    QTimer::singleShot(0, this, [this] {
        scrollQueued_ = false;
        if (scrollPending_)
            ShowChosenFolder();
    });
}

void Form2::ShowChosenFolder() {
    QModelIndex index = model_->index(folder_);
    if (!index.isValid())
        return;
    scrolling_ = true;
    dir1_->setCurrentIndex(index);
    dir1_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    scrolling_ = false;
}

QString Form2::Folder() const {
    return folder_;
}

void Form2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    StartScrolling();
    dir1_->setFocus();
}

void Form2::Drive1_Change() {
    SetFolder(drive1_->currentText());
}

void Form2::Command8_Click() {
    CancelledOps = false;
    done(QDialog::Accepted);
}

void Form2::Command9_Click() {
    CancelledOps = true;
    done(QDialog::Rejected);
}

void Form2::reject() {
    // Escape cancels as the Cancel button does.
    CancelledOps = true;
    QDialog::reject();
}

} // namespace scrap
