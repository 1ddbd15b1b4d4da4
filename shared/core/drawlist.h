#pragma once
// What a window wants drawn, as plain data: the core builds it, the Canvas executes it, tests read it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace wright {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

namespace colour {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Green{0, 255, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Grey{128, 128, 128};
} // namespace colour

struct Pt {
    int x = 0, y = 0;
    bool operator==(const Pt&) const = default;
};

struct ClearOp {
    Rgb colour;
};
// A 1-pixel line; both end pixels are drawn.
struct LineOp {
    Pt from, to;
    Rgb colour;
};
// One connected line through the points; every joint pixel is drawn once.
struct PolylineOp {
    std::vector<Pt> points;
    Rgb colour;
};
// A square dot of the given pen width centred on the point (width 1 is one pixel).
struct PointOp {
    Pt at;
    int width = 1;
    Rgb colour;
};
// A 1-pixel circle outline.
struct CircleOp {
    Pt centre;
    int radius = 0;
    Rgb colour;
};
// A picture file drawn at its own size from the top-left corner.
struct BackgroundOp {
    std::string path;
};
// While on, everything drawn inverts the pixels under it (drawing the same shape twice restores them).
struct InvertOp {
    bool on = false;
};

using DrawOp = std::variant<ClearOp, LineOp, PolylineOp, PointOp, CircleOp, BackgroundOp, InvertOp>;

class DrawList {
public:
    // Each op is built in its place in the list: no temporary variant to copy or move.
    void Clear(Rgb c) { ops_.emplace_back(std::in_place_type<ClearOp>, c); }
    void Line(Pt a, Pt b, Rgb c) { ops_.emplace_back(std::in_place_type<LineOp>, a, b, c); }
    void Polyline(std::vector<Pt> points, Rgb c) {
        ops_.emplace_back(std::in_place_type<PolylineOp>, std::move(points), c);
    }
    void Point(Pt at, int width, Rgb c) { ops_.emplace_back(std::in_place_type<PointOp>, at, width, c); }
    void Circle(Pt centre, int radius, Rgb c) {
        ops_.emplace_back(std::in_place_type<CircleOp>, centre, radius, c);
    }
    void Background(std::string path) {
        ops_.emplace_back(std::in_place_type<BackgroundOp>, std::move(path));
    }
    void Invert(bool on) { ops_.emplace_back(std::in_place_type<InvertOp>, on); }

    const std::vector<DrawOp>& Ops() const { return ops_; }
    bool Empty() const { return ops_.empty(); }
    void Reserve(size_t n) { ops_.reserve(n); }

private:
    std::vector<DrawOp> ops_;
};

} // namespace wright
