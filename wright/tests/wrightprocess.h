#pragma once
// Runs the wright program as a process and takes what it says.
#include "safefile.h"
#include "tempfolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace wright::testing {

struct Result {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out, err;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// outputFolder holds the captured streams while the program runs.
inline Result RunWright(const std::vector<std::string>& args, const std::string& outputFolder) {
    const std::string outPath = outputFolder + "/.stdout", errPath = outputFolder + "/.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{WRIGHT_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Result run;
    pid_t pid = 0;
    if (posix_spawn(&pid, WRIGHT_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        if (WIFEXITED(wstatus))
            run.status = WEXITSTATUS(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

// A test's own folder: files put in it, and the program run with its streams captured there.
class WrightFolder : public TempFolder {
public:
    WrightFolder() : TempFolder("wright-cli") {}
    // Writes the file, with the folders on its way, and gives its path.
    std::string Put(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
        WriteFileSafely(File(name), content);
        return File(name);
    }
    Result Wright(const std::vector<std::string>& args) const { return RunWright(args, str()); }
};

} // namespace wright::testing
