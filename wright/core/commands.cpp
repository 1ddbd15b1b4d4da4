/*
 * Runs the wright command-line tool. RunWright takes the command word and passes the remaining
 * arguments to one handler per command. The handlers here parse their own options and answer a
 * parse error or --help through AnswerAtOnce before any work. They find each file's Format from
 * its path and leave reading, checking, dumping, comparing or drawing to it, turning thrown
 * exceptions into messages on err. Statuses are kOk, kNo for a fault or a difference, and kTrouble
 * for a bad command line or a file that cannot be read or written.
 */
#include "commands.h"

#include "cmdline.h"
#include "fileerror.h"
#include "findings.h"
#include "lap.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace wright::cli {

namespace {

namespace fs = std::filesystem;

const char* const kUsage = R"txt(Usage: wright COMMAND [OPTIONS] ARGUMENTS

Checks, dumps, compares and draws the Qurzo files of the wright editors
(.Junk trees, .Track tracks, .2do meshes and .grav gravity fields).

Commands:
  check PATH...        read every file under the files and folders given; list the faults
  dump FILE            write the document as JSON
  diff A B             say what changed between two versions of a file
  render FILE -o OUT   draw what the editor's canvas shows into a PNG picture
  lap TRACK            drive the AI path of a track and say whether the lap finishes

Run 'wright COMMAND --help' for the options of a command.

Exit status: 0 all is well; 1 a fault was found, the files differ or the lap did not finish;
2 the command line is wrong or a file could not be read or written.
)txt";

const char* const kCheckHelp = R"txt(Usage: wright check [--warnings] PATH...

Reads every .Junk, .Track, .2do and .grav file under the files and folders given (folders are walked
with all their subfolders) with the editors' own readers. A junk tree is read from its root file (the
one whose name begins with "_") along its chain of next-file lines; a .Junk file no chain reaches is
read on its own.

Each fault is printed as FILE:LINE: MESSAGE (or FILE: MESSAGE when it belongs to no one line), one per
line, followed by a count of the files checked. A track's marker line that does not hold its marker is
a fault: the values below it are read shifted.

Options:
  --warnings   also list what reads but will likely surprise, as FILE:LINE: warning: MESSAGE:
               a text that needs quoting, a whole-number field holding a fraction, a track path
               point count at the table's limit, a fence that is not closed, a junk piece with no
               outline, points far outside the canvas
  --help       show this text

Exit status: 0 every file reads; 1 a file has a fault; 2 a path does not exist or the command
line is wrong. Warnings do not change the exit status.
)txt";

const char* const kDumpHelp = R"txt(Usage: wright dump FILE

Writes the document in FILE as JSON to standard output. Keys come in a fixed order, numbers are
written as the file spells them. A .Junk file whose name begins with "_" is dumped with its whole tree.

Options:
  --help   show this text

Exit status: 0 done; 2 the file cannot be read or the command line is wrong.
)txt";

const char* const kDiffHelp = R"txt(Usage: wright diff A B

Says what changed from A to B, two versions of one kind of file, one change per line, in the words
of the editor ("fence 3: point 12 moved from (120, 40) to (130, 40)"). For a .Junk root file the
whole trees are compared, piece by piece in chain order.

Options:
  --help   show this text

Exit status: 0 nothing changed; 1 something changed; 2 a file cannot be read, the two are not
of one kind, or the command line is wrong.
)txt";

const char* const kRenderHelp = R"txt(Usage: wright render FILE -o OUT.png [--size WxH] [--force]

Draws what the editor's canvas shows once FILE is loaded (the junk tree, the track with its layers,
the mesh with its grid, the gravity field) through the editors' own drawing code, and writes it as
a PNG picture. No display is needed.

Options:
  -o, --output OUT   the picture to write (required)
  --size WxH         the size of the drawing area, for the junk and gravity editors, whose
                     drawing follows their canvas (default: the editor's canvas, 393x393 for
                     junk and 640x480 for gravity); the track and 2do canvases have one size
  --force            replace OUT when it exists
  --help             show this text

Exit status: 0 written; 2 the file cannot be read, OUT exists without --force, OUT cannot be
written, or the command line is wrong.
)txt";

