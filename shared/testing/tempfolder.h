#pragma once
// A folder of its own for one test, removed with everything in it when the test ends.
#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace wright::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& label = "wright") {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                (label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A path inside the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace wright::testing
