#pragma once
// A fresh folder for a test, the current one while it lives: the forms and
// the writers save into the current folder.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

class WorkingFolder {
  public:
    WorkingFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brelta-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a folder for the test");
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    ~WorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(startDir_, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return dir_; }

    // The names in `folder`, the test's own by default.
    std::vector<std::string> files(const std::filesystem::path& folder = {}) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? dir_ : folder))
            names.push_back(e.path().filename());
        return names;
    }

  private:
    std::filesystem::path startDir_ = std::filesystem::current_path();
    std::filesystem::path dir_;
};

// The permission bits of a file, 0 when it is not there.
inline unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}
