#include "fileerror.h"
#include "recoveryfolder.h"
#include "safefile.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>

using namespace wright;
namespace fs = std::filesystem;

namespace {

RecoveryDocument Sample(const std::string& content) {
    RecoveryDocument doc;
    doc.files = {{"_Rock.Junk", content}, {"Rock_01.Junk", "piece\r\n"}};
    // A value may hold anything a path can: spaces, backslashes, line breaks.
    doc.facts = {{"origin", "/home/d/My Junk\\x\nnext"}, {"empty", ""}};
    doc.keptAt = 1796000000;
    return doc;
}

std::vector<std::string> Generations(const std::string& entry) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(entry)) {
        if (item.is_directory())
            names.push_back(item.path().filename().string());
    }
    return names;
}

int failingFlush(int) {
    errno = EIO;
    return -1;
}

} // namespace

TEST(RecoveryEntry, KeepsFilesAndFactsWholeAndOneGenerationAtATime) {
    wright::testing::TempFolder folder;
    const std::string entry = folder.File("recovery/1-2");
    EXPECT_FALSE(HasRecoveryEntry(entry));

    WriteRecoveryEntry(entry, Sample("first"));
    EXPECT_EQ(ReadRecoveryEntry(entry), Sample("first"));
    WriteRecoveryEntry(entry, Sample("second"));
    EXPECT_EQ(ReadRecoveryEntry(entry), Sample("second"));
    EXPECT_EQ(Generations(entry), std::vector<std::string>{"g2"});
    EXPECT_EQ(fs::status(entry).permissions() & fs::perms::all, fs::perms::owner_all);

    // A document that shrank leaves none of its former files behind.
    RecoveryDocument smaller = Sample("third");
    smaller.files.pop_back();
    WriteRecoveryEntry(entry, smaller);
    EXPECT_EQ(ReadRecoveryEntry(entry), smaller);
    EXPECT_FALSE(fs::exists(entry + "/g3/Rock_01.Junk"));

    RemoveRecoveryEntry(entry);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_NO_THROW(RemoveRecoveryEntry(entry));
}

TEST(RecoveryEntry, AKeepingThatFailsLeavesTheOneBefore) {
    wright::testing::TempFolder folder;
    const std::string entry = folder.File("e");
    WriteRecoveryEntry(entry, Sample("kept"));

    wright::testing::SetFsyncForTests(failingFlush);
    EXPECT_THROW(WriteRecoveryEntry(entry, Sample("lost")), FileError);
    wright::testing::SetFsyncForTests(nullptr);
    EXPECT_EQ(ReadRecoveryEntry(entry), Sample("kept"));

    // The half-made generation is cleared by the next keeping.
    WriteRecoveryEntry(entry, Sample("next"));
    EXPECT_EQ(ReadRecoveryEntry(entry), Sample("next"));
    EXPECT_EQ(Generations(entry).size(), 1u);
}

TEST(RecoveryEntry, RefusesNamesThatLeaveTheEntryAndDamagedIndexes) {
    wright::testing::TempFolder folder;
    for (const std::string name : {"", ".", "..", "../x", "a/b", "current", "index", "a\nb"}) {
        RecoveryDocument doc;
        doc.files = {{name, "x"}};
        EXPECT_THROW(WriteRecoveryEntry(folder.File("e"), doc), FileError) << name;
    }
    RecoveryDocument badKey;
    badKey.facts = {{"two words", "x"}};
    EXPECT_THROW(WriteRecoveryEntry(folder.File("e"), badKey), FileError);

    const std::string entry = folder.File("d");
    WriteRecoveryEntry(entry, Sample("x"));
    for (const std::string index : {"", "wright recovery 2\n", "wright recovery 1\nfile ../../etc/passwd\n",
                                    "wright recovery 1\nkept soon\n", "wright recovery 1\nfile missing\n",
                                    "wright recovery 1\nsomething else\n"}) {
        WriteFileSafely(entry + "/g1/index", index);
        EXPECT_THROW(ReadRecoveryEntry(entry), FileError) << index;
    }
    WriteFileSafely(entry + "/current", "../g1\n");
    EXPECT_THROW(ReadRecoveryEntry(entry), FileError);
    EXPECT_FALSE(HasRecoveryEntry(entry));
}

