// The track editor's document commands: start-up, New, Load and Save, and taking up recovered work.
#include "desktop.h"
#include "filedialog.h"
#include "fileerror.h"
#include "frmeditormain.h"
#include "paths.h"
#include "qtext.h"
#include "trackfile.h"
#include "trackrecovery.h"
#include "valueline.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

namespace course {

namespace {

using wright::Q;

using wright::Text;

// What a damaged recovered track is called in its message.
const std::string RecoveredName = std::string("recovered ") + RecoveredTrackFile;

} // namespace

void FrmEditorMain::Start(const std::string& commandLine) {
    Form_Load(commandLine);
    // What start-up opened is what is on disk.
    session_.History().Reset();
    TakeSnapshot();
}

void FrmEditorMain::Form_Load(const std::string& commandLine) {
    doc_->Clear();
    show();
    desktop_.ProcessEvents();
    doc_->Description = "Untitled";
    if (!commandLine.empty()) {
        session_.SetPath(commandLine);
        std::error_code ec;
        if (std::filesystem::is_regular_file(commandLine, ec)) {
            // A file named on the command line is opened at once, as if chosen in the open dialog. The
            // caption is the track's either way once the window is drawn below.
            if (LoadTrackFile(commandLine, wright::FileTitle(commandLine), windowTitle()))
                session_.MarkSaved();
        } else {
            Command3_Click();
        }
    }
    RedrawAll();
}

void FrmEditorMain::SetLabel1(const std::string& text) {
    label1_->setText(Q(text));
}

void FrmEditorMain::Command7_Click() {
    if (!session_.MayReplace([this] { return SaveTrack(); }))
        return;
    auto step = session_.History().Begin("New");
    doc_->New();
    text3_->setText(Q(doc_->Description));
    RedrawAll();
}

void FrmEditorMain::Command3_Click() {
    if (!session_.MayReplace([this] { return SaveTrack(); }))
        return;
    const QString captionBefore = windowTitle();
    std::optional<wright::FileChoice> choice =
        wright::RunFileDialog(desktop_, this, wright::dialogs::TrackLoad);
    if (!choice) {
        SetLabel1("Untitled.Track");
        return;
    }
    ReplaceWithFile(choice->path, choice->fileTitle, captionBefore);
}

void FrmEditorMain::LoadDropped(const std::string& path) {
    // Nothing may replace the track under a running path test, as Load's button is off meanwhile. The drop
    // was taken all the same, so the user is told why nothing opened.
    if (testing_) {
        desktop_.ShowMessage(this,
                             wright::QuotedField(wright::FileTitle(path)) +
                                 " was not opened: the AI path test is running.",
                             wright::MessageIcon::Information);
        return;
    }
    if (!session_.MayReplace([this] { return SaveTrack(); }))
        return;
    ReplaceWithFile(path, wright::FileTitle(path), windowTitle());
}

void FrmEditorMain::ReplaceWithFile(const std::string& path, const std::string& fileTitle,
                                    const QString& captionBefore) {
    bool loaded = false;
    {
        auto step = session_.History().Begin("Load");
        loaded = LoadTrackFile(path, fileTitle, captionBefore);
    }
    if (loaded)
        session_.MarkSaved();
}

bool FrmEditorMain::LoadTrackFile(const std::string& path, const std::string& fileTitle,
                                  const QString& captionBefore) {
    const std::string pathBefore = session_.Path();
    const QString labelBefore = label1_->text();
    session_.SetPath(path);
    SetLabel1(fileTitle);
    std::unique_ptr<TrackDocument> read;
    try {
        read = std::make_unique<TrackDocument>(ReadTrackFile(path, *doc_));
    } catch (const wright::FileError& e) {
        // The track, its file and its captions stay those of before.
        session_.SetPath(pathBefore);
        SetLabel1(labelBefore.toStdString());
        setWindowTitle(captionBefore);
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    doc_ = std::move(read);
    text1_->setText(Q(doc_->Laps));
    text2_->setText(Q(doc_->Rescale));
    text3_->setText(Q(doc_->Description));
    check1_->setChecked(doc_->ScreenWrapping);
    RedrawAll();
    return true;
}

void FrmEditorMain::Command4_Click() {
    SaveTrack();
}

bool FrmEditorMain::SaveTrack() {
    bool saved = false;
    {
        // Save corrects the laps and rescale boxes and may ask for a description: that is a step too.
        auto step = session_.History().Begin("Save");
        saved = [&] {
            std::string laps = Text(text1_);
            if (!CheckTrackValue(laps, true)) {
                text1_->setText(Q(laps));
                if (desktop_.ShowMessage(this,
                                         "Number of laps was not valid, it was changed to " + laps +
                                             "\rContinue Saving?",
                                         wright::MessageIcon::None,
                                         wright::MessageButtons::YesNo) == wright::MessageAnswer::No)
                    return false;
            }
            std::string rescale = Text(text2_);
            if (!CheckTrackValue(rescale, false)) {
                text2_->setText(Q(rescale));
                if (desktop_.ShowMessage(this,
                                         "Rescale value was not valid, it was changed to " + rescale +
                                             "\rContinue Saving?",
                                         wright::MessageIcon::None,
                                         wright::MessageButtons::YesNo) == wright::MessageAnswer::No)
                    return false;
            }
            if (text3_->text().isEmpty()) {
                std::string answer;
                while (answer.empty())
                    answer =
                        desktop_.InputBox(this, "Enter a description for this track", doc_->Description, "");
                text3_->setText(Q(answer));
            }
            doc_->Description = Text(text3_);

            // Asked before the file is chosen: a description the file cannot carry is not written at all.
            std::string why;
            if (!wright::ValueLineWriter::CanCarryLine(doc_->Description, &why)) {
                desktop_.ShowMessage(this,
                                     "The description " + wright::QuotedField(doc_->Description) + " cannot be saved, as " +
                                         why + ". Change it in the description box and save again.",
                                     wright::MessageIcon::Warning);
                return false;
            }

            std::optional<wright::FileChoice> choice =
                session_.SaveThroughDialog(wright::dialogs::TrackSave, [this](const std::string& path) {
                    doc_->Laps = Text(text1_);
                    doc_->Rescale = Text(text2_);
                    doc_->ScreenWrapping = check1_->isChecked();
                    WriteTrackFile(path, *doc_);
                });
            if (!choice)
                return false;
            SetLabel1(choice->fileTitle);
            return true;
        }();
    }
    return saved;
}

bool FrmEditorMain::OfferRecovery() {
    // Nothing may replace the track under a running path test (none runs at start).
    if (testing_)
        return false;
    return session_.OfferRecovery();
}

bool FrmEditorMain::TakeUpRecovered(const wright::RecoveryDocument& recovered) {
    KeptTrackWindow kept;
    try {
        kept = TakeUpTrackWindow(recovered, RecoveredName, *doc_);
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    // The session makes this one step, so the work is unsaved and one Ctrl+Z gives back the track the
    // window started with. The file it came from and the name under the buttons are the window's, not
    // the track's: undo leaves them, as it does after a load.
    RestoreSnapshot(kept.Track);
    if (kept.FilePath)
        session_.SetPath(*kept.FilePath);
    if (kept.FileLabel)
        SetLabel1(*kept.FileLabel);
    SelectOption(kept.Mode);
    // A selected entry other than its list's last was picked after the last full redraw, and a pick draws
    // its layer on top: drawn so again, the picture is the one the window showed.
    if (doc_->Selected(CheckpointList) != doc_->Entries(CheckpointList) - 1)
        DrawCheckpoints();
    if (doc_->Selected(FenceList) != doc_->Entries(FenceList) - 1)
        DrawFences();
    if (doc_->Selected(PathList) != doc_->Entries(PathList) - 1)
        DrawPaths();
    return true;
}

} // namespace course
