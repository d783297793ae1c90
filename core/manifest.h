// The content manifest of a complete backup: "<folder>.sha256" beside its record, one line a file in the
// form `sha256sum` writes, so that `sha256sum -c` run beside the folder checks the backup without us.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::manifest {

struct Entry {
    std::string path;   // below the backup folder, '/' between names, UTF-8
    std::string sha256; // 64 lower-case hex digits
    bool operator==(const Entry&) const = default;
};

// "<folder>.sha256": the manifest's file name, beside the folder in the target's +Vemokeep.
std::string file_name(std::string_view folder);

// A path below the backup folder as the file system takes it ("a\\b.txt") in the manifest's form ("a/b.txt").
std::string path_of(std::string_view below);

// A digest's bytes as lower-case hex.
std::string hex(std::string_view digest);

// The manifest as UTF-8 text without a byte order mark, LF lines sorted by path bytewise:
// `<sha256>  <folder>/<path>`. A name holding a backslash, LF or CR is written as `sha256sum` writes it,
// behind a backslash that starts the line, with those three escaped. vk::Error for an entry that read would
// refuse (see there) or a path given twice, so a manifest that is written always reads back.
std::string write(std::string_view folder, const std::vector<Entry>& entries);

// The entries, sorted by path, or nothing when the text is damaged or not this folder's manifest: a line
// not of that form, a path outside `folder` (compared exactly), a path with an empty name or one of dots
// and blanks alone (".." among them; '\' counts as a separator too, as Windows reads it), a NUL or bytes
// that are not UTF-8, a path given twice. CR LF line ends, a last line without its end and blank lines are
// taken, as `sha256sum -c` takes them.
std::optional<std::vector<Entry>> read(std::string_view text, std::string_view folder);

// What a check found against the manifest, each list in path order. Paths are compared exactly: a file
// whose name changed only in case is missing under its old name and added under its new one.
struct Comparison {
    std::vector<std::string> missing; // in the manifest, not found
    std::vector<std::string> changed; // found with another digest
    std::vector<std::string> added;   // found, not in the manifest
    bool intact() const { return missing.empty() && changed.empty() && added.empty(); }
};
Comparison compare(const std::vector<Entry>& manifest, const std::vector<Entry>& found);

} // namespace vk::manifest
