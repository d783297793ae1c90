// Trees, files and dates through the wide Win32 file functions, so that any name survives.
#include "tests/e2e/disk.h"
#include "core/path.h"
#include "platform/win32/handles.h"
#include "tools/windriver/ui.h"
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace vk::e2e {
namespace {

constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;

[[noreturn]] void fail(const char* what, const std::wstring& path) {
    throw std::runtime_error(std::string(what) + " " + utf8(path) + " (error " + std::to_string(GetLastError()) + ")");
}

template <class Visit> void each_entry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW found;
    const platform::win32::FindHandle search(
        FindFirstFileExW(path::join(folder, L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
    if (!search)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            visit(name, found.dwFileAttributes);
    } while (FindNextFileW(search.get(), &found));
}

void walk(const std::wstring& root, const std::wstring& relative, Tree& tree) {
    each_entry(relative.empty() ? root : path::join(root, relative), [&](const std::wstring& name, DWORD attributes) {
        const std::wstring path = relative.empty() ? name : path::join(relative, name);
        Entry entry;
        entry.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.attributes = attributes & kKept;
        if (!entry.folder)
            entry.bytes = read_file(path::join(root, path));
        tree[path] = std::move(entry);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            walk(root, path, tree);
    });
}

std::string describe(const Entry& entry) {
    std::ostringstream out;
    out << (entry.folder ? "folder" : std::to_string(entry.bytes.size()) + " bytes");
    if (entry.attributes & FILE_ATTRIBUTE_HIDDEN)
        out << " hidden";
    if (entry.attributes & FILE_ATTRIBUTE_SYSTEM)
        out << " system";
    if (entry.attributes & FILE_ATTRIBUTE_READONLY)
        out << " read-only";
    return out.str();
}

} // namespace

Tree snapshot(const std::wstring& folder) {
    Tree tree;
    walk(folder, L"", tree);
    return tree;
}

Tree outside(const Tree& tree, const std::wstring& top) {
    Tree rest;
    for (const auto& [path, entry] : tree)
        if (_wcsicmp(path.c_str(), top.c_str()) != 0 &&
            _wcsnicmp(path.c_str(), (top + L"\\").c_str(), top.size() + 1) != 0)
            rest.emplace(path, entry);
    return rest;
}

std::vector<std::string> differences(const Tree& expected, const Tree& actual, Folders folders, std::size_t most) {
    std::vector<std::string> found;
    std::size_t more = 0;
    const auto note = [&](std::string line) {
        if (found.size() < most)
            found.push_back(std::move(line));
        else
            ++more;
    };
    for (const auto& [path, entry] : expected) {
        const auto it = actual.find(path);
        if (it == actual.end())
            note("missing: " + utf8(path) + " (" + describe(entry) + ")");
        else if (it->second.folder != entry.folder || it->second.bytes.size() != entry.bytes.size() ||
                 (it->second.attributes != entry.attributes && (!entry.folder || folders == Folders::KeepAttributes)))
            note("differs: " + utf8(path) + " is " + describe(it->second) + ", not " + describe(entry));
        else if (it->second.bytes != entry.bytes)
            note("differs: " + utf8(path) + " has other bytes");
    }
    for (const auto& [path, entry] : actual)
        if (!expected.contains(path))
            note("extra: " + utf8(path) + " (" + describe(entry) + ")");
    if (more)
        found.push_back("... and " + std::to_string(more) + " more");
    return found;
}

void wipe(const std::wstring& folder) {
    each_entry(folder, [&](const std::wstring& name, DWORD attributes) {
        const std::wstring path = path::join(folder, name);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            wipe(path);
            if (!RemoveDirectoryW(path.c_str()))
                fail("cannot remove", path);
        } else if (!DeleteFileW(path.c_str())) {
            fail("cannot delete", path);
        }
    });
}

void make_folder(const std::wstring& path, DWORD attributes) {
    if (!CreateDirectoryW(path.c_str(), nullptr))
        fail("cannot make folder", path);
    if (attributes && !SetFileAttributesW(path.c_str(), attributes))
        fail("cannot set attributes of", path);
}

void copy_tree(const std::wstring& from, const std::wstring& to) {
    each_entry(from, [&](const std::wstring& name, DWORD attributes) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            make_folder(path::join(to, name));
            copy_tree(path::join(from, name), path::join(to, name));
        } else if (!CopyFileW(path::join(from, name).c_str(), path::join(to, name).c_str(), TRUE)) {
            fail("cannot copy", path::join(from, name));
        }
    });
}

void write_file(const std::wstring& path, const std::string& bytes, DWORD attributes) {
    platform::win32::FileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        fail("cannot create", path);
    DWORD wrote = 0;
    const BOOL ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
    file.close(); // before the attributes change
    if (!ok || wrote != bytes.size())
        fail("cannot write", path);
    if (attributes && !SetFileAttributesW(path.c_str(), attributes))
        fail("cannot set attributes of", path);
}

std::string read_file(const std::wstring& path) {
    const platform::win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        fail("cannot open", path);
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    return bytes;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void rewrite_keeping_time(const std::wstring& path, const std::string& bytes) {
    FILETIME written{};
    {
        const platform::win32::FileHandle file(
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file || !GetFileTime(file.get(), nullptr, nullptr, &written))
            fail("cannot read the time of", path);
    }
    if (read_file(path).size() != bytes.size())
        throw std::runtime_error("not of the size of " + utf8(path) + ": " + std::to_string(bytes.size()) + " bytes");
    write_file(path, bytes);
    const platform::win32::FileHandle file(
        CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file || !SetFileTime(file.get(), nullptr, nullptr, &written))
        fail("cannot put back the time of", path);
}

std::optional<Identity> identity_of(const std::wstring& path) {
    const platform::win32::FileHandle file(CreateFileW(
        path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info))
        return std::nullopt;
    return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, info.nNumberOfLinks};
}

std::vector<std::wstring> names_in(const std::wstring& folder) {
    std::vector<std::wstring> names;
    each_entry(folder, [&](const std::wstring& name, DWORD) { names.push_back(name); });
    return names;
}

std::wstring date_stamp(const SYSTEMTIME& day) {
    wchar_t text[16];
    swprintf(text, 16, L"%04u-%02u-%02u", day.wYear, day.wMonth, day.wDay);
    return text;
}

std::wstring today_stamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return date_stamp(now);
}

IniFile parse_ini(const std::string& bytes) {
    IniFile ini;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']')
            ini.emplace_back(line.substr(1, line.size() - 2), std::vector<std::string>{});
        else if (!ini.empty())
            ini.back().second.push_back(line);
        else
            ini.emplace_back("", std::vector<std::string>{line});
    }
    return ini;
}

std::map<std::string, std::string> record_at(const std::wstring& path) {
    std::map<std::string, std::string> values;
    if (!exists(path))
        return values;
    for (const auto& [section, lines] : parse_ini(read_file(path)))
        if (section == "+Vemokeep backup")
            for (const std::string& line : lines)
                values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return values;
}

} // namespace vk::e2e
