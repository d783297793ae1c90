// The backup run's steps.
#include "app/backup_run.h"
#include "core/ansi_list.h"
#include "core/backup_naming.h"
#include "core/backup_rules.h"
#include "core/error.h"
#include "core/path.h"
#include "core/text.h"
#include <cctype>

namespace vk::app {
namespace {

// A name for the list that no entry of the stick's root and nothing in the backup folder already has.
std::string list_file(platform::Files& files, const Stick& stick, const std::string& folder, const char* name) {
    const std::string base(name);
    const auto dot = base.rfind('.');
    for (int number = 1; number < 100; ++number) {
        const std::string candidate =
            number == 1 ? base : base.substr(0, dot) + "_" + std::to_string(number) + base.substr(dot);
        bool taken = false;
        for (const auto& entry : stick.walk.root)
            taken = taken || text::same_ascii_nocase(entry.name, candidate);
        try {
            taken = taken || files.attributes(path::join(folder, candidate)).exists;
        } catch (const Error&) {
            taken = true;
        }
        if (!taken)
            return path::join(folder, candidate);
    }
    return {};
}

void write_list(platform::Files& files, const Stick& stick, const std::string& folder, const Arrival& arrival,
                const IncompleteTexts& texts) {
    const std::string path = list_file(files, stick, folder, texts.file_name);
    if (path.empty())
        return;
    std::string text = std::string(texts.heading) + " " + stick.root + "\r\n\r\n";
    for (const Missing& missing : arrival.missing) {
        const char* what = missing.what == Missing::What::Missing     ? texts.missing
                           : missing.what == Missing::What::OtherKind ? texts.other_kind
                           : missing.what == Missing::What::OtherSize ? texts.other_size
                                                                      : texts.changed;
        text += missing.path + "\t" + what + "\r\n";
    }
    try {
        files.write_unicode_text(path, text);
    } catch (const Error&) {
        // The completion view says the backup failed all the same.
    }
}

} // namespace

std::string stick_root(platform::Files& files) {
    std::string folder;
    try {
        folder = files.program_folder();
    } catch (const Error&) {
        return {};
    }
    if (folder.size() < 2 || folder[1] != ':' || !std::isalpha(static_cast<unsigned char>(folder[0])))
        return {};
    return std::string(1, text::ascii_lower(folder[0])) + ":\\";
}

bool same_drive(const std::string& drive, const std::string& root) {
    return !drive.empty() && !root.empty() && text::ascii_lower(drive[0]) == text::ascii_lower(root[0]);
}

std::optional<std::string> name_backup(platform::Files& files, const std::string& drive, const platform::Date& today,
                                       const std::string& initials) {
    const std::string stamp = naming::date_stamp(today.year, today.month, today.day);
    const naming::Probe probe = [&files](const std::string& path) { return files.attributes(path).exists; };
    return naming::choose_destination(drive, stamp, naming::path_safe(initials), probe);
}

Stick list_stick(platform::System& system, const std::string& root, bool onto_stick, const Between& between) {
    Stick stick;
    stick.root = root;
    stick.walk = walk_stick(*system.files, root, onto_stick, between);
    if (stick.walk.stopped) {
        stick.refusal = Reason{.why = Why::NotChecked};
        return stick;
    }
    if (!stick.walk.unreadable.empty()) {
        stick.refusal = Reason{.why = Why::Unreadable, .path = stick.walk.unreadable};
        return stick;
    }
    if (stick.walk.copied.empty()) {
        stick.refusal = Reason{.why = Why::Nothing, .drive = root.substr(0, 2)};
        return stick;
    }
    if (const std::string twin = case_twin(stick.walk.copied); !twin.empty()) {
        stick.refusal = Reason{.why = Why::CaseTwins, .path = path::join(root, twin)};
        return stick;
    }
    stick.refusal = choose_source(system, stick, stick.walk.root, onto_stick);
    return stick;
}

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

std::optional<Reason> make_backup_folder(platform::Files& files, const std::string& folder, const std::string& drive) {
    try {
        const std::string parent = folder.substr(0, folder.find_last_of('\\'));
        if (!files.attributes(parent).exists)
            files.make_folder(parent);
        files.make_folder(folder);
        return std::nullopt;
    } catch (const Error&) {
        return Reason{.why = Why::NoFolder, .path = folder, .drive = drive};
    }
}

Verdict verify_backup(platform::Files& files, const Stick& stick, const std::string& folder, bool copy_succeeded,
                      const std::string& drive, std::string_view file_system, const IncompleteTexts& texts,
                      const Between& between) {
    const Arrival arrival = check_arrival(files, stick.walk.copied, folder, file_system, between);
    if (arrival.stopped)
        return {Reason{.why = Why::NotChecked, .drive = drive}};
    if (!arrival.missing.empty()) {
        write_list(files, stick, folder, arrival, texts);
        // What did not arrive tells more than what changed on the way.
        const Missing* first = nullptr;
        std::size_t count = 0;
        for (const Missing& missing : arrival.missing)
            if (missing.what != Missing::What::Changed) {
                first = first ? first : &missing;
                ++count;
            }
        if (!first)
            return {Reason{.why = Why::Changed,
                           .path = path::join(stick.root, arrival.missing.front().path),
                           .drive = drive,
                           .count = arrival.missing.size()}};
        return {Reason{
            .why = Why::Incomplete, .path = path::join(stick.root, first->path), .drive = drive, .count = count}};
    }
    if (!copy_succeeded)
        return {Reason{.why = Why::CopyFailed, .drive = drive}};
    return {Reason{}, arrival.newest};
}

} // namespace vk::app
