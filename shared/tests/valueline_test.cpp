#include "fileerror.h"
#include "permissionbits.h"
#include "safefile.h"
#include "tempfolder.h"
#include "valueline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sys/stat.h>

using namespace wright;
namespace fs = std::filesystem;

namespace {

using wright::testing::TempFolder;

std::string Slurp(const std::string& path) {
    return ReadWholeFile(path);
}

ValueLineReader ReaderOf(std::string content) {
    ValueLineReader r;
    r.OpenText("test.dat", std::move(content));
    return r;
}

} // namespace

TEST(ValueLineWriter, WritesTheExampleBytes) {
    TempFolder dir;
    ValueLineWriter w;
    w.Open(dir.File("a.dat"));
    w.PutInteger(0);
    w.PutSingle(2.5f);
    w.PutString("-----");
    w.PutInteger(-1);
    w.PutBoolean(true);
    w.PutString("");
    w.PutSingle(10.f / 3);
    w.PutLong(42);
    w.Close();
    EXPECT_EQ(Slurp(dir.File("a.dat")), " 0 \r\n 2.5 \r\n-----\r\n-1 \r\nTrue\r\n\r\n 3.333333 \r\n 42 \r\n");
}

TEST(ValueLineReader, ReadsTheExampleBytesBack) {
    auto r = ReaderOf(" 0 \r\n 2.5 \r\n-----\r\n-1 \r\nTrue\r\n\r\n 3.333333 \r\n 5 \r\n");
    EXPECT_EQ(r.GetInteger(), 0);
    EXPECT_EQ(r.GetSingle(), 2.5f);
    EXPECT_EQ(r.GetString(), "-----");
    EXPECT_EQ(r.GetInteger(), -1);
    EXPECT_EQ(r.GetString(), "True");
    EXPECT_EQ(r.GetString(), "");
    float third = r.GetSingle();
    EXPECT_EQ(third, 3.333333f);
    EXPECT_NE(third, 10.f / 3); // differs from the Single written in its last bits...
    ValueLineWriter w;
    w.Open("");
    w.PutSingle(third);
    EXPECT_EQ(w.Content(), " 3.333333 \r\n"); // ...yet writes the same line again
    EXPECT_EQ(r.GetItem(), "5");
}

TEST(ValueLineReader, FieldsSplitAtCommasAndBothDecimalFormsRead) {
    auto r = ReaderOf(".5\r\n0.5\r\n12, 34\r\n0.5,-0.25\r\n1.5E+07\r\n2e-3\n7\r\nlast\r\nignored\r\n");
    EXPECT_EQ(r.GetSingle(), 0.5f);
    EXPECT_EQ(r.GetSingle(), 0.5f);
    EXPECT_EQ(r.GetLong(), 12);
    EXPECT_EQ(r.GetLong(), 34);
    EXPECT_EQ(r.GetSingle(), 0.5f);
    EXPECT_EQ(r.GetSingle(), -0.25f);
    EXPECT_EQ(r.GetSingle(), 1.5e7f);
    EXPECT_EQ(r.GetSingle(), 2e-3f); // a lone LF ends a line too
    EXPECT_EQ(r.GetInteger(), 7);
    EXPECT_EQ(r.GetString(), "last");
}

TEST(ValueLineStrings, TextsTheFormatCannotCarryPlainlyAreQuotedOrRefused) {
    TempFolder dir;
    // A quote inside a text that needs no quotes is carried as it stands (a file may hold one: 12" pipe).
    const std::string texts[] = {"Rock, big", "  indented", "plain text ", "", "-none-", "12\" pipe"};
    ValueLineWriter w;
    w.Open(dir.File("s.dat"));
    for (const auto& t : texts)
        w.PutString(t);
    w.Close();
    EXPECT_EQ(Slurp(dir.File("s.dat")),
              "\"Rock, big\"\r\n\"  indented\"\r\n\"plain text \"\r\n\r\n-none-\r\n12\" pipe\r\n");
    ValueLineReader r;
    r.Open(dir.File("s.dat"));
    for (const auto& t : texts)
        EXPECT_EQ(r.GetString(), t);

    ValueLineWriter refused;
    refused.Open(dir.File("q.dat"));
    for (const char* text : {"\"hi\" he said", "say, \"hi\"", " \"hi\"", "two\r\nlines"})
        EXPECT_THROW(refused.PutString(text), FileError) << text;
    EXPECT_FALSE(fs::exists(dir.File("q.dat"))); // nothing written
}

