// The real Win32 system services, one class an interface; system.cpp owns one of each.
#pragma once
#include "platform/system.h"
#include "platform/win32/handles.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk::platform::win32 {

class Win32Files : public Files {
  public:
    Attributes attributes(std::string_view path) override;
    void make_folder(std::string_view path) override;
    void set_hidden_only(std::string_view path) override;
    std::string read_text(std::string_view path, std::size_t limit) override;
    std::string read_unicode_text(std::string_view path, std::size_t limit) override;
    void write_text(std::string_view path, std::string_view text) override;
    void write_unicode_text(std::string_view path, std::string_view text) override;
    using Files::list_folder;
    std::vector<FolderEntry> list_folder(std::string_view path, ShortNames short_names) override;
    std::string program_folder() override;
    std::string read_bytes(std::string_view path, std::size_t limit) override;
    void write_bytes(std::string_view path, std::string_view bytes) override;
    bool make_hard_link(std::string_view existing, std::string_view new_path) override;
    bool deny_writing(std::string_view path) override;
    bool allow_writing(std::string_view path) override;
};

class Win32Profile : public Profile {
  public:
    std::string get_string(std::string_view section, std::string_view key, std::size_t capacity,
                           std::string_view path) override;
    void write_string(std::string_view section, std::string_view key, std::string_view value,
                      std::string_view path) override;
};

// Start-up needs neither shell32 nor COM: both come with the first shell call, on the interface thread, and COM
// is left when the services end, after every window.
class Win32Shell : public Shell {
  public:
    Win32Shell() = default;
    ~Win32Shell() override;
    Win32Shell(const Win32Shell&) = delete;
    Win32Shell& operator=(const Win32Shell&) = delete;
    FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from_list,
                                 std::string_view to_list, std::uint16_t flags) override;
    bool has_recycle_bin(std::string_view path) override;
    void execute(const ShellExecuteRequest& request) override;
    bool ansi_holds(char32_t code_point) override;
    std::optional<std::string> pick_folder(std::uintptr_t owner, std::string_view title) override;

  private:
    // shell32's entry point of that name, or null when the library or the entry cannot be had.
    void (*shell_entry(const char* name))();

    // ole32 first: it outlives shell32, and COM is left before ole32 goes.
    ModuleHandle ole32_;
    ModuleHandle shell32_;
    bool tried_ = false;
    bool com_entered_ = false;
};

class Win32Drives : public Drives {
  public:
    std::vector<Drive> list() override;
    std::string label(const Drive& drive) override;
    Drive current() override;
    bool fixed(const Drive& drive) override;
    Volume volume(const Drive& drive) override;
};

class Win32Hashing : public Hashing {
  public:
    std::string sha256_file(std::string_view path, const std::function<bool(std::uint64_t)>& progress) override;
    Protected sha256_protected_file(std::string_view path,
                                    const std::function<bool(std::uint64_t)>& progress) override;
    std::string sha256(std::string_view bytes) override;
};

class Win32Clock : public Clock {
  public:
    Date today() override;
    Moment now() override;
};

class Win32Screen : public Screen {
  public:
    ScreenSize size_twips() override;
};

class Win32Random : public Random {
  public:
    std::string bytes(std::size_t count) override;
};

} // namespace vk::platform::win32
