// The backup run, step by step, in the order of the table in docs/architecture.md.
#include "backup/run.h"
#include "backup/copy.h"
#include "backup/identity.h"
#include "backup/link.h"
#include "backup/list.h"
#include "backup/make.h"
#include "backup/manifest.h"
#include "backup/precheck.h"
#include "backup/record.h"
#include "backup/verify.h"
#include "backup/workers.h"
#include "core/manifest.h"
#include "core/path.h"
#include <atomic>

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
    const bool onto_stick = *request.target == *request.stick;
    const Between between = [&progress] { return progress.carry_on(); };
    const auto answer = [&progress](unsigned percent) {
        progress.hashed(percent);
        return progress.carry_on();
    };

    // name
    const auto destination = name_backup(*system.files, *request.target, system.clock->today(), request.initials);
    if (!destination)
        return refused({.why = Why::NoName, .drive = request.target});
    outcome.destination = destination;
    progress.reading(Reading::Stick);
    // Each drive's volume as the run found it, which every step then judges.
    const FoundDrive source = FoundDrive::read(*system.drives, *request.stick);
    const FoundDrive target = FoundDrive::read(*system.drives, *request.target);

    // identity: before the walk, so that the backup holds the stick's identity file as the stick does, and before
    // anything is shared or pruned. Onto the stick itself no record is made, so no identity is needed.
    const StickKey stick_key{onto_stick ? std::string() : stick_identity_for(system, source, target),
                             source.volume.serial};

    // link, its base: found on the target while the stick is walked, two listings at once on the workers. Onto another
    // drive only, where the stick's earlier backups are known by its identity.
    std::optional<Earlier> earlier;
    Stick stick;
    const bool searching = request.link && !onto_stick && target.volume.ready;
    std::atomic<bool> stopped{false};
    const bool went_on = on_workers(
        searching ? 2 : 1,
        [&](std::size_t step) {
            if (step == 1) {
                earlier = earlier_backup(system, *destination, stick_key, target);
                return;
            }
            // walk: its own folders on the workers; the window answers through the run's turns here
            stick = list_stick(system, source.drive, onto_stick, [&] { return !stopped.load(); });
        },
        [&] {
            const bool go_on = between();
            stopped.store(!go_on);
            return go_on;
        });
    if (!went_on)
        return refused({.why = Why::NotChecked});
    if (stick.refusal)
        return refused(*stick.refusal);

    // link: what is shared, content deciding (both files read) before anything is written
    std::optional<Linking> linking;
    if (earlier)
        linking = plan_links(*system.shell, stick.walk, *earlier, source, target);
    if (linking && !compare_contents(*system.hashing, *linking, *earlier, source, answer))
        return refused({.why = Why::NotChecked, .drive = target.drive});
    if (linking && linking->earlier_changed > 0)
        outcome.earlier_changed = Outcome::EarlierChanged{earlier->record.folder, linking->earlier_changed};

    // precheck
    if (auto refusal = precheck(stick.walk.copied, source.root(), destination->path(), target,
                                linking ? Linking::bytes(linking->linked) : 0))
        return refused(*refusal);

    // make
    if (auto refusal = make_backup_folder(*system.files, *destination))
        return refused(*refusal);
    if (auto refusal = relist_source(system, stick, onto_stick))
        return refused(*refusal);
    if (linking)
        if (auto refusal = make_links(system, *linking, *destination, between))
            return refused(*refusal);

    // copy
    progress.reading(Reading::Nothing);
    const bool copied = linking ? copy_changed(*system.shell, progress.owner(), *linking, source, *destination)
                                : copy(*system.shell, progress.owner(), stick.source, *destination);
    // The copy held the thread: what waited meanwhile is answered before verify begins.
    if (!progress.carry_on())
        return refused({.why = Why::NotChecked});

    // verify: what the backup must hold, a linked file with its earlier copy's time, a copied one with the stick's
    progress.reading(Reading::Backup);
    const Walk expected = linking ? as_linked(stick.walk, *linking) : stick.walk;
    const Verdict verdict =
        verify_backup(*system.files, expected, source, *destination, target, copied, request.language, between);
    outcome.reason = verdict.reason;
    // Onto the stick itself no record: the stick changes only inside the new folder.
    if (verdict.reason.why != Why::None || onto_stick || !source.volume.ready)
        return outcome;

    // protect (link), once verified: what was copied protected as what was linked is, so a later backup may share any
    // of it
    std::optional<backup_record::Record::Linking> protection;
    if (request.link)
        if (protection = protect_copies(*system.files, linking, stick.walk, *destination, between); !protection)
            return refused({.why = Why::NotChecked, .drive = target.drive});

    // manifest: the backup as written, read back, while the window says how far it is; the linked files' digests
    // were read in this run, from the stick and from the copy they share
    const std::map<std::string, std::string> none;
    const Hashed hashed =
        hash_backup(*system.hashing, expected, *destination, answer, linking ? linking->digests : none);
    if (hashed.stopped)
        return refused({.why = Why::NotChecked, .drive = target.drive});
    if (!hashed.unreadable.empty())
        return refused({.why = Why::Unreadable, .path = hashed.unreadable, .drive = target.drive});
    outcome.due_record = true;
    const auto manifest_sha256 = write_manifest(system, *destination, hashed.entries);
    if (!manifest_sha256)
        outcome.no_manifest = path::join(destination->parent, manifest::file_name(destination->name));

    // record, and the stick's note of it
    const Recorded recorded = record(system, *destination, source, stick_key.identity,
                                     {tally(stick.walk.copied), verdict.newest, manifest_sha256.value_or(""),
                                      protection, empty_folders(stick.walk.copied)});
    outcome.recorded = recorded.written;
    if (!recorded.written)
        return outcome;
    note_last_backup(system, target, stick_key.identity, recorded.sequence);

    // keep
    outcome.kept = keep(system, progress.owner(), *destination, target, recorded.catalog, request.keep);
    return outcome;
}

} // namespace vk::backup
