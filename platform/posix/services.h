// The native build's system services: Linux folders stand in for Windows drives.
#pragma once
#include "platform/posix/codepage.h"
#include "platform/posix/winpath.h"
#include "platform/system.h"
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vk::platform::posix {

struct Config {
    std::map<char, std::string> drives; // lower-case letter -> Linux folder
    std::set<char> removable;           // drives that are no fixed disk (sticks, network drives)
    std::string working_directory;      // Windows-style, e.g. "e:\\" or "e:\\tools"
    std::string program_folder;         // Windows-style
    std::map<char, std::string> labels; // volume labels by lower-case letter
    // Volumes by lower-case letter; a mapped drive without an entry is an NTFS volume with the free
    // space of its folder's file system and a serial made from its letter.
    std::map<char, Volume> volumes;
    // The Recycle Bin of a drive by lower-case letter: a Linux folder on the same file system as the
    // drive's folder. A drive without an entry has none, so deleting with undo there destroys.
    std::map<char, std::string> recycle_bins;
    // The ANSI code page: 1252, or 65001 for UTF-8.
    unsigned code_page = kCodePage1252;
    // What the folder picker answers: the folder a user chose, or nothing for Cancel.
    std::optional<std::string> picked_folder;
};

class PosixServices : public SystemServices {
  public:
    explicit PosixServices(Config config);
    ~PosixServices() override;
    PosixServices(const PosixServices&) = delete;
    PosixServices& operator=(const PosixServices&) = delete;

    System system() override;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The services one by one, each in the file named like its interface.
class PosixFiles : public Files {
  public:
    PosixFiles(const WinPath& paths, std::string program_folder, CodePage code_page)
        : paths_(paths), program_folder_(std::move(program_folder)), code_page_(code_page) {}
    Attributes attributes(std::string_view path) override;
    void make_folder(std::string_view path) override;
    void set_hidden_only(std::string_view path) override;
    std::string read_text(std::string_view path, std::size_t limit) override;
    std::string read_unicode_text(std::string_view path, std::size_t limit) override;
    void write_text(std::string_view path, std::string_view text) override;
    void write_unicode_text(std::string_view path, std::string_view text) override;
    using Files::list_folder;
    std::vector<FolderEntry> list_folder(std::string_view path, ShortNames short_names) override;
    std::string program_folder() override { return program_folder_; }
    std::string read_bytes(std::string_view path, std::size_t limit) override;
    void write_bytes(std::string_view path, std::string_view bytes) override;
    bool make_hard_link(std::string_view existing, std::string_view new_path) override;
    bool deny_writing(std::string_view path) override;
    bool allow_writing(std::string_view path) override;

  private:
    const WinPath& paths_;
    std::string program_folder_;
    CodePage code_page_;
};

class PosixProfile : public Profile {
  public:
    explicit PosixProfile(const WinPath& paths, CodePage code_page = CodePage(kCodePage1252))
        : paths_(paths), code_page_(code_page) {}
    std::string get_string(std::string_view section, std::string_view key, std::size_t capacity,
                           std::string_view path) override;
    void write_string(std::string_view section, std::string_view key, std::string_view value,
                      std::string_view path) override;

  private:
    const WinPath& paths_;
    CodePage code_page_;
};

class PosixShell : public Shell {
  public:
    PosixShell(const WinPath& paths, const Config& config)
        : paths_(paths), drives_(config.drives), recycle_bins_(config.recycle_bins), code_page_(config.code_page),
          picked_(config.picked_folder) {}
    FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from_list,
                                 std::string_view to_list, std::uint16_t flags) override;
    bool has_recycle_bin(std::string_view path) override;
    void execute(const ShellExecuteRequest& request) override;
    bool ansi_holds(char32_t code_point) override;
    // No picker here: the folder the configuration names, as a user would have chosen it.
    std::optional<std::string> pick_folder(std::uintptr_t, std::string_view) override { return picked_; }

  private:
    FileOpOutcome copy(std::string_view from_list, std::string_view to_list, std::uint16_t flags);
    FileOpOutcome remove(std::string_view from_list, std::uint16_t flags);
    bool recycle(const std::string& native, const std::string& original);
    // The Recycle Bin that takes the Linux entry: its drive's, when that drive has one and the entry really
    // lies on the drive's own file system; empty otherwise.
    std::string recycle_bin_of(const std::string& native) const;

    const WinPath& paths_;
    std::map<char, std::string> drives_;
    std::map<char, std::string> recycle_bins_;
    CodePage code_page_;
    std::optional<std::string> picked_;
};

// An entry in a posix Recycle Bin: "R<n>" is the entry itself, "I<n>" a text holding the Windows path
// it was deleted from, a line break, and the local time of the deletion (yyyy-mm-dd hh:mm:ss).
inline constexpr const char* kRecycledPrefix = "R";
inline constexpr const char* kRecycledInfoPrefix = "I";

class PosixDrives : public Drives {
  public:
    PosixDrives(const Config& config);
    std::vector<Drive> list() override;
    std::string label(const Drive& drive) override;
    Drive current() override { return current_; }
    bool fixed(const Drive& drive) override;
    Volume volume(const Drive& drive) override;

  private:
    std::map<char, std::string> folders_;
    std::map<char, Volume> volumes_;
    std::map<char, std::string> labels_;
    std::set<char> removable_;
    Drive current_ = *Drive::of('c');
};

class PosixHashing : public Hashing {
  public:
    explicit PosixHashing(const WinPath& paths) : paths_(paths) {}
    std::string sha256_file(std::string_view path, const std::function<bool(std::uint64_t)>& progress) override;
    Protected sha256_protected_file(std::string_view path,
                                    const std::function<bool(std::uint64_t)>& progress) override;
    std::string sha256(std::string_view bytes) override;

  private:
    const WinPath& paths_;
};

class PosixClock : public Clock {
  public:
    Date today() override;
    Moment now() override;
};

class PosixScreen : public Screen {
  public:
    ScreenSize size_twips() override;
};

class PosixRandom : public Random {
  public:
    std::string bytes(std::size_t count) override;
};

// The default for this process: drive c is "/", the working directory is the real one.
Config default_config();

} // namespace vk::platform::posix
