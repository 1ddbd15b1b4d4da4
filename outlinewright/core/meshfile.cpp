/*
 * Reads and writes the .2do mesh format through the value-line reader and writer: the index of the
 * last vertex, then one x,y pair per vertex. The path-taking reader and both writers open a reader
 * or writer and hand it to the stream-taking routines. Files on disk, in-memory text and recovery
 * content therefore share one reading path and one writing path. VertexDataText builds the same
 * lines by hand, without a writer.
 */
#include "meshfile.h"

#include "numbers.h"
#include "valueline.h"

namespace outline {

MeshRecord ReadMeshFile(wright::ValueLineReader& reader, bool ignoreFirstLine) {
    if (ignoreFirstLine)
        reader.GetString();
    // Read as a Single, then rounded half to even: 1.5 gives 2 and so three vertex lines, while
    // 100.6 gives 101 and is refused.
    const float lastIndex = reader.GetSingle();
    const double last = wright::RoundHalfEven(lastIndex);
    // A mesh has 101 slots: a file announcing more is refused whole rather than read in part.
    if (last < -1 || last > MaxVertices - 1)
        reader.FailAtLastField("the index of the last vertex, from -1 to " + std::to_string(MaxVertices - 1),
                               "it holds " + wright::NumberText(lastIndex));
    // MakeEmpty zeroes the slots beyond the count and makes the mesh closed, since the file has
    // nothing that says open.
    MeshRecord mesh;
    mesh.MakeEmpty();
    // The file counts its vertex lines by the rounded index; the mesh keeps that whole index.
    mesh.LastIndex = static_cast<float>(last);
    // The count comes from LastIndex, so index 2 reads three pairs; a missing or non-number field
    // makes the reader throw.
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        mesh.X[static_cast<size_t>(i)] = reader.GetSingle();
        mesh.Y[static_cast<size_t>(i)] = reader.GetSingle();
    }
    return mesh;
}

// The whole read goes through the stream overload, so the same range check and errors apply.
MeshRecord ReadMeshFile(const std::string& path, bool ignoreFirstLine) {
    wright::ValueLineReader reader;
    reader.Open(path);
    MeshRecord mesh = ReadMeshFile(reader, ignoreFirstLine);
    reader.Close();
    return mesh;
}

namespace {

// The index goes first and then one pair per vertex joined by a comma; an empty mesh writes only
// the index -1.
void WriteMesh(wright::ValueLineWriter& writer, const MeshRecord& mesh) {
    writer.PutSingle(mesh.LastIndex);
    for (int i = 0; i < mesh.VertexCount(); ++i)
        writer.PutNumberPair(mesh.X[static_cast<size_t>(i)], mesh.Y[static_cast<size_t>(i)], ",");
}

} // namespace

void WriteMeshFile(const std::string& path, const MeshRecord& mesh) {
    wright::ValueLineWriter writer;
    writer.Open(path);
    WriteMesh(writer, mesh);
    writer.Close();
}

std::string MeshFileContent(const MeshRecord& mesh) {
    wright::ValueLineWriter writer;
    // Does the same writing as WriteMeshFile, but the text is taken from Content instead of being
    // closed into a file.
    writer.Open("");
    WriteMesh(writer, mesh);
    return writer.Content();
}

std::string MeshNameFromPath(const std::string& path) {
    // Only a dot after the first character counts, so ".2do" stays whole; a dot in a folder name
    // cuts there, so "C:\my.dir\ship" gives "C:\my".
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return path;
    return path.substr(0, dot);
}

// The same lines as the file but without its padding spaces or a final line end:
// "2\r\n0,-10\r\n8,6\r\n-8,6" for the test triangle.
std::string VertexDataText(const MeshRecord& mesh) {
    std::string text = wright::NumberText(mesh.LastIndex);
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        text.append("\r\n");
        text.append(wright::NumberText(mesh.X[static_cast<size_t>(i)]));
        text.append(1, ',');
        text.append(wright::NumberText(mesh.Y[static_cast<size_t>(i)]));
    }
    return text;
}

} // namespace outline
