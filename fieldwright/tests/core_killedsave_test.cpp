// A field save killed at hundreds of moments leaves the file whole.
#include "gravpoints.h"
#include "killedsave.h"

#include <gtest/gtest.h>

using namespace field;

namespace {

GravDocument FullSet(float salt) {
    GravDocument doc;
    for (int i = 0; i < MaxGravPoints; ++i)
        doc.Append({static_cast<float>(i) / 256.0f, salt / static_cast<float>(i + 3),
                    salt * static_cast<float>(i), static_cast<int16_t>(i % 3)});
    return doc;
}

} // namespace

TEST(KilledSave, AFullFieldFileIsTheOldOrTheNewOne) {
    const auto folder = wright::testing::FastScratchFolder("field-killed");
    const GravDocument docs[2] = {FullSet(1.25f), FullSet(-7.5f)};
    const wright::testing::FolderBytes versions[2] = {{{"Field.grav", GravFileContent(docs[0])}},
                                                      {{"Field.grav", GravFileContent(docs[1])}}};
    const std::string path = (folder / "Field.grav").string();
    auto save = [&](int v) { WriteGravFile(path, docs[v]); };
    save(0);
    auto outcome = wright::testing::KillSavesAtManyMoments(folder, save, versions, 200);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.kills, 200);
    std::printf("200 kills over rounds of %ld us: %d files left behind by the kills\n",
                outcome.roundMicroseconds, outcome.leftoverSiblings);

    save(1);
    EXPECT_EQ(wright::testing::FileBytes(path), versions[1].at("Field.grav"));
    EXPECT_EQ(wright::testing::StrayFiles(folder, versions[1]), 0); // and clears what the kills left
    std::filesystem::remove_all(folder);
}
