// The choice of the backups to prune.
#include "core/backup_keeping.h"

namespace vk::backup_keeping {

std::vector<backup_catalog::KnownBackup> to_prune(const std::vector<backup_catalog::KnownBackup>& newest_first,
                                                  std::string_view new_folder, unsigned keep) {
    if (keep == 0)
        return {};
    std::vector<backup_catalog::KnownBackup> older;
    bool new_is_recorded = false;
    for (const auto& backup : newest_first) {
        if (backup.folder == new_folder)
            new_is_recorded = true;
        else
            older.push_back(backup);
    }
    const std::size_t kept_older = keep - 1;
    if (!new_is_recorded || older.size() <= kept_older)
        return {};
    older.erase(older.begin(), older.begin() + static_cast<std::ptrdiff_t>(kept_older));
    return {older.rbegin(), older.rend()};
}

} // namespace vk::backup_keeping
