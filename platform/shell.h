// The Windows shell: its file operation (SHFileOperationA) and opening a document (ShellExecuteA).
#pragma once
#include <cstdint>
#include <string_view>

namespace vk::platform {

struct FileOpOutcome {
    int code = 0;             // what the shell returned; 0 is success
    bool any_aborted = false; // fAnyOperationsAborted, the user's cancel among them
};

class Shell {
  public:
    virtual ~Shell() = default;
    // One file operation. The lists are NUL-separated paths closed by further NULs, in UTF-8; `owner`
    // is the native handle of the calling window (0 for none).
    virtual FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from_list,
                                         std::string_view to_list, std::uint16_t flags) = 0;
    // Opens `file` with the system's default handler (null verb, no parameters, no directory).
    virtual void open(std::uintptr_t owner, std::string_view file, int show_command) = 0;
};

} // namespace vk::platform
