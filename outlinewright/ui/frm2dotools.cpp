// The 2do window's canvas and the buttons that edit the current mesh: vertices placed with any mouse
// button, Place Center, Clear Lines, Delete Vertex and the Drawing Type.
#include "frm2do.h"

#include "desktop.h"
#include "numbers.h"
#include "qtext.h"

#include <QLabel>

#include <cmath>

namespace outline {

namespace {

// The unit cell under the pointer: the cell of the whole pixel it is over.
float CellUnder(const MeshView& view, double p) {
    return view.Cell(static_cast<float>(std::floor(p)));
}

} // namespace

void Frm2do::BigPic_MouseDown(Qt::MouseButton, double x, double y) {
    const float cellX = CellUnder(view_, x);
    const float cellY = CellUnder(view_, y);
    // The arming is used up inside the step, so undo gives it back with the mesh it was armed on.
    auto step = session_.History().Begin(doc_.PlaceCentreArmed() ? "Move centre" : "Add vertex");
    if (wright::Refusal refused = doc_.PressOnCanvas(cellX, cellY); refused.Refused()) {
        desktop_.ShowMessage(this, refused.Message(), wright::MessageIcon::Warning);
        return;
    }
    // Without a mesh the press changed nothing to draw.
    if (doc_.Current())
        RedrawAll();
}

void Frm2do::BigPic_MouseMove(double x, double y) {
    const float cellX = CellUnder(view_, x);
    const float cellY = CellUnder(view_, y);
    label1_->setText(wright::Q(wright::NumberText(cellX) + "," + wright::NumberText(cellY)));
}

void Frm2do::Check1_Click() {
    RedrawAll();
}

void Frm2do::Command4_Click() {
    auto step = session_.History().Begin("Clear Lines");
    doc_.ClearLines();
    RedrawAll();
}

void Frm2do::Command5_Click() {
    if (!doc_.Current())
        return;
    auto step = session_.History().Begin("Delete vertex");
    doc_.DeleteVertex();
    RedrawAll();
}

void Frm2do::Command7_Click() {
    doc_.ArmPlaceCentre();
}

void Frm2do::opt1_Click(int index) {
    auto step = session_.History().Begin("Drawing type");
    // The state of "Closed" once either button is clicked.
    doc_.SetClosed(index == 1);
    RedrawAll();
}

} // namespace outline
