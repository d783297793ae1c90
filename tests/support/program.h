// The product's windows on a front end, put together as main.cpp puts them: the tests' one way to start the program.
#pragma once
#include "forms/observer.h"
#include "forms/program.h"
#include "forms/toolkit.h"
#include "platform/system.h"
#include <memory>

namespace vk::test {

// Registers the windows on a new program and loads and shows the main window; the screen's size is read from
// `system` whenever a window is centred.
std::unique_ptr<forms::Program> start_program(forms::Observer& observer, forms::Toolkit& toolkit,
                                              const platform::System& system);

} // namespace vk::test
