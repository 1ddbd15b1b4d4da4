#include "trackfile.h"

#include "numbers.h"
#include "valueline.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace course {

namespace {

// A count or index read from the file, refused when the tables cannot hold what it announces.
int16_t GetBounded(wright::ValueLineReader& reader, int lowest, int highest, const std::string& what) {
    const int16_t value = reader.GetInteger();
    if (value < lowest || value > highest)
        reader.FailAtLastField(what + ", from " + std::to_string(lowest) + " to " + std::to_string(highest),
                               "it holds " + std::to_string(value));
    return value;
}

// A position stored as a fraction of the canvas, in pixels. A fraction so large that its pixel is
// beyond every Single could not be saved again, so such a file is refused here.
float GetPosition(wright::ValueLineReader& reader, float canvasSize) {
    const float fraction = reader.GetSingle();
    const float pixels = fraction * canvasSize;
    if (!std::isfinite(pixels))
        reader.FailAtLastField("a position as a fraction of the canvas",
                               "it holds " + wright::NumberText(fraction) + ", beyond any position");
    return pixels;
}

// A fraction of the canvas, near pixels / canvasSize, whose 7 printed digits read back (times the
// size, as a Single) as the very position; the fraction itself first, then its neighbours.
std::optional<float> FractionReadingBackAs(float pixels, float canvasSize) {
    const float fraction = pixels / canvasSize;
    float up = fraction, down = fraction;
    for (int step = 0; step < 4; ++step) {
        for (float candidate : {up, down}) {
            const auto back = wright::ParseSingle(wright::NumberText(candidate));
            if (back && *back * canvasSize == pixels)
                return candidate;
        }
        up = std::nextafter(up, std::numeric_limits<float>::infinity());
        down = std::nextafter(down, -std::numeric_limits<float>::infinity());
    }
    return std::nullopt;
}

// The fraction the file holds for a position. The Single pixels / canvasSize, printed with 7 digits,
// reads back now and then as a neighbouring position, and every save of the file just read would then
// move the point again. So the fraction written is one that reads back as the position itself; where
// no fraction of 7 digits does, it is the one that the position it will be read as would be written
// with, so that the point stays put from the first save on.
float StoredFraction(float pixels, float canvasSize) {
    if (auto exact = FractionReadingBackAs(pixels, canvasSize))
        return *exact;
    const float fraction = pixels / canvasSize;
    if (auto back = wright::ParseSingle(wright::NumberText(fraction)))
        if (auto settled = FractionReadingBackAs(*back * canvasSize, canvasSize))
            return *settled;
    return fraction;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

TrackDocument ReadTrackFile(wright::ValueLineReader& reader, const TrackDocument& before) {
    TrackDocument doc = before;

    doc.SetCheckpointCount(GetBounded(reader, 0, MaxCheckpoints, "the number of checkpoints"));
    for (int i = 0; i < doc.CheckpointCount(); ++i) {
        Checkpoint& c = doc.Checkpoints()[static_cast<size_t>(i)];
        c.X1 = GetPosition(reader, CanvasWidth);
        c.Y1 = GetPosition(reader, CanvasHeight);
        c.X2 = GetPosition(reader, CanvasWidth);
        c.Y2 = GetPosition(reader, CanvasHeight);
    }
    reader.GetLine(); // the end-of-checkpoints marker, whatever it says

    doc.SetLastFence(GetBounded(reader, -1, MaxFences - 1, "the index of the last fence"));
    for (int f = 0; f <= doc.LastFence(); ++f) {
        Fence& fence = doc.Fences()[static_cast<size_t>(f)];
        fence.SetLastPoint(
            GetBounded(reader, -1, FencePointSlots - 1, "the index of the fence's last point"));
        for (int p = 0; p <= fence.LastPoint(); ++p) {
            FencePoint& point = fence.Points[static_cast<size_t>(p)];
            point.X = GetPosition(reader, CanvasWidth);
            point.Y = GetPosition(reader, CanvasHeight);
        }
    }
    reader.GetLine();

    doc.Laps = reader.GetLine();
    doc.Rescale = reader.GetLine();
    doc.Description = reader.GetLine();
    doc.ScreenWrapping = EqualsIgnoringCase(reader.GetLine(), "true");
    reader.GetLine();

    doc.SetPathCount(GetBounded(reader, 0, MaxCompletePaths, "the number of AI path points"));
    // The slot under construction follows the complete points.
    for (int i = 0; i <= doc.PathCount(); ++i) {
        PathPoint& p = doc.Paths()[static_cast<size_t>(i)];
        p.X1 = GetPosition(reader, CanvasWidth);
        p.Y1 = GetPosition(reader, CanvasHeight);
        p.X2 = GetPosition(reader, CanvasWidth);
        p.Y2 = GetPosition(reader, CanvasHeight);
        p.CentreX = GetPosition(reader, CanvasWidth);
        p.CentreY = GetPosition(reader, CanvasHeight);
    }
    return doc;
}

TrackDocument ReadTrackFile(const std::string& path, const TrackDocument& before) {
    wright::ValueLineReader reader;
    reader.Open(path);
    TrackDocument doc = ReadTrackFile(reader, before);
    reader.Close();
    return doc;
}

void WriteTrackFile(wright::ValueLineWriter& writer, const TrackDocument& doc) {
    writer.PutInteger(doc.CheckpointCount());
    for (int i = 0; i < doc.CheckpointCount(); ++i) {
        const Checkpoint& c = doc.Checkpoints()[static_cast<size_t>(i)];
        writer.PutSingle(StoredFraction(c.X1, CanvasWidth));
        writer.PutSingle(StoredFraction(c.Y1, CanvasHeight));
        writer.PutSingle(StoredFraction(c.X2, CanvasWidth));
        writer.PutSingle(StoredFraction(c.Y2, CanvasHeight));
    }
    writer.PutString(CheckpointsMarker);

    writer.PutInteger(doc.LastFence());
    for (int f = 0; f <= doc.LastFence(); ++f) {
        const Fence& fence = doc.Fences()[static_cast<size_t>(f)];
        writer.PutInteger(fence.LastPoint());
        for (int p = 0; p <= fence.LastPoint(); ++p) {
            const FencePoint& point = fence.Points[static_cast<size_t>(p)];
            writer.PutSingle(StoredFraction(point.X, CanvasWidth));
            writer.PutSingle(StoredFraction(point.Y, CanvasHeight));
        }
    }
    writer.PutString(FencesMarker);

    // Texts are taken whole by line, commas and double quotes included.
    writer.PutLineText(doc.Laps);
    writer.PutLineText(doc.Rescale);
    writer.PutLineText(doc.Description);
    writer.PutBoolean(doc.ScreenWrapping);
    writer.PutString(PathsMarker);

    writer.PutInteger(doc.PathCount());
    for (int i = 0; i <= doc.PathCount(); ++i) {
        const PathPoint& p = doc.Paths()[static_cast<size_t>(i)];
        writer.PutSingle(StoredFraction(p.X1, CanvasWidth));
        writer.PutSingle(StoredFraction(p.Y1, CanvasHeight));
        writer.PutSingle(StoredFraction(p.X2, CanvasWidth));
        writer.PutSingle(StoredFraction(p.Y2, CanvasHeight));
        writer.PutSingle(StoredFraction(p.CentreX, CanvasWidth));
        writer.PutSingle(StoredFraction(p.CentreY, CanvasHeight));
    }
}

void WriteTrackFile(const std::string& path, const TrackDocument& doc) {
    wright::ValueLineWriter writer;
    writer.Open(path);
    WriteTrackFile(writer, doc);
    writer.Close();
}

} // namespace course
