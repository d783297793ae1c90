// The shell's file operation, its Recycle Bin and opening a document; shell32 and COM are loaded on the first of them.
#include "core/shell_record.h"
#include "platform/win32/ansi.h"
#include "platform/win32/quiet_errors.h"
#include "platform/win32/services.h"
#include "platform/win32/system_library.h"
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <windows.h>
// after windows.h
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

namespace vk::platform::win32 {
namespace {

// The names that the code without the system's headers uses are the system's.
static_assert(shell_record::kCopy == FO_COPY && shell_record::kDelete == FO_DELETE);
static_assert(shell_record::kSilent == FOF_SILENT && shell_record::kNoConfirmation == FOF_NOCONFIRMATION &&
              shell_record::kAllowUndo == FOF_ALLOWUNDO && shell_record::kWantNukeWarning == FOF_WANTNUKEWARNING);
// The 32-bit shell reads its record byte-packed, the aborted flag right after the flag word: the header packs it so.
static_assert(sizeof(void*) != 4 ||
              (sizeof(SHFILEOPSTRUCTA) == 30 && offsetof(SHFILEOPSTRUCTA, fAnyOperationsAborted) == 18));

// Each NUL-separated piece on its own, so the closing NULs survive the conversion.
std::string list_to_ansi(std::string_view list) {
    std::string out;
    for (;;) {
        const auto nul = list.find('\0');
        out += to_ansi(list.substr(0, nul));
        if (nul == std::string_view::npos)
            return out;
        out += '\0';
        list.remove_prefix(nul + 1);
    }
}

using Entry = void (*)();

Entry entry_of(const ModuleHandle& module, const char* name) {
    return entry_point<Entry>(module.get(), name);
}

using CoInitializeExFn = HRESULT(WINAPI*)(LPVOID, DWORD);
using CoUninitializeFn = void(WINAPI*)();
using SHFileOperationAFn = int(WINAPI*)(LPSHFILEOPSTRUCTA);
using SHQueryRecycleBinWFn = HRESULT(WINAPI*)(LPCWSTR, LPSHQUERYRBINFO);
using ShellExecuteAFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
using SHBrowseForFolderWFn = PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOW);
using SHGetPathFromIDListWFn = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR);
using CoTaskMemFreeFn = void(WINAPI*)(LPVOID);

} // namespace

Win32Shell::~Win32Shell() {
    if (com_entered_)
        if (const Entry uninitialize = entry_of(ole32_, "CoUninitialize"))
            reinterpret_cast<CoUninitializeFn>(uninitialize)();
}

Entry Win32Shell::shell_entry(const char* name) {
    if (!tried_) {
        tried_ = true;
        // COM first, single-threaded and without OLE1 DDE, as the shell asks of ShellExecuteA's callers.
        ole32_.reset(load_system_library(L"ole32.dll"));
        if (const Entry initialize = entry_of(ole32_, "CoInitializeEx"))
            com_entered_ = SUCCEEDED(reinterpret_cast<CoInitializeExFn>(initialize)(
                nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
        shell32_.reset(load_system_library(L"shell32.dll"));
    }
    return entry_of(shell32_, name);
}

FileOpOutcome Win32Shell::file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from_list,
                                         std::string_view to_list, std::uint16_t flags) {
    const auto operation = reinterpret_cast<SHFileOperationAFn>(shell_entry("SHFileOperationA"));
    FileOpOutcome outcome;
    if (!operation) {
        // Not started: no file was touched, and the caller takes any code but 0 as a failure.
        outcome.code = ERROR_MOD_NOT_FOUND;
        return outcome;
    }
    const std::string from = list_to_ansi(from_list);
    const std::string to = list_to_ansi(to_list);
    SHFILEOPSTRUCTA op{};
    op.hwnd = reinterpret_cast<HWND>(owner);
    op.wFunc = func;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = flags;
    outcome.code = operation(&op);
    outcome.any_aborted = op.fAnyOperationsAborted != FALSE;
    return outcome;
}

bool Win32Shell::ansi_holds(char32_t code_point) {
    if (code_point < 0x80)
        return true;
    if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        return false;
    // UTF-8 holds every scalar value; it also refuses the best-fit flag and the used-default pointer.
    if (GetACP() == CP_UTF8)
        return true;
    if (code_point > 0xFFFF)
        return false;
    const wchar_t wide = static_cast<wchar_t>(code_point);
    char bytes[8] = {};
    BOOL defaulted = FALSE;
    const int got =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes, nullptr, &defaulted);
    if (got <= 0 || defaulted)
        return false;
    wchar_t back[4] = {};
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, got, back, 4) == 1 && back[0] == wide;
}

