#include "editormain.h"
#include "frm2do.h"

int main(int argc, char** argv) {
    // The command line is not read: the editor starts the same way with or without one.
    return wright::RunEditor<outline::Frm2do>(argc, argv, "outlinewright",
                                              [](outline::Frm2do& window) { window.Start(); });
}
