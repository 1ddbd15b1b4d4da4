#pragma once
// Where a frame's border runs, as drawn: its top line must pass above the frame's controls, behind the
// title, and never through a control's caption.
#include <QGroupBox>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace wright::testing {

// The frames of the window (nested ones too) whose border crosses one of their controls: just inside
// the right-hand border, the rows from below the title's middle to the lowest control must all be the
// frame's background. Empty when every border runs round its controls.
inline QStringList FramesWhoseBorderCrossesTheirControls(QWidget* window) {
    QStringList crossing;
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        if (!frame->isVisible())
            continue;
        int bottom = 0;
        for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->isVisible())
                bottom = std::max(bottom, control->geometry().bottom());
        const QImage image = frame->grab().toImage();
        const int x = image.width() - 2;
        const QRgb background = image.pixel(x, 9);
        for (int y = 9; y <= std::min(bottom, image.height() - 4); ++y)
            if (image.pixel(x, y) != background) {
                crossing << frame->objectName();
                break;
            }
    }
    return crossing;
}

} // namespace wright::testing
