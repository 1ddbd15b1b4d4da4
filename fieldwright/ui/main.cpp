/*
 * Runs the editor as fieldwright, handing RunEditor a callback that starts the Form1 window.
 */
#include "editormain.h"
#include "form1.h"

int main(int argc, char** argv) {
    return wright::RunEditor<field::Form1>(argc, argv, "fieldwright",
                                           [](field::Form1& window) { window.Start(); });
}
