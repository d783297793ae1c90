// The choice of the backups to prune.
#include "core/backup_keeping.h"
#include "core/backup_rules.h"
#include <algorithm>
#include <tuple>

namespace vk::backup_keeping {

std::optional<backup_record::Record> own_record(const Candidate& candidate, const Stick& stick) {
    if (!candidate.record || stick.identity.empty())
        return std::nullopt;
    auto record = backup_record::read(*candidate.record);
    if (!record || record->folder != candidate.folder || record->identity != stick.identity ||
        record->serial != stick.serial)
        return std::nullopt;
    return record;
}

std::uint64_t next_sequence(const std::vector<Candidate>& candidates, const Stick& stick) {
    std::uint64_t highest = 0;
    for (const Candidate& c : candidates)
        if (const auto record = own_record(c, stick))
            highest = std::max(highest, record->sequence);
    return highest + 1;
}

std::vector<Due> to_prune(const std::vector<Candidate>& candidates, const Stick& stick, std::string_view new_folder,
                          unsigned keep) {
    if (keep == 0)
        return {};
    std::vector<Due> older;
    bool new_is_recorded = false;
    for (const Candidate& c : candidates) {
        auto record = own_record(c, stick);
        if (!record)
            continue;
        if (c.folder == new_folder)
            new_is_recorded = true;
        else
            older.push_back({c.folder, std::move(*record), c.reparse});
    }
    if (!new_is_recorded)
        return {};
    std::sort(older.begin(), older.end(), [](const Due& a, const Due& b) {
        return std::tie(a.record.sequence, a.folder) < std::tie(b.record.sequence, b.folder);
    });
    const std::size_t kept_older = keep - 1;
    if (older.size() <= kept_older)
        return {};
    older.resize(older.size() - kept_older);
    return older;
}

bool unchanged(const backup_record::Record& record, const Found& found, std::string_view file_system) {
    return !found.reparse && found.files == record.files && found.folders == record.folders &&
           found.bytes == record.bytes &&
           (found.newest == record.newest ||
            backup_rules::an_hour_apart_on_fat(record.newest, found.newest, file_system));
}

} // namespace vk::backup_keeping
