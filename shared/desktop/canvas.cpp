#include "canvas.h"

#include "safefile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace wright {

namespace {

constexpr std::size_t kMaxPictureBytes = 256u << 20;

QColor Q(Rgb c) {
    return QColor(c.r, c.g, c.b);
}
QRgb Argb(Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

QPen OnePixel(Rgb c) {
    QPen pen(Q(c));
    pen.setWidth(0); // cosmetic: one pixel wide
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// One-pixel lines and dots written straight into the picture: a redraw of thousands of short lines
// through QPainter spends most of its time in per-call set-up, not in pixels.
class PixelWriter {
public:
    explicit PixelWriter(QImage& image)
        : bits_(reinterpret_cast<QRgb*>(image.bits())), stride_(image.bytesPerLine() / 4), w_(image.width()),
          h_(image.height()) {}

    void SetInvert(bool on) { invert_ = on; }

    // Every pixel of the picture, padding of the lines included (a picture of 32-bit pixels has none).
    // Plain stores, not ones that bypass the caches: the drawing that follows a clear touches nearly every
    // line of the picture again, and finds it in the cache.
    void Fill(QRgb c) { std::fill_n(bits_, stride_ * h_, c); }

    void Put(int x, int y, QRgb c) {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(w_) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(h_))
            return;
        QRgb& px = bits_[static_cast<ptrdiff_t>(y) * stride_ + x];
        px = invert_ ? (px ^ 0x00FFFFFFu) | 0xFF000000u : c;
    }

    // Bresenham from a towards b, leaving out b itself as the platform's line drawing does: a line
    // from a point to itself draws nothing, and a polyline's joints are drawn once, by the segment
    // that starts there. False when the line is too long to walk pixel by pixel: the caller draws it
    // another way.
    bool Line(QPoint a, QPoint b, QRgb c) {
        const long long dx = std::llabs(static_cast<long long>(b.x()) - a.x());
        const long long dy = std::llabs(static_cast<long long>(b.y()) - a.y());
        if (dx > kMaxWalk || dy > kMaxWalk)
            return false;
        const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        long long err = dx - dy;
        int x = a.x(), y = a.y();
        if (!invert_ && Inside(a) && Inside(b)) {
            // The same walk with nothing to check per pixel: every pixel between two inside ends is inside.
            const ptrdiff_t stepY = sy * stride_;
            QRgb* px = bits_ + static_cast<ptrdiff_t>(y) * stride_ + x;
            while (x != b.x() || y != b.y()) {
                *px = c;
                long long e2 = 2 * err;
                if (e2 > -dy) {
                    err -= dy;
                    x += sx;
                    px += sx;
                }
                if (e2 < dx) {
                    err += dx;
                    y += sy;
                    px += stepY;
                }
            }
            return true;
        }
        while (x != b.x() || y != b.y()) {
            Put(x, y, c);
            long long e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
        return true;
    }

    void Square(QPoint centre, int width, QRgb c) {
        // Bounds in 64 bits: a centre near the end of the int range must not overflow.
        const long long before = width / 2;
        const long long top = std::max<long long>(centre.y() - before, 0);
        const long long bottom = std::min<long long>(centre.y() - before + width, h_);
        const long long left = std::max<long long>(centre.x() - before, 0);
        const long long right = std::min<long long>(centre.x() - before + width, w_);
        for (long long y = top; y < bottom; ++y)
            for (long long x = left; x < right; ++x)
                Put(static_cast<int>(x), static_cast<int>(y), c);
    }

private:
    bool Inside(QPoint p) const {
        return static_cast<unsigned>(p.x()) < static_cast<unsigned>(w_) &&
               static_cast<unsigned>(p.y()) < static_cast<unsigned>(h_);
    }

    static constexpr long long kMaxWalk = 1 << 16;
    QRgb* bits_;
    ptrdiff_t stride_;
    int w_, h_;
    bool invert_ = false;
};

} // namespace

Canvas::Canvas(QWidget* parent, QColor background) : QWidget(parent), background_(background) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // A click takes the keyboard focus, as a picture box's does: the keys leave the box typed in last.
    setFocusPolicy(Qt::ClickFocus);
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(background_);
}

void Canvas::resizeEvent(QResizeEvent*) {
    FitPicture();
}

void Canvas::FitPicture() {
    if (image_.size() == size() || size().isEmpty())
        return;
    // New area gets the background colour; what was drawn stays at the top left.
    QImage fitted(size(), QImage::Format_RGB32);
    fitted.fill(background_);
    QPainter p(&fitted);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = fitted;
}

std::vector<std::string> Canvas::Execute(const DrawList& list) {
    FitPicture(); // a widget not shown yet has had no resize event
    std::vector<std::string> failed;
    // The pixel writer first: taking the bits makes the picture our own (a copy handed out through Image()
    // keeps the old pixels), so the painter, begun later on the same picture, writes the same pixels.
    PixelWriter pixels(image_);
    bool invert = false;
    // The painter only for what the pixel writer does not draw (circles, pictures, very long lines): begun
    // on a full-screen picture it costs more than a whole field of short segments.
    std::optional<QPainter> painter;
    auto setInvert = [&](bool on) {
        if (painter)
            painter->setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination
                                           : QPainter::CompositionMode_SourceOver);
    };
    auto paint = [&]() -> QPainter& {
        if (!painter) {
            painter.emplace(&image_);
            painter->setRenderHint(QPainter::Antialiasing, false);
            setInvert(invert);
        }
        return *painter;
    };
    // A line too long to walk is left to the painter, with a flat cap so it too leaves out its last pixel.
    auto line = [&](QPoint a, QPoint b, Rgb c) {
        if (pixels.Line(a, b, Argb(c)))
            return;
        QPen pen = OnePixel(invert ? colour::White : c);
        pen.setCapStyle(Qt::FlatCap);
        paint().setPen(pen);
        paint().drawLine(a, b);
    };
    for (const DrawOp& op : list.Ops()) {
        if (auto* o = std::get_if<ClearOp>(&op)) {
            // Every pixel takes the colour, whatever the invert mode: written as whole words.
            pixels.Fill(Argb(o->colour));
        } else if (auto* o = std::get_if<LineOp>(&op)) {
            line(QPoint(o->from.x, o->from.y), QPoint(o->to.x, o->to.y), o->colour);
        } else if (auto* o = std::get_if<PolylineOp>(&op)) {
            const auto& pts = o->points;
            for (size_t i = 1; i < pts.size(); ++i)
                line(QPoint(pts[i - 1].x, pts[i - 1].y), QPoint(pts[i].x, pts[i].y), o->colour);
        } else if (auto* o = std::get_if<PointOp>(&op)) {
            // A square dot centred on the point: an odd width spreads evenly, an even one leans up-left.
            pixels.Square(QPoint(o->at.x, o->at.y), std::clamp(o->width, 1, 64), Argb(o->colour));
        } else if (auto* o = std::get_if<CircleOp>(&op)) {
            QPainter& p = paint();
            p.setPen(OnePixel(invert ? colour::White : o->colour));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPoint(o->centre.x, o->centre.y), o->radius, o->radius);
        } else if (auto* o = std::get_if<BackgroundOp>(&op)) {
            QImage picture;
            // Only an ordinary file of a sane size is handed to the image reader: a device or a pipe
            // chosen in a dialog would be read for ever.
            if (o->path.empty() || !IsReadableDocument(o->path, kMaxPictureBytes) ||
                !picture.load(QString::fromStdString(o->path))) {
                failed.push_back(o->path);
                continue;
            }
            paint().drawImage(0, 0, picture);
        } else if (auto* o = std::get_if<InvertOp>(&op)) {
            invert = o->on;
            setInvert(invert);
            pixels.SetInvert(invert);
        }
    }
    if (painter)
        painter->end();
    update();
    return failed;
}

