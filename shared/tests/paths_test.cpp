/*
 * Tests of the path helpers and of choosing the content folder. The first tests set the program
 * and content folders through free functions and read back the folders derived from them. The
 * ChooseContentFolder tests build an installed suite with read-only files in a temporary folder,
 * then call the choice with the program folder, whether the user may write it, and a documents
 * folder. They check the folder chosen, the problem text, and the listing and file contents
 * afterwards.
 */
#include "paths.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace wright;

TEST(AppendExtension, ComparesCaseForCase) {
    EXPECT_EQ(AppendExtension("/d/orbit", ".grav"), "/d/orbit.grav");
    EXPECT_EQ(AppendExtension("/d/orbit.grav", ".grav"), "/d/orbit.grav");
    // The match is case-sensitive: .GRAV is not .grav, so the extension is added again.
    EXPECT_EQ(AppendExtension("/d/orbit.GRAV", ".grav"), "/d/orbit.GRAV.grav");
    EXPECT_EQ(AppendExtension("", ".2do"), ".2do");
}

TEST(Paths, ProgramAndDataFolders) {
    SetProgramFolder("/opt/wright/bin");
    EXPECT_EQ(ProgramFolder(), "/opt/wright/bin");
    EXPECT_EQ(DataFolder("Junk"), "/opt/wright/bin/Junk");
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(FileTitle("/a/b/rock.Junk"), "rock.Junk");
    EXPECT_EQ(FolderOf("/a/b/rock.Junk"), "/a/b");
    // The folder of a file at the root is the root itself, not an empty string.
    EXPECT_EQ(FolderOf("/rock.Junk"), "/");
}