// Every text a writer puts down reads back as itself with a reader of fields (the game's, which stops
// at a comma and takes a quoted text up to its closing quote) and with the whole-line reader; a text
// that no line can carry so is refused, and says why.
TEST(ValueLineStrings, AwkwardTextsReadBackWholeInBothReadersOrAreRefused) {
    struct Case {
        const char* text;
        const char* line; // as written; nullptr: refused
    } cases[] = {
        {"Loop, the long way", "\"Loop, the long way\""},
        {"  indented", "\"  indented\""},
        {"trailing  ", "\"trailing  \""},
        {"  ", "\"  \""},
        {"12\" pipe", "12\" pipe"},
        {"ends in a quote\"", "ends in a quote\""},
        {",", "\",\""},
        {"", ""},
        {"\"Oval\"", nullptr},            // a leading quote opens a quoted text
        {"\"", nullptr},                   // a lone quote
        {"\"Oval", nullptr},
        {"say \"hi\", then go", nullptr}, // a quote in a text the quotes must enclose
        {" \"hi\"", nullptr},
        {"two\nlines", nullptr},
    };
    for (auto put : {&ValueLineWriter::PutString, &ValueLineWriter::PutLineText}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            ValueLineWriter w;
            w.Open("t.dat");
            std::string why;
            EXPECT_EQ(ValueLineWriter::CanCarry(c.text, &why), c.line != nullptr);
            EXPECT_EQ(ValueLineWriter::CanCarryLine(c.text), c.line != nullptr);
            if (!c.line) {
                EXPECT_FALSE(why.empty());
                EXPECT_THROW((w.*put)(c.text), FileError);
                continue;
            }
            (w.*put)(c.text);
            EXPECT_EQ(w.Content(), std::string(c.line) + "\r\n");
            auto fields = ReaderOf(w.Content() + "next\r\n");
            EXPECT_EQ(fields.GetString(), c.text);
            EXPECT_EQ(fields.GetString(), "next");
            auto whole = ReaderOf(w.Content());
            EXPECT_EQ(whole.GetLine(), c.text);
        }
    }
    // A line from elsewhere, unquoted, is taken whole by the line reader; blanks before it are skipped.
    auto edited = ReaderOf("  a, b \"c\"  \r\n");
    EXPECT_EQ(edited.GetLine(), "a, b \"c\"  ");
}

// A field of any length is quoted in a message by its start and its length, so that a box showing the
// message opens at once.
TEST(ValueLineReader, MessagesQuoteALongFieldByItsStartAndLength) {
    const std::string longField(70000, '9');
    for (auto read : {+[](ValueLineReader& r) { r.GetSingle(); }, +[](ValueLineReader& r) { r.GetInteger(); }}) {
        auto r = ReaderOf(" 1 \r\nx" + longField + "\r\n");
        r.GetInteger();
        try {
            read(r);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            const std::string m = e.what();
            EXPECT_LT(m.size(), 200u) << m;
            EXPECT_NE(m.find("line 2 should hold"), std::string::npos) << m;
            EXPECT_NE(m.find("\"x999"), std::string::npos) << m;
            EXPECT_NE(m.find("(70001 characters)"), std::string::npos) << m;
        }
    }
    EXPECT_EQ(QuotedField("short"), "\"short\"");
    EXPECT_EQ(QuotedField(std::string(kQuotedFieldChars, 'a')), "\"" + std::string(kQuotedFieldChars, 'a') + "\"");
    ValueLineWriter w;
    w.Open("t.dat");
    try {
        w.PutString("\"" + longField);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_LT(std::string(e.what()).size(), 300u);
    }
}

// A number below the smallest Single is a well-formed number and reads as the Single it rounds to, 0;
// one beyond the largest says so.
TEST(ValueLineReader, NumbersBeyondTheSingleRange) {
    auto r = ReaderOf("1E-46\r\n-1e-50\r\n1e-400\r\n1E-46\r\n1.4E-45\r\n1E39\r\n");
    EXPECT_EQ(r.GetSingle(), 0.0f);
    const float negative = r.GetSingle();
    EXPECT_EQ(negative, 0.0f);
    EXPECT_TRUE(std::signbit(negative));
    EXPECT_EQ(r.GetSingle(), 0.0f);
    EXPECT_EQ(r.GetInteger(), 0);
    EXPECT_EQ(r.GetSingle(), std::numeric_limits<float>::denorm_min());
    try {
        r.GetSingle();
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("line 6 should hold a number, but it holds \"1E39\", beyond the "
                                             "largest such number"),
                  std::string::npos)
            << e.what();
    }
}

