#pragma once
#include "drawlist.h"

#include <QImage>
#include <QWidget>

namespace wright {

// A Qt colour as a drawing's colour.
inline Rgb ToRgb(const QColor& c) {
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}

// A drawing surface that keeps its picture until it is cleared, also when the window is covered.
// Drawn without antialiasing, so what a DrawList asks for lands on exact pixels.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr, QColor background = Qt::black);

    // Draws the list onto the kept picture and repaints. Gives the picture files that could not be
    // loaded (left out of the drawing).
    std::vector<std::string> Execute(const DrawList& list);

    const QImage& Image() const { return image_; }
    QRgb Pixel(int x, int y) const { return image_.pixel(x, y); }

signals:
    // Positions are the picture's whole pixels, at any screen scale.
    void MousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    void MouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The picture takes the widget's size; new area gets the background colour.
    void FitPicture();
    // Screen pixels per picture pixel, a whole number (see paintEvent).
    int Zoom() const;
    // The picture pixel under a pointer position; false where the pointer is over the widget but
    // beside the picture.
    bool PictureSpot(QPointF position, QPointF& spot) const;
    QPointF PointerPlace(const QMouseEvent& event) const;

    QImage image_;
    QColor background_;
};

} // namespace wright
