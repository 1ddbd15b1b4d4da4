// A .Track file on any bytes. Property: a track the reader accepts, written back, reads again with the
// same counts, texts and switch, and writing that gives the same bytes. The one track the writer may
// refuse is one with a text no line can carry whole for a reader of fields (a line that begins with a
// double quote), which the editor refuses before its save dialog.
#include "fuzzcheck.h"
#include "trackfile.h"
#include "valueline.h"

namespace {

course::TrackDocument Read(const std::string& name, const std::string& bytes) {
    wright::ValueLineReader reader;
    reader.OpenText(name, bytes);
    return course::ReadTrackFile(reader, course::TrackDocument{});
}

bool CarriesItsTexts(const course::TrackDocument& doc) {
    using W = wright::ValueLineWriter;
    return W::CanCarryLine(doc.Laps) && W::CanCarryLine(doc.Rescale) && W::CanCarryLine(doc.Description);
}

std::string Written(const course::TrackDocument& doc) {
    wright::ValueLineWriter writer;
    writer.Open("written.Track");
    try {
        course::WriteTrackFile(writer, doc);
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(!CarriesItsTexts(doc), std::string("a track that was read cannot be written: ") + e.what());
    }
    return writer.Content();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    course::TrackDocument doc;
    try {
        doc = Read("fuzz.Track", fuzzing::Bytes(data, size));
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(fuzzing::NamesTheFile(e, "fuzz.Track"), e.what());
        return 0;
    }
    if (!CarriesItsTexts(doc)) {
        Written(doc); // refused, and only for that
        return 0;
    }
    const std::string written = Written(doc);
    course::TrackDocument again;
    try {
        again = Read("written.Track", written);
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(false, std::string("a written track does not read back: ") + e.what() + "\n" + written);
    }
    FUZZ_CHECK(again.CheckpointCount() == doc.CheckpointCount() && again.LastFence() == doc.LastFence() &&
                   again.PathCount() == doc.PathCount(),
               written);
    for (int f = 0; f <= doc.LastFence(); ++f)
        FUZZ_CHECK(again.Fences()[f].LastPoint() == doc.Fences()[f].LastPoint(),
                   "fence " + std::to_string(f));
    FUZZ_CHECK(again.Laps == doc.Laps && again.Rescale == doc.Rescale && again.Description == doc.Description,
               written);
    FUZZ_CHECK(again.ScreenWrapping == doc.ScreenWrapping, written);
    FUZZ_CHECK(Written(again) == written, "writing what was read back changes the bytes: " +
                                              fuzzing::FirstDifference(written, Written(again)));
    return 0;
}
