// Two scratch folders as drives e: (the stick, working directory) and d: (the target).
#pragma once
#include "platform/posix/dosattr.h"
#include "platform/posix/services.h"
#include "tests/support/scratch.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vk::test {

inline void put(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}
inline const std::filesystem::path& put_empty(const std::filesystem::path& file) {
    put(file, "");
    return file;
}
inline std::string bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
// A list of paths as the shell's file operation takes it: each ended by a NUL, one more at the end.
inline std::string list(std::initializer_list<std::string_view> paths) {
    std::string text;
    for (std::string_view path : paths) {
        text += path;
        text += '\0';
    }
    return text + '\0';
}
inline void set_dos(const std::filesystem::path& entry, const std::string& value) {
    platform::posix::write_dos_text(entry.string(), value);
}
inline std::string dos(const std::filesystem::path& entry) {
    return platform::posix::read_dos_text(entry.string());
}

class PosixDrivesTest : public ::testing::Test {
  protected:
    PosixDrivesTest() {
        std::filesystem::create_directories(e / "tools");
        std::filesystem::create_directories(d);
    }
    static platform::posix::Config config_for(const std::filesystem::path& e, const std::filesystem::path& d) {
        platform::posix::Config config;
        config.drives = {{'e', e.string()}, {'d', d.string()}};
        config.labels = {{'e', "STICK"}};
        config.working_directory = "e:\\";
        config.program_folder = "e:\\";
        return config;
    }
    ScratchDir scratch;
    std::filesystem::path e = scratch.native() / "e";
    std::filesystem::path d = scratch.native() / "d";
    platform::posix::PosixServices services{config_for(e, d)};
    platform::System system = services.system();
};

} // namespace vk::test