TEST(ValueLineReader, BadFilesGiveOneMessageNamingFileLineAndExpectation) {
    struct Case {
        const char* content;
        int calls; // GetInteger reads before the failing one
        const char* mustSay;
    } cases[] = {
        {" 1 \r\n", 1, "line 2"},            // ends early
        {"", 0, "line 1"},                   // empty file
        {" 1 \r\nabc\r\n", 1, "\"abc\""},    // not a number
        {"40000\r\n", 0, "-32768 to 32767"}, // outside the kind
        {" 1 \r\n\r\n", 1, "it is empty"},   // empty line where a number belongs
        {"1.5.2\r\n", 0, "\"1.5.2\""},
    };
    for (const auto& c : cases) {
        auto r = ReaderOf(c.content);
        for (int i = 0; i < c.calls; ++i)
            r.GetInteger();
        try {
            r.GetInteger();
            ADD_FAILURE() << "no error for " << c.content;
        } catch (const FileError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("test.dat"), std::string::npos) << m;
            EXPECT_NE(m.find(c.mustSay), std::string::npos) << m;
        }
    }
    // A NUL byte is shown, and the message goes on after it.
    auto nul = ReaderOf(std::string("1\0x\r\n", 5));
    try {
        nul.GetInteger();
        ADD_FAILURE() << "no error for a NUL byte";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("holds \"1<NUL>x\"."), std::string::npos) << e.what();
    }
    auto r = ReaderOf("text");
    r.GetString();
    EXPECT_THROW(r.GetString(), FileError);
    ValueLineReader missing;
    EXPECT_THROW(missing.Open("/nonexistent/folder/x.grav"), FileError);
}

TEST(SafeWriting, AFailedSaveLeavesTheFormerFileWhole) {
    TempFolder dir;
    const std::string path = dir.File("keep.dat");
    WriteFileSafely(path, "former\r\n");
    ValueLineWriter w;
    w.Open(path);
    w.PutString("new");
    EXPECT_THROW(w.PutString("\"bad\", quote"), FileError);
    EXPECT_EQ(Slurp(path), "former\r\n"); // a save that stops midway changes nothing

    {
        wright::testing::PermissionBitsBind bind; // root too is kept out of a read-only folder
        EXPECT_TRUE(bind.Binding());
        ::chmod(dir.str().c_str(), 0555);
        EXPECT_THROW(WriteFileSafely(path, "x"), FileError);
        ::chmod(dir.str().c_str(), 0755);
        EXPECT_EQ(Slurp(path), "former\r\n");
    }
    try {
        WriteFileSafely(dir.File("no/such/folder/f.dat"), "x");
        ADD_FAILURE();
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/folder/f.dat"), std::string::npos);
    }
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename(), "keep.dat"); // no sibling left behind
}

TEST(ValueLineReader, AnUnclosedQuoteEndsAtItsLine) {
    auto r = ReaderOf("\"unclosed\r\nnext\r\n 7 \r\n");
    r.GetString();
    EXPECT_EQ(r.GetString(), "next");
    EXPECT_EQ(r.GetInteger(), 7);
}

namespace {
int FailingFsync(int) {
    errno = EIO;
    return -1;
}
int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}
} // namespace

TEST(SafeWriting, AFailingFlushFailsTheSaveAndLeavesNothingBehind) {
    TempFolder dir;
    const std::string path = dir.File("keep.dat");
    WriteFileSafely(path, "former\r\n");
    const int before = OpenDescriptors();
    wright::testing::SetFsyncForTests(FailingFsync);
    EXPECT_THROW(WriteFileSafely(path, "new\r\n"), FileError);
    wright::testing::SetFsyncForTests(nullptr);
    EXPECT_EQ(OpenDescriptors(), before); // the descriptor is closed on the failure path too
    EXPECT_EQ(Slurp(path), "former\r\n");
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename(), "keep.dat");
    WriteFileSafely(path, "new\r\n"); // and the next save goes through
    EXPECT_EQ(Slurp(path), "new\r\n");
}

TEST(SafeWriting, ModesAndLinksAreKept) {
    TempFolder dir;
    const mode_t oldMask = ::umask(022);
    const std::string fresh = dir.File("fresh.dat");
    WriteFileSafely(fresh, "a");
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);

    ::chmod(fresh.c_str(), 0600);
    WriteFileSafely(fresh, "b");
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u); // a replaced file keeps its mode
    ::umask(oldMask);

    // Saving through a link writes the file it points to; the link stays a link.
    fs::create_directory(dir.Path() / "real");
    const std::string target = dir.File("real/track.dat");
    WriteFileSafely(target, "old");
    const std::string link = dir.File("link.dat");
    fs::create_symlink("real/track.dat", link);
    WriteFileSafely(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(target), "new");
}

