#include "trackrecovery.h"

#include "fileerror.h"
#include "trackfile.h"
#include "valueline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace course {

namespace {

// The facts' keys.
constexpr const char* PathFact = "path";
constexpr const char* LabelFact = "label";
constexpr const char* DescriptionFact = "description"; // the one the caption shows
constexpr const char* ModeFact = "mode";
constexpr const char* SelectedFacts[3] = {"list1", "list2", "list3"};
constexpr const char* SecondEndFact = "second-end-pending";
constexpr const char* FirstEndXFact = "first-end-x";
constexpr const char* FirstEndYFact = "first-end-y";
constexpr const char* PathStageFact = "path-stage";
constexpr const char* SetCentreArmedFact = "set-centre-armed";
// Box texts kept beside the file only when no line of it can carry them.
constexpr const char* LapsBoxFact = "laps-box";
constexpr const char* RescaleBoxFact = "rescale-box";
constexpr const char* DescriptionBoxFact = "description-box";

// A box text for a line of the file; when it cannot go there as it is, it goes in as a fact too and
// the file gets it without its line breaks, and without double quotes where it still cannot.
std::string LineFor(const std::string& text, const char* fact, wright::RecoveryDocument& doc) {
    if (wright::ValueLineWriter::CanCarryLine(text))
        return text;
    doc.facts.emplace_back(fact, text);
    std::string carried = text;
    std::replace_if(
        carried.begin(), carried.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (!wright::ValueLineWriter::CanCarryLine(carried))
        std::replace(carried.begin(), carried.end(), '"', '\'');
    return carried;
}

} // namespace

wright::RecoveryDocument KeepTrackWindow(const KeptTrackWindow& kept) {
    const TrackSnapshot& track = kept.Track;
    wright::RecoveryDocument doc;

    auto document = std::make_unique<TrackDocument>();
    RestoreTrack(*document, track);
    // The file holds the option boxes as typed, as a save of this moment would write them.
    document->Laps = LineFor(track.Laps, LapsBoxFact, doc);
    document->Rescale = LineFor(track.Rescale, RescaleBoxFact, doc);
    document->Description = LineFor(track.Description, DescriptionBoxFact, doc);
    document->ScreenWrapping = track.ScreenWrapping;
    wright::ValueLineWriter writer; // never opened: the file stays in memory
    WriteTrackFile(writer, *document);
    doc.files.emplace_back(RecoveredTrackFile, writer.Content());

    if (kept.FilePath)
        doc.facts.emplace_back(PathFact, *kept.FilePath);
    if (kept.FileLabel)
        doc.facts.emplace_back(LabelFact, *kept.FileLabel);
    doc.facts.emplace_back(DescriptionFact, track.DocumentDescription);
    doc.facts.emplace_back(ModeFact, std::to_string(kept.Mode));
    for (int i = 0; i < 3; ++i)
        doc.facts.emplace_back(SelectedFacts[i], std::to_string(track.Selected[static_cast<size_t>(i)]));
    doc.facts.emplace_back(PathStageFact, std::to_string(track.PathStage));
    if (track.SetCentreArmed)
        doc.facts.emplace_back(SetCentreArmedFact, "1");
    // The first end of a half-placed checkpoint sits in the slot after the complete ones, which the file
    // does not carry.
    if (track.SecondEndPending && track.CheckpointCount < MaxCheckpoints) {
        const Checkpoint& pending = (*track.Checkpoints)[static_cast<size_t>(track.CheckpointCount)];
        doc.facts.emplace_back(SecondEndFact, "1");
        doc.facts.emplace_back(FirstEndXFact, wright::FactNumber(pending.X1));
        doc.facts.emplace_back(FirstEndYFact, wright::FactNumber(pending.Y1));
    }
    return doc;
}

KeptTrackWindow TakeUpTrackWindow(const wright::RecoveryDocument& doc, const std::string& name,
                                  const TrackDocument& before) {
    const std::string* file = doc.File(RecoveredTrackFile);
    wright::ValueLineReader reader;
    // A missing file reads as an empty one: the message then names its first line.
    reader.OpenText(name, file ? *file : std::string());
    auto read = std::make_unique<TrackDocument>(ReadTrackFile(reader, before));

    auto fact = [&doc](const char* key) -> std::optional<std::string> {
        const std::string* value = doc.FindFact(key);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    };
    auto number = [&](const char* key, int lowest, int highest) -> std::optional<int> {
        const auto text = fact(key);
        const auto value = text ? wright::ReadFactNumber<int>(*text) : std::nullopt;
        if (!value || *value < lowest || *value > highest)
            return std::nullopt;
        return value;
    };
    auto single = [&](const char* key) {
        const auto text = fact(key);
        return text ? wright::ReadFactNumber<float>(*text) : std::nullopt;
    };

    bool secondEndPending = false;
    if (number(SecondEndFact, 0, 1) == 1 && read->CheckpointCount() < MaxCheckpoints) {
        const auto x = single(FirstEndXFact);
        const auto y = single(FirstEndYFact);
        // A number that is no position would make every later save fail: refused as a load refuses it.
        for (const auto& [key, value] : {std::pair{FirstEndXFact, x}, std::pair{FirstEndYFact, y}})
            if (value && !std::isfinite(*value))
                throw wright::FileError("The recovered work in \"" + name + "\" cannot be taken up: the fact \"" +
                                        key + "\" holds " + *fact(key) +
                                        ", which is no position for the half-placed checkpoint.");
        if (x && y) {
            Checkpoint& slot = read->Checkpoints()[static_cast<size_t>(read->CheckpointCount())];
            slot.X1 = *x;
            slot.Y1 = *y;
            secondEndPending = true;
        }
    }
    KeptTrackWindow kept;
    kept.Track = SnapshotTrack(*read, {});
    kept.Track.SecondEndPending = secondEndPending;
    kept.Track.Laps = fact(LapsBoxFact).value_or(read->Laps);
    kept.Track.Rescale = fact(RescaleBoxFact).value_or(read->Rescale);
    kept.Track.Description = fact(DescriptionBoxFact).value_or(read->Description);
    kept.Track.ScreenWrapping = read->ScreenWrapping;
    // Without its own fact the caption shows the file's description, as after a load.
    kept.Track.DocumentDescription = fact(DescriptionFact).value_or(read->Description);
    kept.Track.PathStage = static_cast<int16_t>(number(PathStageFact, 0, 2).value_or(0));
    // Set Center armed the centre click: without that stage the arming is dropped too. An entry kept
    // before the arming was kept has no such fact, and comes back unarmed.
    kept.Track.SetCentreArmed = number(SetCentreArmedFact, 0, 1) == 1 && kept.Track.PathStage == 2;

    kept.FilePath = fact(PathFact);
    kept.FileLabel = fact(LabelFact);
    kept.Mode = static_cast<int16_t>(number(ModeFact, AddCheckpoints, AddPaths).value_or(AddCheckpoints));
    for (TrackList list : {CheckpointList, FenceList, PathList}) {
        const int entries = read->Entries(list);
        const size_t i = static_cast<size_t>(list);
        kept.Track.Selected[i] =
            static_cast<int16_t>(number(SelectedFacts[i], -1, entries - 1).value_or(entries - 1));
    }
    return kept;
}

} // namespace course
