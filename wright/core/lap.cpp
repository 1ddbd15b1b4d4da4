/*
 * Runs the track editor's AI path test without a window and reports on it. LapCommand checks the
 * command line and reads the track. When a trail is wanted, it draws the track into a picture
 * first. It then hands the document to RunLap, which steps a PathTest until the lap is done or the
 * step limit is reached. A GateTable filled from the same document names every gate a step
 * crossed, because the test itself keeps only its current target. Crossings, top speed and the
 * outcome go to out, warnings and failures to err.
 */
#include "lap.h"

#include "cmdline.h"
#include "commands.h"
#include "findings.h"
#include "numbers.h"
#include "pathtest.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>

namespace wright::cli {

namespace {

const char* const kLapHelp = R"txt(Usage: wright lap TRACK [--max-steps N] [--trail OUT.png] [--force]

Runs the AI path test of the track editor without a window: a ship starts at the middle of the
first checkpoint and steers along the AI path points. Prints each gate crossed with its step, the
top speed reached, and whether the lap finished within N steps.

Options:
  --max-steps N     give up after N steps (default 200000)
  --trail OUT.png   also draw the track with the ship's trail and the gates it lit, as the
                    track editor's canvas shows them at the end of the run
  --force           replace the trail picture when it exists
  --help            show this text

Exit status: 0 the lap finished; 1 it did not finish within N steps; 2 the track cannot be read,
the picture cannot be written, or the command line is wrong.
)txt";

// Used when --max-steps is not given; a run that reaches this many steps without finishing is
// reported as not finished.
constexpr long long kDefaultMaxSteps = 200000;

} // namespace

LapResult RunLap(course::TrackDocument& doc, long long maxSteps, DrawList* trail) {
    LapResult result;
    course::PathTest test;
    test.Start(doc);
    course::GateTable gates; // the same tests the step makes, to name the gates a step crossed
    gates.Fill(doc);
    // One flag per path slot, filled by gates.Crossed; only the first gates.Count() entries are
    // read back.
    std::array<uint8_t, course::PathSlots> hits{};
    float top = 0;
    for (long long step = 1; step <= maxSteps; ++step) {
        // A step keeps only the highest gate crossed, as its target. Any crossing shows in the target or
        // in the end of the run, but for the gate just passed, crossed again (the target stays): that one
        // gate is tested here before the step, and only a step that crossed something is looked into.
        const float shipX = test.ShipX, shipY = test.ShipY, prevX = test.PrevX, prevY = test.PrevY;
        // Taken before Step moves the ship, so that the "again" test and gates.Crossed both look
        // at the same segment, from the previous point to the ship.
        const int target = test.Target;
        bool again = false;
        if (target >= 1) {
            // Target counts gates from 1 and Paths() from 0, so target 3 tests Paths()[2].
            const course::PathPoint& g = doc.Paths()[static_cast<size_t>(target - 1)];
            again = course::SegmentsCross(shipX, shipY, prevX, prevY, g.X1, g.Y1, g.X2, g.Y2);
        }
        test.Step(doc, false, trail);
        // Gates are looked up only when the target changed, the current target was crossed again,
        // or the run ended. The recorded gate numbers are the table's indices i, counted from 0.
        if ((again || test.Target != target || test.Done()) &&
            gates.Crossed(shipX, shipY, prevX, prevY, hits)) {
            for (int i = 0; i < gates.Count(); ++i)
                if (hits[static_cast<size_t>(i)])
                    result.crossings.push_back({i, step});
        }
        // The speed the step used, not the length of V measured again, which rounding may push past
        // the limit.
        if (test.Speed > top)
            top = test.Speed;
        // On a run that does not finish, this ends equal to maxSteps.
        result.steps = step;
        if (test.Done()) {
            result.finished = true;
            break;
        }
    }
    result.topSpeed = top;
    return result;
}

int LapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               PictureWriter& pictures) {
    // --force is a bare flag; --max-steps and --trail take a value.
    Parsed p = Parse(args, {"--force"}, {"--max-steps", "--trail"});
    if (std::optional<int> done = AnswerAtOnce(p, "lap", kLapHelp, out, err))
        return *done;
    if (p.args.size() != 1)
        return Usage(err, "lap", "name one track to drive");
    const std::string& path = p.args[0];
    if (FormatOf(path) != &TrackFormat()) {
        err << "wright lap: " << path << ": not a .Track file\n";
        return kTrouble;
    }
    long long maxSteps = kDefaultMaxSteps;
    if (auto it = p.options.find("--max-steps"); it != p.options.end()) {
        const std::string& text = it->second;
        // from_chars accepts a leading minus but not a plus, and reports overflow through ec. The
        // end check rejects trailing text such as "10x", and "-5" and "0" fail the test below.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), maxSteps);
        if (ec != std::errc() || end != text.data() + text.size() || maxSteps < 1)
            return Usage(err, "lap", "--max-steps takes a whole number of steps, 1 or more");
    }
    const bool wantTrail = p.options.count("--trail") > 0;
    const std::string trailPath = wantTrail ? p.options["--trail"] : std::string();
    if (wantTrail && trailPath.empty())
        return Usage(err, "lap", "--trail needs the name of a picture");
    // Checked before the track is read, so an existing picture without --force stops the command
    // before any driving.
    if (wantTrail && !MayWrite("lap", trailPath, p.options.count("--force") > 0, err))
        return kTrouble;

    std::unique_ptr<course::TrackDocument> doc;
    try {
        doc = ReadTrack(path);
    } catch (const std::exception& e) {
        return ReadFailure("lap", e, path, err);
    }
    // Only a warning; the run still starts, and the start point shown is taken from the first
    // checkpoint slot.
    if (doc->CheckpointCount() == 0)
        err << "wright lap: " << path << " has no checkpoint: the ship starts at "
            << PointText(doc->Checkpoints()[0].X1, doc->Checkpoints()[0].Y1) << "\n";
    if (doc->PathCount() == 0)
        err << "wright lap: " << path
            << " has no complete AI path point: the first gate crossed ends the run\n";

    Picture picture;
    if (wantTrail) {
        // The track is drawn first at the editor's canvas size, and RunLap then adds the trail to
        // the same drawing.
        picture.size = TrackFormat().CanvasSize();
        picture.drawing = course::DrawTrack(*doc, LoadedSelection(*doc), true);
    }
    LapResult lap = RunLap(*doc, maxSteps, wantTrail ? &picture.drawing : nullptr);

    for (const Crossing& c : lap.crossings)
        out << "gate " << c.gate << " crossed at step " << c.step << "\n";
    out << "top speed " << NumberText(lap.topSpeed) << " pixels per step\n";
    if (lap.finished)
        out << "lap finished at step " << lap.steps << "\n";
    else
        out << "lap not finished within " << maxSteps << " steps\n";

    if (wantTrail) {
        try {
            pictures.WritePng(picture, trailPath);
        } catch (const std::exception& e) {
            err << "wright lap: " << OneLine(e.what()) << "\n";
            return kTrouble;
        }
    }
    // A lap that did not finish returns kNo, which is distinct from the kTrouble returned for read
    // and write failures.
    return lap.finished ? kOk : kNo;
}

} // namespace wright::cli
