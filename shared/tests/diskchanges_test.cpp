// What a window does about its files changed on disk: the decision table, and the watch's memory of what
// each file held (own writes, a No answered once, bursts, files that go and come back), on stamps a test
// sets by hand; and the stamps of real files.
#include "diskchanges.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace wright {
namespace {

TEST(DiskChanges, DecisionTable) {
    struct Case {
        bool modified, allGone;
        DiskAction expected;
    } cases[] = {
        {false, false, DiskAction::Reload},
        {false, true, DiskAction::Reload}, // the read fails with the load's message; the document stays
        {true, false, DiskAction::Ask},
        {true, true, DiskAction::Keep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideOnChange(c.modified, c.allGone), c.expected) << c.modified << c.allGone;
}

// Files whose content the test sets: a number stands for the bytes, 0 for no file.
struct FakeDisk {
    std::map<std::string, int> content;
    int stamped = 0;
    DiskChanges::Stamper Stamper() {
        return [this](const std::string& path, const FileStamp*) {
            ++stamped;
            FileStamp s;
            const int c = content[path];
            s.exists = c != 0;
            s.readable = s.exists;
            s.size = 10;
            s.hash = static_cast<std::uint64_t>(c);
            s.modifiedNs = stamped; // every look sees a new time: times alone are no change
            return s;
        };
    }
};

struct Seen {
    int item;
    DiskAction action;
    std::string file;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Look(DiskChanges& changes, std::map<int, bool> modified = {}) {
    std::vector<Seen> seen;
    for (const DiskChange& c : changes.Look([&](int item) { return modified[item]; }))
        seen.push_back({c.item, c.action, c.file});
    return seen;
}

TEST(DiskChanges, ChangesAreAnsweredOnceAndOwnWritesNever) {
    FakeDisk disk;
    disk.content = {{"a", 1}};
    DiskChanges changes(disk.Stamper());
    changes.Watch({{0, "a"}});

    EXPECT_TRUE(Look(changes).empty()) << "touched, same bytes";

    disk.content["a"] = 2;
    changes.Settle({"a"}); // the window wrote it itself
    EXPECT_TRUE(Look(changes).empty());

    disk.content["a"] = 3;
    EXPECT_EQ(Look(changes, {{0, true}}), (std::vector<Seen>{{0, DiskAction::Ask, "a"}}));
    // No was answered: the same change is not asked about again...
    EXPECT_TRUE(Look(changes, {{0, true}}).empty());
    // ...a later one is.
    disk.content["a"] = 4;
    EXPECT_EQ(Look(changes, {{0, true}}), (std::vector<Seen>{{0, DiskAction::Ask, "a"}}));

    // Rewritten in steps, then back to what the window knows: nothing to do.
    disk.content["a"] = 5;
    disk.content["a"] = 4;
    EXPECT_TRUE(Look(changes).empty());

    disk.content["a"] = 0;
    EXPECT_EQ(Look(changes, {{0, true}}), (std::vector<Seen>{{0, DiskAction::Keep, "a"}}));
    disk.content["a"] = 6; // back again, other bytes
    EXPECT_EQ(Look(changes), (std::vector<Seen>{{0, DiskAction::Reload, "a"}}));
}

TEST(DiskChanges, ItemsOfManyFilesAndFilesOfManyItems) {
    FakeDisk disk;
    disk.content = {{"root", 1}, {"p1", 1}, {"p2", 1}, {"mesh", 1}};
    DiskChanges changes(disk.Stamper());
    // A chain of three files is one item; a file two items were loaded from belongs to both.
    changes.Watch({{0, "root"}, {0, "p1"}, {0, "p2"}, {7, "mesh"}, {8, "mesh"}});

    // A pull rewrites two files of the chain: one change for the item, naming its first changed file.
    disk.content["p2"] = 2;
    disk.content["p1"] = 2;
    EXPECT_EQ(Look(changes), (std::vector<Seen>{{0, DiskAction::Reload, "p1"}}));

    // A changed file and a gone one of a modified item: something to read, so it is asked.
    disk.content["root"] = 2;
    disk.content["p2"] = 0;
    EXPECT_EQ(Look(changes, {{0, true}}), (std::vector<Seen>{{0, DiskAction::Ask, "root"}}));

    disk.content["mesh"] = 2;
    EXPECT_EQ(Look(changes, {{8, true}}),
              (std::vector<Seen>{{7, DiskAction::Reload, "mesh"}, {8, DiskAction::Ask, "mesh"}}));

    // A file no item has any more is no longer looked at; a new one is taken as it is.
    changes.Watch({{7, "other"}});
    disk.content["mesh"] = 3;
    EXPECT_TRUE(Look(changes).empty());
    EXPECT_EQ(changes.Paths(), std::vector<std::string>{"other"});
}

TEST(DiskChanges, StampsTellContentNotTimes) {
    testing::TempFolder folder;
    const std::string path = folder.File("a.grav");
    auto write = [&](const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    EXPECT_FALSE(StampFile(path).exists);
    write("one");
    const FileStamp one = StampFile(path);
    EXPECT_TRUE(one.exists && one.readable);
    write("one");
    EXPECT_TRUE(StampFile(path).SameContent(one));
    write("two");
    EXPECT_FALSE(StampFile(path).SameContent(one));
    // The hash of an entry that did not change is taken over, not read again.
    FileStamp known = StampFile(path);
    known.hash = 42;
    EXPECT_EQ(StampFile(path, &known).hash, 42u);
    EXPECT_FALSE(StampFile(folder.str()).readable) << "a folder is no document";
}

} // namespace
} // namespace wright
