// `wright check` over 1,000 files of mixed formats, as a team's content folder holds them.
#include "commands.h"
#include "gravpoints.h"
#include "junkpiece.h"
#include "tempfolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Writes no picture and returns a default colour, so the check's picture output adds nothing to
// the time.
class NoPictures : public wright::cli::PictureWriter {
public:
    void WritePng(const wright::cli::Picture&, const std::string&) override {}
    wright::Rgb WindowBackground() override { return {}; }
};

// 125 junk trees of four pieces with 40-vertex outlines, and 500 gravity fields of 32 points each.
void LayContent(const std::string& folder) {
    for (int t = 0; t < 125; ++t) {
        const std::string tree = "Rock" + std::to_string(t);
        // The 125 trees share ten folders, Junk0 to Junk9, giving 500 junk files; with the 500
        // gravity files below that makes the 1,000 the check must report.
        const std::string dir = folder + "/Junk" + std::to_string(t % 10);
        fs::create_directories(dir);
        // Each piece's file names the next piece in this list; the last names "-none-".
        const std::string names[4] = {"_" + tree, tree + "_01_01", tree + "_01_02", tree + "_02_01"};
        for (int p = 0; p < 4; ++p) {
            scrap::JunkPiece piece;
            for (int v = 0; v < 40; ++v)
                piece.Verts[v] = {static_cast<int32_t>(std::sin(v * 0.157) * (50 + v % 7)),
                                  static_cast<int32_t>(std::cos(v * 0.157) * (50 + v % 5))};
            // Index 40 repeats vertex 0, closing the outline; LastIndex 40 counts 41 stored
            // vertices.
            piece.Verts[40] = piece.Verts[0];
            piece.LastIndex = 40;
            piece.Scale = 1;
            piece.HitPoints = 10;
            piece.Parent = static_cast<int16_t>(p == 3 ? 2 : 1);
            scrap::WriteJunkFile(dir + "/" + names[p] + ".Junk", piece, 0,
                                 p < 3 ? names[p + 1] + ".Junk" : "-none-");
        }
    }
    fs::create_directories(folder + "/Gravity");
    for (int g = 0; g < 500; ++g) {
        field::GravDocument doc;
        for (int i = 0; i < 32; ++i)
            doc.Append(
                {static_cast<float>(i) / 32, static_cast<float>((i * 7) % 32) / 32, 1.5f, int16_t(i % 3)});
        field::WriteGravFile(folder + "/Gravity/field" + std::to_string(g) + ".grav", doc);
    }
}

void BM_CheckThousandFiles(benchmark::State& state) {
    wright::testing::TempFolder tmp("wright-bench");
    // The content is laid once, outside the timed loop, so only the check is measured.
    LayContent(tmp.str());
    NoPictures pictures;
    for (auto _ : state) {
        std::ostringstream out, err;
        int status = wright::cli::RunWright({"check", "--warnings", tmp.str()}, out, err, pictures);
        // rfind at position 0 is a prefix test; a non-zero status or any other summary marks the
        // run as an error.
        if (status != 0 || out.str().rfind("1000 files checked: no faults", 0) != 0)
            state.SkipWithError(("unexpected result: " + out.str() + err.str()).c_str());
    }
    // One item per file, so the items rate reads as files checked a second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CheckThousandFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
