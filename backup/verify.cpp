// Verify, after the copy: every entry of the walk in the backup, and the list of what did not arrive.
#include "backup/verify.h"
#include "core/backup_rules.h"
#include "core/error.h"
#include "core/path.h"
#include "core/text.h"
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vk::backup {
namespace {

void all_missing(const std::vector<Node>& nodes, const std::string& relative, std::vector<Missing>& out) {
    visit_nodes(nodes, [&](const std::string& path, const Node&) {
        out.push_back({relative.empty() ? path : path::join(relative, path), Missing::What::Missing});
        return true;
    });
}

// The walk's `nodes` against what was `found` where they should be.
bool compare(const Node& found, const std::vector<Node>& nodes, std::string& relative, std::string_view file_system,
             const Between& between, Arrival& arrival) {
    if (between && !between()) {
        arrival.stopped = true;
        return false;
    }
    const FoldedNames names(found.children);
    for (const Node& node : nodes) {
        const RelativePath path(relative, node.entry.name);
        const std::size_t at = names.find(node.entry.name);
        const Node* there = at == FoldedNames::kNone ? nullptr : &found.children[at];
        const platform::FolderEntry* copied = there ? &there->entry : nullptr;
        if (!there) {
            arrival.missing.push_back({path.str(), Missing::What::Missing});
            all_missing(node.children, relative, arrival.missing);
        } else if (copied->folder != node.entry.folder) {
            arrival.missing.push_back({path.str(), Missing::What::OtherKind});
            all_missing(node.children, relative, arrival.missing);
        } else if (!node.entry.folder && copied->size != node.entry.size) {
            arrival.missing.push_back({path.str(), Missing::What::OtherSize});
        } else if (!node.entry.folder) {
            arrival.newest = std::max(arrival.newest, copied->modified);
            if (!backup_rules::same_time(node.entry.modified, copied->modified, file_system))
                arrival.missing.push_back({path.str(), Missing::What::Changed});
        } else if (!compare(*there, node.children, relative, file_system, between, arrival)) {
            return false;
        }
    }
    return true;
}

// What the list of entries that did not arrive says, in the language of the run.
struct ListText {
    Language language;
    const char* file_name; // in the backup folder
    const char* heading;   // followed by the stick's root
    const char* missing;
    const char* other_kind;
    const char* other_size;
    const char* changed;
};

constexpr ListText kListTexts[] = {
    {Language::German, "+Vemokeep_UNVOLLSTAENDIG.txt",
     "Diese Sicherung ist unvollst\xC3\xA4ndig. Diese Eintr\xC3\xA4ge fehlen von", "fehlt", "andere Art",
     "andere Gr\u00f6\u00dfe", "beim Kopieren ge\u00e4ndert"},
    {Language::English, "+Vemokeep_INCOMPLETE.txt", "This backup is incomplete. These entries did not arrive from",
     "missing", "other kind", "other size", "changed during the copy"},
};

const ListText& list_text(Language language) {
    return language == Language::English ? kListTexts[1] : kListTexts[0];
}

// A name for the list that no entry of the stick's root and nothing in the backup folder already has.
std::string list_file(platform::Files& files, const std::vector<platform::FolderEntry>& root, const std::string& folder,
                      const char* name) {
    const std::string base(name);
    const auto dot = base.rfind('.');
    for (int number = 1; number < 100; ++number) {
        const std::string candidate =
            number == 1 ? base : base.substr(0, dot) + "_" + std::to_string(number) + base.substr(dot);
        bool taken = false;
        for (const auto& entry : root)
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

void write_list(platform::Files& files, const Walk& walk, const std::string& stick_root, const std::string& folder,
                const Arrival& arrival, Language language) {
    const ListText& texts = list_text(language);
    const std::string path = list_file(files, walk.root, folder, texts.file_name);
    if (path.empty())
        return;
    std::string text = std::string(texts.heading) + " " + stick_root + "\r\n\r\n";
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

Arrival verify_arrival(platform::Files& files, const std::vector<Node>& copied, const std::string& backup_path,
                       std::string_view file_system, const Between& between) {
    Arrival arrival;
    // Every folder as the backup should hold it, listed beforehand.
    const std::optional<Node> found = walk_as_expected(files, backup_path, copied, between);
    if (!found) {
        arrival.stopped = true;
        return arrival;
    }
    std::string relative;
    compare(*found, copied, relative, file_system, between, arrival);
    return arrival;
}

Verdict verify_backup(platform::Files& files, const Walk& walk, const std::string& stick_root,
                      const std::string& backup_path, bool copy_succeeded, const Drive& drive,
                      std::string_view file_system, Language language, const Between& between) {
    const Arrival arrival = verify_arrival(files, walk.copied, backup_path, file_system, between);
    if (arrival.stopped)
        return {Reason{.why = Why::NotChecked, .drive = drive}};
    if (!arrival.missing.empty()) {
        write_list(files, walk, stick_root, backup_path, arrival, language);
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
                           .path = path::join(stick_root, arrival.missing.front().path),
                           .drive = drive,
                           .count = arrival.missing.size()}};
        return {Reason{
            .why = Why::Incomplete, .path = path::join(stick_root, first->path), .drive = drive, .count = count}};
    }
    if (!copy_succeeded)
        return {Reason{.why = Why::CopyFailed, .drive = drive}};
    return {Reason{}, arrival.newest};
}

} // namespace vk::backup
