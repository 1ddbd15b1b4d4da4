// The wright program run as a process: what each command prints and its exit status.
#include "safefile.h"
#include "wrightprocess.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;
using Result = wright::testing::Result;

namespace {

// The data folder in the source tree. The build supplies WRIGHT_SOURCE_DIR as a string literal,
// and it joins "/data" at compile time; the first check test reads every file under it.
const std::string kSamples = WRIGHT_SOURCE_DIR "/data";

// A piece of a junk tree; parent is the parent line (0 for the root and its children). The outline is
// a closed triangle unless the vertex lines are given.
std::string Piece(const std::string& next, int parent = 0,
                  std::vector<std::string> vertices = {"0, -10", "8, 6", "-8, 6"}) {
    // The first line holds the vertex count minus one: the default three vertices give "2", and an
    // empty list gives "-1", as in the bare piece of the warnings test. The test "more vertices
    // than a piece holds" swaps this leading "2" for "150" through substr(1) and keeps every other
    // line in place.
    std::string text = std::to_string(static_cast<int>(vertices.size()) - 1) + "\r\n";
    for (const std::string& v : vertices)
        text += v + "\r\n";
    // With three vertex lines the file lines fall as follows: 1 count, 2 to 4 vertices, 5 "-----",
    // 6 to 9 fixed fields, 10 next file, 11 parent, 12 score (" 10 "), 13 and 14 more fields. The
    // expected messages quote these numbers (":10:", ":11:", ":12:"). With two vertex lines, as in
    // the dump test, each later line moves up by one.
    return text + "-----\r\n 0 \r\n0, 0\r\n 1 \r\n 1 \r\n" + next + "\r\n " + std::to_string(parent) +
           " \r\n 10 \r\n 1 \r\n 10 \r\n";
}

// One gravity point at the middle, flat.
const std::string kOnePoint = " 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n";

using Folder = wright::testing::WrightFolder;

// Splits only on '\n', so a '\r' stays at the end of its line. A trailing newline adds no empty
// last entry: "a\nb\n" gives {"a", "b"}, "a\n\nb" gives {"a", "", "b"}, and empty text gives an
// empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Keeps a last line that has no newline after it, without adding an empty one after a final
    // '\n'.
    if (!line.empty())
        out.push_back(line);
    return out;
}

} // namespace

// Every shipped sample must pass check. The exit status is 0, the output is the summary line alone
// and stderr is empty.
TEST(WrightCheck, ShippedSamplesReadWithoutFault) {
    Folder tmp;
    Result r = tmp.Wright({"check", kSamples});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // regex_match must cover the whole output, so any fault or warning line before the summary
    // fails the test. "[1-9][0-9]*" also rules out a count of zero, so an empty or wrongly found
    // data folder does not pass.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("[1-9][0-9]* files checked: no faults\\.\n"))) << r.out;
    EXPECT_EQ(r.err, "");
}

