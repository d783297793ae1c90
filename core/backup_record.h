// The record of a complete backup: a small INI text beside the backup folder, readable in an editor,
// that names the stick it came from. A record that does not read back exactly is no record.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::backup_record {

inline constexpr const char* kSection = "+Vemokeep backup";

// The most a record file may hold; a larger file is no record.
inline constexpr std::size_t kMaxBytes = 64 * 1024;

struct Record {
    std::string folder; // the backup folder's name, without its path
    std::string date;   // yyyy-mm-dd, local: shown, never used to choose
    std::string time;   // hh:mm:ss.mmm, local
    // One more than the highest of this stick's records on the target when it was made: the order of the
    // stick's backups, whatever the clocks of the machines that made them said. 0 in records of earlier
    // versions, which carry no identity either.
    std::uint64_t sequence = 0;
    std::string identity;     // the stick's identity (32 hex digits); empty in records of earlier versions
    std::uint32_t serial = 0; // the stick's volume serial number
    std::string label;        // the stick's volume label, may be empty
    std::uint64_t files = 0, folders = 0, bytes = 0;
    // The latest last-write time of a file in the backup folder as the check found it (FILETIME ticks);
    // with the counts, what the folder must still show to count as unchanged. 0 in earlier records.
    std::uint64_t newest = 0;
    // The content manifest beside the record ("<folder>.sha256") and the SHA-256 of its bytes (64 lower-case hex
    // digits), so that a damaged manifest is known as damaged; both empty where there is none.
    std::string manifest;
    std::string manifest_sha256;
    std::string program; // name and version of the program that made it
    // Of a backup made with linking: how many of its files are links to the one before's and how many were
    // copied, and how many are protected against writing (0 in records of the first version with linking,
    // which wrote no such count). Unset in a backup made without linking, whose record keeps the form without
    // these keys.
    struct Linking {
        std::uint64_t linked = 0, copied = 0, protected_files = 0;
        bool operator==(const Linking&) const = default;
    };
    std::optional<Linking> linking;
    // The backup's folders that hold nothing (paths below it with '/', sorted); with their parents and those of
    // the manifest's files, every folder the backup holds. Comment lines to the readers of earlier versions, and
    // not under the check: a list that does not add up to `folders` that way names nothing, and the check then
    // knows those folders by their number alone, as for a record that has none.
    std::vector<std::string> empty_folders{};
    bool operator==(const Record&) const = default;
};

// "<folder>.ini": the record's file name, beside the folder in the target's +Vemokeep.
std::string file_name(std::string_view folder);

// As the system shows a volume serial number: "1A2B-3C4D".
std::string serial_text(std::uint32_t serial);
// The serial number from that text; nothing when it is not in that form.
std::optional<std::uint32_t> serial_from_text(std::string_view text);

// The record as UTF-8 text, CR LF lines, its values ending with the complete line and a check over every value;
// after the check the empty folders, a comment line each.
std::string write(const Record& record);

// The record, or nothing when the text is damaged, edited, incomplete or not a record: any change of
// a value breaks the check; line ends and blank or comment lines do not matter. Records of earlier
// versions read with sequence, identity and newest left 0 and empty, and those without linking without it.
std::optional<Record> read(std::string_view text);

} // namespace vk::backup_record
