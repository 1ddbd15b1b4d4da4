// .2do meshes through the 2do editor's core.
#include "findings.h"
#include "format.h"
#include "meshcanvas.h"
#include "meshfile.h"
#include "numbers.h"

#include <cmath>

namespace wright::cli {

namespace {

// Pairs the mesh's parallel X and Y arrays, taking the first VertexCount() entries.
std::vector<Changes::P> Vertices(const outline::MeshRecord& mesh) {
    std::vector<Changes::P> out;
    for (int i = 0; i < mesh.VertexCount(); ++i)
        out.push_back({mesh.X[static_cast<size_t>(i)], mesh.Y[static_cast<size_t>(i)]});
    return out;
}

class Mesh : public Format {
public:
    std::string Name() const override { return "2do"; }
    std::string Extension() const override { return ".2do"; }

    size_t Check(const std::vector<std::string>& files, std::vector<Finding>& findings) const override {
        // A single default view serves every file; CanvasPoint maps mesh units to canvas pixels
        // for the far-outside test.
        const outline::MeshView view;
        for (const std::string& path : files) {
            outline::MeshRecord mesh;
            try {
                mesh = outline::ReadMeshFile(path, false);
            } catch (const std::exception& e) {
                findings.push_back(FaultFrom(e, path));
                continue;
            }
            // LastIndex keeps the number as it was read, so a fraction shows here. nearbyint uses
            // the current rounding mode, and 4.5, for example, differs from its rounded value and
            // is reported. The message gives VertexCount() - 1 as the value actually used.
            if (mesh.LastIndex != std::nearbyint(mesh.LastIndex))
                findings.push_back({path, 1,
                                    "the vertex count line holds " + NumberText(mesh.LastIndex) +
                                        ", not a whole number: it is read as " +
                                        std::to_string(mesh.VertexCount() - 1),
                                    true});
            for (int i = 0; i < mesh.VertexCount(); ++i) {
                const float x = mesh.X[static_cast<size_t>(i)], y = mesh.Y[static_cast<size_t>(i)];
                const wright::Pt at = view.CanvasPoint(x, y);
                if (FarOutside(at.x, at.y, view.CanvasWidth, view.CanvasHeight)) {
                    findings.push_back({path, 2 + i,
                                        "vertex " + std::to_string(i) + " lies at " + PointText(x, y) +
                                            ", far outside the canvas (about -50 to 50 units each way)",
                                        true});
                    break;
                }
            }
        }
        // Counts every file named, including those that failed to read and only produced a fault
        // finding.
        return files.size();
    }

    Json Dump(const std::string& path) const override {
        outline::MeshRecord mesh = outline::ReadMeshFile(path, false);
        Json vertices = Json::Array();
        for (const Changes::P& v : Vertices(mesh))
            vertices.Push(std::move(Json::Array().Push(Json::Number(v.x)).Push(Json::Number(v.y))));
        Json out = Json::Object();
        // lastIndex is dumped unrounded, next to the vertices actually used.
        out.Add("format", Json::String(Name()))
            .Add("lastIndex", Json::Number(mesh.LastIndex))
            .Add("vertices", std::move(vertices));
        return out;
    }

    std::vector<std::string> Diff(const std::string& a, const std::string& b) const override {
        Changes changes;
        // Only the vertex lists are compared, with no label prefix. A file that cannot be read
        // makes Diff throw instead of returning lines.
        changes.Points("", "vertex", Vertices(outline::ReadMeshFile(a, false)),
                       Vertices(outline::ReadMeshFile(b, false)));
        return changes.Take();
    }

    Size CanvasSize() const override { return {outline::CanvasSize, outline::CanvasSize}; }
    bool DrawsAnySize() const override { return false; }

    // What the editor's canvas shows once the file is loaded: the loaded mesh current, on the grid.
    Picture Render(const std::string& path, Size size) const override {
        // The scene holds the one mesh, ticked and current at index 0, with the grid on. The
        // drawing comes from a default MeshView, and size is only recorded on the picture.
        std::vector<outline::MeshRecord> meshes{outline::ReadMeshFile(path, false)};
        outline::MeshScene scene;
        scene.Meshes = meshes;
        scene.Checked = {true};
        scene.Current = 0;
        scene.ShowGrid = true;
        Picture picture;
        picture.size = size;
        picture.drawing = outline::DrawCanvas(scene, outline::MeshView{});
        return picture;
    }
};

} // namespace

const Format& MeshFormat() {
    static const Mesh format;
    return format;
}

} // namespace wright::cli
