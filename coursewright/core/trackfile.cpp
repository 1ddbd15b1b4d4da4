#include "trackfile.h"

#include "fileerror.h"
#include "numbers.h"
#include "valueline.h"

#include <algorithm>
#include <cctype>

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

// One text line taken whole: a comma that a hand-edited line holds without quotes stays part of the
// text rather than shifting every value after it by one line.
std::string GetLineText(wright::ValueLineReader& reader) {
    const int line = reader.Line();
    std::string text = reader.GetString();
    try {
        while (reader.Line() == line)
            text.append(1, ',').append(reader.GetString());
    } catch (const wright::FileError&) {
        // The file ends on this very line: the text is complete.
    }
    return text;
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

    doc.CheckpointCount = GetBounded(reader, 0, MaxCheckpoints, "the number of checkpoints");
    for (int i = 0; i < doc.CheckpointCount; ++i) {
        Checkpoint& c = doc.Checkpoints[static_cast<size_t>(i)];
        c.X1 = reader.GetSingle() * CanvasWidth;
        c.Y1 = reader.GetSingle() * CanvasHeight;
        c.X2 = reader.GetSingle() * CanvasWidth;
        c.Y2 = reader.GetSingle() * CanvasHeight;
    }
    GetLineText(reader); // the end-of-checkpoints marker, whatever it says

    doc.LastFence = GetBounded(reader, -1, MaxFences - 1, "the index of the last fence");
    for (int f = 0; f <= doc.LastFence; ++f) {
        Fence& fence = doc.Fences[static_cast<size_t>(f)];
        fence.LastPoint = GetBounded(reader, -1, FencePointSlots - 1, "the index of the fence's last point");
        for (int p = 0; p <= fence.LastPoint; ++p) {
            FencePoint& point = fence.Points[static_cast<size_t>(p)];
            point.X = reader.GetSingle() * CanvasWidth;
            point.Y = reader.GetSingle() * CanvasHeight;
        }
    }
    GetLineText(reader);

    doc.Laps = GetLineText(reader);
    doc.Rescale = GetLineText(reader);
    doc.Description = GetLineText(reader);
    doc.ScreenWrapping = EqualsIgnoringCase(GetLineText(reader), "true");
    GetLineText(reader);

    doc.PathCount = GetBounded(reader, 0, MaxCompletePaths, "the number of AI path points");
    // The slot under construction follows the complete points.
    for (int i = 0; i <= doc.PathCount; ++i) {
        PathPoint& p = doc.Paths[static_cast<size_t>(i)];
        p.X1 = reader.GetSingle() * CanvasWidth;
        p.Y1 = reader.GetSingle() * CanvasHeight;
        p.X2 = reader.GetSingle() * CanvasWidth;
        p.Y2 = reader.GetSingle() * CanvasHeight;
        p.CentreX = reader.GetSingle() * CanvasWidth;
        p.CentreY = reader.GetSingle() * CanvasHeight;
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
    writer.PutInteger(doc.CheckpointCount);
    for (int i = 0; i < doc.CheckpointCount; ++i) {
        const Checkpoint& c = doc.Checkpoints[static_cast<size_t>(i)];
        writer.PutSingle(c.X1 / CanvasWidth);
        writer.PutSingle(c.Y1 / CanvasHeight);
        writer.PutSingle(c.X2 / CanvasWidth);
        writer.PutSingle(c.Y2 / CanvasHeight);
    }
    writer.PutString(CheckpointsMarker);

    writer.PutInteger(doc.LastFence);
    for (int f = 0; f <= doc.LastFence; ++f) {
        const Fence& fence = doc.Fences[static_cast<size_t>(f)];
        writer.PutInteger(fence.LastPoint);
        for (int p = 0; p <= fence.LastPoint; ++p) {
            const FencePoint& point = fence.Points[static_cast<size_t>(p)];
            writer.PutSingle(point.X / CanvasWidth);
            writer.PutSingle(point.Y / CanvasHeight);
        }
    }
    writer.PutString(FencesMarker);

    writer.PutString(doc.Laps);
    writer.PutString(doc.Rescale);
    writer.PutString(doc.Description);
    writer.PutBoolean(doc.ScreenWrapping);
    writer.PutString(PathsMarker);

    writer.PutInteger(doc.PathCount);
    for (int i = 0; i <= doc.PathCount; ++i) {
        const PathPoint& p = doc.Paths[static_cast<size_t>(i)];
        writer.PutSingle(p.X1 / CanvasWidth);
        writer.PutSingle(p.Y1 / CanvasHeight);
        writer.PutSingle(p.X2 / CanvasWidth);
        writer.PutSingle(p.Y2 / CanvasHeight);
        writer.PutSingle(p.CentreX / CanvasWidth);
        writer.PutSingle(p.CentreY / CanvasHeight);
    }
}

void WriteTrackFile(const std::string& path, const TrackDocument& doc) {
    wright::ValueLineWriter writer;
    writer.Open(path);
    WriteTrackFile(writer, doc);
    writer.Close();
}

} // namespace course
