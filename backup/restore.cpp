// Restoring a backup.
#include "backup/restore.h"
#include "backup/digests.h"
#include "backup/file_operation.h"
#include "backup/manifest.h"
#include "backup/precheck.h"
#include "backup/workers.h"
#include "core/ansi_list.h"
#include "core/backup_naming.h"
#include "core/backup_rules.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/path.h"
#include "core/shell_record.h"
#include "core/text.h"
#include <algorithm>
#include <atomic>

namespace vk::backup {
namespace {

// Finds a place for a backup's content, copies it there through the shell and holds the result
// against the recorded manifest. The place, the names, the path lengths and the space are judged
// before anything is written, so a refusal there leaves the target untouched. After the copy the
// files are made writable, then walked, hashed and compared. The same walk of the backup feeds the
// checks, the shell's list and the step that makes files writable.
std::string without_trailing_separator(std::string folder) {
    // Stops at three characters, so "d:\" stays a root while "d:\a\" becomes "d:\a".
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

// `path` lies at or below `folder`, as a file system blind to case sees it.
bool within(std::string_view path, std::string_view folder_given) {
    const std::string folder = without_trailing_separator(std::string(folder_given));
    if (path.size() < folder.size() || !text::same_ascii_nocase(path.substr(0, folder.size()), folder))
        return false;
    // A matching start is not enough: "d:\ab" starts with "d:\a" but lies beside it, so a
    // separator must follow. A root already ends in its own.
    return path.size() == folder.size() || folder.back() == '\\' || path[folder.size()] == '\\' ||
           path[folder.size()] == '/';
}

} // namespace

// Only looks and makes nothing; a new folder is merely named here, and restore() makes it once its
// other checks have passed.
RestorePlace restore_place(const platform::System& system, const std::string& parent, const KnownBackup& backup,
                           const std::string& chosen) {
    RestorePlace place;
    const std::string backup_path = path::join(parent, backup.folder);
    const std::string folder = without_trailing_separator(chosen);
    const auto drive = Drive::of(folder);
    if (drive)
        place.target = FoundDrive::read(*system.drives, *drive);
    if (!place.target || !place.target->volume.ready) {
        place.refusal = Reason{.why = Why::NotReady, .path = folder, .drive = drive};
        return place;
    }
    // Either place would mix restored files into the backups, or copy the backup into itself.
    if (within(folder, naming::parent_folder(drive->path())) || within(folder, backup_path)) {
        place.refusal = Reason{.why = Why::InsideBackups, .path = folder, .drive = drive};
        return place;
    }
    std::vector<platform::FolderEntry> there;
    try {
        there = system.files->list_folder(folder);
    } catch (const Error&) {
        place.refusal = Reason{.why = Why::Unreadable, .path = folder, .drive = drive};
        return place;
    }
    // After the trimming above, a root such as "e:\" is three characters long. There the entries
    // that a backup leaves out do not count, so a drive holding nothing else is taken as empty.
    const bool root = folder.size() == 3;
    std::erase_if(there,
                  [root](const platform::FolderEntry& e) { return root && backup_rules::left_out(e.name, false); });
    if (there.empty()) {
        place.folder = folder;
        return place;
    }
    const auto taken = [&](const std::string& name) {
        return std::any_of(there.begin(), there.end(),
                           [&](const platform::FolderEntry& e) { return text::same_ascii_nocase(e.name, name); });
    };
    // With "AB" and "AB (2)" already there, the result is "AB (3)". Names differing only in case
    // count as taken.
    std::string name = backup.folder;
    for (unsigned number = 2; taken(name); ++number)
        name = backup.folder + " (" + std::to_string(number) + ")";
    place.folder = path::join(folder, name);
    place.new_folder = true;
    return place;
}

Restored restore(const platform::System& system, const std::string& parent, const KnownBackup& backup,
                 const std::string& chosen, std::uintptr_t owner, const std::function<bool(unsigned percent)>& answer) {
    const std::string backup_path = path::join(parent, backup.folder);
    Restored restored;
    const auto refused = [&restored](Reason reason) {
        restored.refusal = std::move(reason);
        return restored;
    };
    const RestorePlace place = restore_place(system, parent, backup, chosen);
    if (place.refusal)
        return refused(*place.refusal);
    const FoundDrive& target = *place.target;
    const Drive& drive = target.drive;
    // The walks and the worker step have no measure of their progress, so they report 0 while
    // still letting the caller answer.
    const Between between = [&answer] { return answer(0); };
    // The backup as it lies, walked once: what is copied, checked against the place and read back after.
    const Walk walk = walk_stick(*system.files, backup_path, false, between);
    // A failed or stopped walk may have an empty or partial list, so both are ruled out before an
    // empty one is read as nothing to copy.
    if (!walk.unreadable.empty())
        return refused({.why = Why::Unreadable, .path = walk.unreadable, .drive = drive});
    if (walk.stopped)
        return refused({.why = Why::NotChecked, .drive = drive});
    if (walk.copied.empty())
        return refused({.why = Why::Nothing, .drive = drive});
    std::string from;
    // Only the root entries are listed, as the shell copies a folder with its content. The whole
    // path is tested, since that is what the shell is given.
    for (const Node& node : walk.copied) {
        const std::string entry = path::join(backup_path, node.entry.name);
        if (!ansi_list::holds_name(entry, [&system](char32_t c) { return system.shell->ansi_holds(c); }))
            return refused({.why = Why::Unlistable, .path = entry, .drive = drive});
        from += entry;
        from += '\0';
    }
    if (auto refusal = precheck(walk.copied, backup_path, place.folder, target))
        return refused(*refusal);
    if (place.new_folder) {
        try {
            system.files->make_folder(place.folder);
        } catch (const Error&) {
            return refused({.why = Why::NoFolder, .path = place.folder, .drive = drive});
        }
    }
    // Set only once the folder is there, so a refusal leaves it empty.
    restored.folder = place.folder;
    // Drops the NUL after the last item, leaving NULs only between items. The list cannot be empty
    // here, as an empty walk was refused above.
    from.pop_back();
    // As a backup's copy: no question before it, the shell's progress window and its undo.
    restored.copied =
        FileOperation(*system.shell, owner, shell_record::kCopy, shell_record::from_list(from),
                      shell_record::to_list(place.folder), shell_record::kNoConfirmation | shell_record::kAllowUndo);

    // Every restored file writable again: a linked backup's files carry the protection, some systems as read-only.
    std::vector<std::string> relative;
    for_each_file(walk.copied,
                  [&](const std::string& path, const platform::FolderEntry&) { relative.push_back(path); });
    // Counts the files of the backup, not those that arrived.
    restored.files = relative.size();
    // Atomic, because several workers may add to it at once.
    std::atomic<std::uint64_t> refused_writing{0};
    on_workers(
        relative.size(),
        [&](std::size_t i) {
            const std::string file = path::join(place.folder, relative[i]);
            // A file that did not arrive is passed over here; the comparison with the manifest is
            // what reports it.
            if (system.files->attributes(file).exists && !system.files->allow_writing(file))
                ++refused_writing;
        },
        between);
    restored.not_writable = refused_writing.load();

    // Read back and held against the manifest, as the check of a backup holds a backup.
    const RecordedManifest recorded = read_recorded_manifest(system, parent, backup.record);
    // A missing, unreadable or damaged manifest all end here: the copy stays, but nothing is said
    // about its content.
    if (!recorded.entries) {
        restored.no_manifest = true;
        return restored;
    }
    const Walk back = walk_stick(*system.files, place.folder, false, between);
    if (!back.unreadable.empty()) {
        restored.checked.unreadable = back.unreadable;
        return restored;
    }
    // Both lists are filled in step, so index i means the same file in each and its digest can be
    // put in afterwards.
    std::vector<FileToHash> files;
    std::vector<manifest::Entry> found;
    for_each_file(back.copied, [&](const std::string& path, const platform::FolderEntry& entry) {
        files.push_back({path::join(place.folder, path), entry.size});
        found.push_back({manifest::path_of(path), ""});
    });
    const Digests digests = hash_files(*system.hashing, files, [&](std::uint64_t done, std::uint64_t total) {
        // No bytes at all counts as done, which also avoids dividing by zero; 512 of 2048 gives
        // 25.
        return answer(total == 0 ? 100 : static_cast<unsigned>(done * 100 / total));
    });
    // A stopped or failed hashing leaves no full set of digests, so both return before any is
    // used.
    if (digests.stopped) {
        restored.stopped = true;
        return restored;
    }
    if (!digests.unreadable.empty()) {
        restored.checked.unreadable = digests.unreadable;
        return restored;
    }
    for (std::size_t i = 0; i < found.size(); ++i)
        found[i].sha256 = digests.hex[i];
    manifest::Comparison compared = manifest::compare(*recorded.entries, found);
    // Of 10 recorded files with 1 missing and 2 changed, 7 are intact. Added files are not in the
    // record and so are not subtracted. The sizes must be read before the lists are moved out
    // below.
    restored.checked.intact =
        static_cast<unsigned>(recorded.entries->size() - compared.missing.size() - compared.changed.size());
    restored.checked.missing = std::move(compared.missing);
    restored.checked.changed = std::move(compared.changed);
    restored.checked.added = std::move(compared.added);
    return restored;
}

} // namespace vk::backup
