// The program as main.cpp starts it.
#include "tests/support/program.h"
#include "app/program_forms.h"

namespace vk::test {

std::unique_ptr<forms::Program> start_program(forms::Observer& observer, forms::Toolkit& toolkit,
                                              const platform::System& system) {
    auto program = std::make_unique<forms::Program>(observer, toolkit, [&system] {
        const auto size = system.screen->size_twips();
        return forms::Extent{size.width, size.height};
    });
    app::register_forms(*program, system, toolkit);
    app::start(*program);
    return program;
}

} // namespace vk::test