int Check(const std::vector<std::string>& in, std::ostream& out, std::ostream& err) {
    Parsed p = Parse(in, {"--warnings"}, {});
    if (std::optional<int> done = AnswerAtOnce(p, "check", kCheckHelp, out, err))
        return *done;
    if (p.args.empty())
        return Usage(err, "check", "name at least one file or folder to check");

    std::vector<Finding> findings;
    std::map<const Format*, std::vector<std::string>> files;
    std::set<std::string> seen;
    bool trouble = false;
    size_t fileCount = 0;
    // Paths are deduplicated by their lexically normal form, so "dir/./a.Track" named beside
    // "dir/a.Track" is checked once. Two spellings that meet only through a link are not merged.
    auto take = [&](const std::string& path, const Format* format) {
        if (!seen.insert(fs::path(path).lexically_normal().string()).second)
            return;
        files[format].push_back(path);
    };
    for (const std::string& path : p.args) {
        std::error_code ec;
        fs::file_status status = fs::status(path, ec);
        // fs::status follows links, so a dangling link is reported as missing. This sets trouble
        // (exit 2), but the remaining paths are still checked.
        if (ec || !fs::exists(status)) {
            err << "wright check: " << path << ": no such file or folder\n";
            trouble = true;
            continue;
        }
        if (fs::is_directory(status)) {
            std::vector<std::string> found;
            // Subfolders denied by permission are skipped quietly. Any other walking error stops
            // this folder's walk and is reported, but the files found before it are still checked.
            fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                std::error_code fileEc;
                // Only regular files whose Format is known are kept. An error while asking about
                // one entry skips just that entry.
                if (it->is_regular_file(fileEc) && FormatOf(it->path().string()))
                    found.push_back(it->path().string());
            }
            if (ec) {
                err << "wright check: " << path << ": " << ec.message() << "\n";
                trouble = true;
            }
            std::sort(found.begin(), found.end());
            for (const std::string& f : found)
                take(f, FormatOf(f));
            continue;
        }
        // A file named directly that has no known Format becomes a fault, not trouble, so on its
        // own it leads to exit 1 rather than 2.
        if (const Format* format = FormatOf(path))
            take(path, format);
        else
            findings.push_back({path, 0, "not a " + KnownExtensions() + " file", false});
    }
    for (const Format* format : Formats())
        if (auto it = files.find(format); it != files.end())
            fileCount += format->Check(it->second, findings);

    // stable_sort keeps the order a Format produced among findings on the same file and line.
    // Line-0 findings, which belong to no one line, come first for their file.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    // Warnings are always counted but printed only with --warnings. Messages are flattened so each
    // finding stays one output line.
    size_t faults = 0, warnings = 0;
    const bool showWarnings = p.options.count("--warnings") > 0;
    for (const Finding& f : findings) {
        if (f.warning) {
            ++warnings;
            if (showWarnings)
                out << Location(f) << " warning: " << OneLine(f.message) << "\n";
        } else {
            ++faults;
            out << Location(f) << " " << OneLine(f.message) << "\n";
        }
    }
    // Three files with two faults and one hidden warning give "3 files checked: 2 faults (1
    // warning: --warnings shows them)." One clean file with --warnings gives "1 file checked: no
    // faults, 0 warnings."
    out << fileCount << (fileCount == 1 ? " file" : " files") << " checked: ";
    out << (faults == 0 ? std::string("no faults")
                        : std::to_string(faults) + (faults == 1 ? " fault" : " faults"));
    if (showWarnings)
        out << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
    else if (warnings > 0)
        out << " (" << warnings << (warnings == 1 ? " warning" : " warnings") << ": --warnings shows them)";
    out << ".\n";
    // A missing path or a failed walk outranks faults: the status is kTrouble even when faults
    // were also found.
    if (trouble)
        return kTrouble;
    return faults > 0 ? kNo : kOk;
}

// The kind of a file named on the command line, or a message why it has none.
const Format* KindOf(const std::string& command, const std::string& path, std::ostream& err) {
    const Format* format = FormatOf(path);
    if (!format)
        err << "wright " << command << ": " << path << ": not a " << KnownExtensions() << " file\n";
    return format;
}

int Dump(const std::vector<std::string>& in, std::ostream& out, std::ostream& err) {
    Parsed p = Parse(in, {}, {});
    if (std::optional<int> done = AnswerAtOnce(p, "dump", kDumpHelp, out, err))
        return *done;
    if (p.args.size() != 1)
        return Usage(err, "dump", "name one file to dump");
    const Format* format = KindOf("dump", p.args[0], err);
    if (!format)
        return kTrouble;
    try {
        out << format->Dump(p.args[0]).Text();
    } catch (const std::exception& e) {
        return ReadFailure("dump", e, p.args[0], err);
    }
    return kOk;
}

