#pragma once
// All the 2do window shows of its document, read off its widgets: one picture for the undo, recovery
// and bad-file tests to compare, so each compares the same things and says which differ.
#include "canvas.h"
#include "frm2do.h"

#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>

#include <vector>

namespace outline::testing {

struct WindowShows {
    std::vector<MeshRecord> meshes;
    QStringList entries; // name and box of each entry
    QList<int> selected; // the entries the list shows selected
    int current = -1;    // the mesh the window edits
    QString caption;
    QImage canvas, preview;
    QString vertexData;
    bool closedChecked = false;

    // The names of what differs, empty when nothing does; the caption is left out when asked.
    QString Differences(const WindowShows& o, bool caption = true) const {
        QStringList d;
        const auto look = [&d](bool same, const char* what) {
            if (!same)
                d << what;
        };
        look(meshes == o.meshes, "meshes");
        look(entries == o.entries, "entries");
        look(selected == o.selected, "selected entry");
        look(current == o.current, "current mesh");
        look(!caption || this->caption == o.caption, "caption");
        look(canvas == o.canvas, "canvas");
        look(preview == o.preview, "preview");
        look(vertexData == o.vertexData, "vertex data");
        look(closedChecked == o.closedChecked, "drawing type");
        return d.join(", ");
    }
    bool operator==(const WindowShows& o) const { return Differences(o).isEmpty(); }
    bool SameBesidesCaption(const WindowShows& o) const { return Differences(o, false).isEmpty(); }
};

inline WindowShows Shows(const Frm2do& form) {
    WindowShows s;
    s.meshes = form.Meshes();
    const QListWidget* list = form.List1();
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        s.entries << item->text() + (item->checkState() == Qt::Checked ? " [x]" : " [ ]");
        if (item->isSelected())
            s.selected << i;
    }
    s.current = form.CurrentMesh();
    s.caption = form.windowTitle();
    s.canvas = form.BigPic()->Image();
    s.preview = form.LittlePic()->Image();
    s.vertexData = form.findChild<QPlainTextEdit*>("Text1")->toPlainText();
    s.closedChecked = form.findChild<QRadioButton*>("opt1_1")->isChecked();
    return s;
}

} // namespace outline::testing
