#include "fileerror.h"
#include "recoveryfolder.h"
#include "safefile.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
