#pragma once
// The track window's unsaved work as it is kept against a crash: the track as its .Track file, and the
// few things the file leaves out that the window shows (the file it came from, the file name under the
// buttons, the adding mode, the list entries selected, a half-placed checkpoint, the stage of a path
// point under construction, and an armed "Set Center").
#include "recoveryfolder.h"
#include "track.h"
#include "trackediting.h"

#include <optional>
#include <string>

namespace course {

// The name of the track's file in a recovery entry.
inline constexpr const char* RecoveredTrackFile = "track.Track";

struct KeptTrackWindow {
    // The tables with the entries selected in the lists, the option boxes as typed, the half-placed
    // checkpoint or path point.
    TrackSnapshot Track;
    // Where the track was last loaded from or saved to, and what Label1 shows; not known when an entry
    // did not keep them (the window keeps its own then).
    std::optional<std::string> FilePath;
    std::optional<std::string> FileLabel;
    int16_t Mode = AddCheckpoints;
};

// The files and facts of the entry. Runs off the window's thread: it reads only `kept`.
// A box text that no line of the file can carry (a line break) goes in as a fact, so the work is kept
// all the same.
wright::RecoveryDocument KeepTrackWindow(const KeptTrackWindow& kept);

// Reads an entry back over a copy of `before`, as a load would (table slots the file does not fill keep
// what they held). `name` stands for the track's file in messages. Throws wright::FileError naming it
// and the line when the file is damaged, or the fact when a half-placed checkpoint's end reads as no
// position (NaN, an infinity). Facts that do not read as their kind are left at what a load would give.
KeptTrackWindow TakeUpTrackWindow(const wright::RecoveryDocument& doc, const std::string& name,
                                  const TrackDocument& before);

} // namespace course
