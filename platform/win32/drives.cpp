// The logical drives and their volume labels.
#include "core/text.h"
#include "platform/win32/ansi.h"
#include "platform/win32/quiet_errors.h"
#include "platform/win32/services.h"
#include <cstring>
#include <windows.h>

namespace vk::platform::win32 {

std::vector<Drive> Win32Drives::list() {
    std::string roots(GetLogicalDriveStringsA(0, nullptr), '\0');
    const DWORD got = GetLogicalDriveStringsA(static_cast<DWORD>(roots.size()), roots.data());
    roots.resize(got < roots.size() ? got : 0);
    std::vector<Drive> drives;
    for (std::size_t at = 0; at < roots.size(); at += std::strlen(roots.c_str() + at) + 1)
        if (const auto drive = Drive::of(roots[at]))
            drives.push_back(*drive);
    return drives;
}

std::string Win32Drives::label(const Drive& drive) {
    const QuietErrors quiet;
    const char root[] = {text::ascii_upper(drive.letter()), ':', '\\', 0};
    char label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0))
        return {};
    return from_ansi(label);
}

bool Win32Drives::fixed(const Drive& drive) {
    const wchar_t root[] = {static_cast<wchar_t>(drive.letter()), L':', L'\\', 0};
    return GetDriveTypeW(root) == DRIVE_FIXED;
}

Volume Win32Drives::volume(const Drive& drive) {
    const QuietErrors quiet;
    const wchar_t root[] = {static_cast<wchar_t>(text::ascii_upper(drive.letter())), L':', L'\\', 0};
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

Drive Win32Drives::current() {
    const QuietErrors quiet;
    char folder[MAX_PATH + 1] = {};
    const DWORD got = GetCurrentDirectoryA(sizeof folder, folder);
    const auto drive = got == 0 || got > MAX_PATH ? std::nullopt : Drive::of(std::string_view(folder, got));
    return drive ? *drive : *Drive::of('c');
}

} // namespace vk::platform::win32