// Each class of bad file: the line printed for it (after the folder) and nothing else.
TEST(WrightCheck, EachClassOfBadFileNamesFileAndLine) {
    // One bad-file scenario: a label for the trace, the files to write (name and content) and the
    // single fault line expected for them.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string expected; // the fault line without the folder in front
    };
    const std::vector<Case> cases = {
        {"grav: text where a number belongs",
         {{"f.grav", " 0 \r\n 0.5 \r\n abc \r\n 1 \r\n 2 \r\n-----\r\n"}},
         "f.grav:3: should hold a number, but it holds \"abc\"."},
        {"grav: ends early",
         {{"f.grav", " 1 \r\n 0.5 \r\n"}},
         "f.grav:3: should hold a number, but the file ends before it."},
        {"grav: more points than the table",
         {{"f.grav", " 300 \r\n"}},
         "f.grav:1: should hold the index of the last point, from -1 to 255, but it holds 300."},
        {"junk: vertex not a number",
         {{"_T.Junk", Piece("-none-", 0, {"0, x", "8, 6", "-8, 6"})}},
         "_T.Junk:2: should hold a whole number from -2147483648 to 2147483647, but it holds \"x\"."},
        {"junk: more vertices than a piece holds",
         {{"_T.Junk", "150" + Piece("-none-").substr(1)}},
         "_T.Junk:1: should hold the number of vertex lines minus one, from -2 to 99, but it holds 150."},
        {"junk: a broken file mid-chain, told once; the files behind it are no strays",
         {{"_T.Junk", Piece("T_01_01.Junk")},
          {"T_01_01.Junk", Piece("T_01_02.Junk", 0, {"0, x", "8, 6", "-8, 6"})},
          {"T_01_02.Junk", Piece("-none-")}},
         "T_01_01.Junk:2: should hold a whole number from -2147483648 to 2147483647, but it holds \"x\"."},
        {"junk: a parent not read yet",
         {{"_T.Junk", Piece("T_01_01.Junk")}, {"T_01_01.Junk", Piece("-none-", 5)}},
         "T_01_01.Junk:11: names piece 5 as its parent on line 11, which has not been read yet. A piece can "
         "only hang below one read before it: a tree must be opened at its first file, the one whose name "
         "begins with \"_\"."},
        {"junk: next file missing",
         {{"_T.Junk", Piece("T_01_01.Junk")}},
         "_T.Junk:10: the next-file line names \"T_01_01.Junk\", which does not exist in this folder"},
        {"junk: next file missing, named without an extension",
         {{"_T.Junk", Piece("Gone")}},
         "_T.Junk:10: the next-file line names \"Gone\", which does not exist in this folder"},
        {"junk: a next-file name longer than any file name",
         {{"_T.Junk", Piece(std::string(26200, 'x'))}},
         "_T.Junk:10: names its next file \"" + std::string(40, 'x') +
             "...\" (26200 characters) on line 10, which is not the name of a file in the same folder."},
        {"junk: a long refused field",
         {{"_T.Junk", Piece("-none-", 0, {"0, " + std::string(70000, 'x'), "8, 6", "-8, 6"})}},
         "_T.Junk:2: should hold a whole number from -2147483648 to 2147483647, but it holds \"" +
             std::string(40, 'x') + "...\" (70000 characters)."},
        {"track: a long refused field",
         {{"t.Track", " 1 \r\n" + std::string(26200, 'x') + "\r\n"}},
         "t.Track:2: should hold a number, but it holds \"" + std::string(40, 'x') + "...\" (26200 characters)."},
        {"grav: a long number",
         {{"f.grav", std::string(30000, '9') + "\r\n"}},
         "f.grav:1: should hold a whole number from -32768 to 32767, but it holds \"" + std::string(40, '9') +
             "...\" (30000 characters), far beyond that range."},
        {"2do: a long refused field",
         {{"m.2do", std::string(70000, 'x') + "\r\n"}},
         "m.2do:1: should hold a number, but it holds \"" + std::string(40, 'x') + "...\" (70000 characters)."},
        {"junk: names itself",
         {{"_T.Junk", Piece("_T.Junk")}},
         "_T.Junk:10: the next-file line names this very file: the tree ends here, and the editor complains "
         "on "
         "every load"},
        {"junk: a loop",
         {{"_T.Junk", Piece("T_01_01.Junk")},
          {"T_01_01.Junk", Piece("T_01_02.Junk")},
          {"T_01_02.Junk", Piece("T_01_01.Junk")}},
         "T_01_02.Junk:10: the next-file line names \"T_01_01.Junk\", which the chain has read before: the "
         "chain "
         "loops"},
    };
    // Each case gets a fresh folder, so files from one case never show up in another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder tmp;
        for (const auto& [name, content] : c.files)
            tmp.Put(name, content);
        // Warnings are switched on here. Expecting exactly two lines (fault and summary) therefore
        // also proves that none of these files draws an extra warning.
        Result r = tmp.Wright({"check", "--warnings", tmp.str()});
        // Exit status 1 means faults were found in the files. Status 2 is used for command-line
        // trouble, as later tests show.
        EXPECT_EQ(r.status, 1) << r.err;
        std::vector<std::string> lines = Lines(r.out);
        // A failed ASSERT returns from the whole test body, so the cases after a mismatch in line
        // count are not run.
        ASSERT_EQ(lines.size(), 2u) << r.out;
        // Each fault line starts with the folder path as given on the command line, then "/" and
        // the file's name relative to it.
        EXPECT_EQ(lines[0], tmp.str() + "/" + c.expected);
    }
}

