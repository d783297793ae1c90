// The last backup of this stick.
#include "backup/last.h"
#include "backup/catalog.h"

namespace vk::backup {

std::optional<LastBackup> last_backup(const platform::System& system) {
    const StickKey stick = this_stick(system);
    if (stick.identity.empty())
        return std::nullopt;
    std::optional<LastBackup> last;
    std::string last_made; // date and time of `last`
    for (const Drive& drive : system.drives->list()) {
        if (!system.drives->fixed(drive))
            continue;
        // On one drive the order of the stick's backups is their sequence, whatever a clock said; the newest
        // that still holds what its record says is the drive's.
        const Catalog catalog = stick_backups(system, drive, stick);
        if (catalog.backups.empty())
            continue;
        const std::string file_system = system.drives->volume(drive).file_system;
        for (const KnownBackup& backup : catalog.backups) {
            if (!catalog.as_recorded(*system.files, backup, file_system))
                continue;
            // Across drives only the clocks can tell.
            const std::string made = backup.record.date + " " + backup.record.time;
            if (!last || made > last_made) {
                last = LastBackup{backup.record.date, drive};
                last_made = made;
            }
            break;
        }
    }
    return last;
}

} // namespace vk::backup
