// The stick's identity file.
#include "backup/identity.h"
#include "backup/catalog.h"
#include "backup/own_folder.h"
#include "core/backup_naming.h"
#include "core/backup_record.h"
#include "core/error.h"
#include "core/number.h"
#include "core/own_folder.h"
#include "core/path.h"
#include "core/stick_identity.h"

namespace vk::backup {
namespace {

// A new identity, written to the stick; empty when it does not read back.
std::string new_identity(const platform::System& system, const platform::Volume& stick) {
    try {
        const std::string home = system.files->program_folder();
        const std::string file = path::join(home, own_folder::file(stick_identity::kFileName));
        const auto made = stick_identity::make(system.random->bytes(stick_identity::kRandomBytes), stick.serial);
        if (make_own_folder(*system.files, home))
            system.files->set_hidden_only(path::join(home, own_folder::kTop));
        system.files->write_text(file, stick_identity::write(made));
        // Only what reads back is the stick's: a write that did not stick must not name backups.
        if (stick_identity::read(system.files->read_text(file, stick_identity::kMaxBytes)) == made)
            return made.id;
    } catch (const Error&) {
    }
    return {};
}

std::string notes_file(const platform::System& system) {
    return path::join(system.files->program_folder(), own_folder::file(stick_identity::kLastBackupsName));
}

} // namespace

std::string stick_identity(const platform::System& system, const platform::Volume& stick) {
    if (!stick.ready)
        return {};
    const std::string kept = known_identity(system, stick);
    return kept.empty() ? new_identity(system, stick) : kept;
}

std::string stick_identity_for(const platform::System& system, const FoundDrive& stick, const FoundDrive& target) {
    const std::string identity = stick_identity(system, stick.volume);
    if (identity.empty() || !target.volume.ready)
        return identity;
    std::optional<std::uint64_t> noted;
    try {
        noted = number::decimal_digits(system.profile->get_string(
            identity, backup_record::serial_text(target.volume.serial), 32, notes_file(system)));
    } catch (const Error&) {
    }
    if (!noted)
        return identity;
    const auto catalog =
        read_catalog(*system.files, naming::parent_folder(target.drive.path()), {identity, stick.volume.serial});
    if (!catalog)
        return identity; // nothing of it there can be pruned or shared either
    const std::uint64_t highest = catalog->next_sequence() - 1;
    return highest > *noted ? new_identity(system, stick.volume) : identity;
}

void note_last_backup(const platform::System& system, const FoundDrive& target, const std::string& identity,
                      std::uint64_t sequence) {
    if (identity.empty())
        return;
    try {
        system.profile->write_string(identity, backup_record::serial_text(target.volume.serial),
                                     std::to_string(sequence), notes_file(system));
    } catch (const Error&) {
        // Unnoted, a later backup there counts as this stick's, as before the notes.
    }
}

} // namespace vk::backup
