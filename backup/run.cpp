// The backup run, step by step.
#include "backup/run.h"
#include "backup/check.h"
#include "backup/copy.h"
#include "backup/identity.h"
#include "backup/link.h"
#include "backup/list.h"
#include "backup/make.h"
#include "backup/manifest.h"
#include "backup/record.h"
#include "backup/verify.h"
#include "core/manifest.h"
#include "core/path.h"
#include <future>

namespace vk::backup {

Outcome run(const Request& request, platform::System& system, Progress& progress) {
    Outcome outcome;
    const auto refused = [&outcome](Reason reason) {
        outcome.reason = std::move(reason);
        return outcome;
    };
    if (!request.target)
        return refused({.why = Why::NoDrive});
    if (!request.stick)
        return refused({.why = Why::NoStick});
    const Drive& target = *request.target;
    const bool onto_stick = target == *request.stick;

    const auto destination = name_backup(*system.files, target, system.clock->today(), request.initials);
    if (!destination)
        return refused({.why = Why::NoName, .drive = target});
    outcome.folder = destination;
    const Between between = [&progress] { return progress.carry_on(); };
    const auto answer = [&progress](unsigned percent) {
        progress.checked(percent);
        return progress.carry_on();
    };
    progress.checking(Checking::Stick);
    const platform::Volume stick_volume = system.drives->volume(request.stick->letter());
    const platform::Volume target_volume = system.drives->volume(target.letter());
    // Before the walk, so that the backup holds the stick's identity file as the stick does, and before anything
    // is shared or pruned. Onto the stick itself no record is made, so no identity is needed.
    const std::string identity =
        onto_stick ? std::string() : stick_identity_for(system, stick_volume, target_volume, destination->parent);
    // Onto another drive only, where the stick's earlier backups are known by its identity. The one to share is
    // found on the target while the stick is walked: two listings at once.
    std::future<std::optional<Earlier>> finding;
    if (request.link && !onto_stick && target_volume.ready)
        finding = std::async(std::launch::async,
                             [&system, &destination, &target_volume, key = StickKey{identity, stick_volume.serial}] {
                                 return earlier_backup(system, *destination, key, target_volume.file_system);
                             });
    Stick stick = list_stick(system, *request.stick, onto_stick, between);
    const std::optional<Earlier> earlier = finding.valid() ? finding.get() : std::nullopt;
    if (stick.refusal)
        return refused(*stick.refusal);
    std::optional<Linking> linking;
    if (earlier)
        linking = plan_links(*system.shell, stick.walk, *earlier, stick_volume.file_system, target_volume.file_system);
    // Content decides what is shared: both files read, before anything is written.
    if (linking && !compare_contents(*system.hashing, *linking, *earlier, stick.root, answer))
        return refused({.why = Why::NotChecked, .drive = target});
    if (linking && linking->earlier_changed > 0)
        outcome.earlier_changed = Outcome::EarlierChanged{earlier->record.folder, linking->earlier_changed};
    if (auto refusal = check_before_copy(stick.walk.copied, stick.root, destination->path(), target, target_volume,
                                         linking ? Linking::bytes(linking->linked) : 0))
        return refused(*refusal);
    if (auto refusal = make_backup_folder(*system.files, *destination))
        return refused(*refusal);
    if (auto refusal = relist_source(system, stick, onto_stick))
        return refused(*refusal);
    if (linking) {
        const std::size_t planned = linking->copied.size();
        const Made made = make_links(*system.files, *linking, *destination, between);
        if (made == Made::Stopped)
            return refused({.why = Why::NotChecked, .drive = target});
        if (made == Made::NoFolder)
            return refused({.why = Why::NoFolder, .path = destination->path(), .drive = target});
        // Links that failed are copied instead: those must fit too.
        const std::uint64_t needed = Linking::bytes(linking->copied);
        if (linking->copied.size() != planned)
            if (const std::uint64_t free = system.drives->volume(target.letter()).free_bytes; needed > free)
                return refused({.why = Why::NoSpace, .drive = target, .needed = needed, .free = free});
    }
    progress.checking(Checking::Nothing);
    const bool copied = linking ? copy_changed(*system.shell, progress.owner(), *linking, stick.root, *destination)
                                : copy(*system.shell, progress.owner(), stick.source, *destination);
    // The copy held the thread: what waited meanwhile is answered before the check begins.
    if (!progress.carry_on())
        return refused({.why = Why::NotChecked});
    progress.checking(Checking::Backup);
    // What the backup must hold: a linked file shows its earlier copy's time, a copied one the stick's.
    const Walk expected = linking ? as_linked(stick.walk, *linking) : stick.walk;
    const Verdict verdict = verify_backup(*system.files, expected, stick.root, destination->path(), copied, target,
                                          target_volume.file_system, request.language, between);
    outcome.reason = verdict.reason;
    // Onto the stick itself no record: the stick changes only inside the new folder.
    if (verdict.reason.why != Why::None || onto_stick || !stick_volume.ready)
        return outcome;
    // With linking, what was copied is protected as what was linked is, and the record says so: a later backup
    // may then share any of it.
    std::uint64_t protected_files = 0;
    if (request.link) {
        std::vector<std::string> copied_paths;
        if (linking)
            for (const Linking::File& file : linking->copied)
                copied_paths.push_back(file.path);
        else
            for_each_file(stick.walk.copied,
                          [&](const std::string& path, const platform::FolderEntry&) { copied_paths.push_back(path); });
        const auto protected_copies = protect_copied(*system.files, copied_paths, *destination, between);
        if (!protected_copies)
            return refused({.why = Why::NotChecked, .drive = target});
        // Each linked file's protection was looked at, and set where missing, as its copy was read.
        protected_files = (linking ? linking->linked.size() : 0) + *protected_copies;
    }
    // The backup as written, read back: the manifest's hashes, while the window says how far it is. The linked
    // files' digests were read in this run, from the stick and from the copy they share.
    const std::map<std::string, std::string> none;
    const Hashed hashed =
        hash_backup(*system.hashing, expected, *destination, answer, linking ? linking->digests : none);
    if (hashed.stopped)
        return refused({.why = Why::NotChecked, .drive = target});
    if (!hashed.unreadable.empty())
        return refused({.why = Why::Unreadable, .path = hashed.unreadable, .drive = target});
    outcome.due_record = true;
    const auto manifest_sha256 = write_manifest(system, *destination, hashed.entries);
    if (!manifest_sha256)
        outcome.no_manifest = path::join(destination->parent, manifest::file_name(destination->name));
    Content content{tally(stick.walk.copied), verdict.newest, manifest_sha256.value_or("")};
    content.empty_folders = empty_folders(stick.walk.copied);
    if (request.link)
        content.linking =
            backup_record::Record::Linking{linking ? linking->linked.size() : 0,
                                           linking ? linking->copied.size() : content.tally.files, protected_files};
    const Recorded recorded = record(system, *destination, stick_volume, identity, content);
    outcome.recorded = recorded.written;
    if (!recorded.written)
        return outcome;
    note_last_backup(system, target_volume, identity, recorded.sequence);
    outcome.kept =
        keep(system, progress.owner(), *destination, target_volume.file_system, recorded.catalog, request.keep);
    return outcome;
}

} // namespace vk::backup
