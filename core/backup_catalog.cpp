// A stick's backups among a target's folders, newest first.
#include "core/backup_catalog.h"
#include "core/backup_rules.h"
#include <algorithm>
#include <tuple>

namespace vk::backup_catalog {

std::optional<backup_record::Record> own_record(const Candidate& candidate, const StickKey& stick) {
    if (!candidate.record || stick.identity.empty())
        return std::nullopt;
    auto record = backup_record::read(*candidate.record);
    if (!record || record->folder != candidate.folder || record->identity != stick.identity ||
        record->serial != stick.serial)
        return std::nullopt;
    return record;
}

bool newer(const KnownBackup& a, const KnownBackup& b) {
    return std::tie(a.record.sequence, a.folder) > std::tie(b.record.sequence, b.folder);
}

std::vector<KnownBackup> own_backups(const std::vector<Candidate>& candidates, const StickKey& stick) {
    std::vector<KnownBackup> own;
    for (const Candidate& c : candidates)
        if (auto record = own_record(c, stick))
            own.push_back({c.folder, std::move(*record), c.reparse});
    std::sort(own.begin(), own.end(), newer);
    return own;
}

std::uint64_t next_sequence(const std::vector<KnownBackup>& newest_first) {
    return (newest_first.empty() ? 0 : newest_first.front().record.sequence) + 1;
}

bool unchanged(const backup_record::Record& record, const Found& found, std::string_view file_system) {
    return !found.reparse && found.files == record.files && found.folders == record.folders &&
           found.bytes == record.bytes &&
           (found.newest == record.newest ||
            backup_rules::an_hour_apart_on_fat(record.newest, found.newest, file_system));
}

} // namespace vk::backup_catalog
