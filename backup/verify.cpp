// The check after the copy: every entry of the walk in the backup.
#include "backup/verify.h"
#include "backup/missing_list.h"
#include "backup/workers.h"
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

} // namespace

Arrival verify_arrival(platform::Files& files, const std::vector<Node>& copied, const Destination& destination,
                       const FoundDrive& target, const Between& between) {
    Arrival arrival;
    // Every folder as the backup should hold it, listed beforehand.
    const std::optional<Node> found = walk_as_expected(files, destination.path(), copied, between);
    if (!found) {
        arrival.stopped = true;
        return arrival;
    }
    std::string relative;
    compare(*found, copied, relative, target.volume.file_system, between, arrival);
    return arrival;
}

Verdict verify_backup(platform::Files& files, const Walk& walk, const FoundDrive& stick, const Destination& destination,
                      const FoundDrive& target, bool copy_succeeded, Language language, const Between& between) {
    const Drive& drive = target.drive;
    const std::string stick_root = stick.root();
    const Arrival arrival = verify_arrival(files, walk.copied, destination, target, between);
    if (arrival.stopped)
        return {Reason{.why = Why::NotChecked, .drive = drive}};
    if (!arrival.missing.empty()) {
        write_missing_list(files, walk.root, stick_root, destination.path(), arrival.missing, language);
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
