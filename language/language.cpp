// Current language and the language broadcast.
#include "language/language.h"

namespace vk::language {

Language current(forms::Program& program) {
    return program.form("frmLanguages").control("Option1").value() != 0 ? Language::English : Language::German;
}

void broadcast(forms::Program& program) {
    for (const char* name : {"Hauptform", "frmDisclaimer", "frmInitialen", "frmLanguages"}) {
        if (program.ended())
            return;
        program.form(name).Set_Language();
    }
}

} // namespace vk::language
