// FileOperation: hands one file operation (the backup's copy) to the Windows shell and waits for it.
#pragma once
#include "core/variant.h"
#include "platform/shell.h"
#include <cstdint>
#include <string>

namespace vk {

inline constexpr int kFoCopy = 2;

// True exactly when the shell finished the operation without failure and without a cancel. Throws
// vk::Error, before the shell is asked, when Mode is no 32-bit integer or a flag is no Boolean.
bool FileOperation(platform::Shell& shell, std::uintptr_t owner, const Variant& Mode, const std::string& Source,
                   const std::string& Dest, const Variant& Abfrage, const Variant& Sichtbar);

} // namespace vk
