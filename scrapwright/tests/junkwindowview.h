#pragma once
// All the junk window shows of its tree, to compare one window with another or with itself before a
// change; and the files its Save writes, read back.
#include "canvas.h"
#include "form1.h"
#include "safefile.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTreeWidget>

#include <filesystem>
#include <map>
#include <string>

namespace scrap::testing {

struct Shown {
    JunkSnapshot tree;
    int16_t current = 0;
    QStringList nodes; // text, parent's text, and whether selected
    QStringList boxes; // the boxes (and whether each takes typing) and the labels under them
    QImage canvas;
    bool operator==(const Shown& o) const {
        return tree == o.tree && current == o.current && nodes == o.nodes && boxes == o.boxes &&
               canvas == o.canvas;
    }
};

inline Shown ShownIn(Form1& form) {
    Shown s;
    s.tree = form.Document().Snapshot({});
    s.current = form.Document().CurrentPiece();
    for (int n = 1; n <= form.Document().NodeCount(); ++n) {
        QTreeWidgetItem* item = form.NodeItem(n);
        s.nodes << item->text(0) + "<" + (item->parent() ? item->parent()->text(0) : "") +
                       (item->isSelected() ? "*" : "");
    }
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"}) {
        const QLineEdit* box = form.findChild<QLineEdit*>(name);
        s.boxes << box->text() + (box->isEnabled() ? "" : " (off)");
    }
    for (const char* label : {"Label2", "Label3", "Label5"})
        s.boxes << form.findChild<QLabel*>(label)->text();
    s.canvas = form.Pic1()->Image();
    return s;
}

inline std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = wright::ReadWholeFile(entry.path().string());
    return files;
}

// Saves the tree into folder (made as needed) and gives the files written; none when the save failed.
inline std::map<std::string, std::string> SavedInto(Form1& form, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    if (!form.SaveJunkTree(folder.string() + "/"))
        return {};
    return FilesIn(folder);
}

} // namespace scrap::testing
