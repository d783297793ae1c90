// The copy.
#include "backup/copy.h"
#include "backup/file_operation.h"
#include "core/shell_record.h"

namespace vk::backup {

bool copy(platform::Shell& shell, std::uintptr_t owner, const std::string& source, const Destination& destination) {
    // No question before it, the shell's progress window shown, owned by the run's window, and its undo.
    return FileOperation(shell, owner, shell_record::kCopy, shell_record::from_list(source),
                         shell_record::to_list(destination.path()),
                         shell_record::kNoConfirmation | shell_record::kAllowUndo);
}

} // namespace vk::backup
