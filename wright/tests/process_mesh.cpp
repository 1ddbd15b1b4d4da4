// The wright program on 2do meshes, run as a process.
#include "wrightprocess.h"

#include <gtest/gtest.h>

namespace {

using Folder = wright::testing::WrightFolder;

} // namespace

TEST(WrightMesh, CheckDumpDiffAndRender) {
    Folder tmp;
    // A last index of 2 gives three vertices.
    std::string a = tmp.Put("a.2do", " 2 \r\n0,-10\r\n8,6\r\n-8,6\r\n");
    std::string b = tmp.Put("b.2do", " 3 \r\n0,-12\r\n8,6\r\n-8,6\r\n400,0\r\n");
    std::string bad = tmp.Put("bad.2do", " 2 \r\n0,-10\r\n8\r\n");
    auto check = tmp.Wright({"check", "--warnings", tmp.str()});
    // One fault gives status 1 even though the warning is also listed.
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out,
              b +
                  ":5: warning: vertex 3 lies at (400, 0), far outside the canvas (about -50 to 50 "
                  "units each way)\n" +
                  bad +
                  ":4: should hold a number, but the file ends before it.\n"
                  "3 files checked: 1 fault, 1 warning.\n");

    auto diff = tmp.Wright({"diff", a, b});
    EXPECT_EQ(diff.status, 1);
    // Shared vertices are told first, then the one b adds.
    EXPECT_EQ(diff.out, "vertex 0 moved from (0, -10) to (0, -12)\nvertex 3 added at (400, 0)\n");

    auto dump = tmp.Wright({"dump", a});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out, "{\n  \"format\": \"2do\",\n  \"lastIndex\": 2,\n  \"vertices\": [\n    [0, -10],\n"
                        "    [8, 6],\n    [-8, 6]\n  ]\n}\n");

    // The 2do canvas has one size.
    auto sized = tmp.Wright({"render", a, "-o", tmp.File("a.png"), "--size", "640x480"});
    // This size is refused with status 2, while 501x501 draws.
    EXPECT_EQ(sized.status, 2);
    EXPECT_EQ(tmp.Wright({"render", a, "-o", tmp.File("a.png"), "--size", "501x501"}).status, 0);
}
