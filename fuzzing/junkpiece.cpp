// One .Junk file on any bytes. Property: a piece the reader accepts, written back, reads again with the
// same outline, counts, parent, score and next-file line, and writing that gives the same bytes.
#include "junkpiece.h"
#include "fuzzcheck.h"
#include "valueline.h"

namespace {

void CheckSamePiece(const scrap::JunkPiece& a, const scrap::JunkPiece& b, const std::string& bytes) {
    FUZZ_CHECK(a.LastIndex == b.LastIndex, bytes);
    for (int i = 0; i <= a.LastIndex; ++i)
        FUZZ_CHECK(a.Verts[i] == b.Verts[i], "vertex " + std::to_string(i) + "\n" + bytes);
    FUZZ_CHECK(a.Children == b.Children, bytes);
    FUZZ_CHECK(a.Parent == b.Parent, bytes);
    FUZZ_CHECK(a.Score == b.Score, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scrap::JunkPiece piece;
    std::string next;
    try {
        next = scrap::ReadJunkText("fuzz.Junk", fuzzing::Bytes(data, size), piece);
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(fuzzing::NamesTheFile(e, "fuzz.Junk"), e.what());
        return 0;
    }
    FUZZ_CHECK(piece.LastIndex >= -1 && piece.LastIndex <= scrap::MaxLastIndex, "LastIndex out of the slots");
    FUZZ_CHECK(piece.Parent >= 1, "a parent before the root");

    std::string written;
    try {
        written = scrap::JunkFileContent(piece, piece.Children, next);
    } catch (const wright::FileError& e) {
        // Only a next-file text no line can carry back whole may be refused (no file name holds one).
        FUZZ_CHECK(!wright::ValueLineWriter::CanCarry(next),
                   std::string("a piece that was read cannot be written: ") + e.what());
        return 0;
    }
    scrap::JunkPiece again;
    std::string nextAgain;
    try {
        nextAgain = scrap::ReadJunkText("written.Junk", written, again);
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(false, std::string("a written piece does not read back: ") + e.what() + "\n" + written);
    }
    CheckSamePiece(piece, again, written);
    FUZZ_CHECK(next == nextAgain, "next-file line: " + next);
    FUZZ_CHECK(
        scrap::JunkFileContent(again, again.Children, nextAgain) == written,
        "writing what was read back changes the bytes: " +
            fuzzing::FirstDifference(written, scrap::JunkFileContent(again, again.Children, nextAgain)));
    return 0;
}
