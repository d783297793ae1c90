// Scratch folders under the system's temporary folder, with random names so tests may run side by side.
#include "tests/support/scratch.h"
#include "core/error.h"
#include <random>

namespace vk::test {

ScratchDir::ScratchDir() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("vk-" + std::to_string(random()) + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            root_ = std::filesystem::canonical(candidate);
            return;
        }
    }
    throw Error("cannot make a scratch folder in " + base.string());
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string ScratchDir::path(std::string_view name) const {
    // A Linux absolute path works as is natively: drive c is "/" and "/" leads to its root.
    std::filesystem::path full =
        name.empty() ? root_ : root_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
    const std::u8string text = full.make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

} // namespace vk::test
