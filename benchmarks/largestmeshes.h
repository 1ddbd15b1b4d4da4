#pragma once
// The 2do editor's largest document, shared by its benchmarks: 200 meshes of 101 vertices each, in
// files, and a window that has loaded them all as a designer would.
#include "frm2do.h"
#include "meshfile.h"
#include "meshrecord.h"
#include "qtdesktop.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace outline::bench {

inline constexpr int MeshCount = 200;

// Outlines such as a designer draws: 101 vertices round a centre, each mesh of its own size and place.
inline std::vector<MeshRecord> LargestMeshes() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<MeshRecord> meshes(MeshCount);
    for (auto& m : meshes) {
        m.MakeEmpty();
        const float radius = 8 + 30 * u(random);
        const float cx = std::floor(20 * u(random) - 10), cy = std::floor(20 * u(random) - 10);
        for (int i = 0; i < MaxVertices; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / MaxVertices;
            const float r = radius * (0.8f + 0.4f * u(random));
            // Within the 101 slots: never refused.
            (void)m.AddVertex(std::clamp(std::floor(cx + r * std::cos(a)), -51.0f, 49.0f),
                              std::clamp(std::floor(cy + r * std::sin(a)), -51.0f, 49.0f));
        }
    }
    return meshes;
}

// The real desktop, with the start-up name and the open dialog answered so the window fills itself.
class MeshFilesDesktop : public wright::QtDesktop {
public:
    std::vector<std::string> files;
    size_t next = 0;
    std::string InputBox(QWidget*, const std::string&, const std::string&, const std::string&) override {
        return "Mesh";
    }
    wright::FileChoice ShowOpenDialog(const wright::FileDialogRequest&) override {
        const std::string& path = files[next++ % files.size()];
        return wright::FileChoice::Chosen(path, path);
    }
};

// The window with the largest document loaded through Load, one file a mesh. The first mesh, made at
// start-up, is removed once the 200 are in: all that is left is theirs. Nothing to undo yet.
struct LargestMeshesWindow {
    QTemporaryDir folder;
    MeshFilesDesktop desktop;
    Frm2do form{desktop};

    LargestMeshesWindow() {
        const auto meshes = LargestMeshes();
        for (size_t i = 0; i < meshes.size(); ++i) {
            desktop.files.push_back(QDir(folder.path()).filePath(QString("m%1.2do").arg(i)).toStdString());
            WriteMeshFile(desktop.files.back(), meshes[i]);
        }
        form.Start();
        for (size_t i = 0; i < meshes.size(); ++i)
            form.Command1_Click();
        form.List1()->setCurrentRow(0);
        form.mnuRemove_Click();
        QApplication::processEvents();
        form.Session().History().Reset();
    }
};

} // namespace outline::bench
