// Fuzzes the native profile strings: any settings file, then a script of reads and writes checked against what the
// program relies on.
//
// Input: the file's bytes, a NUL, then operations separated by 0x02, fields by 0x01:
//   "w" S K V   write V under K in S
//   "g" C S K   read K of S with a buffer of C (the byte's value) characters
#include "core/text.h"
#include "fuzz/utf8_chars.h"
#include "platform/posix/cp1252.h"
#include "platform/posix/services.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vk::platform::posix::cp1252_to_utf8;
using vk::platform::posix::utf8_to_cp1252;

constexpr std::string_view kPath = "e:\\+Vemo/+Vemokeep/+Vemo.ini";
constexpr std::size_t kMaxProbes = 16;

[[noreturn]] void fail(const char* what, std::string_view a = {}, std::string_view b = {}) {
    std::fprintf(stderr, "invariant broken: %s\n  [%.*s]\n  [%.*s]\n", what, static_cast<int>(a.size()), a.data(),
                 static_cast<int>(b.size()), b.data());
    std::abort();
}

// One scratch stick per process; TMPDIR decides where, so the runner can remove it afterwards.
struct Stick {
    Stick()
        : root(fs::temp_directory_path() / ("vk-fuzz-profile-" + std::to_string(::getpid()))),
          paths({{'e', root.string()}}, "e:\\") {
        fs::create_directories(root / "+Vemo" / "+Vemokeep");
    }
    fs::path file() const { return root / "+Vemo" / "+Vemokeep" / "+Vemo.ini"; }
    fs::path root;
    vk::platform::posix::WinPath paths;
};

const Stick& stick() {
    static const Stick instance;
    return instance;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

bool is_space(char ch) {
    return ch == ' ' || ch == '\t';
}

bool has_control(std::string_view text) {
    for (unsigned char ch : text)
        if ((ch < 0x20 && ch != '\t') || ch == 0x7F)
            return true;
    return false;
}

// ASCII names that stay one line of their kind: a section name without ']', a key without '='
// that does not read as a section or a comment; no blanks at the edges, which the functions trim.
bool sane_name(std::string_view name, bool is_key) {
    if (name.empty() || has_control(name) || is_space(name.front()) || is_space(name.back()))
        return false;
    for (unsigned char ch : name)
        if (ch >= 0x80)
            return false;
    if (!is_key)
        return name.find(']') == std::string_view::npos;
    return name.find('=') == std::string_view::npos && name.front() != '[' && name.front() != ';';
}

// A value that the ANSI code page holds, on one line, neither trimmed nor unquoted when read back.
bool sane_value(std::string_view value) {
    if (value.empty() || has_control(value) || is_space(value.front()) || is_space(value.back()))
        return false;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return false;
    return cp1252_to_utf8(utf8_to_cp1252(value)) == value;
}

std::string first_chars(std::string_view utf8, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < utf8.size(); ++end) {
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return std::string(utf8.substr(0, end));
}

std::string file_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Probe {
    std::string section;
    std::string key;
};

void remember(std::vector<Probe>& probes, std::string_view section, std::string_view key) {
    if (probes.size() < kMaxProbes && sane_name(section, false) && sane_name(key, true))
        probes.push_back({std::string(section), std::string(key)});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view initial = input.substr(0, nul);
    const std::string_view script = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);

    const Stick& scratch = stick();
    std::error_code ignored;
    fs::remove(scratch.file(), ignored);
    if (!initial.empty())
        std::ofstream(scratch.file(), std::ios::binary)
            .write(initial.data(), static_cast<std::streamsize>(initial.size()));

    vk::platform::posix::PosixProfile profile(scratch.paths);
    std::vector<Probe> probes;
    for (std::string_view op : split(script, '\x02')) {
        const std::vector<std::string_view> f = split(op, '\x01');
        if (f.size() == 4 && f[0] == "g" && f[1].size() == 1) {
            const std::size_t capacity = static_cast<unsigned char>(f[1][0]);
            const std::string got = profile.get_string(f[2], f[3], capacity, kPath);
            if (vk::fuzz::count_chars(got) + 1 > std::max<std::size_t>(capacity, 1))
                fail("read longer than its buffer", got);
            remember(probes, f[2], f[3]);
        } else if (f.size() == 4 && f[0] == "w") {
            const std::string_view section = f[1], key = f[2], value = f[3];
            const bool sane = sane_name(section, false) && sane_name(key, true) && sane_value(value);
            std::vector<std::string> before;
            if (sane)
                for (const Probe& p : probes)
                    before.push_back(profile.get_string(p.section, p.key, 256, kPath));

            profile.write_string(section, key, value, kPath);
            if (!sane)
                continue;

            const std::string got = profile.get_string(section, key, 256, kPath);
            if (got != first_chars(value, 255))
                fail("written value does not read back", value, got);
            for (std::size_t i = 0; i < probes.size(); ++i) {
                const Probe& p = probes[i];
                if (vk::text::same_ascii_nocase(p.section, section) && vk::text::same_ascii_nocase(p.key, key))
                    continue;
                if (profile.get_string(p.section, p.key, 256, kPath) != before[i])
                    fail("write changed another entry", p.section + "/" + p.key, before[i]);
            }
            const std::string once = file_bytes(scratch.file());
            profile.write_string(section, key, value, kPath);
            if (file_bytes(scratch.file()) != once)
                fail("writing the same entry again changed the file", once);
            remember(probes, section, key);
        }
    }
    return 0;
}
