// Drawing tools, randomizer and property setters of the junk editor's window.
#include "form1.h"
#include "qtext.h"

#include "desktop.h"
#include "drawtools.h"
#include "filedialog.h"
#include "numbers.h"
#include "properties.h"
#include "randomizer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace scrap {

namespace {

using wright::Q;
using wright::Text;

} // namespace

// ---- drawing on the canvas ----

void Form1::pic1_MouseDown(Qt::MouseButton, double x, double y) {
    if (!doc_.HasCurrent())
        return;
    const float X = static_cast<float>(x);
    const float Y = static_cast<float>(y);
    const float cx = CanvasHalfWidth();
    const float cy = CanvasHalfHeight();
    JunkPiece& piece = doc_.Current();
    auto step = session_.History().Begin(MoveArmed && MoveHasStart ? "Move piece"
                                         : PlaceCentreArmed        ? "Move centre"
                                                                   : "Add vertex");

    // A move is served before a centre placing, and either before a new vertex.
    if (MoveArmed) {
        if (!MoveHasStart) {
            MoveFromX = X;
            MoveFromY = Y;
            MoveHasStart = true;
            return;
        }
        MoveToX = X;
        MoveToY = Y;
        MoveHasStart = false;
        MovePiece(piece, MoveFromX, MoveFromY, MoveToX, MoveToY);
        MoveArmed = false;
        DrawJunkCanvas();
        return;
    }
    if (PlaceCentreArmed) {
        PlaceCentre(piece, X, Y, cx, cy);
        PlaceCentreArmed = false;
        DrawJunkCanvas();
        return;
    }

    if (const wright::Refusal refusal = CanAddVertex(piece); refusal.Refused()) {
        desktop_.ShowMessage(this, refusal.Message(), wright::MessageIcon::Information);
        return;
    }
    std::optional<float> radius;
    if (check1_->isChecked()) {
        radius = ReadSnapRadius(Text(text6_));
        if (!radius) {
            desktop_.ShowMessage(this, SnapRadiusNotNumber, wright::MessageIcon::Warning);
            return;
        }
    }
    // Asked above, so this cannot be refused now; the answer is still the one to show if it were.
    if (const wright::Refusal refusal = AddVertex(piece, ClickedVertex(doc_, X, Y, cx, cy, radius));
        refusal.Refused()) {
        desktop_.ShowMessage(this, refusal.Message(), wright::MessageIcon::Information);
        return;
    }
    DrawJunkCanvas();
}

void Form1::pic1_MouseMove(double x, double y) {
    const float dx = static_cast<float>(x) - CanvasHalfWidth();
    const float dy = static_cast<float>(y) - CanvasHalfHeight();
    label4_->setText(Q(wright::NumberText(dx) + " , " + wright::NumberText(dy)));
}

void Form1::cmdDrawDel_Click() {
    if (!doc_.HasCurrent())
        return;
    auto step = session_.History().Begin("Delete vertex");
    DeleteVert(doc_.Current());
    DrawJunkCanvas();
}

void Form1::cmdDrawEnd_Click() {
    if (!doc_.HasCurrent())
        return;
    auto step = session_.History().Begin("End outline");
    if (const wright::Refusal refusal = EndDrawing(doc_.Current()); refusal.Refused()) {
        desktop_.ShowMessage(this, refusal.Message(), wright::MessageIcon::Information);
        return;
    }
    DrawJunkCanvas();
}

void Form1::cmdDrawCenter_Click() {
    PlaceCentreArmed = true;
}

void Form1::cmdAutoCenter_Click() {
    if (!doc_.HasCurrent())
        return;
    auto step = session_.History().Begin("Auto centre");
    AutoCenter(doc_.Current());
    DrawJunkCanvas();
}

void Form1::Command1_Click() {
    MoveArmed = true;
}

// ---- the randomizer ----

