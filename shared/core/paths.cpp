#include "paths.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include <unistd.h>

namespace wright {

namespace fs = std::filesystem;

namespace {
std::string& ProgramFolderSlot() {
    static std::string folder;
    return folder;
}
std::string& ContentFolderSlot() {
    static std::string folder;
    return folder;
}

// A folder that cannot be made or filled, told the way the editors' messages tell a file.
struct FolderTrouble {
    std::string text;
};

[[noreturn]] void Trouble(const std::string& what, const fs::path& path, const std::error_code& ec) {
    throw FolderTrouble{"Cannot " + what + " \"" + path.string() + "\": " + ec.message() + "."};
}

// Copies the ordinary files of `from` that `wanted` takes into `to`; subfolders are left out. A copy
// is the user's own to change, whatever the shipped file's mode.
void CopySamples(const fs::path& from, const fs::path& to,
                 const std::function<bool(const fs::path&)>& wanted) {
    std::error_code ec;
    fs::directory_iterator it(from, ec);
    if (ec)
        return; // nothing shipped here: the folder starts empty
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code kind;
        if (!entry.is_regular_file(kind) || !wanted(entry.path()))
            continue;
        const fs::path copy = to / entry.path().filename();
        std::error_code copied, mode;
        if (!fs::copy_file(entry.path(), copy, fs::copy_options::skip_existing, copied) && copied)
            Trouble("copy the sample to", copy, copied);
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, mode);
    }
    if (ec)
        Trouble("read the samples in", from, ec);
}

// Makes `target` and fills it. The folder is filled aside under a hidden name and renamed into place,
// so that a start cut short never leaves a half-filled folder that later starts would take as made.
// Another editor starting at the same moment may win the rename, which is as good.
void MakeFilledFolder(const fs::path& target, const std::function<void(const fs::path&)>& fill) {
    // Built by appending: GCC 12 misreads `"." + std::string` as an overlapping copy in Release.
    std::string asideName = ".";
    asideName.append(target.filename().string()).append(".new-").append(std::to_string(::getpid()));
    const fs::path aside = target.parent_path() / asideName;
    std::error_code ec;
    fs::remove_all(aside, ec);
    if (!fs::create_directory(aside, ec) && ec)
        Trouble("make the folder", target, ec);
    try {
        fill(aside);
    } catch (...) {
        fs::remove_all(aside, ec);
        throw;
    }
    fs::rename(aside, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove_all(aside, ignored);
        if (!fs::is_directory(target, ignored))
            Trouble("make the folder", target, ec);
    }
}

bool IsMesh(const fs::path& file) {
    return file.extension() == ".2do";
}

void FillDataFolder(const fs::path& program, const std::string& name, const fs::path& folder) {
    CopySamples(program / name, folder, [](const fs::path&) { return true; });
}
} // namespace

std::string AppendExtension(const std::string& path, const std::string& extension) {
    if (path.size() >= extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
        return path;
    return path + extension;
}

std::string ProgramFolder() {
    std::string& folder = ProgramFolderSlot();
    if (folder.empty()) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        folder = ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string();
    }
    return folder;
}

void SetProgramFolder(const std::string& folder) {
    ProgramFolderSlot() = folder;
}

std::string ContentFolder() {
    const std::string& chosen = ContentFolderSlot();
    return chosen.empty() ? ProgramFolder() : chosen;
}

void SetContentFolder(const std::string& folder) {
    ContentFolderSlot() = folder;
}

std::string DataFolder(const std::string& name) {
    return JoinPath(ContentFolder(), name);
}

bool FolderWritable(const std::string& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

ContentChoice ChooseContentFolder(const std::string& programFolder, bool programFolderWritable,
                                  const std::string& documentsFolder) {
    if (programFolderWritable)
        return {programFolder, {}};
    const fs::path program(programFolder);
    const fs::path user = fs::path(documentsFolder) / UserContentName;
    try {
        std::error_code ec;
        if (!fs::is_directory(user, ec)) {
            if (fs::exists(fs::symlink_status(user, ec)))
                Trouble("use the folder", user, std::make_error_code(std::errc::not_a_directory));
            fs::create_directories(documentsFolder, ec);
            if (ec)
                Trouble("make the folder", documentsFolder, ec);
            MakeFilledFolder(user, [&](const fs::path& folder) {
                for (const char* name : DataFolderNames) {
                    if (!fs::create_directory(folder / name, ec) && ec)
                        Trouble("make the folder", user / name, ec);
                    FillDataFolder(program, name, folder / name);
                }
                CopySamples(program, folder, IsMesh);
            });
        } else {
            // The user's folder stays as the user left it; only a data folder gone from it comes back.
            for (const char* name : DataFolderNames) {
                const fs::path folder = user / name;
                if (!fs::exists(fs::symlink_status(folder, ec)))
                    MakeFilledFolder(folder,
                                     [&](const fs::path& aside) { FillDataFolder(program, name, aside); });
            }
        }
    } catch (const FolderTrouble& trouble) {
        return {programFolder, trouble.text};
    } catch (const fs::filesystem_error& e) {
        return {programFolder, std::string("Cannot make the user's data folders: ") + e.what() + "."};
    }
    return {user.string(), {}};
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string FileTitle(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace wright
