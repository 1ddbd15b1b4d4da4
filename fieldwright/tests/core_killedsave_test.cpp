// A field save killed at hundreds of moments leaves the file whole.
#include "gravpoints.h"
#include "killedsave.h"

#include <gtest/gtest.h>

using namespace field;

namespace {

// Fills every slot; salt changes Y for every point and Strength for all but point 0, so the two
// sets differ throughout, and i + 3 keeps the divisor from ever being zero.
GravDocument FullSet(float salt) {
    GravDocument doc;
    for (int i = 0; i < MaxGravPoints; ++i)
        (void)doc.Append({static_cast<float>(i) / 256.0f, salt / static_cast<float>(i + 3),
                          salt * static_cast<float>(i), static_cast<int16_t>(i % 3)});
    return doc;
}

} // namespace

TEST(KilledSave, AFullFieldFileIsTheOldOrTheNewOne) {
    const GravDocument docs[2] = {FullSet(1.25f), FullSet(-7.5f)};
    const wright::testing::FolderBytes versions[2] = {{{"Field.grav", GravFileContent(docs[0])}},
                                                      {{"Field.grav", GravFileContent(docs[1])}}};
    // The helper gets the bytes each version should leave and a callback that saves version v into
    // a given folder; an empty string means every interrupted save left a whole file.
    EXPECT_EQ(wright::testing::KilledSavesLeaveWholeFiles("field-killed", versions,
                                                          [&](const std::filesystem::path& folder, int v) {
                                                              WriteGravFile((folder / "Field.grav").string(),
                                                                            docs[v]);
                                                          }),
              "");
}
