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
    void Fill(QRgb c) { FillRows(0, h_, c); }
    // Every pixel of the rows from top up to bottom (left out).
    void FillRows(int top, int bottom, QRgb c) {
        QRgb* first = bits_ + top * stride_;
        size_t count = static_cast<size_t>((bottom - top) * stride_);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        // The processor's string store writes whole cache lines without reading them first, where a loop
        // of vector stores reads every line of the picture from memory only to overwrite it.
        asm volatile("rep stosl" : "+D"(first), "+c"(count) : "a"(c) : "memory");
#else
        std::fill_n(first, count, c);
#endif
    }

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

    // A walk of pixel offsets from a start whose every pixel is inside the picture.
    template <typename Steps> void Walk(QPoint from, const Steps& walk, QRgb c) {
        QRgb* origin = bits_ + static_cast<ptrdiff_t>(from.y()) * stride_ + from.x();
        for (int k = 0; k < walk.count; ++k)
            origin[walk.y[k] * stride_ + walk.x[k]] = c;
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

    int Height() const { return h_; }
    bool Inside(QPoint p) const {
        return static_cast<unsigned>(p.x()) < static_cast<unsigned>(w_) &&
               static_cast<unsigned>(p.y()) < static_cast<unsigned>(h_);
    }

private:
    static constexpr long long kMaxWalk = 1 << 16;
    QRgb* bits_;
    ptrdiff_t stride_;
    int w_, h_;
    bool invert_ = false;
};

// A run of lines and one-pixel dots in one colour, drawn without inverting, comes out the same in any
// order: every pixel it touches takes that colour. A long run (a field's thousands of short segments) is
// drawn band of rows by band of rows rather than in the order given, so the picture is walked once from
// top to bottom instead of once for every column of segments: in list order each segment touches ten
// rows a picture-width apart, and at full HD that waits on memory at nearly every pixel. A clear just
// before such a run is done band by band with it, a little ahead of the marks, so each band is written
// while it is still in the cache rather than the whole picture twice over.
constexpr size_t kShortRunLength = 64;
constexpr int kBandShift = 4;        // bands of 16 rows: a band of a full-HD picture fits in the cache
constexpr int kShortLineExtent = 32; // longer lines are drawn in list order, after the bands

// The pixels of every short line, from its start towards its end (left out), as PixelWriter::Line walks
// them: the walk depends only on the end's offset from the start, so a run of thousands of short lines
// looks each one up instead of stepping through its branches pixel by pixel.
class ShortWalks {
public:
    static constexpr int Reach = 16; // offsets up to this in x and in y

    struct Walk {
        uint8_t count = 0;
        int8_t x[Reach], y[Reach];
    };

    static const ShortWalks& Get() {
        static const ShortWalks walks;
        return walks;
    }
    // The walk to (dx, dy), both within Reach.
    const Walk& To(int dx, int dy) const {
        return walks_[static_cast<size_t>((dy + Reach) * Side + dx + Reach)];
    }

private:
    static constexpr int Side = 2 * Reach + 1;

    ShortWalks() {
        // The same steps as PixelWriter::Line.
        for (int ey = -Reach; ey <= Reach; ++ey)
            for (int ex = -Reach; ex <= Reach; ++ex) {
                Walk& walk = walks_[static_cast<size_t>((ey + Reach) * Side + ex + Reach)];
                const int dx = std::abs(ex), dy = std::abs(ey);
                const int sx = 0 < ex ? 1 : -1, sy = 0 < ey ? 1 : -1;
                int err = dx - dy, x = 0, y = 0;
                while (x != ex || y != ey) {
                    walk.x[walk.count] = static_cast<int8_t>(x);
                    walk.y[walk.count] = static_cast<int8_t>(y);
                    ++walk.count;
                    const int e2 = 2 * err;
                    if (e2 > -dy) {
                        err -= dy;
                        x += sx;
                    }
                    if (e2 < dx) {
                        err += dx;
                        y += sy;
                    }
                }
            }
    }

    Walk walks_[Side * Side];
};

// The colour of a line or a one-pixel dot; null for any other op.
const Rgb* RunColour(const DrawOp& op) {
    if (auto* o = std::get_if<LineOp>(&op))
        return &o->colour;
    if (auto* o = std::get_if<PointOp>(&op); o && o->width == 1)
        return &o->colour;
    return nullptr;
}

// The end of the run of same-coloured lines and one-pixel dots that starts at ops[from] (from itself
// when ops[from] is neither).
size_t SameColourRunEnd(const std::vector<DrawOp>& ops, size_t from) {
    const Rgb* colour = RunColour(ops[from]);
    if (!colour)
        return from;
    size_t end = from + 1;
    for (; end < ops.size(); ++end) {
        const Rgb* next = RunColour(ops[end]);
        if (!next || !(*next == *colour))
            break;
    }
    return end;
}

