#pragma once
// What a whole render must leave on the drawing area, drawn from the long render on a canvas of its own.
#include "canvas.h"
#include "field.h"

#include <QColor>
#include <QImage>

#include <span>

namespace field::testing {

inline QImage ExpectedField(std::span<const GravPoint> points, int w, int h, QColor background) {
    wright::Canvas canvas;
    canvas.resize(w, h);
    wright::DrawList list;
    list.Clear(wright::ToRgb(background));
    AddSegments(RenderFieldEveryPixel(points, w, h), list);
    canvas.Execute(list);
    return canvas.Image();
}

} // namespace field::testing