int Canvas::Zoom() const {
    // A ratio a hair below a whole number is that number (Qt computes it from sizes in floating point).
    return std::max(1, static_cast<int>(std::floor(devicePixelRatioF() + 1e-3)));
}

// Painted in screen pixels, each picture pixel as a whole square of them: at 200% a square of 2 x 2,
// at 150% one screen pixel (the picture then shows smaller than the widget, at its top left, rather
// than smeared over uneven rows and columns or blurred).
void Canvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const qreal ratio = devicePixelRatioF();
    const int zoom = Zoom();
    const QRect dirty = QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio)
                            .toAlignedRect();
    if (ratio != 1)
        p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    const QRect shown(0, 0, image_.width() * zoom, image_.height() * zoom);
    for (const QRect& beside : QRegion(dirty).subtracted(shown))
        p.fillRect(beside, background_);
    const QRect part = dirty & shown;
    if (part.isEmpty())
        return;
    // The whole picture pixels the dirty part touches.
    const QRect source(QPoint(part.left() / zoom, part.top() / zoom),
                       QPoint(part.right() / zoom, part.bottom() / zoom));
    p.drawImage(QRect(source.topLeft() * zoom, source.size() * zoom), image_, source);
}

bool Canvas::PictureSpot(QPointF position, QPointF& spot) const {
    const qreal ratio = devicePixelRatioF();
    const int zoom = Zoom();
    // The screen pixel under the pointer; a position given in widget units at 150% comes back a hair
    // beside the whole screen pixel it was made from.
    const double x = std::floor((position.x() * ratio + 1e-6) / zoom);
    const double y = std::floor((position.y() * ratio + 1e-6) / zoom);
    // The picture takes the widget's size in its own pixels: only below 1 screen pixel per widget unit
    // (at 150%) is there widget beside it.
    const bool overWidget =
        position.x() >= 0 && position.x() < width() && position.y() >= 0 && position.y() < height();
    if (overWidget && (x >= width() || y >= height()))
        return false;
    spot = QPointF(x, y);
    return true;
}

// Where the pointer is, to the screen pixel. Qt hands a widget its mouse event's place, and the global
// place, rounded to whole widget units, which at 200% is half a picture pixel off for every other
// screen pixel. The place in the window (the scene) stays exact. An event made up without a scene
// place of its own (which then is the local place) keeps its local place.
QPointF Canvas::PointerPlace(const QMouseEvent& event) const {
    const QPointF exact = event.scenePosition() - mapTo(window(), QPointF(0, 0));
    const QPointF given = event.position();
    if (std::abs(exact.x() - given.x()) <= 0.5 && std::abs(exact.y() - given.y()) <= 0.5)
        return exact;
    return given;
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    QPointF at;
    if (PictureSpot(PointerPlace(*event), at))
        emit MousePressed(event->button(), event->modifiers(), at.x(), at.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    QPointF at;
    if (PictureSpot(PointerPlace(*event), at))
        emit MouseMoved(event->buttons(), event->modifiers(), at.x(), at.y());
}

} // namespace wright
