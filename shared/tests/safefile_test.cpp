// Saving safely: what a save must refuse before it replaces anything, and a failure in the middle of a
// batch.
#include "fileerror.h"
#include "safefile.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

using namespace wright;
using wright::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Leftovers(const TempFolder& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        n += entry.path().filename().string().find(".saving-") != std::string::npos;
    return n;
}

// The write that fails (disk full) is the one numbered failAt; the others go through.
int g_writes = 0;
int g_failAt = 0;
ssize_t FullAtOneWrite(int fd, const void* data, size_t size) {
    if (++g_writes == g_failAt) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

int FailingFlush(int) {
    errno = EIO;
    return -1;
}

} // namespace

// A read-only file (even for root, whose rename would go through), a folder in a file's place: the
// save is refused with a message naming the file and why, and a batch is refused before its first
// rename, so no file of it changes.
TEST(SafeWriting, TargetsThatMustNotBeReplacedAreRefusedBeforeAnyIsReplaced) {
    struct Case {
        const char* row;
        std::function<void(const std::string&)> make; // makes the third file's place
        const char* mustSay;
    } cases[] = {
        {"read-only file",
         [](const std::string& p) {
             std::ofstream(p) << "old c";
             ::chmod(p.c_str(), 0444);
         },
         "read-only"},
        {"link to a read-only file",
         [](const std::string& p) {
             std::ofstream(p + ".real") << "old c";
             ::chmod((p + ".real").c_str(), 0444);
             fs::create_symlink(fs::path(p).filename().string() + ".real", p);
         },
         "read-only"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "folder"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const std::string a = dir.File("a.dat"), b = dir.File("b.dat"), third = dir.File("c.dat");
        WriteFileSafely(a, "old a");
        c.make(third);
        const fs::file_status thirdBefore = fs::symlink_status(third);

        for (bool batch : {false, true}) {
            try {
                if (batch) {
                    SafeFileBatch files;
                    files.Add(a, "new a");
                    files.Add(b, "new b");
                    files.Add(third, "new c");
                    files.Commit();
                } else {
                    WriteFileSafely(third, "new c");
                }
                ADD_FAILURE() << c.row;
            } catch (const PartlySavedError&) {
                ADD_FAILURE() << c.row << ": refused only after renames";
            } catch (const FileError& e) {
                const std::string m = e.what();
                EXPECT_NE(m.find("c.dat\""), std::string::npos) << m;
                EXPECT_NE(m.find(c.mustSay), std::string::npos) << m;
            }
            EXPECT_EQ(Slurp(a), "old a") << c.row;
            EXPECT_FALSE(fs::exists(b)) << c.row;
            EXPECT_EQ(fs::symlink_status(third).type(), thirdBefore.type()) << c.row;
            if (fs::is_regular_file(third)) {
                EXPECT_EQ(Slurp(third), "old c") << c.row;
            }
            EXPECT_EQ(Leftovers(dir), 0) << c.row;
        }
    }
    // A file that may be written is replaced as before, and keeps its mode.
    TempFolder dir;
    const std::string own = dir.File("own.dat");
    std::ofstream(own) << "old";
    ::chmod(own.c_str(), 0640);
    WriteFileSafely(own, "new");
    EXPECT_EQ(Slurp(own), "new");
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A batch whose second file cannot be written (the disk runs full there) replaces none; one of a
// single file is flushed before it replaces, so a failing flush fails it too.
TEST(SafeWriting, AFailureInTheMiddleOfABatchReplacesNone) {
    TempFolder dir;
    const std::string a = dir.File("a.dat"), b = dir.File("b.dat"), c = dir.File("c.dat");
    for (const std::string& path : {a, b, c})
        WriteFileSafely(path, "old");

    g_writes = 0;
    g_failAt = 2;
    wright::testing::SetWriteForTests(FullAtOneWrite);
    SafeFileBatch tree;
    tree.Add(a, "new a");
    tree.Add(b, "new b");
    tree.Add(c, "new c");
    EXPECT_THROW(tree.Commit(), FileError);
    wright::testing::SetWriteForTests(nullptr);
    EXPECT_EQ(g_writes, 2);
    for (const std::string& path : {a, b, c})
        EXPECT_EQ(Slurp(path), "old") << path;
    EXPECT_EQ(Leftovers(dir), 0);

    wright::testing::SetFsyncForTests(FailingFlush);
    SafeFileBatch one;
    one.Add(a, "new a");
    EXPECT_THROW(one.Commit(), FileError);
    wright::testing::SetFsyncForTests(nullptr);
    EXPECT_EQ(Slurp(a), "old");
    EXPECT_EQ(Leftovers(dir), 0);
}

// A file whose size says little of what it holds (a pseudo-file says 0) is read only up to the limit.
TEST(ReadingFiles, AFileLongerThanItsSizeSaidIsRefusedAtTheLimit) {
    try {
        ReadWholeFile("/proc/self/status", 100);
        ADD_FAILURE();
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
    EXPECT_GT(ReadWholeFile("/proc/self/status").size(), 100u);
}
