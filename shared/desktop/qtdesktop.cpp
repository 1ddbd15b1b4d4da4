#include "qtdesktop.h"
#include "qtext.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <initializer_list>
#include <utility>
#include <vector>

namespace wright {

namespace {

// Qt reads the patterns from the last parentheses of a filter's text, and with the details hidden it
// shows the text before them: the row's description is shown exactly as given ("All Files (*.*)"),
// while the patterns Qt uses follow it. "*.*" means every file, also one without a dot, so Qt gets "*".
QString QtFilter(const std::string& description, const std::string& pattern) {
    QString patterns = pattern == "*.*" ? QStringLiteral("*") : Q(pattern);
    return Q(description) + " (" + patterns + ")";
}

// A button of a box with captions of its own.
struct OwnButton {
    const char* caption;
    QMessageBox::ButtonRole role;
    MessageAnswer answer;
    bool shown = true;
};

// Shows the box with the buttons: the first is the default, the last is the one Escape and the close
// button press.
MessageAnswer AskWithOwnButtons(QMessageBox& box, std::initializer_list<OwnButton> buttons) {
    std::vector<std::pair<QPushButton*, MessageAnswer>> made;
    for (const OwnButton& b : buttons) {
        QPushButton* button = box.addButton(b.caption, b.role);
        if (!b.shown)
            button->hide();
        made.emplace_back(button, b.answer);
    }
    box.setDefaultButton(made.front().first);
    box.setEscapeButton(made.back().first);
    box.exec();
    for (const auto& [button, answer] : made) {
        if (box.clickedButton() == button)
            return answer;
    }
    return made.back().second;
}

QString ProgramTitle() {
    return QCoreApplication::applicationName();
}

} // namespace

QtDesktop::QtDesktop() {
    qApp->installEventFilter(this);
}

QtDesktop::~QtDesktop() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool QtDesktop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            // A key press reaches the focus widget of the window that has the focus (a box or an open
            // menu while one is up), then its parents: the window the Escape was pressed in.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::KeyRelease)
                escapeWindow_ = nullptr;
            else if (widget)
                escapeWindow_ = widget->window();
        }
    } else if (event->type() == QEvent::ApplicationDeactivate) {
        escapeWindow_ = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

FileChoice QtDesktop::RunDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(request.owner, Q(request.title), Q(request.initialFolder));
    // Qt's own dialog: the same on every desktop, and filters match names without regard to case.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name that does not exist is taken by the open dialog too.
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& [description, pattern] : request.filters)
        filters << QtFilter(description, pattern);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.front());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FileChoice::Cancel();
    QString path = dialog.selectedFiles().front();
    if (QFileInfo(path).isDir())
        return FileChoice::Cancel();
    return FileChoice::Chosen(path.toStdString(), QFileInfo(path).fileName().toStdString());
}

FileChoice QtDesktop::ShowOpenDialog(const FileDialogRequest& request) {
    return RunDialog(request, false);
}

FileChoice QtDesktop::ShowSaveDialog(const FileDialogRequest& request) {
    return RunDialog(request, true);
}

MessageAnswer QtDesktop::ShowMessage(QWidget* owner, const std::string& text, MessageIcon icon,
                                     MessageButtons buttons, const std::string& title) {
    QMessageBox box(owner);
    box.setWindowTitle(title.empty() ? ProgramTitle() : Q(title));
    // Messages break their lines with a carriage return.
    box.setText(Q(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    // Own captions rather than the platform theme's ("Close without Saving" on some desktops).
    if (buttons == MessageButtons::SaveDiscardCancel)
        return AskWithOwnButtons(box, {{"Save", QMessageBox::AcceptRole, MessageAnswer::Save},
                                       {"Discard", QMessageBox::DestructiveRole, MessageAnswer::Discard},
                                       {"Cancel", QMessageBox::RejectRole, MessageAnswer::Cancel}});
    // Escape or the box's close button decides nothing: the work stays where it is. The box has no
    // third button to show for that, so the one Escape presses is hidden.
    if (buttons == MessageButtons::RecoverDiscard)
        return AskWithOwnButtons(box, {{"Recover", QMessageBox::AcceptRole, MessageAnswer::Recover},
                                       {"Discard", QMessageBox::DestructiveRole, MessageAnswer::Discard},
                                       {"Cancel", QMessageBox::RejectRole, MessageAnswer::Cancel, false}});
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    int result = box.exec();
    if (buttons == MessageButtons::YesNo)
        return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    return MessageAnswer::Ok;
}

std::string QtDesktop::InputBox(QWidget* owner, const std::string& prompt, const std::string& title,
                                const std::string& defaultAnswer) {
    bool ok = false;
    QString answer = QInputDialog::getText(owner, title.empty() ? ProgramTitle() : Q(title),
                                           Q(prompt).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                                           QLineEdit::Normal, Q(defaultAnswer), &ok);
    return ok ? answer.toStdString() : std::string();
}

void QtDesktop::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(Q(text));
}

bool QtDesktop::IsEscapeDown(QWidget* window) {
    return window && escapeWindow_ && escapeWindow_ == window->window();
}

int QtDesktop::ScreenWidth() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

void QtDesktop::OpenInViewer(const std::string& path, const std::string&) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

void QtDesktop::ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtDesktop::RemoveFile(const std::string& path) {
    QFile file(Q(path));
    // The trash lets a designer take a removal back; a desktop without one gets a plain delete.
    return file.moveToTrash() || file.remove() || !file.exists();
}

} // namespace wright