// Check walks subfolders, matches extensions regardless of case (bad.GRAV counts) and skips files
// of other kinds. The count of 4 is the two Junk files, good.grav and bad.GRAV. Without --warnings
// only the fault line and the summary are printed.
TEST(WrightCheck, FolderMixingGoodAndBadListsOnlyTheBad) {
    Folder tmp;
    tmp.Put("tracks/_Good.Junk", Piece("Good_01_01.Junk"));
    tmp.Put("tracks/Good_01_01.Junk", Piece("-none-"));
    tmp.Put("fields/good.grav", kOnePoint);
    tmp.Put("fields/sub/bad.GRAV", " 0 \r\n 0.5 \r\n");
    tmp.Put("fields/notes.txt", "not ours");
    Result r = tmp.Wright({"check", tmp.str()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, tmp.str() +
                         "/fields/sub/bad.GRAV:3: should hold a number, but the file ends before it.\n"
                         "4 files checked: 1 fault.\n");
}

// A piece with count "-1" has no vertex lines. Its quoted next-file name "T,2.Junk" holds a comma.
// The second piece has a vertex at (900, 0), and f.grav has x 3.5 and kind 5. That makes five
// warnings in all, and the exit status stays 0 both with and without --warnings.
TEST(WrightCheck, WarningsOnlyWhenAskedAndNeverAFault) {
    Folder tmp;
    // A piece without an outline whose next-file name holds a comma; a point far out with an odd kind.
    std::string bare = "-1\r\n-----\r\n0\r\n0, 0\r\n0\r\n1\r\n\"T,2.Junk\"\r\n0\r\n10\r\n1\r\n10\r\n";
    tmp.Put("_T.Junk", bare);
    tmp.Put("T,2.Junk", Piece("-none-", 0, {"900, 0", "8, 6", "-8, 6"}));
    tmp.Put("f.grav", " 0 \r\n 3.5 \r\n 0.5 \r\n 1 \r\n 5 \r\n-----\r\n");
    // Without --warnings the warnings are only counted in the summary, together with the hint to
    // show them.
    Result quiet = tmp.Wright({"check", tmp.str()});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "3 files checked: no faults (5 warnings: --warnings shows them).\n");

    Result r = tmp.Wright({"check", "--warnings", tmp.str()});
    EXPECT_EQ(r.status, 0);
    const std::string d = tmp.str() + "/";
    // The expected order is T,2.Junk, then _T.Junk, then f.grav, which is byte order of the names
    // ('T' < '_' < 'f'), and within a file it follows line order. Warning lines carry "warning:"
    // after the position, and fault lines do not.
    EXPECT_EQ(
        r.out,
        d + "T,2.Junk:2: warning: vertex 0 is drawn at (1096, 196), far outside the 393 x 393 canvas\n" + d +
            "_T.Junk:1: warning: the piece has no outline\n" + d +
            "_T.Junk:7: warning: the next-file name \"T,2.Junk\" needs quoting in the file (a comma or a "
            "leading blank); readers that do not know quotes cut it\n" +
            d +
            "f.grav:2: warning: point 0 lies at (3.5, 0.5), far outside the drawing area (0 to 1 "
            "across and down)\n" +
            d + "f.grav:5: warning: point 0 has kind 5, none of 0, 1 or 2: it pulls as kind 0 (falloff)\n" +
            "3 files checked: no faults, 5 warnings.\n");
}

// _T.Junk names no next file, so its chain reaches neither other piece. Lost_01_01 reads cleanly
// and gets only the unreached warning, with no line number. Stray_01_01 gets its vertex fault and
// no unreached warning. The one fault sets status 1.
TEST(WrightCheck, OrphanPiecesAreReadAloneAndNamed) {
    Folder tmp;
    tmp.Put("_T.Junk", Piece("-none-"));
    tmp.Put("Stray_01_01.Junk", Piece("-none-", 0, {"1.5.5, 0", "8, 6", "-8, 6"}));
    tmp.Put("Lost_01_01.Junk", Piece("-none-"));
    Result r = tmp.Wright({"check", "--warnings", tmp.str()});
    EXPECT_EQ(r.status, 1);
    const std::string d = tmp.str() + "/";
    EXPECT_EQ(r.out,
              d +
                  "Lost_01_01.Junk: warning: no tree in this folder reaches this piece: no root file's chain "
                  "names it\n" +
                  d +
                  "Stray_01_01.Junk:2: should hold a whole number from -2147483648 to 2147483647, but it "
                  "holds \"1.5.5\".\n" +
                  "3 files checked: 1 fault, 1 warning.\n");
}

