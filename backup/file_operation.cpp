// The shell's answer to one file operation, read as success or failure.
#include "backup/file_operation.h"

namespace vk::backup {

bool FileOperation(platform::Shell& shell, std::uintptr_t owner, std::uint32_t operation, std::string_view from_list,
                   std::string_view to_list, std::uint16_t flags) {
    const platform::FileOpOutcome outcome = shell.file_operation(owner, operation, from_list, to_list, flags);
    // A cancel can come back as 0 from some shells; only the aborted flag tells it apart from success.
    return outcome.code == 0 && !outcome.any_aborted;
}

} // namespace vk::backup
