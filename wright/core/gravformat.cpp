// .grav files through the gravity editor's core.
#include "field.h"
#include "findings.h"
#include "format.h"
#include "gravpoints.h"
#include "numbers.h"
#include "valueline.h"

namespace wright::cli {

namespace {

// The gravity editor starts with a 640 x 480 drawing area.
constexpr Size kGravArea{640, 480};

// The line of the first value of point i: the count, then five lines per point.
int PointLine(int i) {
    return 2 + 5 * i;
}

// An unknown kind is named by its number, such as "kind 7", so a diff still shows the change.
std::string KindWord(int16_t kind) {
    switch (kind) {
    case field::KindFalloff:
        return "falloff";
    case field::KindDist2:
        return "dist^2 falloff";
    case field::KindFlat:
        return "flat";
    default:
        return "kind " + std::to_string(kind);
    }
}

// Each file is read on its own with no state kept between them. Check and Diff walk GravPoints up
// to Count(), while Dump and Render take InUse().
class Grav : public Format {
public:
    std::string Name() const override { return "grav"; }
    std::string Extension() const override { return ".grav"; }

    size_t Check(const std::vector<std::string>& files, std::vector<Finding>& findings) const override {
        for (const std::string& path : files) {
            field::GravDocument doc;
            wright::ValueLineReader reader;
            try {
                // The reader is kept outside the call so that its RoundedFields can be asked for
                // after the read. A throw becomes one finding, with the path as the fallback file,
                // and the loop moves on to the next file.
                reader.Open(path);
                doc = field::ReadGravFile(reader);
            } catch (const std::exception& e) {
                findings.push_back(FaultFrom(e, path));
                continue;
            }
            for (const auto& r : reader.RoundedFields())
                findings.push_back({path, r.line,
                                    NotWholeWarning(r.line == 1 ? "the index of the last point" : "the kind",
                                                    r.text, r.value),
                                    true});
            for (int i = 0; i < doc.Count(); ++i) {
                const field::GravPoint& p = doc.GravPoints()[static_cast<size_t>(i)];
                // Points are measured in a 0 to 1 square, so x = 2.5 is flagged (more than 2),
                // while x = -0.5 is not (not below -1).
                if (FarOutside(p.X, p.Y, 1, 1))
                    findings.push_back({path, PointLine(i),
                                        "point " + std::to_string(i) + " lies at " + PointText(p.X, p.Y) +
                                            ", far outside the drawing area (0 to 1 across and down)",
                                        true});
                if (p.Kind < field::KindFalloff || p.Kind > field::KindFlat)
                    findings.push_back({path, PointLine(i) + 3,
                                        "point " + std::to_string(i) + " has kind " + std::to_string(p.Kind) +
                                            ", none of 0, 1 or 2: it pulls as kind 0 (falloff)",
                                        true});
            }
        }
        // This counts every named file, including those whose read threw.
        return files.size();
    }

    // Throws when the file cannot be read. The object holds "format" first, then "points" in InUse
    // order.
    Json Dump(const std::string& path) const override {
        field::GravDocument doc = field::ReadGravFile(path);
        Json points = Json::Array();
        for (const field::GravPoint& p : doc.InUse()) {
            points.Push(std::move(Json::Object()
                                      .Add("x", Json::Number(p.X))
                                      .Add("y", Json::Number(p.Y))
                                      .Add("strength", Json::Number(p.Strength))
                                      .Add("kind", Json::Number(int32_t{p.Kind}))));
        }
        Json out = Json::Object();
        out.Add("format", Json::String(Name())).Add("points", std::move(points));
        return out;
    }

    // Points are paired slot by slot. If a has 3 points and b has 5, slots 0 to 2 are compared,
    // and 3 and 4 are reported as added.
    std::vector<std::string> Diff(const std::string& a, const std::string& b) const override {
        field::GravDocument da = field::ReadGravFile(a), db = field::ReadGravFile(b);
        Changes changes;
        const int common = std::min(da.Count(), db.Count());
        for (int i = 0; i < common; ++i) {
            const field::GravPoint& pa = da.GravPoints()[static_cast<size_t>(i)];
            const field::GravPoint& pb = db.GravPoints()[static_cast<size_t>(i)];
            const std::string prefix = "point " + std::to_string(i) + ": ";
            // Positions are compared as printed text, so coordinates that print alike count as
            // unmoved.
            std::string from = PointText(pa.X, pa.Y), to = PointText(pb.X, pb.Y);
            if (from != to)
                changes.Line(prefix + "moved from " + from + " to " + to);
            changes.Value(prefix, "strength", pa.Strength, pb.Strength);
            if (pa.Kind != pb.Kind)
                changes.Line(prefix + "falloff changed from " + KindWord(pa.Kind) + " to " +
                             KindWord(pb.Kind));
        }
        for (int i = common; i < db.Count(); ++i) {
            const field::GravPoint& p = db.GravPoints()[static_cast<size_t>(i)];
            changes.Line("point " + std::to_string(i) + ": added at " + PointText(p.X, p.Y) + ", strength " +
                         NumberText(p.Strength) + ", " + KindWord(p.Kind));
        }
        for (int i = common; i < da.Count(); ++i) {
            const field::GravPoint& p = da.GravPoints()[static_cast<size_t>(i)];
            changes.Line("point " + std::to_string(i) + ": removed (it was at " + PointText(p.X, p.Y) + ")");
        }
        return changes.Take();
    }

    Size CanvasSize() const override { return kGravArea; }
    // Render takes whatever size it is given. CanvasSize supplies only the default of 640 by 480.
    bool DrawsAnySize() const override { return true; }

    // What the editor shows after opening the file: the area cleared to black, as the window clears it
    // whatever the desktop's colours, and the rendered field.
    Picture Render(const std::string& path, Size size) const override {
        field::GravDocument doc = field::ReadGravFile(path);
        Picture picture;
        picture.size = size;
        picture.drawing.Clear(colour::Black);
        // The segments are appended after the clear, so they draw over the black.
        field::AddSegments(field::RenderField(doc.InUse(), size.width, size.height), picture.drawing);
        return picture;
    }
};

} // namespace

// One instance is built on the first call, and its address stays valid for Formats to hold.
const Format& GravFormat() {
    static const Grav format;
    return format;
}

} // namespace wright::cli
