// The front end: mirrors the form model in native windows and feeds the user's input back to it.
#pragma once
#include "forms/observer.h"
#include "forms/program.h"
#include <memory>

namespace vk::platform {

class FrontEnd : public forms::Observer {
  public:
    // Runs the event loop until the program ends; returns the process exit code.
    virtual int run(forms::Program& program) = 0;
};

// This build's front end: Win32 windows on Windows, the headless model elsewhere.
std::unique_ptr<FrontEnd> make_front_end();

} // namespace vk::platform
