/*
 * Tests reading and writing .grav point files and the point set that holds them. A fixture gives
 * each test its own temporary folder, wiped before and after, with helpers that write and read raw
 * bytes there. The tests check exact CR LF bytes on write, round trips through the writer's number
 * text, that separator lines are skipped without being read, and that each listed bad file raises
 * one FileError naming the file and line. Further tests cover the 256-point limit on Append and
 * Restore, and the recovery pair KeepGravPoints and TakeUpGravPoints.
 */
#include "fileerror.h"
#include "gravpoints.h"
#include "numbers.h"
#include "recoveryfolder.h"
#include "samples.h"
#include "valueline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace field {
namespace {

namespace fs = std::filesystem;

class GravFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The run's random seed and the test name go into the folder name so two tests never share
        // files; remove_all first clears anything an interrupted earlier run left there.
        folder_ = fs::temp_directory_path() /
                  ("fieldwright_core_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // Binary mode keeps CR LF exactly as written, so whole files can be compared byte for byte.
    std::string Bytes(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    fs::path folder_;
};

TEST_F(GravFileTest, OnePointAndEmptySetAreWrittenByteForByte) {
    GravDocument one;
    ASSERT_FALSE(one.Append({0.5f, 0.5f, 1.0f, KindFlat}).Refused());
    WriteGravFile(Path("one.grav"), one);
    EXPECT_EQ(Bytes("one.grav"), " 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n");

    WriteGravFile(Path("empty.grav"), GravDocument{});
    // An empty set writes only its last index, -1, and reads back as the same empty set.
    EXPECT_EQ(Bytes("empty.grav"), "-1 \r\n");
    EXPECT_EQ(ReadGravFile(Path("empty.grav")).LastPoint(), -1);
}

TEST_F(GravFileTest, SaveAndOpenKeepOrderKindsAndSevenDigits) {
    GravDocument doc;
    const GravPoint points[] = {{1.0f / 3, 2.0f / 3, -2.0f, KindFalloff},
                                {0.123456789f, 0.999999f, 123456.789f, KindDist2},
                                {1e-7f, 0.0f, -1.5e-9f, KindFlat},
                                {0.25f, 0.75f, 0.0f, 5}};
    for (const GravPoint& p : points)
        ASSERT_FALSE(doc.Append(p).Refused());
    WriteGravFile(Path("set.grav"), doc);
    GravDocument back = ReadGravFile(Path("set.grav"));
    ASSERT_EQ(back.LastPoint(), 3);
    // The expected value is what the writer's own number text parses back to, so digits lost to
    // its precision are not counted as failures, e.g. 1/3 compares against the parsed text rather
    // than the exact float.
    auto sevenDigits = [](float v) { return *wright::ParseSingle(wright::NumberText(v)); };
    for (int i = 0; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const GravPoint& p = points[i];
        const GravPoint& q = back.GravPoints()[static_cast<size_t>(i)];
        EXPECT_EQ(q.X, sevenDigits(p.X));
        EXPECT_EQ(q.Y, sevenDigits(p.Y));
        EXPECT_EQ(q.Strength, sevenDigits(p.Strength));
        EXPECT_EQ(q.Kind, p.Kind); // kind 5 is kept as it is
    }
    // What was read writes back as the same bytes.
    std::string first = Bytes("set.grav");
    WriteGravFile(Path("again.grav"), back);
    EXPECT_EQ(Bytes("again.grav"), first);
}

TEST_F(GravFileTest, SeparatorLinesAreNotExamined) {
    // Each fifth line is a separator here holding free text, a comma, a blank and a quote, with
    // the last one unterminated; ".1" without padding still parses.
    Write("sep.grav", " 2 \r\n.1\r\n.2\r\n3\r\n1\r\nanything at all, with a comma\r\n"
                      "0.4\r\n0.5\r\n-6\r\n0\r\n\r\n"
                      "0.7\r\n0.8\r\n9\r\n7\r\n\"quoted\", and more");
    GravDocument doc = ReadGravFile(Path("sep.grav"));
    ASSERT_EQ(doc.LastPoint(), 2);
    EXPECT_EQ(doc.GravPoints()[0], (GravPoint{0.1f, 0.2f, 3.0f, 1}));
    EXPECT_EQ(doc.GravPoints()[1], (GravPoint{0.4f, 0.5f, -6.0f, 0}));
    EXPECT_EQ(doc.GravPoints()[2], (GravPoint{0.7f, 0.8f, 9.0f, 7}));
}

// Every bad file is refused whole with one message that names the file and the line.
TEST_F(GravFileTest, BadFilesNameFileAndLine) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* line;
    };
    const Case cases[] = {
        {"count above 255", " 256 \r\n", "line 1"},
        {"count below -1", "-2 \r\n", "line 1"},
        {"count not a number", "many\r\n", "line 1"},
        {"empty file", "", "line 1"},
        {"short file", " 1 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n 0.1 \r\n", "line 8"},
        {"text for a Single", " 0 \r\n 0.5 \r\n half \r\n 1 \r\n 2 \r\n-----\r\n", "line 3"},
        {"fraction for the Kind", " 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 1.5x \r\n-----\r\n", "line 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("bad.grav", c.bytes);
        try {
            ReadGravFile(Path("bad.grav"));
            ADD_FAILURE() << "read without complaint";
        } catch (const wright::FileError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("bad.grav"), std::string::npos) << message;
            EXPECT_NE(message.find(c.line), std::string::npos) << message;
        }
    }
    // A file that does not exist raises the same error type as one that does not parse.
    EXPECT_THROW(ReadGravFile(Path("missing.grav")), wright::FileError);
}

