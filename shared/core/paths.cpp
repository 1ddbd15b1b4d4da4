#include "paths.h"

#include <filesystem>
#include <system_error>

namespace wright {

namespace {
std::string& ProgramFolderSlot() {
    static std::string folder;
    return folder;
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

std::string DataFolder(const std::string& name) {
    return JoinPath(ProgramFolder(), name);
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
