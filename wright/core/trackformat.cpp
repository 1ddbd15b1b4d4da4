// .Track files through the track editor's core: the track, its canvas and its AI path test.
#include "findings.h"
#include "format.h"
#include "lap.h"
#include "numbers.h"
#include "trackcanvas.h"
#include "trackfile.h"

#include <memory>

namespace wright::cli {

namespace {

using course::TrackDocument;

// Where each value stands in the file, worked out from the counts the file holds.
struct TrackLines {
    explicit TrackLines(const TrackDocument& doc) {
        int line = 2 + 4 * doc.CheckpointCount() + 1; // the count, the checkpoints, the marker
        lastFence = line;
        ++line;
        for (int f = 0; f <= doc.LastFence(); ++f) {
            fenceStart.push_back(line);
            line += 1 + 2 * (doc.Fences()[static_cast<size_t>(f)].LastPoint + 1);
        }
        laps = line + 1; // after the fences' marker
        pathCount = laps + 5;
    }
    int Checkpoint(int i) const { return 2 + 4 * i; }
    int FencePoint(int f, int p) const { return fenceStart[static_cast<size_t>(f)] + 1 + 2 * p; }
    int Path(int i) const { return pathCount + 1 + 6 * i; }
    int lastFence = 0, laps = 0, pathCount = 0;
    std::vector<int> fenceStart;
};

float FileX(float x) {
    return x / course::CanvasWidth;
}
float FileY(float y) {
    return y / course::CanvasHeight;
}

Json Pair(float a, float b) {
    Json j = Json::Array();
    j.Push(Json::Number(a)).Push(Json::Number(b));
    return j;
}

class Track : public Format {
public:
    std::string Name() const override { return "track"; }
    std::string Extension() const override { return ".Track"; }

    size_t Check(const std::vector<std::string>& files, std::vector<Finding>& findings) const override {
        for (const std::string& path : files) {
            std::unique_ptr<TrackDocument> doc;
            try {
                doc = ReadTrack(path);
            } catch (const std::exception& e) {
                findings.push_back(FaultFrom(e, path));
                continue;
            }
            Warn(path, *doc, findings);
        }
        return files.size();
    }

    Json Dump(const std::string& path) const override {
        auto doc = ReadTrack(path);
        Json checkpoints = Json::Array();
        for (int i = 0; i < doc->CheckpointCount(); ++i) {
            const course::Checkpoint& c = doc->Checkpoints()[static_cast<size_t>(i)];
            checkpoints.Push(std::move(
                Json::Array().Push(Pair(FileX(c.X1), FileY(c.Y1))).Push(Pair(FileX(c.X2), FileY(c.Y2)))));
        }
        Json fences = Json::Array();
        for (int f = 0; f <= doc->LastFence(); ++f) {
            const course::Fence& fence = doc->Fences()[static_cast<size_t>(f)];
            Json points = Json::Array();
            for (int p = 0; p <= fence.LastPoint; ++p)
                points.Push(Pair(FileX(fence.Points[static_cast<size_t>(p)].X),
                                 FileY(fence.Points[static_cast<size_t>(p)].Y)));
            fences.Push(std::move(points));
        }
        auto pathJson = [](const course::PathPoint& p) {
            Json j = Json::Object();
            j.Add(
                 "gate",
                 std::move(
                     Json::Array().Push(Pair(FileX(p.X1), FileY(p.Y1))).Push(Pair(FileX(p.X2), FileY(p.Y2)))))
                .Add("centre", Pair(FileX(p.CentreX), FileY(p.CentreY)));
            return j;
        };
        Json paths = Json::Array();
        for (int i = 0; i < doc->PathCount(); ++i)
            paths.Push(pathJson(doc->Paths()[static_cast<size_t>(i)]));
        Json out = Json::Object();
        out.Add("format", Json::String(Name()))
            .Add("description", Json::String(doc->Description))
            .Add("laps", Json::String(doc->Laps))
            .Add("rescale", Json::String(doc->Rescale))
            .Add("screenWrapping", Json::Bool(doc->ScreenWrapping))
            .Add("checkpoints", std::move(checkpoints))
            .Add("fences", std::move(fences))
            .Add("pathPoints", std::move(paths))
            .Add("pathPointUnderConstruction", pathJson(doc->Paths()[static_cast<size_t>(doc->PathCount())]));
        return out;
    }