TEST(GravSampleTest, ShippedSampleReadsAndWritesBackTheSameBytes) {
    const std::string sample = wright::testing::SampleFile("Gravity/sample.grav");
    GravDocument doc = ReadGravFile(sample);
    EXPECT_GE(doc.LastPoint(), 0);
    // The copy is written to a fixed name in the system temp folder and removed at the end.
    const fs::path copy = fs::temp_directory_path() / "fieldwright_sample_copy.grav";
    WriteGravFile(copy.string(), doc);
    std::ifstream a(sample, std::ios::binary), b(copy, std::ios::binary);
    std::stringstream sa, sb;
    sa << a.rdbuf();
    sb << b.rdbuf();
    EXPECT_EQ(sa.str(), sb.str()); // CR LF line ends intact
    fs::remove(copy);
}

TEST(GravDocumentTest, AppendStopsAt256) {
    GravDocument doc;
    // MaxGravPoints appends fill indices 0 to 255, so LastPoint is 255.
    for (int i = 0; i < MaxGravPoints; ++i)
        ASSERT_FALSE(doc.Append({0.1f, 0.1f, 1.0f, KindFlat}).Refused());
    EXPECT_EQ(doc.LastPoint(), 255);
    // The 257th point is refused with a message naming the 256 limit; the set and its last point
    // stay as they were.
    const wright::Refusal refusal = doc.Append({0.9f, 0.9f, 1.0f, KindFlat});
    EXPECT_TRUE(refusal.Refused());
    EXPECT_NE(refusal.Message().find("256"), std::string::npos);
    EXPECT_EQ(doc.LastPoint(), 255);
    EXPECT_EQ(doc.GravPoints()[255].X, 0.1f);
}

// The table's count is the document's to keep: a snapshot longer than the table is cut to it, and
// Clear empties the set so the next point is point 0 again.
TEST(GravDocumentTest, RestoreAndClearKeepTheCountInsideTheTable) {
    GravDocument doc;
    // 300 points are cut to 256, so LastPoint is 255 and CanAppend refuses any more.
    doc.Restore(std::vector<GravPoint>(300, GravPoint{0.5f, 0.5f, 1.0f, KindFlat}));
    EXPECT_EQ(doc.LastPoint(), 255);
    EXPECT_TRUE(doc.CanAppend().Refused());
    doc.Clear();
    EXPECT_EQ(doc.LastPoint(), -1);
    EXPECT_TRUE(doc.InUse().empty());
    ASSERT_FALSE(doc.Append({0.1f, 0.2f, 3.0f, KindDist2}).Refused());
    EXPECT_EQ(doc.Snapshot(), (std::vector<GravPoint>{{0.1f, 0.2f, 3.0f, KindDist2}}));
}

// The work a crash leaves comes back with its points and its file; an entry without a readable field is
// refused with a message naming what is wrong.
TEST(GravRecoveryTest, KeptPointsAndPathComeBackAndABadEntryIsRefused) {
    const std::vector<GravPoint> points{{0.25f, 0.5f, 7.0f, KindFlat}, {0.75f, 0.125f, -2.0f, KindDist2}};
    // The kept entry carries both the points and the file path, and both come back unchanged.
    const RecoveredGrav back = TakeUpGravPoints(KeepGravPoints(points, "Saves/ring.grav"));
    EXPECT_EQ(back.Doc.Snapshot(), points);
    EXPECT_EQ(back.Path, "Saves/ring.grav");
    // An empty set with an empty path also round trips, to LastPoint -1.
    EXPECT_EQ(TakeUpGravPoints(KeepGravPoints({}, "")).Doc.LastPoint(), -1);

    auto refusal = [](const wright::RecoveryDocument& kept) {
        try {
            TakeUpGravPoints(kept);
        } catch (const wright::FileError& e) {
            return std::string(e.what());
        }
        return std::string("taken up");
    };
    wright::RecoveryDocument noField = KeepGravPoints(points, "ring.grav");
    // Renaming the only kept file entry leaves no field entry, which gives this exact message.
    noField.files.front().first = "other.grav";
    EXPECT_EQ(refusal(noField), "The recovered work holds no field.");
    wright::RecoveryDocument damaged = KeepGravPoints(points, "ring.grav");
    // Content that stops after one value is refused, and the message names the entry as "recovered
    // field.grav".
    damaged.files.front().second = " 0 \r\n x \r\n";
    EXPECT_NE(refusal(damaged).find("recovered field.grav"), std::string::npos) << refusal(damaged);
}

} // namespace
} // namespace field
