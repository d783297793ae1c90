// Writing and reading backup records.
#include "core/backup_record.h"
#include "core/number.h"
#include "core/text.h"
#include <array>
#include <vector>

namespace vk::backup_record {

namespace {

constexpr std::array<const char*, 16> kKeys = {
    "Folder",  "Date",  "Time",   "Sequence", "StickIdentity",  "StickSerial", "StickLabel", "Files",
    "Folders", "Bytes", "Newest", "Manifest", "ManifestSHA256", "Program",     "Complete",   "Encoding"};
// A backup made with linking says after "Bytes" how many files it linked, copied and protected against
// writing; the first version with linking wrote the first two only.
constexpr std::size_t kLinkingAt = 10;
constexpr std::array<const char*, 3> kLinkingKeys = {"Linked", "Copied", "Protected"};
constexpr std::size_t kEarlierLinkingKeys = 2;
// What records of earlier versions hold, in ANSI text.
constexpr std::array<const char*, 10> kEarlierKeys = {"Folder", "Date",    "Time",  "StickSerial", "StickLabel",
                                                      "Files",  "Folders", "Bytes", "Program",     "Complete"};
constexpr const char* kEncoding = "UTF-8";
// The empty folders go after the check as comment lines, which every version's reader passes over: a record with
// them still reads in the versions before. The check does not cover them; the folder count does (see the header).
constexpr std::string_view kEmptyFolderPrefix = ";EmptyFolder=";
constexpr const char* kEmptyFoldersNote =
    "; The folders without files or folders in them, for the check of this backup:\r\n";
constexpr const char* kComplete = "yes";

// FNV-1a over "key=value\n" of every value line, so an editor's line ends leave it valid.
std::uint32_t check_of(const std::vector<std::pair<std::string, std::string>>& values) {
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](std::string_view text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 16777619u;
        }
    };
    for (const auto& [key, value] : values) {
        add(key);
        add("=");
        add(value);
        add("\n");
    }
    return hash;
}

std::string hex8(std::uint32_t value) {
    return number::hex_text(value, 8);
}

bool digits_at(std::string_view text, std::initializer_list<std::size_t> places) {
    for (std::size_t i : places)
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

bool valid_date(std::string_view d) {
    return d.size() == 10 && d[4] == '-' && d[7] == '-' && digits_at(d, {0, 1, 2, 3, 5, 6, 8, 9});
}

bool valid_time(std::string_view t) {
    return t.size() == 12 && t[2] == ':' && t[5] == ':' && t[8] == '.' && digits_at(t, {0, 1, 3, 4, 6, 7, 9, 10, 11});
}

std::optional<std::uint32_t> parse_serial(std::string_view text) {
    if (text.size() != 9 || text[4] != '-')
        return std::nullopt;
    const auto high = number::hex_digits(text.substr(0, 4), number::HexLetters::UpperOnly);
    const auto low = number::hex_digits(text.substr(5), number::HexLetters::UpperOnly);
    if (!high || !low)
        return std::nullopt;
    return static_cast<std::uint32_t>(*high << 16 | *low);
}

bool has_control(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

bool lower_hex(std::string_view text, std::size_t digits) {
    if (text.size() != digits)
        return false;
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'f'))
            return false;
    return true;
}

// Empty where the stick could be given none (a write-protected stick): such a record is never any stick's.
bool valid_identity(std::string_view text) {
    if (text.empty())
        return true;
    if (text.size() != 32)
        return false;
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'F'))
            return false;
    return true;
}

std::vector<std::pair<std::string, std::string>> values_of(const Record& r) {
    std::vector<std::pair<std::string, std::string>> values = {{"Folder", r.folder},
                                                               {"Date", r.date},
                                                               {"Time", r.time},
                                                               {"Sequence", std::to_string(r.sequence)},
                                                               {"StickIdentity", r.identity},
                                                               {"StickSerial", serial_text(r.serial)},
                                                               {"StickLabel", r.label},
                                                               {"Files", std::to_string(r.files)},
                                                               {"Folders", std::to_string(r.folders)},
                                                               {"Bytes", std::to_string(r.bytes)},
                                                               {"Newest", std::to_string(r.newest)},
                                                               {"Manifest", r.manifest},
                                                               {"ManifestSHA256", r.manifest_sha256},
                                                               {"Program", r.program},
                                                               {"Complete", kComplete},
                                                               {"Encoding", kEncoding}};
    if (r.linking)
        values.insert(values.begin() + kLinkingAt, {{"Linked", std::to_string(r.linking->linked)},
                                                    {"Copied", std::to_string(r.linking->copied)},
                                                    {"Protected", std::to_string(r.linking->protected_files)}});
    return values;
}

using Values = std::vector<std::pair<std::string, std::string>>;

// The value of `key`; the caller has matched the keys against one of the key lists.
std::string_view value_of(const Values& values, std::string_view key) {
    for (const auto& [k, v] : values)
        if (k == key)
            return v;
    return {};
}

