// Composition root: this build's system services and front end, then the main window and the event loop.
#include "app/program_forms.h"
#include "platform/frontend.h"
#include "platform/system.h"
#include <cstdio>
#include <cstdlib>
#include <exception>

// What ends the process when an exception escapes the event loop. The runtime's own handler names the
// exception's type through its demangler, which with the printf it brings would add a seventh to the exe. The
// runtime's std::terminate refers to the handler by this name, so the link takes this definition and leaves the
// library's out; it reports the same but for the type's name, then aborts as the library's does.
void __gnu_cxx::__verbose_terminate_handler() {
    static bool terminating = false;
    if (terminating) {
        std::fputs("terminate called recursively\n", stderr);
        std::abort();
    }
    terminating = true;
    if (std::current_exception()) {
        std::fputs("terminate called after throwing an exception\n", stderr);
        try {
            throw;
        } catch (const std::exception& e) {
            std::fputs("  what():  ", stderr);
            std::fputs(e.what(), stderr);
            std::fputs("\n", stderr);
        } catch (...) {
        }
    } else {
        std::fputs("terminate called without an active exception\n", stderr);
    }
    std::abort();
}

int main() {
    auto services = vk::platform::make_system_services();
    const vk::platform::System system = services->system();
    auto front_end = vk::platform::make_front_end();
    vk::forms::Program program(*front_end, *front_end, [&system] {
        const auto size = system.screen->size_twips();
        return vk::forms::Extent{size.width, size.height};
    });
    vk::app::register_forms(program, system, *front_end);
    vk::app::start(program);
    return front_end->run(program);
}
