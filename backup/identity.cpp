// The stick's identity file.
#include "backup/identity.h"
#include "core/error.h"
#include "core/path.h"
#include "core/stick_identity.h"

namespace vk::backup {
namespace {

constexpr const char* kTopFolder = "+Vemo";
constexpr const char* kProgramFolder = "+Vemo/+Vemokeep";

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

std::string known_identity(const platform::System& system, const platform::Volume& stick) {
    if (!stick.ready)
        return {};
    try {
        const std::string file = path::join(system.files->program_folder(), stick_identity::kRelative);
        const auto kept = stick_identity::read(system.files->read_text(file, stick_identity::kMaxBytes));
        if (kept && kept->serial == stick.serial)
            return kept->id;
    } catch (const Error&) {
    }
    return {};
}

} // namespace vk::backup