TEST(RecoveryFacts, NumbersComeBackExactlyAndOnlyFromAWholeNumberText) {
    for (float value : {0.1f, 123.25f, -77.7f, 1e-30f, 3.4028235e38f})
        EXPECT_EQ(ReadFactNumber<float>(FactNumber(value)), value) << FactNumber(value);
    EXPECT_EQ(ReadFactNumber<int>(FactNumber(-32768)), -32768);
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"12", 12},
                 {"-1", -1},
                 {"", std::nullopt},
                 {" 12", std::nullopt},
                 {"12 ", std::nullopt},
                 {"+12", std::nullopt},
                 {"1x", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadFactNumber<int>(c.text), c.value) << '"' << c.text << '"';
}

namespace {

int g_writes = 0;
ssize_t FullAtSecondWrite(int fd, const void* data, size_t size) {
    if (++g_writes == 2) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

// Everything under a folder, with each regular file's bytes and each link's target: what must not
// change.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> seen;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = item.path().string();
        if (item.is_symlink())
            seen[name] = "-> " + fs::read_symlink(item.path()).string();
        else if (item.is_regular_file())
            seen[name] = ReadWholeFile(name);
        else
            seen[name] = "folder";
    }
    return seen;
}

} // namespace

// The pointer moves only once the whole generation is on disk: a keeping whose second file runs into a
// full disk leaves the entry reading as the one before.
TEST(RecoveryEntry, AKeepingThatRunsOutOfSpaceLeavesTheOneBefore) {
    wright::testing::TempFolder folder;
    const std::string entry = folder.File("e");
    WriteRecoveryEntry(entry, Sample("kept"));
    g_writes = 0;
    wright::testing::SetWriteForTests(FullAtSecondWrite);
    EXPECT_THROW(WriteRecoveryEntry(entry, Sample("lost")), FileError);
    wright::testing::SetWriteForTests(nullptr);
    EXPECT_EQ(ReadRecoveryEntry(entry), Sample("kept"));
}

// A lost or damaged pointer, or a damaged newest generation, costs nothing an older generation still
// holds; only an entry none of whose generations reads is refused.
TEST(RecoveryEntry, ReadsTheNewestGenerationThatReads) {
    struct Case {
        const char* row;
        std::function<void(const std::string&)> damage;
        const char* reads; // empty: nothing does
    } cases[] = {
        {"as kept", [](const std::string&) {}, "newer"},
        {"empty pointer", [](const std::string& e) { std::ofstream(e + "/current", std::ios::trunc); }, "newer"},
        {"garbage pointer", [](const std::string& e) { std::ofstream(e + "/current") << "\x01zz"; }, "newer"},
        {"no pointer", [](const std::string& e) { fs::remove(e + "/current"); }, "newer"},
        {"pointer is a folder",
         [](const std::string& e) {
             fs::remove(e + "/current");
             fs::create_directory(e + "/current");
         },
         "newer"},
        {"pointer to a missing generation", [](const std::string& e) { std::ofstream(e + "/current") << "g9\n"; },
         "newer"},
        {"newest index damaged", [](const std::string& e) { std::ofstream(e + "/g2/index") << "garbage"; },
         "older"},
        {"newest lacks a file", [](const std::string& e) { fs::remove(e + "/g2/Rock_01.Junk"); }, "older"},
        {"nothing reads",
         [](const std::string& e) {
             std::ofstream(e + "/g2/index") << "garbage";
             fs::remove(e + "/g1/index");
         },
         ""},
    };
    for (const auto& c : cases) {
        wright::testing::TempFolder folder;
        const std::string entry = folder.File("e");
        WriteRecoveryEntry(entry, Sample("older"));
        fs::copy(entry + "/g1", folder.File("g1"));
        WriteRecoveryEntry(entry, Sample("newer"));
        fs::rename(folder.File("g1"), entry + "/g1");
        c.damage(entry);
        if (*c.reads) {
            EXPECT_EQ(ReadRecoveryEntry(entry), Sample(c.reads)) << c.row;
        } else {
            EXPECT_THROW(ReadRecoveryEntry(entry), FileError) << c.row;
            EXPECT_FALSE(HasRecoveryEntry(entry)) << c.row;
        }
        EXPECT_TRUE(RecoveryEntryHoldsAnything(entry)) << c.row;
        // The next keeping goes on past every generation there, and clears them once it is whole.
        WriteRecoveryEntry(entry, Sample("next"));
        EXPECT_EQ(ReadRecoveryEntry(entry), Sample("next")) << c.row;
        EXPECT_EQ(Generations(entry).size(), 1u) << c.row;
    }
    wright::testing::TempFolder folder;
    fs::create_directory(folder.File("nothing"));
    EXPECT_FALSE(RecoveryEntryHoldsAnything(folder.File("nothing")));
}