// A short line inside the picture, or a dot (from == to), as the run draws it.
struct ShortMark {
    QPoint from, to;
};

// Draws ops[from, end), a run of one colour; with `clear`, fills the whole picture with it first.
template <typename DrawLine>
void DrawSameColourRun(const std::vector<DrawOp>& ops, size_t from, size_t end, std::optional<QRgb> clear,
                       PixelWriter& pixels, DrawLine& line) {
    const int h = pixels.Height();
    const size_t bands = static_cast<size_t>(h >> kBandShift) + 1;
    // The marks that lie wholly inside the picture and are short, with their bands; the others are drawn
    // after them.
    std::vector<ShortMark> marks;
    std::vector<uint32_t> markBand;
    std::vector<size_t> others;
    marks.reserve(end - from);
    markBand.reserve(end - from);
    std::vector<uint32_t> inBand(bands + 1, 0);
    for (size_t i = from; i < end; ++i) {
        ShortMark m;
        if (auto* o = std::get_if<LineOp>(&ops[i])) {
            m = {QPoint(o->from.x, o->from.y), QPoint(o->to.x, o->to.y)};
            if (m.from == m.to)
                continue; // a line from a point to itself draws nothing
            if (!pixels.Inside(m.from) || !pixels.Inside(m.to) ||
                std::abs(m.from.x() - m.to.x()) > kShortLineExtent ||
                std::abs(m.from.y() - m.to.y()) > kShortLineExtent) {
                others.push_back(i);
                continue;
            }
        } else {
            const Pt at = std::get<PointOp>(ops[i]).at;
            m = {QPoint(at.x, at.y), QPoint(at.x, at.y)};
            if (!pixels.Inside(m.from))
                continue; // a one-pixel dot outside leaves no trace
        }
        const uint32_t band = static_cast<uint32_t>(std::min(m.from.y(), m.to.y()) >> kBandShift);
        marks.push_back(m);
        markBand.push_back(band);
        ++inBand[band + 1];
    }
    for (size_t k = 1; k < inBand.size(); ++k)
        inBand[k] += inBand[k - 1];
    std::vector<ShortMark> sorted(marks.size());
    for (size_t k = 0; k < marks.size(); ++k)
        sorted[inBand[markBand[k]]++] = marks[k]; // inBand[b] ends as the end of band b
    const QRgb c = Argb(*RunColour(ops[from]));
    int clearedTo = clear ? 0 : h; // rows above it are cleared
    size_t next = 0;
    const ShortWalks& walks = ShortWalks::Get();
    for (size_t band = 0; band < bands; ++band) {
        if (clearedTo < h) {
            // Every row a mark of this band can reach is cleared before it is drawn.
            const int reach = std::min(h, static_cast<int>((band + 1) << kBandShift) + kShortLineExtent);
            if (reach > clearedTo) {
                pixels.FillRows(clearedTo, reach, *clear);
                clearedTo = reach;
            }
        }
        for (; next < inBand[band]; ++next) {
            const ShortMark& m = sorted[next];
            const int dx = m.to.x() - m.from.x(), dy = m.to.y() - m.from.y();
            if (dx == 0 && dy == 0)
                pixels.Put(m.from.x(), m.from.y(), c);
            else if (std::abs(dx) <= ShortWalks::Reach && std::abs(dy) <= ShortWalks::Reach)
                pixels.Walk(m.from, walks.To(dx, dy), c);
            else
                pixels.Line(m.from, m.to, c);
        }
    }
    if (clearedTo < h)
        pixels.FillRows(clearedTo, h, *clear);
    for (size_t i : others) {
        const LineOp& o = std::get<LineOp>(ops[i]);
        line(QPoint(o.from.x, o.from.y), QPoint(o.to.x, o.to.y), o.colour);
    }
}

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
    const std::vector<DrawOp>& ops = list.Ops();
    for (size_t i = 0; i < ops.size(); ++i) {
        const DrawOp& op = ops[i];
        if (!invert) {
            // A clear followed by a long run is done with it, band by band.
            const bool cleared = std::holds_alternative<ClearOp>(op) && i + 1 < ops.size();
            const size_t first = cleared ? i + 1 : i;
            if (const size_t end = SameColourRunEnd(ops, first); end - first >= kShortRunLength) {
                std::optional<QRgb> clear;
                if (cleared)
                    clear = Argb(std::get<ClearOp>(op).colour);
                DrawSameColourRun(ops, first, end, clear, pixels, line);
                i = end - 1;
                continue;
            }
        }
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
