// Owners of the system's handles, each closed the way the call that opened it asks. Plain Win32, no rule of
// the product, so the window driver and the acceptance suite use them too.
#pragma once
#include "core/owned.h"
#include <windows.h>

namespace vk::platform::win32 {

namespace traits {
struct Kernel { // OpenProcess's and friends': null when they fail
    using Handle = HANDLE;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return CloseHandle(h) != FALSE; }
};
struct File { // CreateFile's: INVALID_HANDLE_VALUE when it fails
    using Handle = HANDLE;
    static Handle none() { return INVALID_HANDLE_VALUE; }
    static bool close(Handle h) { return CloseHandle(h) != FALSE; }
};
struct Find {
    using Handle = HANDLE;
    static Handle none() { return INVALID_HANDLE_VALUE; }
    static bool close(Handle h) { return FindClose(h) != FALSE; }
};
template <typename Object> struct Gdi { // fonts, bitmaps, brushes
    using Handle = Object;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return DeleteObject(h) != FALSE; }
};
struct MemoryDc { // CreateCompatibleDC's
    using Handle = HDC;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return DeleteDC(h) != FALSE; }
};
struct Icon {
    using Handle = HICON;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return DestroyIcon(h) != FALSE; }
};
struct Menu {
    using Handle = HMENU;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return DestroyMenu(h) != FALSE; }
};
struct Module {
    using Handle = HMODULE;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return FreeLibrary(h) != FALSE; }
};
struct Hook {
    using Handle = HHOOK;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return UnhookWindowsHookEx(h) != FALSE; }
};
struct Local { // memory the system allocated for the caller, given back with LocalFree
    using Handle = HLOCAL;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return LocalFree(h) == nullptr; }
};
} // namespace traits

using KernelHandle = Owned<traits::Kernel>;
using FileHandle = Owned<traits::File>;
using FindHandle = Owned<traits::Find>;
template <typename Object> using GdiHandle = Owned<traits::Gdi<Object>>;
using MemoryDc = Owned<traits::MemoryDc>;
using IconHandle = Owned<traits::Icon>;
using MenuHandle = Owned<traits::Menu>;
using ModuleHandle = Owned<traits::Module>;
using HookHandle = Owned<traits::Hook>;
using LocalMemory = Owned<traits::Local>;

// A window's device context (the screen's for no window), given back with the window it came from.
class WindowDc {
  public:
    explicit WindowDc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

} // namespace vk::platform::win32
