// Current language and the language broadcast.
#include "language/language.h"
#include "core/window_names.h"

namespace vk::language {

Language current(forms::Program& program, const Choices& choices) {
    program.form(window_names::kLanguages);
    return choices.language;
}

void broadcast(forms::Program& program) {
    for (const std::string_view name : window_names::kBroadcastOrder) {
        if (program.ended())
            return;
        program.form(name).Set_Language();
    }
    for (const std::string_view name : window_names::kBroadcastWhileLoaded) {
        if (program.ended())
            return;
        if (forms::Form* form = program.find(name); form && form->loaded())
            form->Set_Language();
    }
}

} // namespace vk::language
