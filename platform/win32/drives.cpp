// The logical drives and their volume labels.
#include "platform/win32/ansi.h"
#include "platform/win32/services.h"
#include <cctype>
#include <windows.h>

namespace vk::platform::win32 {
namespace {

// An empty card reader or floppy would otherwise stop the call with a "no disk" box.
class QuietDriveErrors {
  public:
    QuietDriveErrors() : old_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~QuietDriveErrors() { SetErrorMode(old_); }
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

  private:
    UINT old_;
};

} // namespace

std::vector<Drive> Win32Drives::list() {
    const QuietDriveErrors quiet;
    std::string roots(GetLogicalDriveStringsA(0, nullptr), '\0');
    const DWORD got = GetLogicalDriveStringsA(static_cast<DWORD>(roots.size()), roots.data());
    roots.resize(got < roots.size() ? got : 0);

    std::vector<Drive> drives;
    for (std::size_t at = 0; at < roots.size();) {
        const std::string root = roots.c_str() + at;
        at += root.size() + 1;
        if (root.empty() || !std::isalpha(static_cast<unsigned char>(root[0])))
            continue;
        Drive drive;
        drive.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(root[0])));
        char label[MAX_PATH + 1] = {};
        if (GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0))
            drive.label = from_ansi(label);
        drives.push_back(std::move(drive));
    }
    return drives;
}

char Win32Drives::current() {
    char folder[MAX_PATH + 1] = {};
    const DWORD got = GetCurrentDirectoryA(sizeof folder, folder);
    if (got == 0 || got > MAX_PATH || folder[1] != ':')
        return 'c';
    return static_cast<char>(std::tolower(static_cast<unsigned char>(folder[0])));
}

} // namespace vk::platform::win32
