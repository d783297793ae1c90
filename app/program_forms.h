// The product's windows, registered with the program in one place.
#pragma once
#include "forms/program.h"
#include "platform/system.h"

namespace vk::app {

void register_forms(forms::Program& program, const platform::System& system);
// Loads the main window (its load settles language and drive) and shows it.
void start(forms::Program& program);

} // namespace vk::app
