#pragma once
// Saves killed at random moments. A child process saves two versions of a document into one folder,
// one after the other, over and over; the test kills it with SIGKILL after a spread of delays and looks
// at the folder after every kill: each file must hold the whole bytes of one version or of the other,
// never a mix, a truncation or an empty file. Whatever a kill leaves behind must not stop a later save,
// and the later save clears it.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wright::testing {

// File name (in the folder) to its whole content.
using FolderBytes = std::map<std::string, std::string>;

struct KilledSaveOutcome {
    int kills = 0;
    int mixedFolders = 0;       // kills that left some files of one version and some of the other
    int leftoverSiblings = 0;   // files a killed save left beside the documents
    long roundMicroseconds = 0; // one save of each version, the span the kills are spread over
    std::string problem;        // empty when every file was whole after every kill
};

// A folder on a RAM disk where there is one, so that hundreds of saves, each flushed to its medium,
// take moments rather than minutes; the kills test what a dying process leaves, not the medium.
inline std::filesystem::path FastScratchFolder(const std::string& label) {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    auto folder = base / (label + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Files in the folder that are none of the documents.
inline int StrayFiles(const std::filesystem::path& folder, const FolderBytes& documents) {
    int stray = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (!documents.count(entry.path().filename().string()))
            ++stray;
    return stray;
}

// save(v) writes version v (0 or 1) into folder the way the editor saves; versions[v] is what that
// leaves in the folder. The folder must hold version 0 already.
inline KilledSaveOutcome KillSavesAtManyMoments(const std::filesystem::path& folder,
                                                const std::function<void(int version)>& save,
                                                const FolderBytes (&versions)[2], int kills) {
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    KilledSaveOutcome outcome;

    // One round of both saves, timed here, sets the span over which the kills are spread.
    auto start = Clock::now();
    save(1);
    save(0);
    const auto round = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    outcome.roundMicroseconds = static_cast<long>(round.count());

    for (int k = 0; k < kills && outcome.problem.empty(); ++k) {
        int ready[2];
        if (::pipe(ready) != 0) {
            outcome.problem = "no pipe";
            break;
        }
        pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            char go = 1;
            (void)!::write(ready[1], &go, 1);
            try {
                for (int v = 1;; v ^= 1)
                    save(v);
            } catch (...) {
                ::_exit(3);
            }
        }
        ::close(ready[1]);
        char go = 0;
        (void)!::read(ready[0], &go, 1);
        ::close(ready[0]);
        // Delays from none to a little over one save, in an order that jumps about; as the child saves
        // without pause, every delay lands somewhere within a save.
        const long step = (static_cast<long>(k) * 7919) % kills;
        std::this_thread::sleep_for(round * step * 5 / 8 / kills);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            outcome.problem =
                "the saving process stopped by itself (a save failed) before kill " + std::to_string(k + 1);
            break;
        }
        ++outcome.kills;

        int ofVersion[2] = {0, 0};
        for (const auto& [name, bytes0] : versions[0]) {
            const std::string now = FileBytes(folder / name);
            if (now == bytes0) {
                ++ofVersion[0];
            } else if (now == versions[1].at(name)) {
                ++ofVersion[1];
            } else {
                outcome.problem = "after kill " + std::to_string(k + 1) + ", " + name + " holds " +
                                  std::to_string(now.size()) + " bytes that are neither version";
                break;
            }
        }
        if (ofVersion[0] > 0 && ofVersion[1] > 0)
            ++outcome.mixedFolders;
    }
    outcome.leftoverSiblings = StrayFiles(folder, versions[0]);
    return outcome;
}

// The whole check for an editor's save, in a scratch folder of its own: version 0 saved, then saves
// killed at `kills` moments, each leaving every file whole in one version or the other; then a later
// save of version 1 goes through whatever the kills left, and clears it. save(folder, v) writes version
// v into folder the way the editor saves; versions[v] is what that leaves there. Gives "" when all
// went so, else what went wrong.
inline std::string
KilledSavesLeaveWholeFiles(const std::string& label, const FolderBytes (&versions)[2],
                           const std::function<void(const std::filesystem::path& folder, int version)>& save,
                           int kills = 200) {
    const std::filesystem::path folder = FastScratchFolder(label);
    const auto saveHere = [&](int v) { save(folder, v); };
    saveHere(0);
    const KilledSaveOutcome outcome = KillSavesAtManyMoments(folder, saveHere, versions, kills);
    std::string problem = outcome.problem;
    if (problem.empty() && outcome.kills != kills)
        problem = std::to_string(outcome.kills) + " kills of " + std::to_string(kills);
    std::printf("%d kills over rounds of %ld us: %d left the folder part old, part new; %d files left behind "
                "by the kills\n",
                outcome.kills, outcome.roundMicroseconds, outcome.mixedFolders, outcome.leftoverSiblings);
    if (problem.empty()) {
        saveHere(1);
        for (const auto& [name, bytes] : versions[1]) {
            if (FileBytes(folder / name) != bytes) {
                problem = "the save after the kills left " + name + " without its new bytes";
                break;
            }
        }
    }
    if (problem.empty() && StrayFiles(folder, versions[1]) != 0)
        problem = "the save after the kills left files beside the documents";
    std::filesystem::remove_all(folder);
    return problem;
}

} // namespace wright::testing
