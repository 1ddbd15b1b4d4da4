/*
 * Tests writing a piece as Junk file text and reading it back. It covers the exact CRLF line
 * layout, outlines that come back closed, the parent line stored one lower, and bad files refused
 * with their file name and line. PieceWith fills the given slots and sets LastIndex freely, even
 * past the filled slots. RoundTrip writes a piece with a fixed next-file name and reads it into a
 * fresh piece. It can hand back the next-file line it read through an optional out parameter.
 */
#include "fileerror.h"
#include "junkpiece.h"

#include <gtest/gtest.h>

using namespace scrap;

namespace {

JunkPiece PieceWith(std::initializer_list<Vertex> verts, int16_t lastIndex) {
    JunkPiece p;
    int i = 0;
    for (Vertex v : verts)
        p.Verts[i++] = v;
    p.LastIndex = lastIndex;
    return p;
}

JunkPiece RoundTrip(const JunkPiece& p, int16_t children = 0, std::string* next = nullptr) {
    JunkPiece back;
    // ReadJunkText returns the next-file line it read, here always Rock_01_01.Junk.
    std::string n = ReadJunkText("piece.Junk", JunkFileContent(p, children, "Rock_01_01.Junk"), back);
    if (next)
        *next = n;
    return back;
}

} // namespace

TEST(JunkFile, ClosedTriangleBytesAndRoundTrip) {
    JunkPiece p = PieceWith({{12, -7}, {0, 5}, {-3, 4}, {12, -7}}, 3);
    p.Level = 1;
    p.OffsetX = 0.5f;
    p.OffsetY = -3;
    p.Scale = 1;
    p.Parent = 5;
    p.Score = 20;
    p.Odds = 0.25f;
    p.HitPoints = 10;
    // The count 2 is followed by three vertex lines, leaving out the closing copy. After the
    // dashes come the level, offset, children, scale, next file, parent less one, score, odds and
    // hit points.
    EXPECT_EQ(JunkFileContent(p, 2, "Rock_01_02.Junk"), " 2 \r\n"
                                                        "12, -7\r\n"
                                                        "0, 5\r\n"
                                                        "-3, 4\r\n"
                                                        "-----\r\n"
                                                        " 1 \r\n"
                                                        "0.5, -3\r\n"
                                                        " 2 \r\n"
                                                        " 1 \r\n"
                                                        "Rock_01_02.Junk\r\n"
                                                        " 4 \r\n"
                                                        " 20 \r\n"
                                                        " 0.25 \r\n"
                                                        " 10 \r\n");
    std::string next;
    JunkPiece back = RoundTrip(p, 2, &next);
    EXPECT_EQ(next, "Rock_01_01.Junk");
    EXPECT_EQ(back.LastIndex, 3);
    // Reading closes the outline again by putting a copy of slot 0 into the last slot.
    EXPECT_EQ(back.Verts[3], back.Verts[0]);
    EXPECT_EQ(back.Verts[1], (Vertex{0, 5}));
    EXPECT_EQ(back.Parent, 5);
    EXPECT_EQ(back.Children, 2);
    EXPECT_EQ(back.OffsetX, 0.5f);
    EXPECT_EQ(back.OffsetY, -3.f);
    EXPECT_EQ(back.Score, 20);
    EXPECT_EQ(back.Odds, 0.25f);
    EXPECT_EQ(back.HitPoints, 10.f);
}

TEST(JunkFile, OutlinesComeBackClosed) {
    // An open outline loses its last vertex and comes back closed on its first.
    JunkPiece open = RoundTrip(PieceWith({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 3));
    // The count written covers only slots 0 to 2, so slot 3's (0, 10) is lost and the closing copy
    // takes its place.
    EXPECT_EQ(open.LastIndex, 3);
    EXPECT_EQ(open.Verts[2], (Vertex{10, 10}));
    EXPECT_EQ(open.Verts[3], (Vertex{0, 0}));

    // A record added and never drawn writes -1 and no vertex line.
    JunkPiece fresh;
    EXPECT_EQ(JunkFileContent(fresh, 0, "-none-").substr(0, 12), "-1 \r\n-----\r\n");
    EXPECT_EQ(RoundTrip(fresh).LastIndex, 0);

    // A piece without vertices writes -2 and reads back empty.
    JunkPiece empty;
    empty.LastIndex = -1;
    // The count line is LastIndex minus one: LastIndex 3 wrote 2 above, and LastIndex -1 writes
    // -2.
    EXPECT_EQ(JunkFileContent(empty, 0, "-none-").substr(0, 5), "-2 \r\n");
    EXPECT_EQ(RoundTrip(empty).LastIndex, -1);

    // 100 vertices and the closing copy: the most the slots hold.
    JunkPiece full;
    for (int i = 0; i < 100; ++i)
        full.Verts[i] = {i, -i};
    full.Verts[100] = full.Verts[0];
    // Slots 0 to 100 are all in use, so the count line is 99; a count of 100 is refused further
    // down as more than the slots hold.
    full.LastIndex = 100;
    JunkPiece back = RoundTrip(full);
    EXPECT_EQ(back.LastIndex, 100);
    EXPECT_EQ(back.Verts[99], (Vertex{99, -99}));
}

TEST(JunkFile, ParentLineCountsFromZero) {
    struct Case {
        int16_t parent;
        const char* line;
        int16_t readBack;
    } cases[] = {{5, " 4 ", 5}, {1, " 0 ", 1}, {0, " 0 ", 1}};
    for (auto c : cases) {
        JunkPiece p;
        p.Parent = c.parent;
        std::string content = JunkFileContent(p, 0, "-none-");
        EXPECT_NE(content.find("-none-\r\n" + std::string(c.line) + "\r\n"), std::string::npos) << c.parent;
        EXPECT_EQ(RoundTrip(p).Parent, c.readBack);
    }
    JunkPiece p;
    // Its parent line is -3, and the text after the hit points line does not stop the read.
    ReadJunkText("x.Junk", "-1\r\n-----\r\n0\r\n0, 0\r\n0\r\n1\r\n-none-\r\n-3\r\n10\r\n1\r\n10\r\nextra\r\n",
                 p);
    EXPECT_EQ(p.Parent, 1); // a negative parent line is raised to 0
    EXPECT_EQ(p.HitPoints, 10.f);
}

TEST(JunkFile, BadFilesAreRefusedWithTheirLine) {
    struct Case {
        const char* content;
        const char* mustSay;
    } cases[] = {
        {"100\r\n", "line 1"},                // more vertices than the slots hold
        {"-3\r\n", "line 1"},                 // below the editor's own -2
        {"0\r\n1, 2\r\n-----\r\n", "line 4"}, // ends early
        {"0\r\n1, x\r\n", "line 2"},          // not a number
        {"abc\r\n", "line 1"},
    };
    for (auto c : cases) {
        JunkPiece p;
        try {
            // Each content must throw FileError naming the file and the line; reaching the next
            // line means the content was accepted.
            ReadJunkText("bad.Junk", c.content, p);
            ADD_FAILURE() << c.content;
        } catch (const wright::FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustSay), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.Junk"), std::string::npos);
        }
    }
}
