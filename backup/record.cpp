// Recording a complete backup.
#include "backup/record.h"
#include "core/backup_naming.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/path.h"
#include "core/product.h"
#include <algorithm>

namespace vk::backup {
namespace {

std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

std::vector<std::string> empty_folders(const std::vector<Node>& copied) {
    std::vector<std::string> found;
    visit_nodes(copied, [&found](const std::string& path, const Node& node) {
        if (node.entry.folder && node.children.empty())
            found.push_back(manifest::path_of(path));
        return true;
    });
    // Far from the most a record may hold, so that no number of empty folders costs a backup its record.
    std::size_t bytes = 0;
    for (const std::string& folder : found) {
        bytes += folder.size() + 16; // with its key and line end
        for (const unsigned char c : folder)
            if (c < 0x20 || c == 0x7F)
                return {};
    }
    if (bytes > backup_record::kMaxBytes / 2)
        return {};
    std::sort(found.begin(), found.end());
    return found;
}

Recorded record(const platform::System& system, const Destination& destination, const FoundDrive& stick,
                const std::string& identity, const Content& content) {
    Recorded recorded;
    const platform::Volume& volume = stick.volume;
    if (!volume.ready)
        return recorded;
    auto catalog = read_catalog(*system.files, destination.parent, {identity, volume.serial});
    // Without the other records the sequence is unknown, and a record with a wrong one could make a newer backup
    // count as older: none.
    if (!catalog)
        return recorded;
    const platform::Moment now = system.clock->now();
    const std::string ms = std::to_string(1000 + now.millisecond % 1000).substr(1);
    const backup_record::Record record{
        .folder = destination.name,
        .date = naming::date_stamp(now.date.year, now.date.month, now.date.day),
        .time = two(now.hour) + ":" + two(now.minute) + ":" + two(now.second) + "." + ms,
        .sequence = catalog->next_sequence(),
        .identity = identity,
        .serial = volume.serial,
        .label = volume.label,
        .files = content.tally.files,
        .folders = content.tally.folders,
        .bytes = content.tally.bytes,
        .newest = content.newest,
        .manifest = content.manifest_sha256.empty() ? std::string() : manifest::file_name(destination.name),
        .manifest_sha256 = content.manifest_sha256,
        .program = product::kFullVersion,
        .linking = content.linking,
        .empty_folders = content.empty_folders};
    recorded.sequence = record.sequence;
    const std::string text = backup_record::write(record);
    const std::string record_path = path::join(destination.parent, backup_record::file_name(destination.name));
    try {
        system.files->write_unicode_text(record_path, text);
        recorded.written =
            backup_record::read(system.files->read_unicode_text(record_path, backup_record::kMaxBytes)) == record;
    } catch (const Error&) {
        recorded.written = false;
    }
    if (recorded.written)
        catalog->add({destination.name, record});
    recorded.catalog = std::move(*catalog);
    return recorded;
}

} // namespace vk::backup