TEST(Paths, DataFoldersFollowTheContentFolder) {
    SetProgramFolder("/opt/wright/bin");
    SetContentFolder("/home/ann/Documents/Qurzo");
    EXPECT_EQ(ContentFolder(), "/home/ann/Documents/Qurzo");
    EXPECT_EQ(DataFolder("Rally"), "/home/ann/Documents/Qurzo/Rally");
    EXPECT_EQ(ProgramFolder(), "/opt/wright/bin"); // the help text and the programs stay there
    // An empty content folder sends data folders back under the program folder.
    SetContentFolder("");
    EXPECT_EQ(DataFolder("Rally"), "/opt/wright/bin/Rally");
}

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    // Parent folders are made first, so a file can be written at any depth.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The layout of an installed suite: programs, help text, samples and data folders side by side, the
// samples read-only as a package leaves them for the user.
fs::path InstalledSuite(const fs::path& root) {
    const fs::path program = root / "lib" / "wright";
    Write(program / "coursewright", "program");
    Write(program / "TrackEdit.txt", "help");
    Write(program / "ship.2do", "ship");
    Write(program / "Junk" / "_Rock.Junk", "rock");
    Write(program / "Junk" / "Rock_01_01.Junk", "chunk");
    Write(program / "Rally" / "Oval.Track", "oval");
    Write(program / "Gravity" / "sample.grav", "grav");
    // Only files are made read-only, for everyone; the folders stay writable, so the test itself
    // can add to them.
    for (const auto& entry : fs::recursive_directory_iterator(program))
        if (entry.is_regular_file())
            fs::permissions(entry.path(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return program;
}

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ContentFolder, AProgramFolderTheUserMayWriteKeepsTheDataFolders) {
    wright::testing::TempFolder tmp;
    const fs::path program = InstalledSuite(tmp.Path());
    // true says the user may write the program folder: then it stays the content folder and
    // nothing is made under Documents.
    const ContentChoice choice = ChooseContentFolder(program.string(), true, tmp.File("Documents"));
    EXPECT_EQ(choice.folder, program.string());
    EXPECT_EQ(choice.problem, "");
    EXPECT_FALSE(fs::exists(tmp.Path() / "Documents"));
}

TEST(ContentFolder, AnInstalledSuiteGivesTheUserCopiesOfTheSamplesOnceAndNeverReplacesThem) {
    wright::testing::TempFolder tmp;
    const fs::path program = InstalledSuite(tmp.Path());
    // Neither folder exists yet, so the choice has to make both of them.
    const fs::path documents = tmp.Path() / "home" / "Documents"; // not made yet
    const fs::path user = documents / "Qurzo";

    ContentChoice first = ChooseContentFolder(program.string(), false, documents.string());
    EXPECT_EQ(first.problem, "");
    EXPECT_EQ(first.folder, user.string());
    // The data folders and the meshes, not the programs or the help text; nothing half-made left over.
    EXPECT_EQ(Listing(user),
              (std::vector<std::string>{"Gravity", "Gravity/sample.grav", "Junk", "Junk/Rock_01_01.Junk",
                                        "Junk/_Rock.Junk", "Rally", "Rally/Oval.Track", "ship.2do"}));
    // Nothing besides Qurzo turns up in the documents folder.
    EXPECT_EQ(Listing(documents),
              (std::vector<std::string>{"Qurzo", "Qurzo/Gravity", "Qurzo/Gravity/sample.grav", "Qurzo/Junk",
                                        "Qurzo/Junk/Rock_01_01.Junk", "Qurzo/Junk/_Rock.Junk", "Qurzo/Rally",
                                        "Qurzo/Rally/Oval.Track", "Qurzo/ship.2do"}));
    EXPECT_EQ(Read(user / "Rally" / "Oval.Track"), "oval");
    // A copy is the user's to save over, though the shipped sample is read-only.
    EXPECT_NE(fs::status(user / "Rally" / "Oval.Track").permissions() & fs::perms::owner_write,
              fs::perms::none);

    // The user works: changes a sample, throws away a mesh and a whole data folder, adds a track.
    Write(user / "Rally" / "Oval.Track", "my oval");
    Write(user / "Rally" / "Loop.Track", "loop");
    fs::remove(user / "ship.2do");
    fs::remove_all(user / "Gravity");

    // A second choice with the user folder already there must keep the edited sample, the added
    // track and the removed mesh as they are.
    ContentChoice later = ChooseContentFolder(program.string(), false, documents.string());
    EXPECT_EQ(later.folder, user.string());
    EXPECT_EQ(Read(user / "Rally" / "Oval.Track"), "my oval");
    EXPECT_EQ(Read(user / "Rally" / "Loop.Track"), "loop");
    EXPECT_FALSE(fs::exists(user / "ship.2do"));
    // Only a data folder that is gone comes back, with its samples, for the editor that needs it.
    EXPECT_EQ(Read(user / "Gravity" / "sample.grav"), "grav");
    // Eight entries: Gravity and its sample are back, Loop.Track is added and ship.2do is gone.
    EXPECT_EQ(Listing(user).size(), 8u);
}

TEST(ContentFolder, AUserFolderThatCannotBeMadeKeepsTheProgramFolderAndSaysWhy) {
    wright::testing::TempFolder tmp;
    const fs::path program = InstalledSuite(tmp.Path());
    struct Case {
        const char* what;
        fs::path documents;
        fs::path named; // the path the problem names
    };
    // Files stand where a folder would have to be made, once at Qurzo and once a level higher at
    // Documents.
    Write(tmp.Path() / "a" / "Documents" / "Qurzo", "a file where the folder belongs");
    Write(tmp.Path() / "b" / "Documents", "a file where the documents folder belongs");
    const Case cases[] = {
        {"a file named Qurzo", tmp.Path() / "a" / "Documents", tmp.Path() / "a" / "Documents" / "Qurzo"},
        {"a file named Documents", tmp.Path() / "b" / "Documents", tmp.Path() / "b" / "Documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentChoice choice = ChooseContentFolder(program.string(), false, c.documents.string());
        EXPECT_EQ(choice.folder, program.string());
        // Either way the program folder is kept, and the problem quotes the path that is in the
        // way.
        EXPECT_NE(choice.problem.find("\"" + c.named.string() + "\""), std::string::npos) << choice.problem;
    }
    // The file in the way is left with its content.
    EXPECT_EQ(Read(tmp.Path() / "a" / "Documents" / "Qurzo"), "a file where the folder belongs");
}