TEST(SafeWriting, AFolderThatTakesNoNewFileIsNamed) {
    TempFolder dir;
    try {
        WriteFileSafely(dir.File("missing/f.dat"), "x");
        ADD_FAILURE();
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("folder \"" + dir.File("missing") + "\""), std::string::npos)
            << e.what();
    }
}

TEST(ReadingFiles, OnlyOrdinaryFilesOfASaneSizeAreRead) {
    TempFolder dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.File("big.dat");
    std::ofstream(big) << std::string(101, 'x');
    struct Case {
        std::string path;
        const char* mustSay;
    } cases[] = {
        {"/dev/zero", "not an ordinary file"}, // would never end
        {fifo, "not an ordinary file"},        // would wait for a writer for ever
        {dir.str(), "folder"},
        {big, "too large"},
        {dir.File("none.dat"), "No such file"},
    };
    for (const auto& c : cases) {
        try {
            ReadWholeFile(c.path, 100);
            ADD_FAILURE() << c.path;
        } catch (const FileError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.path), std::string::npos) << m;
            EXPECT_NE(m.find(c.mustSay), std::string::npos) << m;
        }
    }
    std::ofstream(big, std::ios::trunc) << std::string(100, 'x');
    EXPECT_EQ(ReadWholeFile(big, 100).size(), 100u);
    std::string why;
    EXPECT_FALSE(IsReadableDocument("/dev/zero", 100, &why));
    EXPECT_TRUE(IsReadableDocument(big, 100));
}

TEST(SafeWriting, ABatchReplacesAllOrNone) {
    TempFolder dir;
    const std::string a = dir.File("a.dat"), b = dir.File("b.dat");
    WriteFileSafely(a, "old a");
    WriteFileSafely(b, "old b");
    auto leftovers = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            n += entry.path().filename().string().find(".saving-") != std::string::npos;
        return n;
    };

    SafeFileBatch unwritable; // the second file cannot be made: the first is not replaced either
    unwritable.Add(a, "new a");
    unwritable.Add(dir.File("missing/b.dat"), "new b");
    EXPECT_THROW(unwritable.Commit(), FileError);
    EXPECT_EQ(Slurp(a), "old a");

    wright::testing::SetFsyncForTests(FailingFsync); // nothing reaches the disk: nothing is replaced
    SafeFileBatch unflushed;
    unflushed.Add(a, "new a");
    unflushed.Add(b, "new b");
    EXPECT_THROW(unflushed.Commit(), FileError);
    wright::testing::SetFsyncForTests(nullptr);
    EXPECT_EQ(Slurp(a), "old a");
    EXPECT_EQ(Slurp(b), "old b");
    EXPECT_EQ(leftovers(), 0);

    SafeFileBatch good;
    good.Add(a, "new a");
    good.Add(b, "new b");
    good.Commit();
    EXPECT_EQ(Slurp(a), "new a");
    EXPECT_EQ(Slurp(b), "new b");
    EXPECT_EQ(leftovers(), 0);
}

// What a killed save left beside a file goes once a save of that file has gone through, in every
// folder a batch wrote to; what belongs to another file, or is no such leftover, stays.
TEST(SafeWriting, ASaveClearsWhatAKilledSaveOfItsFileLeft) {
    TempFolder dir;
    fs::create_directory(dir.Path() / "sub");
    const std::vector<std::string> cleared = {".a.dat.saving-Ab12Cd", ".b.dat.saving-XyZ789",
                                              "sub/.c.dat.saving-000000"};
    const std::vector<std::string> kept = {".other.dat.saving-Ab12Cd", ".a.dat.saving-toolong",
                                           "sub/.a.dat.saving-Ab12Cd"};
    for (const auto& names : {cleared, kept})
        for (const std::string& name : names)
            std::ofstream(dir.File(name)) << "half";

    WriteFileSafely(dir.File("a.dat"), "a");
    EXPECT_FALSE(fs::exists(dir.File(cleared[0])));
    EXPECT_TRUE(fs::exists(dir.File(cleared[1]))); // b.dat was not saved yet
    SafeFileBatch batch;
    batch.Add(dir.File("b.dat"), "b");
    batch.Add(dir.File("sub/c.dat"), "c");
    batch.Commit();
    for (const std::string& name : cleared)
        EXPECT_FALSE(fs::exists(dir.File(name))) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(dir.File(name))) << name;
}
