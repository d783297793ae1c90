// The settings file: stores and restores the values of any form's controls, walking them generically.
#pragma once
#include "forms/form.h"
#include "platform/system.h"
#include <string>

namespace vk::formstate {

// The settings file's name in the program's own folder (core/own_folder.h).
inline constexpr const char* kSettingsName = "+Vemo.ini";
inline constexpr std::size_t kValueBuffer = 256;

// The program's folder, a backslash unless it already ends with one, and the settings file's path below it.
std::string FormINI_Path(const platform::System& system);

// False when there is no settings file (hidden or system ones count as missing), with nothing changed;
// true once every control was visited. A value that cannot be applied throws vk::Error at that control.
bool FormINI_Load(const platform::System& system, forms::Form& form);

// Writes every storable control's value; an empty value writes nothing. Failures go unnoticed.
void FormINI_Save(const platform::System& system, forms::Form& form);

} // namespace vk::formstate
