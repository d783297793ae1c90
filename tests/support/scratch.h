// A unique temporary folder for one test, removed at its end.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace vk::test {

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The folder for direct access from the test.
    const std::filesystem::path& native() const { return root_; }
    // The folder, or `name` below it, in the form this build's system services accept (UTF-8).
    std::string path(std::string_view name = {}) const;

  private:
    std::filesystem::path root_;
};

} // namespace vk::test