// Whether the values have exactly `keys`, with the first `linking` of the linking keys after "Bytes".
template <std::size_t N>
bool keys_are(const Values& values, const std::array<const char*, N>& keys, std::size_t linking = 0) {
    if (values.size() != N + linking)
        return false;
    for (std::size_t i = 0, k = 0; i < values.size(); ++i) {
        const bool counted = i >= kLinkingAt && i < kLinkingAt + linking;
        if (values[i].first != (counted ? kLinkingKeys[i - kLinkingAt] : keys[k++]))
            return false;
    }
    return true;
}

} // namespace

std::string file_name(std::string_view folder) {
    return std::string(folder) + ".ini";
}

std::string serial_text(std::uint32_t serial) {
    const std::string hex = hex8(serial);
    return hex.substr(0, 4) + "-" + hex.substr(4);
}

std::optional<std::uint32_t> serial_from_text(std::string_view text) {
    return parse_serial(text);
}

std::string write(const Record& record) {
    const auto values = values_of(record);
    std::string text =
        "; A complete backup made by +Vemokeep, in UTF-8. Changing this file makes the program forget it.\r\n";
    text += "[" + std::string(kSection) + "]\r\n";
    for (const auto& [key, value] : values)
        text += key + "=" + value + "\r\n";
    text += "Check=" + hex8(check_of(values)) + "\r\n";
    if (!record.empty_folders.empty())
        text += kEmptyFoldersNote;
    for (const std::string& folder : record.empty_folders)
        text += std::string(kEmptyFolderPrefix) + folder + "\r\n";
    return text;
}

std::optional<Record> read(std::string_view text) {
    if (text.size() > kMaxBytes)
        return std::nullopt;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Values values;
    std::vector<std::string> empty_folders;
    std::optional<std::string> check;
    bool in_section = false;
    while (!text.empty()) {
        const std::string_view line = text::take_line(text);
        if (line.starts_with(kEmptyFolderPrefix)) {
            empty_folders.emplace_back(line.substr(kEmptyFolderPrefix.size()));
            continue;
        }
        if (line.empty() || line.front() == ';')
            continue;
        if (!in_section) {
            if (line != "[" + std::string(kSection) + "]")
                return std::nullopt;
            in_section = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (check || equals == std::string_view::npos || has_control(line))
            return std::nullopt; // nothing may follow the check, and every line is a value
        const std::string key(line.substr(0, equals));
        const std::string value(line.substr(equals + 1));
        if (key == "Check") {
            check = value;
            continue;
        }
        if (values.size() >= kKeys.size() + kLinkingKeys.size())
            return std::nullopt;
        values.emplace_back(key, value);
    }
    const bool protecting = keys_are(values, kKeys, kLinkingKeys.size());
    const bool linking = protecting || keys_are(values, kKeys, kEarlierLinkingKeys);
    const bool current = linking || keys_are(values, kKeys);
    if (!check || !(current || keys_are(values, kEarlierKeys)) || *check != hex8(check_of(values)))
        return std::nullopt;

    Record r;
    r.folder = value_of(values, "Folder");
    r.date = value_of(values, "Date");
    r.time = value_of(values, "Time");
    const auto serial = parse_serial(value_of(values, "StickSerial"));
    r.label = value_of(values, "StickLabel");
    const auto files = number::decimal_digits(value_of(values, "Files")),
               folders = number::decimal_digits(value_of(values, "Folders")),
               bytes = number::decimal_digits(value_of(values, "Bytes"));
    r.program = value_of(values, "Program");
    const bool complete = value_of(values, "Complete") == kComplete;
    const bool plain_name =
        !r.folder.empty() && r.folder.find_first_of("\\/:") == std::string::npos && r.folder != "." && r.folder != "..";
    if (!complete || !serial || !files || !folders || !bytes || !valid_date(r.date) || !valid_time(r.time) ||
        !plain_name)
        return std::nullopt;
    if (current) {
        const auto sequence = number::decimal_digits(value_of(values, "Sequence")),
                   newest = number::decimal_digits(value_of(values, "Newest"));
        r.identity = value_of(values, "StickIdentity");
        r.manifest = value_of(values, "Manifest");
        r.manifest_sha256 = value_of(values, "ManifestSHA256");
        const bool manifest_named = r.manifest.empty()
                                        ? r.manifest_sha256.empty()
                                        : r.manifest == r.folder + ".sha256" && lower_hex(r.manifest_sha256, 64);
        if (!sequence || !newest || !valid_identity(r.identity) || !manifest_named ||
            value_of(values, "Encoding") != kEncoding)
            return std::nullopt;
        r.sequence = *sequence;
        r.newest = *newest;
    }
    if (linking) {
        const auto linked = number::decimal_digits(value_of(values, "Linked")),
                   copied = number::decimal_digits(value_of(values, "Copied"));
        const auto protected_files =
            protecting ? number::decimal_digits(value_of(values, "Protected")) : std::optional<std::uint64_t>(0);
        // Compared without a sum, which a huge count could wrap around to the files' number.
        if (!linked || !copied || !protected_files || !files || *linked > *files || *copied != *files - *linked ||
            *protected_files > *files)
            return std::nullopt;
        r.linking = Record::Linking{*linked, *copied, *protected_files};
    }
    r.serial = *serial;
    r.empty_folders = std::move(empty_folders);
    r.files = *files;
    r.folders = *folders;
    r.bytes = *bytes;
    return r;
}

} // namespace vk::backup_record
