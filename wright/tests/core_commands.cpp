// The command logic that a process test cannot reach as directly.
#include "findings.h"
#include "json.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace wright::cli;

TEST(FaultFrom, TakesFileAndLineFromTheReadersMessages) {
    struct Case {
        const char* message;
        std::string file;
        int line;
        std::string text;
    };
    const Case cases[] = {
        {"Cannot read \"a/f.grav\": line 3 should hold a number, but it holds \"x\".", "a/f.grav", 3,
         "should hold a number, but it holds \"x\"."},
        {"Cannot read \"a/f.grav\": it is a folder.", "a/f.grav", 0, "it is a folder."},
        {"Cannot load the tree: \"a/T_01_01.Junk\" names piece 4 as its parent on line 11, which has not "
         "been "
         "read yet.\rA tree must be opened at its first file.",
         "a/T_01_01.Junk", 11,
         "names piece 4 as its parent on line 11, which has not been read yet. A tree must be opened at "
         "its first file."},
        {"Something without a place.", "fallback.grav", 0, "Something without a place."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Finding f = FaultFrom(std::runtime_error(c.message), "fallback.grav");
        EXPECT_EQ(f.file, c.file);
        EXPECT_EQ(f.line, c.line);
        EXPECT_EQ(f.message, c.text);
        EXPECT_FALSE(f.warning);
    }
}

TEST(NeedsQuoting, FollowsTheWriter) {
    EXPECT_FALSE(NeedsQuoting("Rock_01_01.Junk"));
    EXPECT_FALSE(NeedsQuoting(""));
    EXPECT_TRUE(NeedsQuoting("a,b"));
    EXPECT_TRUE(NeedsQuoting(" lead"));
}

TEST(Json, EscapesAndKeepsKeyOrder) {
    EXPECT_EQ(JsonQuoted("a\"b\\c\r\n\x01\xe9"), "\"a\\\"b\\\\c\\r\\n\\u0001\\u00e9\"");
    Json o = Json::Object();
    o.Add("z", Json::Number(int32_t{-3}))
        .Add("a", Json::Number(0.5f))
        .Add("inf", Json::Number(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(o.Text(), "{\n  \"z\": -3,\n  \"a\": 0.5,\n  \"inf\": \"Infinity\"\n}\n");
}