bool Win32Shell::has_recycle_bin(std::string_view path) {
    const QuietErrors quiet;
    const std::wstring given = long_path(path);
    if (given.empty())
        return false;
    // Opened without access, only to ask where it really is: through junctions, links and mounted folders.
    const FileHandle entry(CreateFileW(given.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry)
        return false;
    std::wstring final_path;
    // A volume without a drive letter has no DOS path, only its GUID one.
    for (const DWORD kind : {DWORD{VOLUME_NAME_DOS}, DWORD{VOLUME_NAME_GUID}}) {
        const DWORD need = GetFinalPathNameByHandleW(entry.get(), nullptr, 0, kind);
        if (need == 0)
            continue;
        final_path.assign(need, L'\0');
        const DWORD got = GetFinalPathNameByHandleW(entry.get(), final_path.data(), need, kind);
        if (got > 0 && got < need) {
            final_path.resize(got);
            break;
        }
        final_path.clear();
    }
    if (final_path.empty())
        return false;
    std::wstring root(final_path.size() + 2, L'\0');
    if (!GetVolumePathNameW(final_path.c_str(), root.data(), static_cast<DWORD>(root.size())))
        return false;
    root.resize(root.find(L'\0'));
    // "\\?\C:\" is asked as "C:\", the form every caller of the two functions below knows.
    if (root.size() == 7 && root.rfind(L"\\\\?\\", 0) == 0 && root[5] == L':')
        root.erase(0, 4);
    // Removable and network drives have no Recycle Bin: the shell's delete destroys there. A fixed drive
    // has one when the shell can tell its size.
    if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED)
        return false;
    const auto query = reinterpret_cast<SHQueryRecycleBinWFn>(shell_entry("SHQueryRecycleBinW"));
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    return query && query(root.c_str(), &info) == S_OK;
}

void Win32Shell::execute(const ShellExecuteRequest& request) {
    const auto ansi = [](const std::optional<std::string>& text) {
        return text ? std::optional<std::string>(to_ansi(*text)) : std::nullopt;
    };
    const auto pointer = [](const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; };
    const auto open = reinterpret_cast<ShellExecuteAFn>(shell_entry("ShellExecuteA"));
    if (!open)
        return;
    const auto operation = ansi(request.operation);
    const auto parameters = ansi(request.parameters);
    const auto directory = ansi(request.directory);
    open(reinterpret_cast<HWND>(request.owner), pointer(operation), to_ansi(request.file).c_str(), pointer(parameters),
         pointer(directory), request.show_command);
}

std::optional<std::string> Win32Shell::pick_folder(std::uintptr_t owner, std::string_view title) {
    const auto browse = reinterpret_cast<SHBrowseForFolderWFn>(shell_entry("SHBrowseForFolderW"));
    const auto path_of = reinterpret_cast<SHGetPathFromIDListWFn>(shell_entry("SHGetPathFromIDListW"));
    const auto release = reinterpret_cast<CoTaskMemFreeFn>(entry_of(ole32_, "CoTaskMemFree"));
    if (!browse || !path_of || !release)
        return std::nullopt;
    const std::wstring caption = to_wide(title);
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = reinterpret_cast<HWND>(owner);
    info.pszDisplayName = display;
    info.lpszTitle = caption.c_str();
    // The resizable picker with a box to type a path in, and folders of the file system only.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    const PIDLIST_ABSOLUTE chosen = browse(&info);
    if (!chosen)
        return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const bool got = path_of(chosen, path) != FALSE;
    release(chosen);
    if (!got || path[0] == L'\0')
        return std::nullopt;
    return from_wide(path);
}

} // namespace vk::platform::win32