    std::vector<std::string> Diff(const std::string& a, const std::string& b) const override {
        auto da = ReadTrack(a), db = ReadTrack(b);
        Changes changes;
        changes.Value("", "description", Quoted(da->Description), Quoted(db->Description));
        changes.Value("", "laps", Quoted(da->Laps), Quoted(db->Laps));
        changes.Value("", "rescale", Quoted(da->Rescale), Quoted(db->Rescale));
        if (da->ScreenWrapping != db->ScreenWrapping)
            changes.Line(std::string("screen wrapping turned ") + (db->ScreenWrapping ? "on" : "off"));

        const int checks = std::min(da->CheckpointCount(), db->CheckpointCount());
        for (int i = 0; i < std::max(da->CheckpointCount(), db->CheckpointCount()); ++i) {
            const course::Checkpoint& ca = da->Checkpoints()[static_cast<size_t>(i)];
            const course::Checkpoint& cb = db->Checkpoints()[static_cast<size_t>(i)];
            const std::string prefix = "checkpoint " + std::to_string(i) + ": ";
            if (i >= checks) {
                changes.Line(i < db->CheckpointCount()
                                 ? prefix + "added from " + PointText(cb.X1, cb.Y1) + " to " +
                                       PointText(cb.X2, cb.Y2)
                                 : prefix + "removed (it ran from " + PointText(ca.X1, ca.Y1) + " to " +
                                       PointText(ca.X2, ca.Y2) + ")");
                continue;
            }
            changes.Points(prefix, "end", {{ca.X1, ca.Y1}, {ca.X2, ca.Y2}}, {{cb.X1, cb.Y1}, {cb.X2, cb.Y2}});
        }

        const int fences = std::min(da->LastFence(), db->LastFence()) + 1;
        auto points = [](const course::Fence& f) {
            std::vector<Changes::P> out;
            for (int p = 0; p <= f.LastPoint; ++p)
                out.push_back({f.Points[static_cast<size_t>(p)].X, f.Points[static_cast<size_t>(p)].Y});
            return out;
        };
        for (int f = 0; f < fences; ++f)
            changes.Points("fence " + std::to_string(f) + ": ", "point",
                           points(da->Fences()[static_cast<size_t>(f)]),
                           points(db->Fences()[static_cast<size_t>(f)]));
        for (int f = fences; f <= db->LastFence(); ++f)
            changes.Line("fence " + std::to_string(f) + ": added with " +
                         std::to_string(db->Fences()[static_cast<size_t>(f)].LastPoint + 1) + " points");
        for (int f = fences; f <= da->LastFence(); ++f)
            changes.Line("fence " + std::to_string(f) + ": removed");

        const int paths = std::min(da->PathCount(), db->PathCount());
        for (int i = 0; i < paths; ++i) {
            const course::PathPoint& pa = da->Paths()[static_cast<size_t>(i)];
            const course::PathPoint& pb = db->Paths()[static_cast<size_t>(i)];
            const std::string prefix = "path point " + std::to_string(i) + ": ";
            changes.Points(prefix, "gate end", {{pa.X1, pa.Y1}, {pa.X2, pa.Y2}},
                           {{pb.X1, pb.Y1}, {pb.X2, pb.Y2}});
            std::string from = PointText(pa.CentreX, pa.CentreY), to = PointText(pb.CentreX, pb.CentreY);
            if (from != to)
                changes.Line(prefix + "centre moved from " + from + " to " + to);
        }
        for (int i = paths; i < db->PathCount(); ++i) {
            const course::PathPoint& p = db->Paths()[static_cast<size_t>(i)];
            changes.Line("path point " + std::to_string(i) + ": added, gate from " + PointText(p.X1, p.Y1) +
                         " to " + PointText(p.X2, p.Y2) + ", centre " + PointText(p.CentreX, p.CentreY));
        }
        for (int i = paths; i < da->PathCount(); ++i)
            changes.Line("path point " + std::to_string(i) + ": removed");
        return changes.Take();
    }

    Size CanvasSize() const override {
        return {static_cast<int>(course::CanvasWidth), static_cast<int>(course::CanvasHeight)};
    }
    bool DrawsAnySize() const override { return false; }

