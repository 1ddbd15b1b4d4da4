// The mesh record and its .2do file: the bytes the game reads, names from paths, and files refused whole.
#include "fileerror.h"
#include "meshfile.h"
#include "meshof.h"
#include "safefile.h"
#include "samples.h"
#include "tempfolder.h"
#include "valueline.h"

#include <gtest/gtest.h>

using namespace outline;
using outline::testing::MeshOf;

namespace {

MeshRecord ReadText(const std::string& bytes, bool ignoreFirstLine = false) {
    wright::ValueLineReader reader;
    reader.OpenText("ship.2do", bytes);
    return ReadMeshFile(reader, ignoreFirstLine);
}

const char* TriangleBytes = " 2 \r\n0,-10\r\n8,6\r\n-8,6\r\n";

} // namespace

TEST(MeshFile, TriangleIsWrittenByteForByteAndComesBackClosed) {
    wright::testing::TempFolder folder("outline-core");
    const std::string path = folder.File("triangle.2do");
    MeshRecord open = MeshOf({{0, -10}, {8, 6}, {-8, 6}}, false);
    WriteMeshFile(path, open);
    EXPECT_EQ(wright::ReadWholeFile(path), TriangleBytes);
    EXPECT_EQ(VertexDataText(open), "2\r\n0,-10\r\n8,6\r\n-8,6");

    MeshRecord back = ReadMeshFile(path, false);
    EXPECT_EQ(back.LastIndex, 2.0f);
    EXPECT_TRUE(back.Closed); // nothing in the file says open
    EXPECT_EQ(back.X[0], 0.0f);
    EXPECT_EQ(back.Y[0], -10.0f);
    EXPECT_EQ(back.X[2], -8.0f);
    EXPECT_EQ(back.Y[2], 6.0f);
}

TEST(MeshFile, EmptyMeshIsOneLine) {
    wright::testing::TempFolder folder("outline-core");
    const std::string path = folder.File("empty.2do");
    MeshRecord empty;
    empty.MakeEmpty();
    WriteMeshFile(path, empty);
    EXPECT_EQ(wright::ReadWholeFile(path), "-1 \r\n");
    EXPECT_EQ(VertexDataText(empty), "-1");
    MeshRecord back = ReadMeshFile(path, false);
    EXPECT_EQ(back.VertexCount(), 0);
    EXPECT_TRUE(back.Closed);
}

TEST(MeshFile, RoundTripKeepsEveryVertexInOrder) {
    wright::testing::TempFolder folder("outline-core");
    const std::string path = folder.File("full.2do");
    MeshRecord full;
    full.MakeEmpty();
    for (int i = 0; i < MaxVertices; ++i)
        ASSERT_FALSE(
            full.AddVertex(static_cast<float>(i % 101 - 51), i == 7 ? 1.0f / 3 : -static_cast<float>(i))
                .Refused());
    WriteMeshFile(path, full);
    MeshRecord back = ReadMeshFile(path, false);
    ASSERT_EQ(back.VertexCount(), MaxVertices);
    for (int i = 0; i < MaxVertices; ++i) {
        EXPECT_EQ(back.X[i], full.X[i]) << i;
        if (i != 7) {
            EXPECT_EQ(back.Y[i], full.Y[i]) << i;
        }
    }
    EXPECT_NEAR(back.Y[7], 1.0f / 3, 1e-6); // seven digits, as the file holds them
    // 1 line for the index and 101 vertex lines.
    std::string bytes = wright::ReadWholeFile(path);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), MaxVertices + 1);
}

TEST(MeshFile, IgnoreFirstLineSkipsOneField) {
    // The skip takes the line holding 2; the index is read from the first field of "0,-10", the one
    // vertex from the fields after it.
    MeshRecord m = ReadText(TriangleBytes, true);
    ASSERT_EQ(m.VertexCount(), 1);
    EXPECT_EQ(m.X[0], -10.0f);
    EXPECT_EQ(m.Y[0], 8.0f);
    EXPECT_TRUE(m.Closed);

    MeshRecord withHeader = ReadText("made elsewhere\r\n 1 \r\n3,4\r\n5,6\r\n", true);
    ASSERT_EQ(withHeader.VertexCount(), 2);
    EXPECT_EQ(withHeader.Y[1], 6.0f);
}

