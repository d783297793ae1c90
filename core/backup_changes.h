// What changed from one backup of a stick to the next, from their manifests and listings alone: no file is read.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk::backup_changes {

// A file of a backup: its manifest path ("a/b.txt") and digest, and what the folder's listing shows of it.
struct File {
    std::string path;
    std::string sha256;         // hex, from the manifest
    std::uint64_t size = 0;     // from the listing
    std::uint64_t modified = 0; // last write, FILETIME ticks, from the listing
};

enum class Mark {
    Added,
    Changed,
    // The same size and last-write time, another content: a program that keeps a file's time, or damage.
    ContentOnly,
    Removed,
};

struct Change {
    std::string path;
    Mark mark = Mark::Changed;
    bool operator==(const Change&) const = default;
};

struct Summary {
    std::size_t added = 0, changed = 0, removed = 0; // `changed` counts the content-only ones too
    bool operator==(const Summary&) const = default;
};

struct Changes {
    std::vector<Change> list; // in path order; paths compared exactly, so a name changed only in case is one
                              // removed and one added
    Summary summary;
};

// `after` against `before`, each file once (as a manifest holds it).
Changes compare(const std::vector<File>& before, const std::vector<File>& after);

// "+12 ~3 −1", the minus a true minus sign.
std::string summary_text(const Summary& summary);

// A date as the records write it ("yyyy-mm-dd"); false when the text is none.
struct Day {
    int year = 0, month = 0, day = 0;
};
bool read_date(std::string_view text, Day& day);
// The days from `from` to `to`; negative when `to` is earlier.
long days_between(const Day& from, const Day& to);

} // namespace vk::backup_changes
