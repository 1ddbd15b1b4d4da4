// A .2do file on any bytes, read both without and with "Ignore First Line". Property: a mesh the reader
// accepts, written back, reads again with the same vertex count, and writing that gives the same bytes.
#include "fuzzcheck.h"
#include "meshfile.h"
#include "valueline.h"

namespace {

outline::MeshRecord Read(const std::string& name, const std::string& bytes, bool ignoreFirstLine) {
    wright::ValueLineReader reader;
    reader.OpenText(name, bytes);
    return outline::ReadMeshFile(reader, ignoreFirstLine);
}

std::string Written(const outline::MeshRecord& mesh) {
    try {
        return outline::MeshFileContent(mesh);
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(false, std::string("a mesh that was read cannot be written: ") + e.what());
    }
}

void Check(const std::string& bytes, bool ignoreFirstLine) {
    outline::MeshRecord mesh;
    try {
        mesh = Read("fuzz.2do", bytes, ignoreFirstLine);
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(fuzzing::NamesTheFile(e, "fuzz.2do"), e.what());
        return;
    }
    FUZZ_CHECK(mesh.VertexCount() >= 0 && mesh.VertexCount() <= outline::MaxVertices, "vertex count");
    FUZZ_CHECK(mesh.Closed, "a loaded mesh is closed");
    const std::string written = Written(mesh);
    outline::MeshRecord again;
    try {
        // The writer never writes a line ahead of the index.
        again = Read("written.2do", written, false);
    } catch (const wright::FileError& e) {
        FUZZ_CHECK(false, std::string("a written mesh does not read back: ") + e.what() + "\n" + written);
    }
    FUZZ_CHECK(again.LastIndex == mesh.LastIndex, written);
    FUZZ_CHECK(Written(again) == written, "writing what was read back changes the bytes: " +
                                              fuzzing::FirstDifference(written, Written(again)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzzing::Bytes(data, size);
    Check(bytes, false);
    Check(bytes, true);
    return 0;
}
