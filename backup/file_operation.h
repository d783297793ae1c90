// FileOperation: the one call that hands a file operation to the Windows shell (the backup's copy, the pruning's
// delete) and waits for it.
#pragma once
#include "platform/shell.h"
#include <cstdint>
#include <string_view>

namespace vk::backup {

// `operation` and `flags` as core/shell_record.h names them, the lists closed as its from_list and to_list close
// them; `owner` is the native handle of the calling window. True exactly when the shell finished the operation
// without failure and without a cancel.
bool FileOperation(platform::Shell& shell, std::uintptr_t owner, std::uint32_t operation, std::string_view from_list,
                   std::string_view to_list, std::uint16_t flags);

} // namespace vk::backup
