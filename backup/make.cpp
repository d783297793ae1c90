// Making the backup folder.
#include "backup/make.h"
#include "core/error.h"

namespace vk::backup {

std::optional<Reason> make_backup_folder(platform::Files& files, const Destination& destination) {
    try {
        const platform::Attributes parent = files.attributes(destination.parent);
        if (parent.exists && !parent.folder)
            return Reason{.why = Why::FileInTheWay, .path = destination.parent, .drive = destination.drive};
        if (!parent.exists)
            files.make_folder(destination.parent);
        files.make_folder(destination.path());
        return std::nullopt;
    } catch (const Error&) {
        return Reason{.why = Why::NoFolder, .path = destination.path(), .drive = destination.drive};
    }
}

} // namespace vk::backup
