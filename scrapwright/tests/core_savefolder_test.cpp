/*
 * Checks how a folder is matched to the mount that holds it: a mount counts only when it is the
 * folder itself or ends where a separator follows, and the longest such mount wins. LiesInside is
 * stricter and refuses a path equal to the folder.
 */
#include "savefolder.h"

#include <gtest/gtest.h>

using namespace scrap;

TEST(DriveOf, TheLongestMountPointThatIsAWholeLeadingPart) {
    const std::vector<std::string> mounts = {"/", "/home", "/home/designer/games", "/media/usb", "C:/"};
    struct Case {
        const char* folder;
        const char* drive;
    } cases[] = {
        {"/home/designer/Junk", "/home"},
        {"/homework/x", "/"}, // "/home" is a prefix of the text only
        {"/home", "/home"},
        {"/home/designer/games/Qurzo/Junk", "/home/designer/games"},
        {"/home/designer/gamesbox", "/home"},
        {"/media/usb/rocks", "/media/usb"},
        {"/media/usb2", "/"},
        {"C:/Qurzo/Junk", "C:/"},
        {"/tmp", "/"},
    };
    // /media/usb2 shares text with /media/usb but no whole part, so it falls back to /.
    for (auto c : cases)
        EXPECT_EQ(DriveOf(c.folder, mounts), c.drive) << c.folder;
}

TEST(LiesInside, AWholeLeadingPartOfThePathOnly) {
    EXPECT_TRUE(LiesInside("/home/x", "/home"));
    EXPECT_TRUE(LiesInside("/home/x", "/"));
    EXPECT_FALSE(LiesInside("/homework", "/home"));
    EXPECT_FALSE(LiesInside("/home", "/home"));
    EXPECT_FALSE(LiesInside("/home", "/home/x"));
}
