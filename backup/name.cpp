// The backup folder's name.
#include "backup/name.h"
#include "core/backup_naming.h"
#include "core/error.h"

namespace vk::backup {

std::optional<Drive> stick_drive(platform::Files& files) {
    try {
        return Drive::of(files.program_folder());
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<Destination> name_backup(platform::Files& files, const Drive& target, const platform::Date& today,
                                       const std::string& initials) {
    const std::string stamp = naming::date_stamp(today.year, today.month, today.day);
    const naming::Probe probe = [&files](const std::string& path) { return files.attributes(path).exists; };
    std::string parent = naming::parent_folder(target.path());
    auto name = naming::choose_name(parent, stamp, naming::path_safe(initials), probe);
    if (!name)
        return std::nullopt;
    return Destination{target, std::move(parent), std::move(*name)};
}

} // namespace vk::backup