TEST(MeshFile, FractionalIndexCountsItsLinesAndIsKeptWhole) {
    MeshRecord m = ReadText(" 1.5 \r\n1,1\r\n2,2\r\n3,3\r\n");
    EXPECT_EQ(m.LastIndex, 2.0f);
    EXPECT_EQ(m.VertexCount(), 3);
    EXPECT_EQ(m.X[2], 3.0f);
}

TEST(MeshFile, BadFilesAreRefusedNamingFileAndLine) {
    struct Case {
        const char* bytes;
        const char* expected; // part of the message
    } cases[] = {
        {"", "line 1"},                           // empty file
        {" 2 \r\n0,-10\r\n8,6\r\n", "line 4"},    // ends before the last vertex line
        {" 1 \r\n0,0\r\n8\r\n", "line 4"},        // a vertex line without its y
        {" 1 \r\n0,zero\r\n8,6\r\n", "\"zero\""}, // text where a number belongs
        {"two\r\n", "\"two\""},
        {" 101 \r\n", "from -1 to 100"},   // 102 vertices do not fit
        {" 100.6 \r\n", "from -1 to 100"}, // rounds to 101
        {"-2 \r\n", "from -1 to 100"},
    };
    for (const Case& c : cases) {
        try {
            ReadText(c.bytes);
            ADD_FAILURE() << "accepted: " << c.bytes;
        } catch (const wright::FileError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("ship.2do"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.bytes << " gave " << message;
        }
    }
    EXPECT_THROW(ReadMeshFile("/nonexistent-folder/ship.2do", false), wright::FileError);
}

TEST(MeshFile, SampleShipReads) {
    MeshRecord ship = ReadMeshFile(wright::testing::SampleFile("ship.2do"), false);
    EXPECT_EQ(ship.VertexCount(), 13);
    EXPECT_EQ(ship.Y[0], -20.0f);
}

TEST(MeshFile, NamesFromPaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\meshes\\ship.2do", "C:\\meshes\\ship"},
        {"C:\\my.dir\\ship", "C:\\my"},
        {"C:\\meshes\\ship", "C:\\meshes\\ship"},
        {"/home/d/ship.old.2do", "/home/d/ship.old"},
        {".2do", ".2do"}, // a dot at the first character is not taken
        {"a.", "a"},
    };
    for (auto [path, name] : cases)
        EXPECT_EQ(MeshNameFromPath(path), name) << path;
}

TEST(MeshRecord, HoldsAtMost101Vertices) {
    MeshRecord m;
    m.MakeEmpty();
    for (int i = 0; i < MaxVertices; ++i)
        ASSERT_FALSE(m.AddVertex(static_cast<float>(i), 0).Refused());
    EXPECT_TRUE(m.IsFull());
    EXPECT_EQ(m.AddVertex(1, 1).Message(),
              "This mesh already holds 101 vertices, the most a mesh can hold. No vertex was added.");
    EXPECT_EQ(m.LastIndex, 100.0f);
    EXPECT_EQ(m.X[100], 100.0f);
}

TEST(MeshRecord, DeleteLastVertex) {
    MeshRecord m = MeshOf({{1, 2}, {3, 4}}, false);
    m.DeleteLastVertex();
    EXPECT_EQ(m.VertexCount(), 1);
    EXPECT_FALSE(m.Closed);
    EXPECT_EQ(m.X[1], 3.0f); // left in its slot, ignored

    m.DeleteLastVertex(); // the only vertex of an open mesh
    EXPECT_EQ(m.LastIndex, -1.0f);
    EXPECT_TRUE(m.Closed);
    EXPECT_EQ(m.X[0], 0.0f);

    m.Closed = false;
    m.DeleteLastVertex(); // an empty mesh stays empty and becomes closed
    EXPECT_EQ(m.LastIndex, -1.0f);
    EXPECT_TRUE(m.Closed);
}

TEST(MeshRecord, MoveOriginShiftsEveryVertex) {
    MeshRecord m = MeshOf({{3, -2}, {0, 0}, {-5, 7}});
    m.MoveOrigin(3, -2);
    EXPECT_EQ(m.X[0], 0.0f);
    EXPECT_EQ(m.Y[0], 0.0f);
    EXPECT_EQ(m.X[1], -3.0f);
    EXPECT_EQ(m.Y[1], 2.0f);
    EXPECT_EQ(m.X[2], -8.0f);
    EXPECT_EQ(m.Y[2], 9.0f);
    EXPECT_EQ(m.X[3], 0.0f); // slots above the last vertex are left alone
}
