// The last backup of this stick.
#include "backup/last.h"
#include "backup/identity.h"
#include "backup/name.h"
#include "backup/record.h"
#include "core/backup_keeping.h"
#include "core/backup_naming.h"
#include "core/backup_record.h"
#include "core/error.h"
#include "core/path.h"
#include <tuple>

namespace vk::backup {

std::optional<LastBackup> last_backup(const platform::System& system) {
    const auto stick = stick_drive(*system.files);
    if (!stick)
        return std::nullopt;
    const platform::Volume volume = system.drives->volume(stick->letter());
    const backup_keeping::Stick own{known_identity(system, volume), volume.serial};
    if (own.identity.empty())
        return std::nullopt;
    std::optional<LastBackup> last;
    std::string last_made; // date and time of `last`
    for (const char letter : system.drives->letters()) {
        const auto drive = Drive::of(std::string(1, letter));
        if (!drive || !system.drives->fixed(letter))
            continue;
        const std::string parent = naming::parent_folder(drive->path());
        try {
            for (const auto& candidate : candidates_in(*system.files, parent)) {
                const auto record = backup_keeping::own_record(candidate, own);
                if (!record)
                    continue;
                const std::string made = record->date + " " + record->time;
                if (!last || made > last_made) {
                    last = LastBackup{record->date, *drive};
                    last_made = made;
                }
            }
        } catch (const Error&) {
            // No +Vemokeep there, or it cannot be read: nothing of this stick's there.
        }
    }
    return last;
}

} // namespace vk::backup
