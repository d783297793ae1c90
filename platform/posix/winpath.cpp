// Resolution of Windows-style paths against the drive map, matching existing names without regard to case.
#include "platform/posix/winpath.h"
#include "core/error.h"
#include "core/text.h"
#include "core/utf8.h"
#include "platform/posix/handles.h"
#include <dirent.h>
#include <sys/stat.h>

namespace vk::platform::posix {
namespace {

bool is_separator(char ch) {
    return ch == '\\' || ch == '/';
}

// A UTF-8 name's characters, upper-cased like the stick's file system, in UTF-16 units as Windows counts them
// (a "?" stands for half of a character beyond the BMP); stray bytes stand for themselves.
std::u32string folded(std::string_view name) {
    std::u32string out;
    for (std::size_t i = 0; i < name.size();) {
        const utf8::Char c = utf8::decode(name, i);
        if (c.valid) {
            const utf8::Utf16Units units = utf8::utf16_units(text::latin1_upper(c.code_point));
            out.append(units.begin(), units.end());
        } else {
            out += char32_t{0x110000u + static_cast<unsigned char>(name[i])}; // outside Unicode: equals only itself
        }
        i += c.length;
    }
    return out;
}

bool glob(std::u32string_view pattern, std::u32string_view name) {
    // Iterative matcher: remember the last '*' and retry from one character further on a mismatch.
    std::size_t p = 0, n = 0, star = std::u32string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != std::u32string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

} // namespace

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool same_name_nocase(std::string_view a, std::string_view b) {
    return folded(a) == folded(b);
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*")
        return true;
    return glob(folded(pattern), folded(name));
}

std::string find_entry_nocase(const std::string& folder, const std::string& name) {
    struct stat st {};
    if (::lstat(join(folder, name).c_str(), &st) == 0)
        return name;
    const Dir dir(::opendir(folder.c_str()));
    if (!dir)
        return name;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view candidate = entry->d_name;
        if (candidate != "." && candidate != ".." && same_name_nocase(candidate, name))
            return std::string(candidate);
    }
    return name;
}

WinPath::WinPath(std::map<char, std::string> drives, std::string_view working_directory) : drives_(std::move(drives)) {
    if (working_directory.size() < 2 || working_directory[1] != ':')
        throw Error("working directory needs a drive: " + std::string(working_directory));
    working_ = parse(working_directory);
    to_native(working_); // an unknown drive fails here, not at the first file access
}

WinPath::Parsed WinPath::parse(std::string_view path) const {
    if (path.find('\0') != std::string_view::npos)
        throw Error("path holds a NUL character");
    Parsed parsed = working_;
    std::string_view rest = path;
    if (rest.size() >= 2 && rest[1] == ':' && text::ascii_letter(rest[0])) {
        const char drive = text::ascii_lower(rest[0]);
        rest.remove_prefix(2);
        // "x:name" is relative to the working directory only on the working drive.
        if (drive != working_.drive || (!rest.empty() && is_separator(rest[0])))
            parsed.components.clear();
        parsed.drive = drive;
    } else if (!rest.empty() && is_separator(rest[0])) {
        parsed.components.clear();
    }
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !is_separator(rest[end]))
            ++end;
        const std::string_view component = rest.substr(start, end - start);
        if (component == "..")
            throw Error("path leaves its folder: " + std::string(path));
        if (!component.empty() && component != ".")
            parsed.components.emplace_back(component);
        start = end + 1;
    }
    return parsed;
}

std::string WinPath::to_native(const Parsed& parsed) const {
    const auto drive = drives_.find(parsed.drive);
    if (drive == drives_.end())
        throw Error(std::string("no such drive: ") + parsed.drive + ":");
    std::string native = drive->second;
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    for (const std::string& component : parsed.components)
        native = join(native, find_entry_nocase(native, component));
    return native;
}

std::string WinPath::resolve(std::string_view path) const {
    return to_native(parse(path));
}

std::string WinPath::resolve_parent(std::string_view path, std::string& last) const {
    Parsed parsed = parse(path);
    last.clear();
    if (!parsed.components.empty()) {
        last = std::move(parsed.components.back());
        parsed.components.pop_back();
    }
    return to_native(parsed);
}

} // namespace vk::platform::posix
