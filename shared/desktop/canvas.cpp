#include "canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace wright {

namespace {

QColor Q(Rgb c) { return QColor(c.r, c.g, c.b); }

QPen OnePixel(Rgb c) {
    QPen pen(Q(c));
    pen.setWidth(0); // cosmetic: the fast one-pixel path, both end pixels drawn
    pen.setCapStyle(Qt::SquareCap); // both end pixels drawn
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

Canvas::Canvas(QWidget* parent, QColor background) : QWidget(parent), background_(background) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(background_);
}

void Canvas::resizeEvent(QResizeEvent*) {
    if (image_.size() == size())
        return;
    if (!followsSize_ && image_.width() > 1) {
        // A fixed canvas keeps its picture; it only gets its size once.
        return;
    }
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(background_);
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = grown;
}

std::vector<std::string> Canvas::Execute(const DrawList& list) {
    if (image_.size() != size() && width() > 0 && height() > 0) {
        QResizeEvent e(size(), image_.size());
        bool follows = followsSize_;
        followsSize_ = true;
        resizeEvent(&e);
        followsSize_ = follows;
    }
    std::vector<std::string> failed;
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto setInvert = [&](bool on) {
        p.setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
    };
    bool invert = false;
    for (const DrawOp& op : list.Ops()) {
        if (auto* o = std::get_if<ClearOp>(&op)) {
            setInvert(false);
            p.fillRect(image_.rect(), Q(o->colour));
            setInvert(invert);
        } else if (auto* o = std::get_if<LineOp>(&op)) {
            p.setPen(OnePixel(invert ? colour::White : o->colour));
            p.drawLine(o->from.x, o->from.y, o->to.x, o->to.y);
        } else if (auto* o = std::get_if<PolylineOp>(&op)) {
            if (o->points.empty())
                continue;
            p.setPen(OnePixel(invert ? colour::White : o->colour));
            QVector<QPoint> pts;
            pts.reserve(static_cast<int>(o->points.size()));
            for (Pt pt : o->points)
                pts.append(QPoint(pt.x, pt.y));
            if (pts.size() == 1)
                p.drawPoint(pts.front());
            else
                p.drawPolyline(pts.data(), pts.size());
        } else if (auto* o = std::get_if<PointOp>(&op)) {
            QColor c = Q(invert ? colour::White : o->colour);
            int w = std::max(1, o->width);
            // A square dot centred on the point: an odd width spreads evenly, an even one leans up-left.
            int before = w / 2;
            p.fillRect(QRect(o->at.x - before, o->at.y - before, w, w), c);
        } else if (auto* o = std::get_if<CircleOp>(&op)) {
            p.setPen(OnePixel(invert ? colour::White : o->colour));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPoint(o->centre.x, o->centre.y), o->radius, o->radius);
        } else if (auto* o = std::get_if<BackgroundOp>(&op)) {
            QImage picture;
            if (o->path.empty() || !picture.load(QString::fromStdString(o->path))) {
                failed.push_back(o->path);
                continue;
            }
            p.drawImage(0, 0, picture);
        } else if (auto* o = std::get_if<InvertOp>(&op)) {
            invert = o->on;
            setInvert(invert);
        }
    }
    p.end();
    update();
    return failed;
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), background_);
    p.drawImage(event->rect().topLeft(), image_, event->rect());
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    emit MousePressed(event->button(), event->modifiers(), event->position().x(), event->position().y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMoved(event->buttons(), event->modifiers(), event->position().x(), event->position().y());
}

} // namespace wright
