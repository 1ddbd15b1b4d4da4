#pragma once
// The AI path test of the track editor, run without a window for `wright lap`.
#include "drawlist.h"
#include "track.h"
#include "trackcanvas.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace wright::cli {

class PictureWriter;

// Reads a track as the editor's Load does, on the heap: its tables are large. Throws wright::FileError.
std::unique_ptr<course::TrackDocument> ReadTrack(const std::string& path);

// What the track editor's lists select once a track is loaded: the last entry of each.
course::Selection LoadedSelection(const course::TrackDocument& doc);

struct Crossing {
    int gate = 0;
    long long step = 0;
};

struct LapResult {
    std::vector<Crossing> crossings; // every gate crossed, in order, with the step that crossed it
    float topSpeed = 0;              // pixels per step
    bool finished = false;           // the last complete gate was crossed within the steps allowed
    long long steps = 0;             // steps run
};

// Runs the editor's path test on the track (which gets the gates' midpoints, as in the editor) for at
// most maxSteps steps. trail, when given, receives what the window draws during the run.
LapResult RunLap(course::TrackDocument& doc, long long maxSteps, DrawList* trail);

// `wright lap`.
int LapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               PictureWriter& pictures);

} // namespace wright::cli
