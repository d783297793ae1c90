// The logical drives and their volume labels.
#include "platform/win32/ansi.h"
#include "platform/win32/quiet_errors.h"
#include "platform/win32/services.h"
#include <cctype>
#include <cstring>
#include <windows.h>

namespace vk::platform::win32 {

std::vector<char> Win32Drives::letters() {
    std::string roots(GetLogicalDriveStringsA(0, nullptr), '\0');
    const DWORD got = GetLogicalDriveStringsA(static_cast<DWORD>(roots.size()), roots.data());
    roots.resize(got < roots.size() ? got : 0);
    std::vector<char> letters;
    for (std::size_t at = 0; at < roots.size(); at += std::strlen(roots.c_str() + at) + 1)
        if (std::isalpha(static_cast<unsigned char>(roots[at])))
            letters.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(roots[at]))));
    return letters;
}

std::string Win32Drives::label(char letter) {
    const QuietErrors quiet;
    const char root[] = {static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), ':', '\\', 0};
    char label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0))
        return {};
    return from_ansi(label);
}

bool Win32Drives::fixed(char letter) {
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    return GetDriveTypeW(root) == DRIVE_FIXED;
}

Volume Win32Drives::volume(char letter) {
    const QuietErrors quiet;
    const wchar_t root[] = {static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(letter))), L':', L'\\', 0};
    Volume volume;
    wchar_t label[MAX_PATH + 1] = {};
    wchar_t file_system[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (!GetVolumeInformationW(root, label, MAX_PATH + 1, &serial, nullptr, nullptr, file_system, MAX_PATH + 1))
        return volume;
    ULARGE_INTEGER free_bytes{}, total_bytes{};
    if (!GetDiskFreeSpaceExW(root, &free_bytes, &total_bytes, nullptr))
        return volume;
    volume.ready = true;
    volume.label = from_wide(label);
    volume.serial = serial;
    volume.file_system = from_wide(file_system);
    volume.free_bytes = free_bytes.QuadPart;
    volume.total_bytes = total_bytes.QuadPart;
    return volume;
}

char Win32Drives::current() {
    const QuietErrors quiet;
    char folder[MAX_PATH + 1] = {};
    const DWORD got = GetCurrentDirectoryA(sizeof folder, folder);
    if (got == 0 || got > MAX_PATH || folder[1] != ':')
        return 'c';
    return static_cast<char>(std::tolower(static_cast<unsigned char>(folder[0])));
}

} // namespace vk::platform::win32
