// The manifest's lines, read back only when each is one this program could have written.
#include "core/manifest.h"
#include "core/error.h"
#include "core/utf8.h"
#include <algorithm>

namespace vk::manifest {
namespace {

constexpr std::size_t kHexDigits = 64;
constexpr std::string_view kSeparator = "  "; // `sha256sum`'s text mode

bool by_path(const Entry& a, const Entry& b) {
    return a.path < b.path; // std::string compares its bytes unsigned
}

bool valid_digest(std::string_view text) {
    return text.size() == kHexDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool valid_text(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Char c = utf8::decode(text, at);
        if (!c.valid || c.code_point == 0)
            return false;
        at += c.length;
    }
    return true;
}

// Every name between separators says something: none empty, none of dots and blanks alone, which Windows
// would read as this folder, its parent or nothing. A backslash separates there, so it counts here too.
bool valid_path(std::string_view path) {
    if (!valid_text(path))
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\')
            continue;
        if (path.substr(start, i - start).find_first_not_of(". ") == std::string_view::npos)
            return false;
        start = i + 1;
    }
    return true;
}

bool valid_folder(std::string_view folder) {
    return valid_path(folder) && folder.find_first_of("/\\") == std::string_view::npos;
}

bool needs_escape(std::string_view name) {
    return name.find_first_of("\\\n\r") != std::string_view::npos;
}

void append_escaped(std::string& out, std::string_view name) {
    for (char c : name) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

std::optional<std::string> unescaped(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        if (++i == name.size())
            return std::nullopt;
        switch (name[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<Entry> read_line(std::string_view line, std::string_view folder) {
    const bool escaped = !line.empty() && line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);
    if (line.size() < kHexDigits + kSeparator.size() || line.substr(kHexDigits, kSeparator.size()) != kSeparator)
        return std::nullopt;
    Entry entry;
    entry.sha256 = line.substr(0, kHexDigits);
    if (!valid_digest(entry.sha256))
        return std::nullopt;
    std::string name(line.substr(kHexDigits + kSeparator.size()));
    if (escaped) {
        std::optional<std::string> plain = unescaped(name);
        if (!plain)
            return std::nullopt;
        name = std::move(*plain);
    }
    if (name.size() <= folder.size() || name.compare(0, folder.size(), folder) != 0 || name[folder.size()] != '/')
        return std::nullopt;
    entry.path = name.substr(folder.size() + 1);
    if (!valid_path(entry.path))
        return std::nullopt;
    return entry;
}

bool has_duplicates(const std::vector<Entry>& sorted) {
    return std::adjacent_find(sorted.begin(), sorted.end(),
                              [](const Entry& a, const Entry& b) { return a.path == b.path; }) != sorted.end();
}

} // namespace

std::string file_name(std::string_view folder) {
    return std::string(folder) + ".sha256";
}

std::string path_of(std::string_view below) {
    std::string path(below);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string hex(std::string_view digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (unsigned char byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string write(std::string_view folder, const std::vector<Entry>& entries) {
    if (!valid_folder(folder))
        throw Error("a manifest cannot name the folder \"" + std::string(folder) + "\"");
    std::vector<Entry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(), by_path);
    if (has_duplicates(sorted))
        throw Error("a manifest names a file once");
    std::string text;
    for (const Entry& entry : sorted) {
        if (!valid_digest(entry.sha256) || !valid_path(entry.path))
            throw Error("a manifest cannot hold the entry \"" + entry.path + "\"");
        const std::string name = std::string(folder) + '/' + entry.path;
        const bool escape = needs_escape(name);
        if (escape)
            text += '\\';
        text += entry.sha256;
        text += kSeparator;
        if (escape)
            append_escaped(text, name);
        else
            text += name;
        text += '\n';
    }
    return text;
}

std::optional<std::vector<Entry>> read(std::string_view text, std::string_view folder) {
    if (!valid_folder(folder))
        return std::nullopt;
    std::vector<Entry> entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        std::optional<Entry> entry = read_line(line, folder);
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    std::sort(entries.begin(), entries.end(), by_path);
    if (has_duplicates(entries))
        return std::nullopt;
    return entries;
}

Comparison compare(const std::vector<Entry>& manifest, const std::vector<Entry>& found) {
    std::vector<Entry> expected = manifest, actual = found;
    std::sort(expected.begin(), expected.end(), by_path);
    std::sort(actual.begin(), actual.end(), by_path);
    Comparison result;
    auto e = expected.begin();
    auto a = actual.begin();
    while (e != expected.end() || a != actual.end()) {
        if (a == actual.end() || (e != expected.end() && e->path < a->path)) {
            result.missing.push_back((e++)->path);
        } else if (e == expected.end() || a->path < e->path) {
            result.added.push_back((a++)->path);
        } else {
            if (e->sha256 != a->sha256)
                result.changed.push_back(e->path);
            ++e;
            ++a;
        }
    }
    return result;
}

} // namespace vk::manifest
