// Comparing two of a stick's backups.
#include "backup/changes.h"
#include "backup/manifest.h"
#include "backup/workers.h"
#include "core/manifest.h"
#include "core/path.h"
#include <atomic>
#include <unordered_map>

namespace vk::backup {
namespace {

std::optional<std::vector<backup_changes::File>> manifest_files(const platform::System& system,
                                                                const std::string& parent, const KnownBackup& backup) {
    const auto entries = read_recorded_manifest(system, parent, backup.record).entries;
    if (!entries)
        return std::nullopt;
    std::vector<backup_changes::File> files;
    files.reserve(entries->size());
    for (const manifest::Entry& entry : *entries)
        files.push_back({entry.path, entry.sha256, 0, 0});
    return files;
}

// The listing's size and time put beside each manifest file.
void put_listing(const Walk& walk, std::vector<backup_changes::File>& files) {
    std::unordered_map<std::string, const platform::FolderEntry*> by_path;
    std::vector<std::pair<std::string, platform::FolderEntry>> all;
    for_each_file(walk.copied, [&](const std::string& path, const platform::FolderEntry& entry) {
        all.emplace_back(manifest::path_of(path), entry);
    });
    for (const auto& [path, entry] : all)
        by_path.emplace(path, &entry);
    for (backup_changes::File& file : files)
        if (const auto it = by_path.find(file.path); it != by_path.end()) {
            file.size = it->second->size;
            file.modified = it->second->modified;
        }
}

} // namespace

std::optional<backup_changes::Changes> changes_between(const platform::System& system, const std::string& parent,
                                                       const KnownBackup& older, const KnownBackup& newer,
                                                       const Between& between) {
    // Both manifests read and both backups listed side by side: each of the four waits on the file system.
    const KnownBackup* const backups[2] = {&older, &newer};
    std::optional<std::vector<backup_changes::File>> files[2];
    Walk walks[2];
    std::atomic<bool> stopped{false};
    const bool went_on = on_workers(
        4,
        [&](std::size_t step) {
            const std::size_t which = step % 2;
            if (step < 2)
                files[which] = manifest_files(system, parent, *backups[which]);
            else
                walks[which] = walk_stick(*system.files, path::join(parent, backups[which]->folder), false,
                                          [&] { return !stopped.load(); });
        },
        [&] {
            const bool go_on = !between || between();
            stopped.store(!go_on);
            return go_on;
        });
    if (!went_on)
        return std::nullopt;
    for (std::size_t which = 0; which < 2; ++which) {
        if (!files[which] || walks[which].stopped || !walks[which].unreadable.empty())
            return std::nullopt;
        put_listing(walks[which], *files[which]);
    }
    return backup_changes::compare(*files[0], *files[1]);
}

std::vector<std::optional<backup_changes::Summary>> summaries(const platform::System& system, const std::string& parent,
                                                              const std::vector<KnownBackup>& backups) {
    std::vector<std::optional<std::vector<backup_changes::File>>> files(backups.size());
    on_workers(
        backups.size(), [&](std::size_t i) { files[i] = manifest_files(system, parent, backups[i]); }, nullptr);
    std::vector<std::optional<backup_changes::Summary>> counted(backups.size());
    for (std::size_t i = 0; i + 1 < backups.size(); ++i)
        if (files[i] && files[i + 1])
            counted[i] = backup_changes::compare(*files[i + 1], *files[i]).summary;
    return counted;
}

} // namespace vk::backup
