#pragma once
// The .Track file: checkpoints, fences, options and AI path points, one value a line.
#include "track.h"

#include <string>

namespace wright {
class ValueLineReader;
class ValueLineWriter;
} // namespace wright

namespace course {

inline constexpr const char* CheckpointsMarker = "---EndOfCheckpoints---";
inline constexpr const char* FencesMarker = "---EndOfFences---";
inline constexpr const char* PathsMarker = "---AI Path Points---";

// Reads a whole .Track file over a copy of `before`: table slots the file does not fill keep what
// they held. Throws wright::FileError naming the file and the line when the file is missing, ends early,
// holds text where a number belongs, or counts more records than the tables hold; `before` is then
// untouched. Positions are stored as fractions of the canvas and come back in pixels.
TrackDocument ReadTrackFile(const std::string& path, const TrackDocument& before);
TrackDocument ReadTrackFile(wright::ValueLineReader& reader, const TrackDocument& before);

// Writes the track; the former file stays whole until the new one is complete. Throws wright::FileError.
void WriteTrackFile(const std::string& path, const TrackDocument& doc);
void WriteTrackFile(wright::ValueLineWriter& writer, const TrackDocument& doc);

} // namespace course
