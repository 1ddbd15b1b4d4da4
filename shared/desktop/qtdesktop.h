/*
 * Puts the Desktop interface on Qt: file dialogs, message and input boxes, the clipboard, the
 * screen width, a viewer, event processing and file removal, all for the windows to call. It is
 * also a QObject, so it can watch other objects' events through eventFilter.
 */
#pragma once
#include "desktop.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace wright {

class QtDesktop : public QObject, public Desktop {
    Q_OBJECT
public:
    QtDesktop();
    ~QtDesktop() override;

    FileChoice ShowOpenDialog(const FileDialogRequest& request) override;
    FileChoice ShowSaveDialog(const FileDialogRequest& request) override;
    MessageAnswer ShowMessage(QWidget* owner, const std::string& text, MessageIcon icon,
                              MessageButtons buttons, const std::string& title) override;
    std::string InputBox(QWidget* owner, const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    void SetClipboardText(const std::string& text) override;
    bool IsEscapeDown(QWidget* window) override;
    int ScreenWidth() override;
    void OpenInViewer(const std::string& path, const std::string& workingFolder) override;
    void ProcessEvents() override;
    bool RemoveFile(const std::string& path) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One dialog routine serves both open and save; the save flag tells which of the two a request
    // is for.
    FileChoice RunDialog(const FileDialogRequest& request, bool save);
    // The window that had the focus when the Escape held now was pressed; null while none is held.
    QPointer<QWidget> escapeWindow_;
};

} // namespace wright
