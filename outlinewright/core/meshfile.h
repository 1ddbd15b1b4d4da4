#pragma once
// The .2do file: the index of the last vertex, then one "x,y" line per vertex. Nothing else is kept:
// not the name, not whether the mesh is closed.
#include "meshrecord.h"

#include <string>

namespace wright {
class ValueLineReader;
}

namespace outline {

// Reads a whole .2do file into a fresh mesh, which comes back closed. With ignoreFirstLine the file's
// first field is skipped (files made elsewhere may carry a line ahead of the index). Throws
// wright::FileError naming the file and the line when the file cannot be opened, ends early, holds
// text where a number belongs, or announces more vertices than a mesh holds.
MeshRecord ReadMeshFile(const std::string& path, bool ignoreFirstLine);
MeshRecord ReadMeshFile(wright::ValueLineReader& reader, bool ignoreFirstLine);

// Writes the mesh's vertices; the former file stays whole until the new one is complete.
// Throws wright::FileError.
void WriteMeshFile(const std::string& path, const MeshRecord& mesh);
// The bytes of that file; throws wright::FileError for a value the format cannot carry.
std::string MeshFileContent(const MeshRecord& mesh);

// A loaded mesh is named after its path: everything before the last ".", folders included; the whole
// path when there is no "." after its first character.
std::string MeshNameFromPath(const std::string& path);

// The lines of the mesh's file joined by CR LF, without a line end after the last one.
std::string VertexDataText(const MeshRecord& mesh);

} // namespace outline
