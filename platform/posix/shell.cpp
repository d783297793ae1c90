// The shell's copy (FO_COPY) and delete (FO_DELETE, with a Recycle Bin of our own) done directly on the Linux
// folders, and opening documents with xdg-open.
#include "core/error.h"
#include "core/shell_record.h"
#include "platform/posix/dosattr.h"
#include "platform/posix/handles.h"
#include "platform/posix/services.h"
#include "platform/posix/winpath.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vk::platform::posix {
namespace {

constexpr int kErrorFileNotFound = 2;
constexpr int kErrorCancelled = 0x4C7;
constexpr int kDeInvalidFiles = 0x7C;
constexpr int kErrorUnknown = 0x402;

std::vector<std::string> split_list(const CodePage& code_page, std::string_view list) {
    std::vector<std::string> items;
    while (!list.empty() && list.front() != '\0') {
        const std::size_t end = std::min(list.find('\0'), list.size());
        // The ANSI entry point sees each path in the code page: a character it lacks arrives as "?".
        items.push_back(code_page.from_ansi(code_page.to_ansi(list.substr(0, end))));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return items;
}

// The path through every link, or empty when there is no such entry.
std::string real_path(const std::string& native) {
    char* real = ::realpath(native.c_str(), nullptr);
    if (!real)
        return {};
    std::string path = real;
    std::free(real);
    return path;
}

std::vector<std::string> entries_of(const std::string& folder) {
    std::vector<std::string> names;
    const Dir dir(::opendir(folder.c_str()));
    if (!dir)
        throw Error("cannot list " + folder);
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One entry to copy; the whole list is taken before anything is written, so a destination inside the
// source (a drive copied into a folder on itself) never feeds the copy its own output.
struct Entry {
    std::string source;
    std::string name;
    std::ptrdiff_t parent = -1; // index of the folder entry it lies in, -1 for the destination itself
    bool folder = false;
    bool listed = true; // false when the folder's content could not be read
};

void add_tree(std::vector<Entry>& entries, const std::string& source, const std::string& name, std::ptrdiff_t parent) {
    struct stat st {
    }, link{};
    const bool readable = ::stat(source.c_str(), &st) == 0;
    const bool is_link = ::lstat(source.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    entries.push_back({source, name, parent, readable && S_ISDIR(st.st_mode)});
    // A linked folder is copied as a folder but not entered: links may loop, and FAT has none.
    if (!entries.back().folder || is_link)
        return;
    const auto self = static_cast<std::ptrdiff_t>(entries.size() - 1);
    std::vector<std::string> children;
    try {
        children = entries_of(source);
    } catch (const Error&) {
        entries.back().listed = false;
    }
    for (const std::string& child : children)
        add_tree(entries, join(source, child), child, self);
}

void copy_dos_bits(const std::string& source, const std::string& target) {
    if (const std::uint32_t bits = read_dos_bits(source); bits != 0)
        write_dos_bits(target, bits);
}

bool copy_file(const std::string& source, const std::string& target) {
    const Fd in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in)
        return false;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out)
        return false;
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(out.get(), buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            ok = put > 0;
            done += put > 0 ? put : 0;
        }
        if (!ok)
            break;
    }
    // The copy keeps the source's last-write time, as the shell's copy does.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.get(), times);
    ok = out.close() && ok;
    if (!ok)
        return false;
    try {
        copy_dos_bits(source, target);
    } catch (const Error&) {
        return false;
    }
    // Read-only travels in the permission bits; folders keep theirs so their content can still be written.
    return ::chmod(target.c_str(), st.st_mode & 07777) == 0;
}

bool make_folder_copy(const std::string& source, const std::string& target) {
    struct stat st {};
    if (::mkdir(target.c_str(), 0777) != 0 &&
        !(errno == EEXIST && ::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return false;
    try {
        copy_dos_bits(source, target);
    } catch (const Error&) {
        return false;
    }
    return true;
}

// Copies the entries taken into `destination`: as that folder's content, or the first entry under the
// destination's own name.
void copy_entries(const std::vector<Entry>& entries, const std::string& destination, bool as_destination,
                  const std::function<void(int)>& failed) {
    std::vector<std::string> copied(entries.size()); // target path of each entry, empty when it failed
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const std::string& into = entry.parent < 0 ? destination : copied[static_cast<std::size_t>(entry.parent)];
        if (into.empty()) {
            failed(kErrorUnknown);
            continue;
        }
        // An existing entry that differs only in case is the one replaced, as on the stick's FAT.
        const std::string target =
            as_destination && i == 0 ? destination : join(into, find_entry_nocase(into, entry.name));
        if (entry.folder ? make_folder_copy(entry.source, target) : copy_file(entry.source, target))
            copied[i] = target;
        if (copied[i].empty() || !entry.listed)
            failed(kErrorUnknown);
    }
}

} // namespace

FileOpOutcome PosixShell::file_operation(std::uintptr_t, std::uint32_t func, std::string_view from_list,
                                         std::string_view to_list, std::uint16_t flags) {
    if (func == shell_record::kCopy)
        return copy(from_list, to_list, flags);
    if (func == shell_record::kDelete)
        return remove(from_list, flags);
    return {kDeInvalidFiles, false};
}

FileOpOutcome PosixShell::copy(std::string_view from_list, std::string_view to_list, std::uint16_t flags) {
    // There is no user to ask headless: every question (replace, create the folder) is answered yes.
    const std::vector<std::string> sources = split_list(code_page_, from_list);
    const std::vector<std::string> targets = split_list(code_page_, to_list);
    if (sources.empty() || targets.empty())
        return {kDeInvalidFiles, false};

    int code = 0;
    const auto failed = [&code](int error) {
        if (code == 0)
            code = error;
    };
    // Each item onto the destination of its place in the list, under that name.
    if ((flags & shell_record::kMultiDestFiles) != 0) {
        if (targets.size() != sources.size())
            return {kDeInvalidFiles, false};
        for (std::size_t i = 0; i < sources.size(); ++i) {
            try {
                std::string last;
                const std::string folder = paths_.resolve_parent(sources[i], last);
                const std::string name =
                    last.empty() || has_wildcard(last) ? std::string() : find_entry_nocase(folder, last);
                struct stat st {};
                if (name.empty() || ::lstat(join(folder, name).c_str(), &st) != 0) {
                    failed(kErrorFileNotFound);
                    continue;
                }
                std::vector<Entry> entries;
                add_tree(entries, join(folder, name), name, -1);
                const std::string destination = paths_.resolve(targets[i]);
                std::error_code error;
                std::filesystem::create_directories(std::filesystem::path(destination).parent_path(), error);
                copy_entries(entries, destination, true, failed);
            } catch (const Error&) {
                failed(kErrorFileNotFound);
            }
        }
        return {code, false};
    }
    std::vector<Entry> entries;
    bool any_wildcard = false;
    for (const std::string& source : sources) {
        try {
            std::string last;
            const std::string folder = paths_.resolve_parent(source, last);
            if (has_wildcard(last)) {
                any_wildcard = true;
                for (const std::string& name : entries_of(folder))
                    if (wildcard_match(last, name))
                        add_tree(entries, join(folder, name), name, -1);
                continue;
            }
            const std::string name = last.empty() ? last : find_entry_nocase(folder, last);
            struct stat st {};
            if (name.empty() || ::lstat(join(folder, name).c_str(), &st) != 0) {
                failed(kErrorFileNotFound);
                continue;
            }
            add_tree(entries, join(folder, name), name, -1);
        } catch (const Error&) {
            failed(kErrorFileNotFound);
        }
    }

    // As the shell does: one plain item onto a destination that does not exist is copied under the
    // destination's name; several items, or a wildcard, go into it as a folder.
    std::string destination;
    bool as_destination = false;
    try {
        destination = paths_.resolve(targets.front());
        std::error_code error;
        as_destination =
            sources.size() == 1 && !any_wildcard && !entries.empty() && !std::filesystem::exists(destination, error);
        if (as_destination)
            std::filesystem::create_directories(std::filesystem::path(destination).parent_path(), error);
        else
            std::filesystem::create_directories(destination, error);
        if (error || (!as_destination && !std::filesystem::is_directory(destination)))
            return {kErrorUnknown, false};
    } catch (const Error&) {
        return {kErrorUnknown, false};
    }

    copy_entries(entries, destination, as_destination, failed);
    return {code, false};
}

bool PosixShell::ansi_holds(char32_t code_point) {
    return code_page_.holds(code_point);
}

bool PosixShell::has_recycle_bin(std::string_view path) {
    try {
        return !recycle_bin_of(paths_.resolve(path)).empty();
    } catch (const Error&) {
        return false;
    }
}

std::string PosixShell::recycle_bin_of(const std::string& native) const {
    // Through every link to where the entry really is, then the drive whose own folder holds that.
    const std::string where = real_path(native);
    if (where.empty())
        return {};
    std::size_t best = 0;
    auto drive = drives_.end();
    for (auto it = drives_.begin(); it != drives_.end(); ++it) {
        const std::string root = real_path(it->second);
        const bool holds = !root.empty() && where.starts_with(root) &&
                           (where.size() == root.size() || where[root.size()] == '/' || root == "/");
        if (holds && root.size() >= best) {
            best = root.size();
            drive = it;
        }
    }
    if (drive == drives_.end())
        return {};
    const auto bin = recycle_bins_.find(drive->first);
    if (bin == recycle_bins_.end())
        return {};
    // A file system mounted below the drive's folder is a volume of its own, without that Recycle Bin.
    struct stat entry {
    }, root{};
    if (::stat(where.c_str(), &entry) != 0 || ::stat(drive->second.c_str(), &root) != 0 || entry.st_dev != root.st_dev)
        return {};
    return bin->second;
}

bool PosixShell::recycle(const std::string& native, const std::string& original) {
    const std::string bin = recycle_bin_of(native);
    if (bin.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(bin, error);
    if (error)
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    for (unsigned n = 1; n < 100000; ++n) {
        const std::string item = join(bin, kRecycledPrefix + std::to_string(n));
        const std::string info = join(bin, kRecycledInfoPrefix + std::to_string(n));
        // The info file is made exclusively first: it claims the number.
        Fd fd(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const std::string text = original + "\n" + when + "\n";
        const bool written = ::write(fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (!fd.close() || !written || ::access(item.c_str(), F_OK) == 0 ||
            ::rename(native.c_str(), item.c_str()) != 0) {
            ::unlink(info.c_str());
            return false;
        }
        return true;
    }
    return false;
}

FileOpOutcome PosixShell::remove(std::string_view from_list, std::uint16_t flags) {
    struct Doomed {
        std::string native, original;
    };
    // Every source is found before anything goes, so a bad list deletes nothing.
    std::vector<Doomed> doomed;
    const std::vector<std::string> sources = split_list(code_page_, from_list);
    if (sources.empty())
        return {kDeInvalidFiles, false};
    for (const std::string& source : sources) {
        try {
            std::string last;
            const std::string folder = paths_.resolve_parent(source, last);
            const std::string prefix = source.substr(0, source.find_last_of("\\/:") + 1);
            if (last.empty())
                return {kDeInvalidFiles, false}; // a drive's root is never deleted
            if (has_wildcard(last)) {
                for (const std::string& name : entries_of(folder))
                    if (wildcard_match(last, name))
                        doomed.push_back({join(folder, name), prefix + name});
                continue;
            }
            const std::string name = find_entry_nocase(folder, last);
            struct stat st {};
            if (::lstat(join(folder, name).c_str(), &st) != 0)
                return {kErrorFileNotFound, false};
            doomed.push_back({join(folder, name), prefix + name});
        } catch (const Error&) {
            return {kErrorFileNotFound, false};
        }
    }
    const bool undo = (flags & shell_record::kAllowUndo) != 0;
    // The shell asks before it destroys an entry, unless told not to; headless nobody says yes, so the
    // operation stops there. The nuke warning asks even then.
    const bool ask_before_destroying =
        (flags & shell_record::kWantNukeWarning) != 0 || (flags & shell_record::kNoConfirmation) == 0;
    int code = 0;
    for (const Doomed& entry : doomed) {
        if (undo && recycle(entry.native, entry.original))
            continue;
        if (ask_before_destroying)
            return {kErrorCancelled, true};
        std::error_code error;
        std::filesystem::remove_all(entry.native, error);
        if (error && code == 0)
            code = kErrorUnknown;
    }
    return {code, false};
}

void PosixShell::execute(const ShellExecuteRequest& request) {
    // No shell in between: the text reaches xdg-open as one argument, whatever it holds.
    std::string program = "xdg-open";
    std::string argument(request.file);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, WNOHANG);
    }
}

} // namespace vk::platform::posix
