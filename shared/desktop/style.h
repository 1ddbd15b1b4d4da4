#pragma once
class QApplication;
class QWidget;

namespace wright {

// The compact look the windows' small fixed geometry was laid out for: a small UI font and controls
// with thin margins, so every caption shows whole at its given size.
void ApplyEditorStyle(QApplication& app);

// Places a widget at its given pixel position and size.
void Place(QWidget* widget, int x, int y, int width, int height);

} // namespace wright
