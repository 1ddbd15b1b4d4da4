// A crash-recovery entry on any bytes, as an editor reads it at start-up and takes it up. The first
// byte chooses the editor (junk, track, 2do, gravity); the rest is the generation: its index, then the
// files the index names, in its order, each after a "~~" line. Property: work an editor takes up, kept
// again, reads back and is taken up alike, and keeping that gives the very same index and files.
#include "fuzzcheck.h"
#include "gravpoints.h"
#include "junkrecovery.h"
#include "meshrecovery.h"
#include "recoveryfolder.h"
#include "trackrecovery.h"

#include <functional>
#include <vector>

namespace {

constexpr const char* Where = "fuzz/g1/index";

// The index and the files after it.
std::vector<std::string> Parts(const std::string& bytes) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t cut = bytes.find("\n~~\n", at);
        parts.push_back(bytes.substr(at, cut == std::string::npos ? std::string::npos : cut - at));
        if (cut == std::string::npos)
            return parts;
        at = cut + 4;
    }
}

wright::RecoveryDocument ReadEntry(const std::vector<std::string>& parts) {
    size_t next = 1;
    return wright::ReadRecoveryIndex(parts.front(), Where, [&](const std::string& name) -> std::string {
        if (next >= parts.size())
            throw wright::FileError("Cannot open \"fuzz/g1/" + name + "\": No such file or directory.");
        return parts[next++];
    });
}

// The entry as it lies on disk, read back the way start-up reads it.
wright::RecoveryDocument RoundTrip(const wright::RecoveryDocument& kept) {
    std::vector<std::string> parts{wright::RecoveryIndexText(kept)};
    for (const auto& file : kept.files)
        parts.push_back(file.second);
    return ReadEntry(parts);
}

// One editor's take-up and keeping again: the document as the window would keep it after taking it up.
using KeepAgain = std::function<wright::RecoveryDocument(const wright::RecoveryDocument&)>;

const KeepAgain Editors[] = {
    [](const wright::RecoveryDocument& doc) {
        const scrap::RecoveredJunkTree tree = scrap::TakeUpJunkTree(doc, "recovered work");
        return scrap::KeepJunkTree(tree.Doc, tree.Window);
    },
    [](const wright::RecoveryDocument& doc) {
        return course::KeepTrackWindow(course::TakeUpTrackWindow(doc, "recovered.Track", {}));
    },
    [](const wright::RecoveryDocument& doc) { return outline::MeshesToRecovery(outline::MeshesFromRecovery(doc, 32768)); },
    [](const wright::RecoveryDocument& doc) {
        const field::RecoveredGrav read = field::TakeUpGravPoints(doc);
        return field::KeepGravPoints(read.Doc.Snapshot(), read.Path);
    },
};

std::string Shown(const wright::RecoveryDocument& doc) {
    std::string shown = wright::RecoveryIndexText(doc);
    for (const auto& [name, content] : doc.files)
        shown += "~~ " + name + "\n" + content + "\n";
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const KeepAgain& keepAgain = Editors[data[0] % 4];
    wright::RecoveryDocument kept;
    try {
        const wright::RecoveryDocument read = ReadEntry(Parts(fuzzing::Bytes(data + 1, size - 1)));
        kept = keepAgain(read);
    } catch (const wright::FileError& e) {
        // Refused with a message for the user.
        FUZZ_CHECK(*e.what() != '\0', "a refusal without a message");
        return 0;
    }
    wright::RecoveryDocument again;
    try {
        again = keepAgain(RoundTrip(kept));
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(false, std::string("kept work does not read back: ") + e.what() + "\n" + Shown(kept));
    }
    FUZZ_CHECK(Shown(again) == Shown(kept),
               "keeping what was read back changes the entry: " + fuzzing::FirstDifference(Shown(kept), Shown(again)));
    return 0;
}
