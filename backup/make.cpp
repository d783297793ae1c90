// Making the backup folder.
#include "backup/make.h"
#include "core/error.h"

namespace vk::backup {

std::optional<Reason> make_backup_folder(platform::Files& files, const Destination& destination) {
    try {
        if (!files.attributes(destination.parent).exists)
            files.make_folder(destination.parent);
        files.make_folder(destination.path());
        return std::nullopt;
    } catch (const Error&) {
        return Reason{.why = Why::NoFolder, .path = destination.path(), .drive = destination.drive};
    }
}

} // namespace vk::backup
