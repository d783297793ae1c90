// Recording a backup and pruning the stick's older ones.
#include "app/keep_backups.h"
#include "core/backup_keeping.h"
#include "core/backup_naming.h"
#include "core/backup_record.h"
#include "core/error.h"
#include "core/path.h"
#include "core/product.h"
#include "core/shell_record.h"
#include "core/text.h"
#include "shellcopy/file_operation.h"
#include <map>

namespace vk::app {

namespace {

// Undo, no question per folder, but a warning before anything would be destroyed instead of recycled.
constexpr std::uint16_t kPruneFlags =
    shell_record::kAllowUndo | shell_record::kNoConfirmation | shell_record::kWantNukeWarning;

std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

backup_record::Record record_of(const platform::Moment& now, const std::string& folder, const platform::Volume& stick,
                                const Tally& content) {
    const std::string ms = std::to_string(1000 + now.millisecond % 1000).substr(1);
    return {.folder = folder,
            .date = naming::date_stamp(now.date.year, now.date.month, now.date.day),
            .time = two(now.hour) + ":" + two(now.minute) + ":" + two(now.second) + "." + ms,
            .serial = stick.serial,
            .label = stick.label,
            .files = content.files,
            .folders = content.folders,
            .bytes = content.bytes,
            .program = product::kFullVersion};
}

} // namespace

Kept record_and_keep(const platform::System& system, std::uintptr_t owner, const std::string& destination,
                     const platform::Volume& stick, const Tally& content, unsigned keep) {
    Kept kept;
    const auto cut = destination.find_last_of('\\');
    if (cut == std::string::npos || !stick.ready)
        return kept;
    const std::string parent = destination.substr(0, cut);
    const std::string name = destination.substr(cut + 1);
    const auto record = record_of(system.clock->now(), name, stick, content);
    const std::string record_path = path::join(parent, backup_record::file_name(name));
    try {
        system.files->write_text(record_path, backup_record::write(record));
        kept.recorded = backup_record::read(system.files->read_text(record_path)) == record;
    } catch (const Error&) {
        kept.recorded = false;
    }
    if (!kept.recorded || keep == 0)
        return kept;

    // The candidates: every folder of this +Vemokeep, with the text of the record file beside it.
    std::vector<backup_keeping::Candidate> candidates;
    std::map<std::string, std::string> record_files; // folded folder name -> record file name
    try {
        const auto entries = system.files->list_folder(parent);
        for (const auto& entry : entries)
            if (!entry.folder)
                record_files[text::ascii_lower(entry.name)] = entry.name;
        for (const auto& entry : entries) {
            if (!entry.folder)
                continue;
            backup_keeping::Candidate c{entry.name, std::nullopt};
            if (const auto file = record_files.find(text::ascii_lower(backup_record::file_name(entry.name)));
                file != record_files.end()) {
                try {
                    c.record = system.files->read_text(path::join(parent, file->second));
                } catch (const Error&) {
                    // Unreadable: no record, so the folder is not this stick's.
                }
            }
            candidates.push_back(std::move(c));
        }
    } catch (const Error&) {
        return kept;
    }
    const auto pruned = backup_keeping::to_prune(candidates, {stick.serial, stick.label}, name, keep);
    kept.due = static_cast<unsigned>(pruned.size());
    if (pruned.empty())
        return kept;
    if (destination.size() < 2 || destination[1] != ':' || !system.shell->has_recycle_bin(destination[0])) {
        kept.no_recycle_bin = true;
        return kept;
    }
    // Each folder with its record, so restoring both from the Recycle Bin brings the backup back whole.
    std::string from;
    for (const std::string& folder : pruned) {
        from += path::join(parent, folder) + '\0';
        from += path::join(parent, record_files.at(text::ascii_lower(backup_record::file_name(folder)))) + '\0';
    }
    from += '\0';
    const bool done =
        FileOperation(*system.shell, owner, shell_record::kDelete, from, std::string(2, '\0'), kPruneFlags);
    // Counted by what is gone, not by what the shell answered.
    for (const std::string& folder : pruned) {
        try {
            if (!system.files->attributes(path::join(parent, folder)).exists)
                ++kept.recycled;
        } catch (const Error&) {
        }
    }
    kept.failed = !done || kept.recycled < pruned.size();
    return kept;
}

} // namespace vk::app
