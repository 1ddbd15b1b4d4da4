// A .grav file on any bytes. Property: a point set the reader accepts, written back, reads again with the
// same number of points and the same kinds, and writing that gives the same bytes.
#include "fuzzcheck.h"
#include "gravpoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    field::GravDocument doc;
    try {
        doc = field::ReadGravText("fuzz.grav", fuzzing::Bytes(data, size));
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(fuzzing::NamesTheFile(e, "fuzz.grav"), e.what());
        return 0;
    }
    FUZZ_CHECK(doc.LastPoint() >= -1 && doc.LastPoint() < field::MaxGravPoints, "LastPoint out of the table");

    std::string written;
    try {
        written = field::GravFileContent(doc);
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(false, std::string("a point set that was read cannot be written: ") + e.what());
    }
    field::GravDocument again;
    try {
        again = field::ReadGravText("written.grav", written);
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(false,
                   std::string("a written point set does not read back: ") + e.what() + "\n" + written);
    }
    FUZZ_CHECK(again.LastPoint() == doc.LastPoint(), written);
    for (int i = 0; i <= doc.LastPoint(); ++i)
        FUZZ_CHECK(again.GravPoints()[i].Kind == doc.GravPoints()[i].Kind,
                   "kind of point " + std::to_string(i));
    FUZZ_CHECK(field::GravFileContent(again) == written,
               "writing what was read back changes the bytes: " +
                   fuzzing::FirstDifference(written, field::GravFileContent(again)));
    return 0;
}