void Form1::Command9_Click() {
    RandomizerSettings settings;
    if (const wright::Refusal refusal =
            ReadRandomizerSettings(Text(text7_[0]), Text(text7_[1]), Text(text7_[2]), settings);
        refusal.Refused()) {
        desktop_.ShowMessage(this, refusal.Message(), wright::MessageIcon::Warning);
        return;
    }
    auto step = session_.History().Begin("Generate");
    // Seeded anew from the clock at every press, so two presses give two shapes.
    RandomSource next = randomSource_ ? randomSource_ : ClockSeededSource();
    StoreOutline(doc_.Root(), GenerateOutline(settings, next));
    (void)doc_.SetCurrentPiece(1);
    cmdDrawEnd_Click();
    // The root is current now, so the tree shows it selected.
    ShowCurrentPiece();
}

// ---- property boxes ----
// Filling the boxes from a piece is no edit of it: the handlers stand aside while the window does that.

void Form1::Text2_Change() {
    if (fillingBoxes_ || !doc_.HasCurrent())
        return;
    if (auto v = PropertyValue(Text(text2_)))
        doc_.Current().Scale = *v;
}

void Form1::Text3_Change() {
    if (fillingBoxes_ || !doc_.HasCurrent())
        return;
    if (auto v = PropertyValue(Text(text3_)))
        doc_.Current().Odds = *v;
}

void Form1::Text4_Change() {
    if (fillingBoxes_ || !doc_.HasCurrent())
        return;
    if (auto v = PropertyValue(Text(text4_)))
        doc_.Current().HitPoints = *v;
}

void Form1::Text5_Change() {
    if (fillingBoxes_ || !doc_.HasCurrent())
        return;
    if (auto v = ScoreValue(Text(text5_)))
        doc_.Current().Score = *v;
}

// ---- offset buttons ----

void Form1::StepCurrentOffset(OffsetStep step) {
    if (!doc_.HasCurrent())
        return;
    auto command = session_.History().Begin("Move offset");
    StepOffset(doc_.Current(), step);
    label3_->setText(Q(OffsetLabelAfter(doc_.Current(), step)));
    DrawJunkCanvas();
}

void Form1::Command3_Click() {
    StepCurrentOffset(OffsetStep::MinusY);
}

void Form1::Command5_Click() {
    StepCurrentOffset(OffsetStep::MinusX);
}

void Form1::Command6_Click() {
    StepCurrentOffset(OffsetStep::PlusY);
}

void Form1::Command4_Click() {
    StepCurrentOffset(OffsetStep::PlusX);
}

// ---- bulk setters, clearing, background ----

void Form1::Command2_Click() {
    // A cancelled box answers "", which is no number: nothing changes, nothing is said.
    auto step = session_.History().Begin("Set all hit points");
    if (const wright::Refusal refusal =
            SetAllHitPoints(doc_, desktop_.InputBox(this, HitPointsPrompt, {}, BulkPreset));
        !refusal.Message().empty())
        desktop_.ShowMessage(this, refusal.Message(), wright::MessageIcon::Warning);
}

void Form1::Command7_Click() {
    auto step = session_.History().Begin("Set all scores");
    auto same = desktop_.ShowMessage(this, SameScoreQuestion, wright::MessageIcon::None,
                                     wright::MessageButtons::YesNo);
    const bool doubling = same != wright::MessageAnswer::Yes;
    std::string answer =
        desktop_.InputBox(this, doubling ? DoublingScorePrompt : SameScorePrompt, {}, BulkPreset);
    if (const wright::Refusal refusal = SetAllScores(doc_, answer, doubling); !refusal.Message().empty())
        desktop_.ShowMessage(this, refusal.Message(), wright::MessageIcon::Warning);
}

void Form1::Command8_Click() {
    // Starting over while a load is taking the tree apart would leave the tree view half built.
    if (loading_)
        return;
    auto step = session_.History().Begin("Clear All");
    Form_Load();
}

void Form1::Command10_Click() {
    // Cancelling is how a picture is taken away again; the dialog itself has already said so.
    auto choice = wright::RunFileDialog(desktop_, this, wright::dialogs::JunkPicture);
    backgroundPath_ = choice ? choice->path : std::string();
    cmdRefresh_Click();
}

} // namespace scrap