int Diff(const std::vector<std::string>& in, std::ostream& out, std::ostream& err) {
    Parsed p = Parse(in, {}, {});
    if (std::optional<int> done = AnswerAtOnce(p, "diff", kDiffHelp, out, err))
        return *done;
    if (p.args.size() != 2)
        return Usage(err, "diff", "name the two files to compare");
    const Format* a = KindOf("diff", p.args[0], err);
    // Both kinds are looked up before either is tested, so an unknown extension on each file gets
    // its own message.
    const Format* b = KindOf("diff", p.args[1], err);
    if (!a || !b)
        return kTrouble;
    // Formats are compared by pointer, so both names must map to the same Format object. A .Track
    // file against a .grav file is refused here with kTrouble.
    if (a != b) {
        err << "wright diff: " << p.args[0] << " and " << p.args[1] << " are not files of one kind\n";
        return kTrouble;
    }
    std::vector<std::string> changes;
    try {
        changes = a->Diff(p.args[0], p.args[1]);
    } catch (const std::exception& e) {
        // No single path is passed, as the failed read may belong to either file.
        return ReadFailure("diff", e, "", err);
    }
    for (const std::string& line : changes)
        out << OneLine(line) << "\n";
    // An empty change list gives kOk, and any change gives kNo (exit 1).
    return changes.empty() ? kOk : kNo;
}

// Splits at the first 'x' or 'X', and each side must be an int parsed to its last character.
// "640x480" and "640X480" give 640 and 480, while "640x", "1x2x3", "+5x3" and an int overflow give
// nullopt. A minus sign parses ("-5x3" gives -5), so the range is left to the caller.
std::optional<Size> ParseSize(const std::string& text) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    Size s;
    auto whole = [](std::string_view t, int& v) {
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        return ec == std::errc() && end == t.data() + t.size();
    };
    std::string_view t(text);
    if (!whole(t.substr(0, x), s.width) || !whole(t.substr(x + 1), s.height))
        return std::nullopt;
    return s;
}

constexpr int kMaxSide = 8192;

int Render(const std::vector<std::string>& in, std::ostream& out, std::ostream& err,
           PictureWriter& pictures) {
    Parsed p = Parse(in, {"--force"}, {"--output", "--size"}, {{"-o", "--output"}});
    if (std::optional<int> done = AnswerAtOnce(p, "render", kRenderHelp, out, err))
        return *done;
    if (p.args.size() != 1)
        return Usage(err, "render", "name one file to render");
    // An empty value, as from "--output=", counts as no output.
    if (!p.options.count("--output") || p.options["--output"].empty())
        return Usage(err, "render", "say where the picture goes with -o OUT.png");
    const std::string& file = p.args[0];
    const Format* format = KindOf("render", file, err);
    if (!format)
        return kTrouble;
    Size size = format->CanvasSize();
    if (p.options.count("--size")) {
        std::optional<Size> asked = ParseSize(p.options["--size"]);
        if (!asked || asked->width < 1 || asked->height < 1 || asked->width > kMaxSide ||
            asked->height > kMaxSide)
            return Usage(err, "render",
                         "--size takes WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide) +
                             ", such as 640x480");
        // A Format that cannot draw at any size takes --size only when it repeats its canvas size
        // exactly. Any other size is a usage error.
        if (!format->DrawsAnySize() && (asked->width != size.width || asked->height != size.height))
            return Usage(err, "render",
                         "the " + format->Name() + " editor's canvas is always " +
                             std::to_string(size.width) + "x" + std::to_string(size.height) +
                             "; --size cannot change it");
        size = *asked;
    }
    const std::string& output = p.options["--output"];
    // The output path is checked before drawing, so a refused path costs no rendering.
    if (!MayWrite("render", output, p.options.count("--force") > 0, err))
        return kTrouble;
    Picture picture;
    try {
        // Failures while reading or drawing are reported against the input file. Failures while
        // writing the PNG are reported below, on one line, without a file location.
        picture = format->Render(file, size);
    } catch (const std::exception& e) {
        return ReadFailure("render", e, file, err);
    }
    try {
        pictures.WritePng(picture, output);
    } catch (const std::exception& e) {
        err << "wright render: " << OneLine(e.what()) << "\n";
        return kTrouble;
    }
    return kOk;
}

} // namespace

int RunWright(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              PictureWriter& pictures) {
    // With no command, the general usage goes to err with kTrouble, unlike an explicit help
    // request, which prints it on out with kOk.
    if (args.empty()) {
        err << kUsage;
        return kTrouble;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        // A help word followed by a command becomes that command's --help: "wright help render"
        // prints render's help with kOk. "wright help help" and a bare "wright help" print the
        // general usage. Arguments after the command name are ignored, and an unknown name ends as
        // an unknown command.
        if (!rest.empty() && rest[0] != "help")
            return RunWright({rest[0], "--help"}, out, err, pictures);
        out << kUsage;
        return kOk;
    }
    if (command == "check")
        return Check(rest, out, err);
    if (command == "dump")
        return Dump(rest, out, err);
    if (command == "diff")
        return Diff(rest, out, err);
    if (command == "render")
        return Render(rest, out, err, pictures);
    if (command == "lap")
        return LapCommand(rest, out, err, pictures);
    err << "wright: unknown command '" << command << "'\nTry 'wright --help'.\n";
    return kTrouble;
}

} // namespace wright::cli
