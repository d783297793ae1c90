// Recording a backup and pruning the stick's older ones.
#include "app/keep_backups.h"
#include "core/backup_keeping.h"
#include "core/backup_naming.h"
#include "core/backup_record.h"
#include "core/error.h"
#include "core/path.h"
#include "core/product.h"
#include "core/shell_record.h"
#include "core/stick_identity.h"
#include "shellcopy/file_operation.h"
#include <set>

namespace vk::app {

namespace {

// Undo, no question per folder, but a warning before anything would be destroyed instead of recycled.
constexpr std::uint16_t kPruneFlags =
    shell_record::kAllowUndo | shell_record::kNoConfirmation | shell_record::kWantNukeWarning;

constexpr const char* kTopFolder = "+Vemo";
constexpr const char* kProgramFolder = "+Vemo/+Vemokeep";

std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The folders of the target's +Vemokeep, each with the text of the record named exactly after it.
std::vector<backup_keeping::Candidate> candidates_in(platform::Files& files, const std::string& parent) {
    const auto entries = files.list_folder(parent);
    std::set<std::string> record_files;
    for (const auto& entry : entries)
        if (!entry.folder)
            record_files.insert(entry.name);
    std::vector<backup_keeping::Candidate> candidates;
    for (const auto& entry : entries) {
        if (!entry.folder)
            continue;
        backup_keeping::Candidate c{entry.name, std::nullopt, entry.reparse};
        if (const std::string file = backup_record::file_name(entry.name); record_files.contains(file)) {
            try {
                c.record = files.read_unicode_text(path::join(parent, file), backup_record::kMaxBytes);
            } catch (const Error&) {
                // Unreadable: no record, so the folder is not this stick's.
            }
        }
        candidates.push_back(std::move(c));
    }
    return candidates;
}

void survey(platform::Files& files, const std::string& folder, backup_keeping::Found& found) {
    for (const auto& entry : files.list_folder(folder)) {
        found.reparse = found.reparse || entry.reparse;
        if (entry.folder) {
            ++found.folders;
            if (!entry.reparse)
                survey(files, path::join(folder, entry.name), found);
        } else {
            ++found.files;
            found.bytes += entry.size;
            found.newest = std::max(found.newest, entry.modified);
        }
    }
}

// Whether the backup folder holds what its record says, walked again now; unreadable counts as changed.
bool still_as_recorded(platform::Files& files, const std::string& folder, const backup_record::Record& record) {
    backup_keeping::Found found;
    try {
        survey(files, folder, found);
    } catch (const Error&) {
        return false;
    }
    return backup_keeping::unchanged(record, found);
}

} // namespace

std::string stick_identity(const platform::System& system, const platform::Volume& stick) {
    if (!stick.ready)
        return {};
    try {
        const std::string home = system.files->program_folder();
        const std::string file = path::join(home, stick_identity::kRelative);
        if (system.files->attributes(file).exists) {
            try {
                const auto kept = stick_identity::read(system.files->read_text(file, stick_identity::kMaxBytes));
                if (kept && kept->serial == stick.serial)
                    return kept->id;
            } catch (const Error&) {
                // Unreadable: made anew below.
            }
        }
        const auto made = stick_identity::make(system.random->bytes(stick_identity::kRandomBytes), stick.serial);
        const std::string top = path::join(home, kTopFolder);
        if (!system.files->attributes(top).exists) {
            system.files->make_folder(top);
            system.files->set_hidden_only(top);
        }
        if (const std::string folder = path::join(home, kProgramFolder); !system.files->attributes(folder).exists)
            system.files->make_folder(folder);
        system.files->write_text(file, stick_identity::write(made));
        // Only what reads back is the stick's: a write that did not stick must not name backups.
        if (stick_identity::read(system.files->read_text(file, stick_identity::kMaxBytes)) == made)
            return made.id;
    } catch (const Error&) {
    }
    return {};
}

Kept record_and_keep(const platform::System& system, std::uintptr_t owner, const std::string& parent,
                     const std::string& name, const platform::Volume& stick, const std::string& identity,
                     const Content& content, unsigned keep) {
    Kept kept;
    if (!stick.ready)
        return kept;
    const backup_keeping::Stick own{identity, stick.serial};
    std::vector<backup_keeping::Candidate> candidates;
    try {
        candidates = candidates_in(*system.files, parent);
    } catch (const Error&) {
        // Without the other records the sequence is unknown, and a record with a wrong one could make a newer
        // backup count as older: none.
        return kept;
    }

    const platform::Moment now = system.clock->now();
    const std::string ms = std::to_string(1000 + now.millisecond % 1000).substr(1);
    const backup_record::Record record{.folder = name,
                                       .date = naming::date_stamp(now.date.year, now.date.month, now.date.day),
                                       .time = two(now.hour) + ":" + two(now.minute) + ":" + two(now.second) + "." + ms,
                                       .sequence = backup_keeping::next_sequence(candidates, own),
                                       .identity = identity,
                                       .serial = stick.serial,
                                       .label = stick.label,
                                       .files = content.tally.files,
                                       .folders = content.tally.folders,
                                       .bytes = content.tally.bytes,
                                       .newest = content.newest,
                                       .program = product::kFullVersion};
    const std::string text = backup_record::write(record);
    const std::string record_path = path::join(parent, backup_record::file_name(name));
    try {
        system.files->write_unicode_text(record_path, text);
        kept.recorded =
            backup_record::read(system.files->read_unicode_text(record_path, backup_record::kMaxBytes)) == record;
    } catch (const Error&) {
        kept.recorded = false;
    }
    if (!kept.recorded || keep == 0)
        return kept;
    if (identity.empty()) {
        kept.no_identity = true;
        return kept;
    }

    for (auto& c : candidates)
        if (c.folder == name)
            c.record = text;
    const auto due = backup_keeping::to_prune(candidates, own, name, keep);
    kept.due = static_cast<unsigned>(due.size());
    std::vector<std::string> going;
    for (const auto& d : due) {
        const std::string folder = path::join(parent, d.folder);
        if (d.reparse || !still_as_recorded(*system.files, folder, d.record))
            ++kept.changed;
        else if (!system.shell->has_recycle_bin(folder))
            kept.no_recycle_bin = true;
        else
            going.push_back(d.folder);
    }
    if (going.empty())
        return kept;
    // Each folder with its record, so restoring both from the Recycle Bin brings the backup back whole.
    std::string from;
    for (const std::string& folder : going) {
        from += path::join(parent, folder) + '\0';
        from += path::join(parent, backup_record::file_name(folder)) + '\0';
    }
    from += '\0';
    const bool done =
        FileOperation(*system.shell, owner, shell_record::kDelete, from, std::string(2, '\0'), kPruneFlags);
    // Counted by what is gone, not by what the shell answered.
    for (const std::string& folder : going) {
        try {
            if (!system.files->attributes(path::join(parent, folder)).exists)
                ++kept.recycled;
        } catch (const Error&) {
        }
    }
    kept.failed = !done || kept.recycled < going.size();
    return kept;
}

} // namespace vk::app
