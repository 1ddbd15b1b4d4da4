// `wright check` over 1,000 files of mixed formats, as a team's content folder holds them.
#include "commands.h"
#include "gravpoints.h"
#include "junkpiece.h"
#include "meshfile.h"
#include "tempfolder.h"
#include "trackfile.h"

#include "benchtable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class NoPictures : public wright::cli::PictureWriter {
public:
    void WritePng(const wright::cli::Picture&, const std::string&) override {}
};

// 100 junk trees of four pieces with 40-vertex outlines, 200 tracks (8 checkpoints, 4 fences of 30
// points, 20 AI path points), 200 meshes of 60 vertices and 200 gravity fields of 32 points.
void LayContent(const std::string& folder) {
    // The content totals exactly 1000 files: 100 trees of four pieces make 400, plus 200 tracks,
    // 200 meshes and 200 gravity fields, which is the count the check's output must report.
    for (int t = 0; t < 100; ++t) {
        const std::string tree = "Rock" + std::to_string(t);
        // The trees are spread over ten folders, Junk0 to Junk9, ten trees each.
        const std::string dir = folder + "/Junk" + std::to_string(t % 10);
        fs::create_directories(dir);
        const std::string names[4] = {"_" + tree, tree + "_01_01", tree + "_01_02", tree + "_02_01"};
        for (int p = 0; p < 4; ++p) {
            scrap::JunkPiece piece;
            for (int v = 0; v < 40; ++v)
                piece.Verts[v] = {static_cast<int32_t>(std::sin(v * 0.157) * (50 + v % 7)),
                                  static_cast<int32_t>(std::cos(v * 0.157) * (50 + v % 5))};
            // Slot 40 repeats slot 0 and LastIndex points at it, so each outline closes on 41
            // slots.
            piece.Verts[40] = piece.Verts[0];
            piece.LastIndex = 40;
            piece.Scale = 1;
            piece.HitPoints = 10;
            piece.Parent = static_cast<int16_t>(p == 3 ? 2 : 1);
            // Each piece is written naming the next entry of names as its successor and the last
            // names "-none-", so the four files form one chain from the root.
            scrap::WriteJunkFile(dir + "/" + names[p] + ".Junk", piece, 0,
                                 p < 3 ? names[p + 1] + ".Junk" : "-none-");
        }
    }
    fs::create_directories(folder + "/Rally");
    // One track is built once and written 200 times.
    auto track = std::make_unique<course::TrackDocument>();
    for (int i = 0; i < 8; ++i)
        track->Checkpoints()[static_cast<size_t>(i)] = {40.0f * i, 100, 40.0f * i + 20, 140};
    track->SetCheckpointCount(8);
    for (int f = 0; f < 4; ++f) {
        course::Fence& fence = track->Fences()[static_cast<size_t>(f)];
        for (int p = 0; p < 30; ++p)
            fence.Points[static_cast<size_t>(p)] = {static_cast<float>(20 * p),
                                                    static_cast<float>(100 * f + p)};
        fence.Points[29] = fence.Points[0]; // closed, as a border is
        fence.SetLastPoint(29);
    }
    track->SetLastFence(3);
    for (int i = 0; i < 20; ++i)
        track->Paths()[static_cast<size_t>(i)] = {30.0f * i, 200, 30.0f * i, 260, 0, 0, 0, 0};
    track->SetPathCount(20);
    for (int t = 0; t < 200; ++t)
        course::WriteTrackFile(folder + "/Rally/track" + std::to_string(t) + ".Track", *track);
    fs::create_directories(folder + "/meshes");
    outline::MeshRecord mesh;
    // Vertices land within x -20 to 19 and y -10 to 9.
    for (int v = 0; v < 60; ++v)
        (void)mesh.AddVertex(static_cast<float>(v % 40 - 20), static_cast<float>(v / 3 - 10));
    for (int m = 0; m < 200; ++m)
        outline::WriteMeshFile(folder + "/meshes/mesh" + std::to_string(m) + ".2do", mesh);
    fs::create_directories(folder + "/Gravity");
    for (int g = 0; g < 200; ++g) {
        field::GravDocument doc;
        // Because 7 and 32 share no factor, the y values are the same 32 fractions as x in another
        // order; i = 5 gives x 5/32 and y 35 % 32 / 32 = 3/32.
        for (int i = 0; i < 32; ++i)
            (void)doc.Append( // 32 points: never full
                {static_cast<float>(i) / 32, static_cast<float>((i * 7) % 32) / 32, 1.5f, int16_t(i % 3)});
        field::WriteGravFile(folder + "/Gravity/field" + std::to_string(g) + ".grav", doc);
    }
}

void BM_CheckThousandFiles(benchmark::State& state) {
    wright::testing::TempFolder tmp("wright-bench");
    LayContent(tmp.str());
    NoPictures pictures;
    for (auto _ : state) {
        std::ostringstream out, err;
        int status = wright::cli::RunWright({"check", tmp.str()}, out, err, pictures);
        // rfind with position 0 matches only at the start, so this checks the output begins with
        // the no-faults line; a non-zero status or any other start skips the run, quoting both
        // streams.
        if (status != 0 || out.str().rfind("1000 files checked: no faults", 0) != 0)
            state.SkipWithError(("unexpected result: " + out.str() + err.str()).c_str());
    }
    // Counting 1000 items per iteration lets the report show files checked per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CheckThousandFiles)->Unit(benchmark::kMillisecond);

} // namespace

WRIGHT_BENCHMARK_MAIN()
