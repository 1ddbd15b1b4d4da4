/*
 * Runs the junk editor: RunEditor gets Form1 and a callback calling Start.
 */
#include "editormain.h"
#include "form1.h"

int main(int argc, char** argv) {
    return wright::RunEditor<scrap::Form1>(argc, argv, "scrapwright",
                                           [](scrap::Form1& window) { window.Start(); });
}
