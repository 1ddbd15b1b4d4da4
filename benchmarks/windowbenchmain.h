#pragma once
// The main of a benchmark that opens windows: offscreen unless told otherwise (QT_QPA_PLATFORM=xcb
// with a DISPLAY measures a real window), one application, then the benchmarks.
#include "benchtable.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace windowbench {

inline void OffscreenUnlessTold() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace windowbench

#define WRIGHT_WINDOW_BENCHMARK_MAIN()                                                                       \
    int main(int argc, char** argv) {                                                                        \
        windowbench::OffscreenUnlessTold();                                                                  \
        QApplication app(argc, argv);                                                                        \
        return benchtable::Run(argc, argv);                                                                  \
    }