// Links in the state folder lead nowhere: an entry folder that is a link, and links inside an entry
// (the pointer, a generation, a file), are never read, written through nor removed through; nothing
// outside the folder changes.
TEST(RecoveryEntry, LinksAreNeverFollowed) {
    wright::testing::TempFolder outside;
    WriteRecoveryEntry(outside.File("entry"), Sample("outside"));
    std::ofstream(outside.File("secret")) << "g1\n";
    fs::create_directory(outside.File("gen"));
    const auto outsideBefore = Contents(outside.str());

    wright::testing::TempFolder state;
    // A linked entry folder.
    const std::string linked = state.File("1-1");
    fs::create_directory_symlink(outside.File("entry"), linked);
    EXPECT_THROW(ReadRecoveryEntry(linked), FileError);
    EXPECT_THROW(WriteRecoveryEntry(linked, Sample("mine")), FileError);
    RemoveRecoveryEntry(linked);
    EXPECT_TRUE(fs::is_symlink(linked));

    // Links inside an entry.
    const std::string entry = state.File("2-2");
    WriteRecoveryEntry(entry, Sample("mine"));
    fs::remove(entry + "/current");
    fs::create_symlink(outside.File("secret"), entry + "/current");
    fs::create_directory_symlink(outside.File("entry/g1"), entry + "/g7");
    EXPECT_EQ(ReadRecoveryEntry(entry), Sample("mine")); // neither the pointer nor g7 is read
    WriteRecoveryEntry(entry, Sample("again"));          // replaces the link, clears g7 (the link alone)
    EXPECT_EQ(ReadRecoveryEntry(entry), Sample("again"));
    EXPECT_FALSE(fs::is_symlink(entry + "/current"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(entry + "/g7")));
    fs::remove(entry + "/g8/Rock_01.Junk");
    fs::create_symlink(outside.File("secret"), entry + "/g8/Rock_01.Junk");
    EXPECT_THROW(ReadRecoveryEntry(entry), FileError);
    RemoveRecoveryEntry(entry);
    EXPECT_FALSE(fs::exists(fs::symlink_status(entry)));

    EXPECT_EQ(Contents(outside.str()), outsideBefore);
}

// The state folder is the user's alone; only real folders and small regular lock files in it are
// looked at.
TEST(RecoveryFolder, IsMadePrivateAndListsOnlyWhatEditorsMake) {
    wright::testing::TempFolder dir;
    const std::string folder = dir.File("share/app/recovery");
    MakeRecoveryFolder(folder);
    for (const std::string& made : {dir.File("share/app"), folder})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;

    fs::create_directory(folder + "/1-1");
    std::ofstream(folder + "/1-1.lock") << "1\n";
    ASSERT_EQ(::mkfifo((folder + "/2-2.lock").c_str(), 0600), 0);
    fs::create_directory(folder + "/2-2");
    fs::create_directory_symlink(dir.Path(), folder + "/3-3");
    fs::create_symlink(dir.File("elsewhere.lock"), folder + "/4-4.lock");
    ASSERT_EQ(::mkfifo((folder + "/5-5").c_str(), 0600), 0);
    const RecoveryFolderListing listing = ListRecoveryFolder(folder);
    EXPECT_EQ(listing.entries, (std::vector<std::string>{"1-1", "2-2"}));
    EXPECT_EQ(listing.locks, std::vector<std::string>{"1-1.lock"});

    // A link above the folder is the user's own (a home on another disk); the folder itself is no link.
    fs::create_directory_symlink(dir.File("share"), dir.File("linked"));
    EXPECT_NO_THROW(MakeRecoveryFolder(dir.File("linked/app/recovery")));
    EXPECT_EQ(ListRecoveryFolder(dir.File("linked/app/recovery")).entries.size(), 2u);
    fs::create_directory_symlink(folder, dir.File("share/app/other"));
    EXPECT_THROW(MakeRecoveryFolder(dir.File("share/app/other")), FileError);
    EXPECT_TRUE(ListRecoveryFolder(dir.File("share/app/other")).entries.empty());
}
