#include "paths.h"

#include <gtest/gtest.h>

using namespace wright;

TEST(AppendExtension, ComparesCaseForCase) {
    EXPECT_EQ(AppendExtension("/d/orbit", ".grav"), "/d/orbit.grav");
    EXPECT_EQ(AppendExtension("/d/orbit.grav", ".grav"), "/d/orbit.grav");
    EXPECT_EQ(AppendExtension("/d/orbit.GRAV", ".grav"), "/d/orbit.GRAV.grav");
    EXPECT_EQ(AppendExtension("", ".2do"), ".2do");
}

TEST(Paths, ProgramAndDataFolders) {
    SetProgramFolder("/opt/wright/bin");
    EXPECT_EQ(ProgramFolder(), "/opt/wright/bin");
    EXPECT_EQ(DataFolder("Junk"), "/opt/wright/bin/Junk");
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(FileTitle("/a/b/rock.Junk"), "rock.Junk");
    EXPECT_EQ(FolderOf("/a/b/rock.Junk"), "/a/b");
    EXPECT_EQ(FolderOf("/rock.Junk"), "/");
}
