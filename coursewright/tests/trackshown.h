#pragma once
// What the track window shows, read from its widgets as a user sees them: the track with its boxes,
// what decides the next click, the three lists with their selected entries, the drawing, the captions,
// the file the window names and the adding mode. The undo, recovery and bad-file tests compare it.
#include "canvas.h"
#include "frmeditormain.h"

#include <QCheckBox>
#include <QDebug>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>

#include <array>
#include <string>

namespace course::testing {

struct Shown {
    // The document as the history keeps it, the boxes as typed and the half-placed click included.
    TrackSnapshot track;
    QStringList lists; // every entry of the three lists, the selected one marked with "*"
    // The entries the track holds selected, which the next click acts on; track.Selected is what the
    // lists mark.
    std::array<int16_t, 3> held{};
    QImage canvas;
    bool fenceControls = false;
    // What undo leaves as it is: the captions, the file and the adding mode.
    QString caption, label;
    std::string filePath;
    int mode = -1;

    bool operator==(const Shown&) const = default;
    // The track and all that shows it, the captions and the file aside.
    bool SameTrack(const Shown& o) const {
        return track == o.track && held == o.held && lists == o.lists && canvas == o.canvas &&
               fenceControls == o.fenceControls;
    }
    // The lists mark the entries the next click acts on.
    bool MarksWhatTheTrackHolds() const { return held == track.Selected; }
};

template <typename W> W* ShownControl(FrmEditorMain& form, const QString& name) {
    W* w = form.findChild<W*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

inline Shown Now(FrmEditorMain& form) {
    Shown s;
    s.track = SnapshotTrack(form.Document(), {});
    s.track.Laps = ShownControl<QLineEdit>(form, "Text1")->text().toStdString();
    s.track.Rescale = ShownControl<QLineEdit>(form, "Text2")->text().toStdString();
    s.track.Description = ShownControl<QLineEdit>(form, "Text3")->text().toStdString();
    s.track.ScreenWrapping = ShownControl<QCheckBox>(form, "Check1")->isChecked();
    s.track.SecondEndPending = form.State().SecondEndPending;
    s.track.PathStage = form.State().PathStage;
    s.track.SetCentreArmed = form.State().SetCentreArmed;
    int i = 0;
    for (const char* name : {"List1", "List2", "List3"}) {
        auto* list = ShownControl<QListWidget>(form, name);
        for (int row = 0; row < list->count(); ++row)
            s.lists << list->item(row)->text() + (row == list->currentRow() ? "*" : "");
        s.lists << "|";
        s.track.Selected[static_cast<size_t>(i++)] = static_cast<int16_t>(list->currentRow());
    }
    for (TrackList list : {CheckpointList, FenceList, PathList})
        s.held[static_cast<size_t>(list)] = form.Document().Selected(list);
    s.canvas = form.Pic1()->Image();
    s.fenceControls = !ShownControl<QRadioButton>(form, "Opt1_1")->isHidden();
    s.caption = form.windowTitle();
    s.label = ShownControl<QLabel>(form, "Label1")->text();
    s.filePath = form.Session().Path();
    for (int m = 0; m < 3; ++m) {
        if (ShownControl<QRadioButton>(form, QString("Opt1_%1").arg(m))->isChecked())
            s.mode = m;
    }
    return s;
}

// What differs between two, for a failure's message.
inline QString Differences(const Shown& a, const Shown& b) {
    QStringList d;
    if (!(a.track == b.track))
        d << "track";
    if (a.held != b.held)
        d << QString("held %1 %2 %3 / %4 %5 %6")
                 .arg(a.held[0])
                 .arg(a.held[1])
                 .arg(a.held[2])
                 .arg(b.held[0])
                 .arg(b.held[1])
                 .arg(b.held[2]);
    if (a.lists != b.lists)
        d << "lists " + a.lists.join(" ") + " / " + b.lists.join(" ");
    if (a.canvas != b.canvas)
        d << "canvas";
    if (a.fenceControls != b.fenceControls)
        d << "fence controls";
    if (a.caption != b.caption)
        d << "caption " + a.caption + " / " + b.caption;
    if (a.label != b.label)
        d << "label " + a.label + " / " + b.label;
    if (a.filePath != b.filePath)
        d << QString::fromStdString("path " + a.filePath + " / " + b.filePath);
    if (a.mode != b.mode)
        d << QString("mode %1 / %2").arg(a.mode).arg(b.mode);
    return d.join("; ");
}

} // namespace course::testing