// A piece passed alone is not reported as unreached when a root in its folder has a chain naming
// it. Only the named file is counted, not the root.
TEST(WrightCheck, APieceNamedAloneIsNoStrayWhileItsFolderHasRoots) {
    Folder tmp;
    tmp.Put("_T.Junk", Piece("T_01_01.Junk"));
    // Put returns the full path of the file it wrote.
    std::string piece = tmp.Put("T_01_01.Junk", Piece("-none-"));
    Result r = tmp.Wright({"check", "--warnings", piece});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1 file checked: no faults, 0 warnings.\n");
}

// A path that does not exist and a bad command line give status 2 with the message on stderr. A
// file of an unknown kind is a fault in the checked set instead: status 1, reported on stdout.
TEST(WrightCheck, CommandLineTrouble) {
    Folder tmp;
    std::string notes = tmp.Put("notes.txt", "x");
    Result missing = tmp.Wright({"check", tmp.File("nothing-here")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "wright check: " + tmp.File("nothing-here") + ": no such file or folder\n");

    Result other = tmp.Wright({"check", notes});
    EXPECT_EQ(other.status, 1);
    // rfind(prefix, 0) == 0 is a starts-with test, so only the start of the message is pinned
    // down.
    EXPECT_EQ(Lines(other.out)[0].rfind(notes + ": not a .Junk", 0), 0u) << other.out;

    EXPECT_EQ(tmp.Wright({"check"}).status, 2);
    EXPECT_EQ(tmp.Wright({"check", "--frobnicate", tmp.str()}).status, 2);
    EXPECT_EQ(tmp.Wright({"polish"}).status, 2);
    EXPECT_EQ(tmp.Wright({}).status, 2);
}

// Both "wright CMD --help" and "wright help CMD" must print the same text, starting with the usage
// line, and exit 0. A bare "--help" prints the top-level usage.
TEST(WrightHelp, EveryCommandHasHelp) {
    Folder tmp;
    // Each const char* from the braced list is copied into a std::string, so "+" with string
    // literals works below.
    for (std::string command : {"check", "dump", "diff", "render", "lap"}) {
        SCOPED_TRACE(command);
        Result r = tmp.Wright({command, "--help"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("Usage: wright " + command, 0), 0u) << r.out;
        EXPECT_EQ(tmp.Wright({"help", command}).out, r.out);
    }
    Result top = tmp.Wright({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_EQ(top.out.rfind("Usage: wright COMMAND", 0), 0u);
}

// A usage error prints nothing on stdout and exits 2. stderr holds exactly two lines, the problem
// and where help is. The message names the long form of an option even when the short "-o" was
// given.
TEST(WrightHelp, AWrongLineSaysWhatIsWrongAndWhereHelpIs) {
    Folder tmp;
    struct Case {
        std::vector<std::string> args;
        std::string problem;
    };
    // The files named here need not exist: the option problem is what gets reported, not a missing
    // file.
    const Case cases[] = {
        {{"check", "--frobnicate", tmp.str()}, "unknown option --frobnicate"},
        {{"dump", "-x", "a.grav"}, "unknown option -x"},
        {{"diff", "--force", "a.grav", "b.grav"}, "unknown option --force"},
        {{"render", "a.grav", "-o"}, "the option --output needs a value"},
        {{"lap", "--force=yes", "a.Track"}, "the option --force takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Result r = tmp.Wright(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "wright " + c.args[0] + ": " + c.problem + "\nTry 'wright " + c.args[0] + " --help'.\n");
    }
}

// The expected JSON shows that ".25" comes out as 0.25 while 3.333333 and 1E-05 appear as written,
// and that the kind is printed as a whole number. A last index of 1 gives two points.
TEST(WrightDump, GravityFieldAsJson) {
    Folder tmp;
    std::string f = tmp.Put(
        "f.grav",
        " 1 \r\n 0.5 \r\n .25 \r\n-1.5 \r\n 2 \r\n-----\r\n 3.333333 \r\n 1E-05 \r\n 7 \r\n 1 \r\n-----\r\n");
    Result r = tmp.Wright({"dump", f});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({
  "format": "grav",
  "points": [
    {
      "x": 0.5,
      "y": 0.25,
      "strength": -1.5,
      "kind": 2
    },
    {
      "x": 3.333333,
      "y": 1E-05,
      "strength": 7,
      "kind": 1
    }
  ]
}
)");
}

// The tree name "T" comes from the root "_T.Junk". The files must appear in chain order, root
// first. The second piece's count line "1" announces its two vertex lines.
TEST(WrightDump, JunkTreeInChainOrder) {
    Folder tmp;
    std::string root = tmp.Put("_T.Junk", Piece("T_01_01.Junk"));
    tmp.Put("T_01_01.Junk", Piece("-none-", 0, {"3, 4", "8, 6"}));
    Result r = tmp.Wright({"dump", root});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"tree\": \"T\""), std::string::npos);
    // Comparing the two positions checks the order of the files in the output, not just that both
    // are there.
    auto first = r.out.find("\"file\": \"_T.Junk\""), second = r.out.find("\"file\": \"T_01_01.Junk\"");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // The second file holds two vertex lines: (3, 4) and (8, 6).
    EXPECT_NE(r.out.find("\"vertices\": [\n        [3, 4],\n        [8, 6]\n      ],"), std::string::npos)
        << r.out;
}

TEST(WrightDump, BadFileIsAnErrorWithItsLine) {
    Folder tmp;
    std::string f = tmp.Put("f.grav", " 0 \r\n zz \r\n");
    Result r = tmp.Wright({"dump", f});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "wright dump: " + f + ":2: should hold a number, but it holds \"zz\".\n");
}

// File a has points 0 and 1, and b adds point 2. Point 0 changes y (0.5 to 0.75), strength (1 to
// 3) and kind (2 to 1), which the output words as flat to dist^2 falloff. Point 1 is identical and
// is not mentioned. Status is 1 when anything differs and 0 with empty output for identical files.
TEST(WrightDiff, SaysWhatChangedInWords) {
    Folder tmp;
    std::string a =
        tmp.Put("a/f.grav",
                " 1 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n 0.1 \r\n 0.1 \r\n 1 \r\n 0 \r\n-----\r\n");
    std::string b =
        tmp.Put("b/f.grav",
                " 2 \r\n 0.5 \r\n 0.75 \r\n 3 \r\n 1 \r\n-----\r\n 0.1 \r\n 0.1 \r\n 1 \r\n 0 \r\n-----\r\n"
                " 0.9 \r\n 0.2 \r\n-2 \r\n 2 \r\n-----\r\n");
    Result r = tmp.Wright({"diff", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "point 0: moved from (0.5, 0.5) to (0.5, 0.75)\n"
                     "point 0: strength changed from 1 to 3\n"
                     "point 0: falloff changed from flat to dist^2 falloff\n"
                     "point 2: added at (0.9, 0.2), strength -2, flat\n");
    Result back = tmp.Wright({"diff", b, a});
    // Reversed, the extra point is reported as removed, with its old position, on the last line.
    EXPECT_EQ(Lines(back.out).back(), "point 2: removed (it was at (0.9, 0.2))");

    Result same = tmp.Wright({"diff", a, a});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
}

// Pieces are matched by file name and printed without ".Junk". Only vertex 0 of T_01_01 differs (y
// -10 to -12). The new T_01_02 has parent 0, which the output words as "below _T".
TEST(WrightDiff, JunkTreesPieceByPiece) {
    Folder tmp;
    std::string a = tmp.Put("a/_T.Junk", Piece("T_01_01.Junk"));
    tmp.Put("a/T_01_01.Junk", Piece("-none-"));
    std::string b = tmp.Put("b/_T.Junk", Piece("T_01_01.Junk"));
    tmp.Put("b/T_01_01.Junk", Piece("T_01_02.Junk", 0, {"0, -12", "8, 6", "-8, 6"}));
    tmp.Put("b/T_01_02.Junk", Piece("-none-"));
    Result r = tmp.Wright({"diff", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "T_01_01: vertex 0 moved from (0, -10) to (0, -12)\n"
                     "T_01_02: added, below _T, with 3 vertices\n");
}

// diff refuses a grav and a Junk file as a pair with status 2, and also refuses a single path or a
// missing second file.
TEST(WrightDiff, CommandLineTrouble) {
    Folder tmp;
    std::string g = tmp.Put("f.grav", kOnePoint);
    std::string j = tmp.Put("_T.Junk", Piece("-none-"));
    Result kinds = tmp.Wright({"diff", g, j});
    EXPECT_EQ(kinds.status, 2);
    EXPECT_EQ(kinds.err, "wright diff: " + g + " and " + j + " are not files of one kind\n");
    EXPECT_EQ(tmp.Wright({"diff", g}).status, 2);
    EXPECT_EQ(tmp.Wright({"diff", g, tmp.File("gone.grav")}).status, 2);
}

// Without --size the picture is 640 x 480.
TEST(WrightRender, WritesThePictureAndNeverOverwritesUnasked) {
    Folder tmp;
    std::string g = tmp.Put("f.grav", kOnePoint);
    std::string png = tmp.File("f.png");
    Result r = tmp.Wright({"render", g, "-o", png});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    QImage picture(QString::fromStdString(png));
    EXPECT_EQ(picture.size(), QSize(640, 480));

    // An existing file stays as it was without --force.
    wright::WriteFileSafely(png, "keep me");
    Result refused = tmp.Wright({"render", g, "-o", png});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "wright render: " + png + " exists; add --force to replace it\n");
    EXPECT_EQ(wright::testing::ReadText(png), "keep me");

    // The "--output=PATH" form and "--size WxH" are accepted as well, and with --force the text
    // file is replaced by a 200 x 100 picture.
    Result forced = tmp.Wright({"render", g, "--output=" + png, "--force", "--size", "200x100"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(200, 100));
}

// Each case must fail with status 2 and a message on stderr: no output option, "-o" without a
// value, a zero or non-numeric size, an input that ends before its first x, and an output folder
// that does not exist.
TEST(WrightRender, CommandLineTrouble) {
    Folder tmp;
    std::string g = tmp.Put("f.grav", kOnePoint);
    std::string bad = tmp.Put("bad.grav", " 0 \r\n");
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"render", g},
             {"render", g, "-o"},
             {"render", g, "-o", tmp.File("x.png"), "--size", "0x10"},
             {"render", g, "-o", tmp.File("x.png"), "--size", "wide"},
             {"render", bad, "-o", tmp.File("x.png")},
             {"render", g, "-o", tmp.File("no/such/folder/x.png")},
         }) {
        // The last argument is enough to tell the cases apart in a failure report.
        SCOPED_TRACE(args.back());
        Result r = tmp.Wright(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err, "");
    }
    // None of the failing runs may leave x.png behind, not even a partial file.
    EXPECT_FALSE(fs::exists(tmp.File("x.png")));
}

// A whole-number field holding a fraction reads, rounded; --warnings says so, at its line.
TEST(WrightCheck, AWholeNumberFieldHoldingAFractionIsAWarning) {
    Folder tmp;
    std::string grav = tmp.Put("f.grav", " 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2.5 \r\n-----\r\n");
    Result r = tmp.Wright({"check", "--warnings", grav});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, grav + ":5: warning: the kind holds \"2.5\", which is not whole: the editor and the game "
                            "take it as 2\n1 file checked: no faults, 1 warning.\n");

    std::string piece = Piece("-none-");
    piece.replace(piece.find(" 10 \r\n"), 6, " 10.5 \r\n"); // the score
    std::string junk = tmp.Put("junk/_T.Junk", piece);
    Result j = tmp.Wright({"check", "--warnings", junk});
    EXPECT_EQ(j.status, 0);
    EXPECT_EQ(j.out, junk + ":12: warning: the score holds \"10.5\", which is not whole: the editor and the game "
                            "take it as 10\n1 file checked: no faults, 1 warning.\n");
}
