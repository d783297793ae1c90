// The Windows shell: its file operation (SHFileOperationA), its Recycle Bin and opening a document (ShellExecuteA).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::platform {

struct FileOpOutcome {
    int code = 0;             // what the shell returned; 0 is success
    bool any_aborted = false; // fAnyOperationsAborted, the user's cancel among them
};

// The arguments of one ShellExecuteA call, in UTF-8; an empty optional is a null pointer.
struct ShellExecuteRequest {
    std::uintptr_t owner = 0;               // the calling window's native handle
    std::optional<std::string> operation{}; // null: the default verb
    std::string file{};
    std::optional<std::string> parameters{};
    std::optional<std::string> directory{};
    int show_command = 0;
    bool operator==(const ShellExecuteRequest&) const = default;
};

class Shell {
  public:
    virtual ~Shell() = default;
    // One file operation. The lists are NUL-separated paths closed by further NULs, in UTF-8; `owner`
    // is the native handle of the calling window (0 for none).
    virtual FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from_list,
                                         std::string_view to_list, std::uint16_t flags) = 0;
    // Whether deleting `path` with undo moves it to a Recycle Bin from which it can be restored: asked of the
    // volume that really holds it (its final path, through junctions and mount points), a fixed drive with a
    // Recycle Bin; false when the delete would destroy it or the system cannot tell.
    virtual bool has_recycle_bin(std::string_view path) = 0;
    // Hands a document to the system's handler for it; the outcome is not reported.
    virtual void execute(const ShellExecuteRequest& request) = 0;
    // Whether the ANSI entry point reads this character as it is: the system's ANSI code page holds it
    // exactly, without a best fit or the default character. With UTF-8 as the ANSI code page, every one.
    virtual bool ansi_holds(char32_t code_point) = 0;
    // The system's folder picker (SHBrowseForFolderW, in which a path can be typed as well as chosen), owned by
    // `owner`, with `title` above the tree; the folder chosen, fully qualified, or nothing when cancelled.
    virtual std::optional<std::string> pick_folder(std::uintptr_t owner, std::string_view title) = 0;
};

} // namespace vk::platform
