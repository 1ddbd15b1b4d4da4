// Which editor opens a dropped file, and what a drop onto each editor comes to.
#include "filedrop.h"

#include <gtest/gtest.h>

using wright::DecideDrop;
using wright::Editor;
using wright::EditorOfFile;

TEST(FileDrop, TheNameEndDecidesTheEditorInAnyCase) {
    const struct {
        const char* path;
        std::optional<Editor> editor;
    } cases[] = {
        {"/home/d/Junk/_Rock.Junk", Editor::Junk},
        {"/home/d/_rock.JUNK", Editor::Junk},
        {"Oval.Track", Editor::Track},
        {"/t/oval.track", Editor::Track},
        {"/m/ship.2do", Editor::Mesh},
        {"/m/SHIP.2DO", Editor::Mesh},
        {"/g/orbit.grav", Editor::Gravity},
        {"/g/orbit.GRAV", Editor::Gravity},
        {"/g/orbit.grav.txt", std::nullopt},
        {"/g/orbitgrav", std::nullopt},
        {"/Junk.Track/notes.txt", std::nullopt}, // the folder's name says nothing of the file
        {"/Junk/Rock", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorOfFile(c.path), c.editor) << c.path;
}

TEST(FileDrop, EachEditorLoadsItsOwnKindAndNamesTheEditorOfAnother) {
    const struct {
        Editor editor;
        std::vector<std::string> paths;
        std::vector<std::string> load;
        std::string message;
    } cases[] = {
        {Editor::Junk, {"/d/Junk/_Rock.Junk"}, {"/d/Junk/_Rock.Junk"}, ""},
        {Editor::Track, {"/d/Rally/Oval.Track"}, {"/d/Rally/Oval.Track"}, ""},
        {Editor::Gravity, {"/d/orbit.grav"}, {"/d/orbit.grav"}, ""},
        {Editor::Mesh, {"/d/ship.2do"}, {"/d/ship.2do"}, ""},
        // Another editor's file: the message says which editor opens it.
        {Editor::Track,
         {"/d/orbit.grav"},
         {},
         "\"orbit.grav\" is a gravity field: open it in fieldwright, the gravity editor."},
        {Editor::Gravity,
         {"/d/Oval.Track"},
         {},
         "\"Oval.Track\" is a rally track: open it in coursewright, the rally track editor."},
        {Editor::Mesh,
         {"/d/_Rock.Junk"},
         {},
         "\"_Rock.Junk\" is a junk piece: open it in scrapwright, the junk editor."},
        {Editor::Junk,
         {"/d/ship.2do"},
         {},
         "\"ship.2do\" is a 2do mesh: open it in outlinewright, the 2do mesh editor."},
        // A file of no editor's kind.
        {Editor::Junk,
         {"/d/notes.txt"},
         {},
         "\"notes.txt\" is not a file this editor opens: it opens .Junk files."},
        {Editor::Mesh,
         {"/d/Makefile"},
         {},
         "\"Makefile\" is not a file this editor opens: it opens .2do files."},
        // Something that is no file here (a web address, say).
        {Editor::Track, {""}, {}, "Only files on this computer can be dropped here."},
        // A long name is quoted only in part: a message box does not lay out a name of any length.
        {Editor::Track,
         {"/d/" + std::string(60, 'a') + ".txt"},
         {},
         "\"" + std::string(40, 'a') +
             "...\" (64 characters) is not a file this editor opens: it opens .Track files."},
    };
    for (const auto& c : cases) {
        const wright::DropDecision d = DecideDrop(c.editor, c.paths);
        EXPECT_EQ(d.load, c.load) << c.paths.at(0);
        EXPECT_EQ(d.message, c.message) << c.paths.at(0);
    }
}

TEST(FileDrop, SeveralFilesLoadOnlyInThe2doEditorAndOnlyWhenEveryOneIsAMesh) {
    const std::vector<std::string> tracks = {"/d/a.Track", "/d/b.Track"};
    for (Editor e : {Editor::Junk, Editor::Track, Editor::Gravity}) {
        const wright::DropDecision d = DecideDrop(e, tracks);
        EXPECT_FALSE(d.Loads());
        EXPECT_EQ(d.message,
                  "2 files were dropped, but this editor opens one file at a time: nothing was opened.");
    }
    const std::vector<std::string> meshes = {"/d/b.2do", "/d/a.2do", "/d/c.2DO"};
    EXPECT_EQ(DecideDrop(Editor::Mesh, meshes).load, meshes); // in the order dropped

    // One file that is not a mesh keeps the whole drop out: nothing half done, and the message names it.
    const wright::DropDecision mixed = DecideDrop(Editor::Mesh, {"/d/a.2do", "/d/orbit.grav", "/d/x.txt"});
    EXPECT_FALSE(mixed.Loads());
    EXPECT_EQ(mixed.message,
              "\"orbit.grav\" is a gravity field: open it in fieldwright, the gravity editor.");

    // A drop that held no file at all has nothing to say.
    const wright::DropDecision none = DecideDrop(Editor::Mesh, {});
    EXPECT_FALSE(none.Loads());
    EXPECT_EQ(none.message, "");
}
