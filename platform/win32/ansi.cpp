// The ANSI code page through the system, the way it converts between code pages itself; UTF-8 <-> UTF-16
// by the program's own rule, which wchar_t (16 bits here) merely carries.
#include "platform/win32/ansi.h"
#include "core/utf8.h"
#include <windows.h>

namespace vk::platform::win32 {
namespace {

std::wstring widen(std::string_view text, UINT code_page) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), size, out.data(), wide);
    return out;
}

std::string narrow(std::wstring_view text, UINT code_page) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(code_page, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
    return out;
}

} // namespace

std::string to_ansi(std::string_view text) {
    return narrow(to_wide(text), CP_ACP);
}

std::string from_ansi(std::string_view ansi) {
    return from_wide(widen(ansi, CP_ACP));
}

std::wstring to_wide(std::string_view text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const std::u16string units = utf8::to_utf16(text);
    return std::wstring(units.begin(), units.end());
}

std::string from_wide(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    utf8::append_utf16(out, wide);
    return out;
}

std::wstring long_path(std::string_view path) {
    const std::wstring given = to_wide(path);
    const DWORD need = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    std::wstring full(need, L'\0');
    const DWORD got = need ? GetFullPathNameW(given.c_str(), need, full.data(), nullptr) : 0;
    if (got == 0 || got >= need)
        return {};
    full.resize(got);
    if (full.rfind(L"\\\\", 0) != 0)
        full = L"\\\\?\\" + full;
    return full;
}

} // namespace vk::platform::win32
