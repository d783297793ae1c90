// The stick's walk and the shell's from-list.
#include "backup/list.h"
#include "core/ansi_list.h"
#include "core/backup_rules.h"
#include "core/error.h"
#include "core/path.h"

namespace vk::backup {
namespace {

// The from-list for the root entries given; the refusal names the first entry no list can pass on.
std::optional<Reason> choose_source(platform::System& system, Stick& stick,
                                    const std::vector<platform::FolderEntry>& root, bool onto_stick) {
    std::vector<ansi_list::RootEntry> entries;
    for (const auto& entry : root)
        entries.push_back({entry.name, entry.short_name, !backup_rules::left_out(entry.name, onto_stick)});
    const ansi_list::Choice choice =
        ansi_list::choose_items(entries, [&system](char32_t cp) { return system.shell->ansi_holds(cp); });
    if (!choice.unlistable.empty())
        return Reason{.why = Why::Unlistable, .path = path::join(stick.root, choice.unlistable)};
    stick.source.clear();
    for (const std::string& item : choice.items) {
        if (!stick.source.empty())
            stick.source += '\0';
        stick.source += path::join(stick.root, item);
    }
    return std::nullopt;
}

} // namespace

Stick list_stick(platform::System& system, const Drive& drive, bool onto_stick, const Between& between) {
    Stick stick;
    stick.root = drive.root();
    stick.walk = walk_stick(*system.files, stick.root, onto_stick, between);
    if (stick.walk.stopped) {
        stick.refusal = Reason{.why = Why::NotChecked};
        return stick;
    }
    if (!stick.walk.unreadable.empty()) {
        stick.refusal = Reason{.why = Why::Unreadable, .path = stick.walk.unreadable};
        return stick;
    }
    if (stick.walk.copied.empty()) {
        stick.refusal = Reason{.why = Why::Nothing, .drive = drive};
        return stick;
    }
    if (const std::string twin = case_twin(stick.walk.copied); !twin.empty()) {
        stick.refusal = Reason{.why = Why::CaseTwins, .path = path::join(stick.root, twin)};
        return stick;
    }
    stick.refusal = choose_source(system, stick, stick.walk.root, onto_stick);
    return stick;
}

std::optional<Reason> relist_source(platform::System& system, Stick& stick, bool onto_stick) {
    if (!onto_stick)
        return std::nullopt;
    try {
        return choose_source(system, stick, system.files->list_folder(stick.root, platform::Files::ShortNames::Take),
                             onto_stick);
    } catch (const Error&) {
        return Reason{.why = Why::Unreadable, .path = stick.root};
    }
}

} // namespace vk::backup
