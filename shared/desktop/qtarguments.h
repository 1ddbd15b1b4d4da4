#pragma once

namespace wright {

// What an editor hands to QApplication: its own name alone. Qt reads options such as -reverse,
// -style or -qwindowtitle from the arguments it is given, and no command line should change an
// editor's window; the platform is still chosen through QT_QPA_PLATFORM. Lives as long as the
// application, which keeps referring to it.
struct QtArguments {
    QtArguments(int count, char** values) : argv{count > 0 && values[0] ? values[0] : fallback, nullptr} {}
    int argc = 1;
    char fallback[7] = "wright";
    char* argv[2];
};

} // namespace wright
