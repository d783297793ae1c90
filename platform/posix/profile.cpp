// The settings file's profile strings, behaving like the Windows functions for what the program writes and reads.
#include "core/error.h"
#include "core/text.h"
#include "platform/posix/rawfile.h"
#include "platform/posix/services.h"
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace vk::platform::posix {
namespace {

// One line of the file: its text [begin, end) and its line end [end, next). Offsets keep other lines byte-exact.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

enum class Kind { Blank, Comment, Section, Entry, Other };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;  // section name or key
    std::string_view value; // entry value, unquoted
};

// LF, CR LF and a lone CR all end a line, as in files edited on any system.
std::vector<Line> split_lines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    // A UTF-8 byte-order mark belongs to no line, so the first section name reads without it.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    while (pos < bytes.size()) {
        Line line{pos, pos, pos};
        while (line.end < bytes.size() && bytes[line.end] != '\r' && bytes[line.end] != '\n')
            ++line.end;
        line.next = line.end;
        if (line.next < bytes.size() && bytes[line.next] == '\r')
            ++line.next;
        if (line.next < bytes.size() && bytes[line.next] == '\n')
            ++line.next;
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

Parsed parse(std::string_view bytes, const Line& line) {
    const std::string_view text = text::trim_blanks(bytes.substr(line.begin, line.end - line.begin));
    if (text.empty())
        return {Kind::Blank, {}, {}};
    if (text.front() == ';')
        return {Kind::Comment, {}, {}};
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        return {
            Kind::Section, text::trim_blanks(text.substr(1, close == std::string_view::npos ? close : close - 1)), {}};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {Kind::Other, {}, {}};
    std::string_view value = text::trim_blanks(text.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return {Kind::Entry, text::trim_blanks(text.substr(0, equals)), value};
}

// The first section of that name wins, as does the first of repeated keys.
std::optional<std::size_t> find_section(const CodePage& code_page, std::string_view bytes,
                                        const std::vector<Line>& lines, std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed parsed = parse(bytes, lines[i]);
        if (parsed.kind == Kind::Section && code_page.same_nocase(parsed.name, name))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> read_file(const WinPath& paths, std::string_view path) {
    try {
        return read_bytes(paths.resolve(path), kMaxSettingsBytes);
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

std::string PosixProfile::get_string(std::string_view section, std::string_view key, std::size_t capacity,
                                     std::string_view path) {
    const std::optional<std::string> bytes = read_file(paths_, path);
    if (!bytes || capacity == 0)
        return {};
    const std::string wanted_section = code_page_.to_ansi(text::trim_blanks(section));
    const std::string wanted_key = code_page_.to_ansi(text::trim_blanks(key));
    const std::vector<Line> lines = split_lines(*bytes);
    const auto start = find_section(code_page_, *bytes, lines, wanted_section);
    if (!start)
        return {};
    for (std::size_t i = *start + 1; i < lines.size(); ++i) {
        const Parsed parsed = parse(*bytes, lines[i]);
        if (parsed.kind == Kind::Section)
            break;
        if (parsed.kind == Kind::Entry && code_page_.same_nocase(parsed.name, wanted_key))
            // The buffer counts ANSI characters, so the cut comes before the conversion.
            return code_page_.from_ansi(code_page_.cut(parsed.value, capacity - 1));
    }
    return {};
}

void PosixProfile::write_string(std::string_view section, std::string_view key, std::string_view value,
                                std::string_view path) {
    try {
        const std::string native = paths_.resolve(path);
        std::string bytes;
        struct stat st {};
        if (::stat(native.c_str(), &st) == 0)
            bytes = read_bytes(native, kMaxSettingsBytes); // a larger file stays as it is
        const std::string name = code_page_.to_ansi(text::trim_blanks(section));
        const std::string wanted_key = code_page_.to_ansi(text::trim_blanks(key));
        const std::string entry = wanted_key + "=" + code_page_.to_ansi(value);
        const std::vector<Line> lines = split_lines(bytes);

        const auto start = find_section(code_page_, bytes, lines, name);
        if (!start) {
            if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')
                bytes += "\r\n";
            bytes += "[" + name + "]\r\n" + entry + "\r\n";
            write_bytes(native, bytes);
            return;
        }
        std::size_t last = *start; // the new key goes after the section's last line that is not blank
        for (std::size_t i = *start + 1; i < lines.size(); ++i) {
            const Parsed parsed = parse(bytes, lines[i]);
            if (parsed.kind == Kind::Section)
                break;
            if (parsed.kind == Kind::Entry && code_page_.same_nocase(parsed.name, wanted_key)) {
                // The stored spelling of the key stays; only the line's text changes, not its line end.
                const std::string replaced = std::string(parsed.name) + "=" + code_page_.to_ansi(value);
                bytes.replace(lines[i].begin, lines[i].end - lines[i].begin, replaced);
                write_bytes(native, bytes);
                return;
            }
            if (parsed.kind != Kind::Blank)
                last = i;
        }
        const Line& after = lines[last];
        if (after.next == after.end)
            bytes.insert(after.next, "\r\n" + entry + "\r\n");
        else
            bytes.insert(after.next, entry + "\r\n");
        write_bytes(native, bytes);
    } catch (const Error&) {
        // The settings file is best effort: a missing folder or a read-only stick stores nothing.
    }
}

} // namespace vk::platform::posix
