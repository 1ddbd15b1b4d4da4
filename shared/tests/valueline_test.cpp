#include "fileerror.h"
#include "permissionbits.h"
#include "safefile.h"
#include "tempfolder.h"
#include "valueline.h"

#include <gtest/gtest.h>

#include <filesystem>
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
              "\"Rock, big\"\r\n\"  indented\"\r\nplain text \r\n\r\n-none-\r\n12\" pipe\r\n");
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

TEST(ValueLineStrings, WholeLineTextsKeepCommasBlanksAndQuotes) {
    struct Case {
        const char* text;
        const char* line; // as written
    } cases[] = {
        {"Loop, the long way", "\"Loop, the long way\""},
        {"say \"hi\", then go", "\"say \"hi\", then go\""},
        {"\"Oval\"", "\"\"Oval\"\""},
        {"  ", "\"  \""},
        {"12\" pipe", "12\" pipe"},
        {"", ""},
    };
    ValueLineWriter w;
    w.Open("");
    std::string expected;
    for (const auto& c : cases) {
        w.PutLineText(c.text);
        expected += std::string(c.line) + "\r\n";
    }
    EXPECT_EQ(w.Content(), expected);
    auto r = ReaderOf(w.Content());
    for (const auto& c : cases)
        EXPECT_EQ(r.GetLine(), c.text);
    // A line from elsewhere, unquoted, is taken whole; blanks before it are skipped.
    auto edited = ReaderOf("  a, b \"c\"  \r\n");
    EXPECT_EQ(edited.GetLine(), "a, b \"c\"  ");
    EXPECT_THROW(w.PutLineText("two\nlines"), FileError);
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