    Picture Render(const std::string& path, Size size, Rgb) const override {
        auto doc = ReadTrack(path);
        Picture picture;
        picture.size = size;
        picture.drawing = course::DrawTrack(*doc, LoadedSelection(*doc), true);
        return picture;
    }

private:
    static void Warn(const std::string& path, const TrackDocument& doc, std::vector<Finding>& findings) {
        const TrackLines lines(doc);
        auto warn = [&](int line, std::string message) {
            findings.push_back({path, line, std::move(message), true});
        };
        const char* names[] = {"laps", "rescale", "description"};
        const std::string* texts[] = {&doc.Laps, &doc.Rescale, &doc.Description};
        for (int i = 0; i < 3; ++i)
            if (NeedsQuoting(*texts[i]))
                warn(lines.laps + i,
                     std::string("the ") + names[i] + " " + Quoted(*texts[i]) +
                         " needs quoting in the file (a comma or a leading blank); readers that "
                         "do not know quotes cut it");
        for (int i = 0; i < 2; ++i) {
            std::string corrected = *texts[i];
            if (!course::CheckTrackValue(corrected, i == 0))
                warn(lines.laps + i, std::string("the ") + names[i] + " " + Quoted(*texts[i]) +
                                         " is not valid: the editor's Save changes it to " +
                                         Quoted(corrected));
        }
        if (doc.PathCount() >= course::MaxCompletePaths)
            warn(lines.pathCount,
                 std::to_string(doc.PathCount()) +
                     " AI path points, the most the track holds: no further point can be added");
        const float w = course::CanvasWidth, h = course::CanvasHeight;
        for (int i = 0; i < doc.CheckpointCount(); ++i) {
            const course::Checkpoint& c = doc.Checkpoints()[static_cast<size_t>(i)];
            if (FarOutside(c.X1, c.Y1, w, h) || FarOutside(c.X2, c.Y2, w, h))
                warn(lines.Checkpoint(i), "checkpoint " + std::to_string(i) + " runs from " +
                                              PointText(c.X1, c.Y1) + " to " + PointText(c.X2, c.Y2) +
                                              ", far outside the 640 x 480 canvas");
        }
        for (int f = 0; f <= doc.LastFence(); ++f) {
            const course::Fence& fence = doc.Fences()[static_cast<size_t>(f)];
            for (int p = 0; p <= fence.LastPoint; ++p) {
                const course::FencePoint& pt = fence.Points[static_cast<size_t>(p)];
                if (FarOutside(pt.X, pt.Y, w, h)) {
                    warn(lines.FencePoint(f, p), "fence " + std::to_string(f) + ": point " +
                                                     std::to_string(p) + " lies at " + PointText(pt.X, pt.Y) +
                                                     ", far outside the 640 x 480 canvas");
                    break;
                }
            }
            if (fence.LastPoint >= 1) {
                const course::FencePoint& first = fence.Points[0];
                const course::FencePoint& last = fence.Points[static_cast<size_t>(fence.LastPoint)];
                if (!(first == last))
                    warn(lines.FencePoint(f, fence.LastPoint),
                         "fence " + std::to_string(f) + " is not closed: its last point " +
                             PointText(last.X, last.Y) + " is not its first " + PointText(first.X, first.Y));
            }
        }
        for (int i = 0; i < doc.PathCount(); ++i) {
            const course::PathPoint& p = doc.Paths()[static_cast<size_t>(i)];
            if (FarOutside(p.X1, p.Y1, w, h) || FarOutside(p.X2, p.Y2, w, h) ||
                FarOutside(p.CentreX, p.CentreY, w, h))
                warn(lines.Path(i),
                     "path point " + std::to_string(i) + " lies far outside the 640 x 480 canvas");
        }
    }
};

} // namespace

std::unique_ptr<TrackDocument> ReadTrack(const std::string& path) {
    auto blank = std::make_unique<TrackDocument>();
    return std::make_unique<TrackDocument>(course::ReadTrackFile(path, *blank));
}

// The lists select their last entries when a track is loaded, and each layer highlights its selection.
course::Selection LoadedSelection(const course::TrackDocument& doc) {
    return {doc.CheckpointCount() - 1, doc.LastFence(), doc.PathCount() - 1};
}

const Format& TrackFormat() {
    static const Track format;
    return format;
}

} // namespace wright::cli
