// .Track files through the track editor's core: the track, its canvas and its AI path test.
#include "findings.h"
#include "format.h"
#include "lap.h"
#include "numbers.h"
#include "trackcanvas.h"
#include "trackfile.h"
#include "valueline.h"

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace wright::cli {

namespace {

using course::TrackDocument;

// The file as its lines hold it, walked in the editor reader's order: the fractions as the file spells
// them (the document keeps pixels, which do not always print back as the same fraction), where each
// value stands, what the marker lines hold, the text lines as a field reader (the game's) reads them,
// and the whole-number fields that hold a fraction. A walk over a file the editor refuses stops at the
// fault, with what it saw up to there.
struct TrackView {
    // One point read from its two lines and kept in the file's fractions, so a dump or diff shows
    // what the file spells; line lets a warning name the point by the line of its x.
    struct At {
        float x = 0, y = 0; // fractions of the canvas
        int line = 0;       // the line of x
    };
    // A line that should hold a fixed marker: the text found there and the marker it should hold,
    // compared later by MarkerFaults.
    struct Marker {
        int line = 0;
        std::string text;
        const char* expected = "";
    };
    // One of the three text lines read twice from the same place, so Warn can tell when a field
    // reader would take less than the editor's whole line.
    struct Text {
        int line = 0;
        std::string whole; // as the editor reads the line
        std::string field; // as a reader of fields reads it
    };
    // A whole-number field whose text parses to a fraction: the field as written, a phrase naming
    // it for the warning, and the whole value GetInteger gave.
    struct Rounded {
        int line = 0;
        std::string field;
        std::string what;
        int16_t value = 0;
    };
    std::vector<std::array<At, 2>> checkpoints;
    std::vector<std::vector<At>> fences;
    std::vector<int> fenceLines; // the line of each fence's last-point index
    std::vector<std::array<At, 3>> paths; // gate ends and centre, slots 0 to the count
    std::vector<Marker> markers;
    std::vector<Text> texts; // laps, rescale, description
    std::vector<Rounded> rounded;
    // pathCountLine is taken before the path count is read, so the warning about a full path list
    // names the count's own line.
    int lastFenceLine = 0, pathCountLine = 0;
};

// Walks the file with its own reader, apart from ReadTrack; any throw ends the walk quietly, so
// the view may stop short of the document's counts.
TrackView ViewTrack(const std::string& path) {
    TrackView v;
    wright::ValueLineReader r;
    try {
        r.Open(path);
        // Reads a whole-number field, records it in rounded when its text parses to a fraction,
        // then throws when outside the range the editor accepts. Example: a path count written
        // "0.3125" parses to 0.3125, whose floor is 0, so a Rounded entry is pushed with the value
        // GetInteger gave.
        auto count = [&](int lowest, int highest, const char* what) {
            const int line = r.Line();
            const int16_t value = r.GetInteger();
            // A field that does not parse gives no value here, so it adds no Rounded entry.
            const auto exact = ParseNumber(r.LastNumberField());
            if (exact && *exact != std::floor(*exact))
                v.rounded.push_back({line, r.LastNumberField(), what, value});
            // The Rounded entry is pushed before this test, so a fraction that is also out of
            // range is still warned about.
            if (value < lowest || value > highest)
                throw std::out_of_range("count"); // the editor refuses it; the walk ends here
            return value;
        };
        // The line is taken before x is read, so it is the point's first line.
        auto at = [&] {
            TrackView::At a;
            a.line = r.Line();
            a.x = r.GetSingle();
            a.y = r.GetSingle();
            return a;
        };
        // The line is taken whole whatever it holds, so the walk goes on as the editor does; the
        // comparison with expected waits for MarkerFaults.
        auto marker = [&](const char* expected) {
            const int line = r.Line();
            v.markers.push_back({line, r.GetLine(), expected});
        };
        // Each checkpoint is two points, four lines in all.
        const int checkpoints = count(0, course::MaxCheckpoints, "the number of checkpoints");
        for (int i = 0; i < checkpoints; ++i)
            v.checkpoints.push_back({at(), at()});
        marker(course::CheckpointsMarker);
        v.lastFenceLine = r.Line();
        // An index, not a count: -1 means no fences, and 0 gives one fence.
        const int lastFence = count(-1, course::MaxFences - 1, "the index of the last fence");
        for (int f = 0; f <= lastFence; ++f) {
            v.fenceLines.push_back(r.Line());
            // -1 gives a fence with no points.
            const int lastPoint = count(-1, course::FencePointSlots - 1, "the index of the fence's last point");
            v.fences.emplace_back();
            for (int p = 0; p <= lastPoint; ++p)
                v.fences.back().push_back(at());
        }
        marker(course::FencesMarker);
        // The three lines come in the order laps, rescale, description, the order of Warn's names.
        for (int i = 0; i < 3; ++i) {
            // The copy reads the line as a field and is then dropped; only the whole-line read on
            // r moves the walk on.
            wright::ValueLineReader asField = r; // the same line, read as one field
            TrackView::Text t;
            t.line = r.Line();
            t.field = asField.GetString();
            t.whole = r.GetLine();
            v.texts.push_back(std::move(t));
        }
        // The screen wrapping value is taken from the document, so here the line is only stepped
        // over.
        r.GetLine(); // screen wrapping
        marker(course::PathsMarker);
        v.pathCountLine = r.Line();
        // The loop runs to the count inclusive: a count of 2 reads three slots of three points,
        // the last being the point under construction that Dump writes apart.
        const int paths = count(0, course::MaxCompletePaths, "the number of AI path points");
        for (int i = 0; i <= paths; ++i)
            v.paths.push_back({at(), at(), at()});
    } catch (const std::exception&) {
        // The reader's own message is the check's; the walk only keeps what it saw.
    }
    return v;
}

// Example: the fraction 0.15625 on the 640-pixel width gives 100 pixels.
float Pixels(float fraction, float canvasSize) {
    return fraction * canvasSize; // as the editor's reader works it out
}

// A two-number array [x, y] of the file's fractions.
Json Pair(const TrackView::At& a) {
    Json j = Json::Array();
    j.Push(Json::Number(a.x)).Push(Json::Number(a.y));
    return j;
}

// "what moved" lines for points compared as the file holds them, told in the editor's pixels; where
// two fractions give pixels that print alike, the fractions are told instead.
void MovedPoints(Changes& changes, const std::string& prefix, const std::string& word,
                 const std::vector<TrackView::At>& a, const std::vector<TrackView::At>& b, bool numbered = true) {
    // What a reader sees: the point in the editor's pixels.
    auto pixels = [](const TrackView::At& p) {
        return PointText(Pixels(p.x, course::CanvasWidth), Pixels(p.y, course::CanvasHeight));
    };
    // The comparison key: points whose fractions print alike count as unmoved.
    auto file = [](const TrackView::At& p) { return PointText(p.x, p.y); };
    // Built by appending: GCC 12 misreads `" " + std::to_string(i)` as an overlapping copy in Release.
    auto name = [&](size_t i) {
        std::string text = prefix + word;
        if (numbered)
            text.append(" ").append(std::to_string(i));
        return text;
    };
    // Slots both lists share are compared; the rest of b are told as added and the rest of a as
    // removed.
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (file(a[i]) == file(b[i]))
            continue;
        std::string from = pixels(a[i]), to = pixels(b[i]);
        // Example: 0.5 and 0.50000006 both give 320 pixels, so the line tells the two fractions
        // instead.
        if (from == to) {
            from = file(a[i]) + " in the file";
            to = file(b[i]);
        }
        changes.Line(name(i) + " moved from " + from + " to " + to);
    }
    for (size_t i = common; i < b.size(); ++i)
        changes.Line(name(i) + " added at " + pixels(b[i]));
    for (size_t i = common; i < a.size(); ++i)
        changes.Line(name(i) + " removed (it was at " + pixels(a[i]) + ")");
}

// The .Track format: every command reads through ReadTrack, and Check, Dump and Diff also take
// ViewTrack's walk for file values, lines and markers.
class Track : public Format {
public:
    std::string Name() const override { return "track"; }
    std::string Extension() const override { return ".Track"; }

    // Marker faults come from the view before ReadTrack runs, so they are told even when the read
    // then fails; a failed read is one fault and skips the warnings. Returns the number of files
    // given.
    size_t Check(const std::vector<std::string>& files, std::vector<Finding>& findings) const override {
        for (const std::string& path : files) {
            const TrackView view = ViewTrack(path);
            MarkerFaults(path, view, findings);
            std::unique_ptr<TrackDocument> doc;
            try {
                doc = ReadTrack(path);
            } catch (const std::exception& e) {
                findings.push_back(FaultFrom(e, path));
                continue;
            }
            Warn(path, *doc, view, findings);
        }
        return files.size();
    }

    // ReadTrack goes first, so an unreadable file throws before any JSON is built; points come
    // from the view's fractions, while texts, screen wrapping and the path count come from the
    // document.
    Json Dump(const std::string& path) const override {
        auto doc = ReadTrack(path);
        const TrackView view = ViewTrack(path);
        Json checkpoints = Json::Array();
        for (const auto& c : view.checkpoints)
            checkpoints.Push(std::move(Json::Array().Push(Pair(c[0])).Push(Pair(c[1]))));
        Json fences = Json::Array();
        for (const auto& fence : view.fences) {
            Json points = Json::Array();
            for (const TrackView::At& p : fence)
                points.Push(Pair(p));
            fences.Push(std::move(points));
        }
        auto pathJson = [](const std::array<TrackView::At, 3>& p) {
            Json j = Json::Object();
            j.Add("gate", std::move(Json::Array().Push(Pair(p[0])).Push(Pair(p[1])))).Add("centre", Pair(p[2]));
            return j;
        };
        Json paths = Json::Array();
        // The view holds PathCount()+1 slots when the walk reaches its end; the slot at
        // PathCount() is written apart below.
        for (int i = 0; i < doc->PathCount(); ++i)
            paths.Push(pathJson(view.paths[static_cast<size_t>(i)]));
        Json out = Json::Object();
        out.Add("format", Json::String(Name()))
            .Add("description", Json::String(doc->Description))
            .Add("laps", Json::String(doc->Laps))
            .Add("rescale", Json::String(doc->Rescale))
            .Add("screenWrapping", Json::Bool(doc->ScreenWrapping))
            .Add("checkpoints", std::move(checkpoints))
            .Add("fences", std::move(fences))
            .Add("pathPoints", std::move(paths))
            .Add("pathPointUnderConstruction", pathJson(view.paths[static_cast<size_t>(doc->PathCount())]));
        return out;
    }

    // Both files are read whole first, so either one failing throws before any line is told.
    // Shared slots are compared through the views' fractions; slots only one side has are told
    // from its document.
    std::vector<std::string> Diff(const std::string& a, const std::string& b) const override {
        auto da = ReadTrack(a), db = ReadTrack(b);
        const TrackView va = ViewTrack(a), vb = ViewTrack(b);
        Changes changes;
        changes.Value("", "description", Quoted(da->Description), Quoted(db->Description));
        changes.Value("", "laps", Quoted(da->Laps), Quoted(db->Laps));
        changes.Value("", "rescale", Quoted(da->Rescale), Quoted(db->Rescale));
        if (da->ScreenWrapping != db->ScreenWrapping)
            changes.Line(std::string("screen wrapping turned ") + (db->ScreenWrapping ? "on" : "off"));

        // Checkpoints beyond the shared count are told as added when b has them, otherwise as
        // removed.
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
            const auto& fa = va.checkpoints[static_cast<size_t>(i)];
            const auto& fb = vb.checkpoints[static_cast<size_t>(i)];
            // Each end goes through MovedPoints, giving lines such as "checkpoint 0: end 0 moved
            // from ...".
            MovedPoints(changes, prefix, "end", {fa[0], fa[1]}, {fb[0], fb[1]});
        }

        // LastFence is an index, so adding one gives the shared count; -1 on either side leaves
        // none shared.
        const int fences = std::min(da->LastFence(), db->LastFence()) + 1;
        for (int f = 0; f < fences; ++f)
            MovedPoints(changes, "fence " + std::to_string(f) + ": ", "point", va.fences[static_cast<size_t>(f)],
                        vb.fences[static_cast<size_t>(f)]);
        // Fences past the shared ones are told with their point count, LastPoint()+1.
        for (int f = fences; f <= db->LastFence(); ++f)
            changes.Line("fence " + std::to_string(f) + ": added with " +
                         std::to_string(db->Fences()[static_cast<size_t>(f)].LastPoint() + 1) + " points");
        for (int f = fences; f <= da->LastFence(); ++f)
            changes.Line("fence " + std::to_string(f) + ": removed");

        const int paths = std::min(da->PathCount(), db->PathCount());
        for (int i = 0; i < paths; ++i) {
            const std::string prefix = "path point " + std::to_string(i) + ": ";
            const auto& fa = va.paths[static_cast<size_t>(i)];
            const auto& fb = vb.paths[static_cast<size_t>(i)];
            MovedPoints(changes, prefix, "gate end", {fa[0], fa[1]}, {fb[0], fb[1]});
            // A single unnumbered centre, so its line reads "path point i: centre moved ...".
            MovedPoints(changes, prefix, "centre", {fa[2]}, {fb[2]}, false);
        }
        // Added path points are told from the document's values, which are pixels.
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

    // Draws the document with the selection the editor gives a freshly loaded track.
    Picture Render(const std::string& path, Size size) const override {
        auto doc = ReadTrack(path);
        Picture picture;
        picture.size = size;
        picture.drawing = course::DrawTrack(*doc, LoadedSelection(*doc), true);
        return picture;
    }

private:
    // Marker lines that do not hold their markers. The editor reads on as the game does, whatever the
    // line holds, but a deleted marker shifts every value after it: a count read from the line below.
    static void MarkerFaults(const std::string& path, const TrackView& view, std::vector<Finding>& findings) {
        // Trailing spaces and tabs are trimmed before comparing, but the message quotes the line
        // as found. Example: with the paths marker deleted, the line holds "2 ", which trims to
        // "2" and is told.
        for (const TrackView::Marker& m : view.markers) {
            std::string text = m.text;
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
                text.pop_back();
            if (text != m.expected)
                findings.push_back({path, m.line,
                                    std::string("should hold the marker ") + m.expected + ", but it holds " +
                                        QuotedField(m.text) + ": a line is missing or added above it"});
        }
    }

    // Every finding here is pushed with its warning flag set; Check calls it only after ReadTrack
    // succeeds.
    static void Warn(const std::string& path, const TrackDocument& doc, const TrackView& view,
                     std::vector<Finding>& findings) {
        auto warn = [&](int line, std::string message) {
            findings.push_back({path, line, std::move(message), true});
        };
        for (const TrackView::Rounded& r : view.rounded)
            warn(r.line, NotWholeWarning(r.what, r.field, r.value));
        // Both arrays are in file order; texts is used only for laps and rescale below.
        const char* names[] = {"laps", "rescale", "description"};
        const std::string* texts[] = {&doc.Laps, &doc.Rescale, &doc.Description};
        for (size_t i = 0; i < view.texts.size() && i < 3; ++i) {
            // The editor takes the line whole; a reader of fields (the game's) stops at a comma and
            // takes a quoted text up to its closing quote.
            const TrackView::Text& t = view.texts[i];
            // Example: "Fast, tight" is taken whole by the editor but reads as "Fast" as a field.
            // CanCarry decides which of the two advices follows.
            if (t.field != t.whole)
                warn(t.line, std::string("the ") + names[i] + " " + QuotedField(t.whole) + " reads as " +
                                 QuotedField(t.field) + " in a reader that takes fields, as the game's does: " +
                                 (ValueLineWriter::CanCarry(t.whole)
                                      ? "it needs quoting, which the editor's Save gives it"
                                      : "no quoting can carry it, so change it in the editor"));
        }
        // Laps and rescale sit on consecutive lines, hence lapsLine + i; with no text seen the
        // line is 0.
        const int lapsLine = view.texts.empty() ? 0 : view.texts[0].line;
        for (int i = 0; i < 2; ++i) {
            // CheckTrackValue works on a copy, and the message shows that copy as what Save would
            // write.
            std::string corrected = *texts[i];
            if (!course::CheckTrackValue(corrected, i == 0))
                warn(lapsLine + i, std::string("the ") + names[i] + " " + QuotedField(*texts[i]) +
                                       " is not valid: the editor's Save changes it to " + Quoted(corrected));
        }
        // The count has reached MaxCompletePaths, so the warning names the count's line.
        if (doc.PathCount() >= course::MaxCompletePaths)
            warn(view.pathCountLine,
                 std::to_string(doc.PathCount()) +
                     " AI path points, the most the track holds: no further point can be added");
        // The document holds pixels, so FarOutside tests against the canvas in pixels.
        const float w = course::CanvasWidth, h = course::CanvasHeight;
        for (int i = 0; i < doc.CheckpointCount(); ++i) {
            const course::Checkpoint& c = doc.Checkpoints()[static_cast<size_t>(i)];
            if (FarOutside(c.X1, c.Y1, w, h) || FarOutside(c.X2, c.Y2, w, h))
                warn(view.checkpoints[static_cast<size_t>(i)][0].line, "checkpoint " + std::to_string(i) + " runs from " +
                                              PointText(c.X1, c.Y1) + " to " + PointText(c.X2, c.Y2) +
                                              ", far outside the 640 x 480 canvas");
        }
        for (int f = 0; f <= doc.LastFence(); ++f) {
            const course::Fence& fence = doc.Fences()[static_cast<size_t>(f)];
            for (int p = 0; p <= fence.LastPoint(); ++p) {
                const course::FencePoint& pt = fence.Points[static_cast<size_t>(p)];
                // Only the first far point of a fence is told; the break stops the rest.
                if (FarOutside(pt.X, pt.Y, w, h)) {
                    warn(view.fences[static_cast<size_t>(f)][static_cast<size_t>(p)].line, "fence " + std::to_string(f) + ": point " +
                                                     std::to_string(p) + " lies at " + PointText(pt.X, pt.Y) +
                                                     ", far outside the 640 x 480 canvas");
                    break;
                }
            }
            // A fence needs at least two points before its closure is judged; first and last must
            // match exactly.
            if (fence.LastPoint() >= 1) {
                const course::FencePoint& first = fence.Points[0];
                const course::FencePoint& last = fence.Points[static_cast<size_t>(fence.LastPoint())];
                if (!(first == last))
                    warn(view.fences[static_cast<size_t>(f)][static_cast<size_t>(fence.LastPoint())].line,
                         "fence " + std::to_string(f) + " is not closed: its last point " +
                             PointText(last.X, last.Y) + " is not its first " + PointText(first.X, first.Y));
            }
        }
        // A path point's warning names the line of its first gate end.
        for (int i = 0; i < doc.PathCount(); ++i) {
            const course::PathPoint& p = doc.Paths()[static_cast<size_t>(i)];
            if (FarOutside(p.X1, p.Y1, w, h) || FarOutside(p.X2, p.Y2, w, h) ||
                FarOutside(p.CentreX, p.CentreY, w, h))
                warn(view.paths[static_cast<size_t>(i)][0].line,
                     "path point " + std::to_string(i) + " lies far outside the 640 x 480 canvas");
        }
    }
};

} // namespace

// ReadTrackFile is given a blank document, and its result becomes the returned one; failures come
// out as exceptions, which Check turns into faults.
std::unique_ptr<TrackDocument> ReadTrack(const std::string& path) {
    auto blank = std::make_unique<TrackDocument>();
    return std::make_unique<TrackDocument>(course::ReadTrackFile(path, *blank));
}

// The lists select their last entries when a track is loaded, and each layer highlights its selection.
course::Selection LoadedSelection(const course::TrackDocument& doc) {
    // Each entry is the last slot, or -1 when the list is empty; LastFence is already an index.
    return {doc.CheckpointCount() - 1, doc.LastFence(), doc.PathCount() - 1};
}

const Format& TrackFormat() {
    // One instance, built at the first call and shared by every caller.
    static const Track format;
    return format;
}

} // namespace wright::cli
