// The native build's services, put together from a drive map.
#include "platform/posix/services.h"
#include <filesystem>
#include <system_error>

namespace vk::platform::posix {

struct PosixServices::Parts {
    explicit Parts(Config config)
        : paths(config.drives, config.working_directory),
          files(paths, config.program_folder, CodePage(config.code_page)), profile(paths, CodePage(config.code_page)),
          shell(paths, config), drives(config) {}
    WinPath paths;
    PosixHashing hashing{paths};
    PosixFiles files;
    PosixProfile profile;
    PosixShell shell;
    PosixDrives drives;
    PosixClock clock;
    PosixScreen screen;
    PosixRandom random;
};

PosixServices::PosixServices(Config config) : parts_(std::make_unique<Parts>(std::move(config))) {}
PosixServices::~PosixServices() = default;

System PosixServices::system() {
    System system{&parts_->files, &parts_->profile, &parts_->shell, &parts_->drives,
                  &parts_->clock, &parts_->screen,  &parts_->random};
    system.hashing = &parts_->hashing;
    return system;
}

namespace {

// "/home/x" on drive c (which is "/") reads "c:\home\x".
std::string on_drive_c(const std::filesystem::path& folder) {
    std::string windows = "c:";
    for (char ch : folder.string())
        windows += ch == '/' ? '\\' : ch;
    return windows == "c:" ? "c:\\" : windows;
}

} // namespace

Config default_config() {
    Config config;
    config.drives['c'] = "/";
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    config.working_directory = on_drive_c(error ? std::filesystem::path("/") : cwd);
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    config.program_folder = on_drive_c(error ? std::filesystem::path("/") : exe.parent_path());
    return config;
}

} // namespace vk::platform::posix

namespace vk::platform {

std::unique_ptr<SystemServices> make_system_services() {
    return std::make_unique<posix::PosixServices>(posix::default_config());
}

} // namespace vk::platform
