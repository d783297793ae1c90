// Registration of the product's windows.
#include "app/program_forms.h"
#include "app/hauptform.h"
#include "core/window_names.h"
#include "infowindows/frm_disclaimer.h"
#include "infowindows/frm_info.h"
#include "initials/frm_initialen.h"
#include "checking/frm_check.h"
#include "keeping/frm_backups.h"
#include "language/frm_languages.h"

namespace vk::app {

void register_forms(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit) {
    // The main window holds the user's choices; the others show and change them.
    Choices& choices = program.add<Hauptform>(system, toolkit).choices();
    program.add<language::FrmLanguages>(system, choices);
    program.add<initials::FrmInitialen>(system, choices);
    program.add<infowindows::FrmDisclaimer>(choices);
    program.add<infowindows::FrmInfo>(system, toolkit);
    program.add<keeping::FrmBackups>(system, choices);
    program.add<checking::FrmCheck>(system, toolkit, choices);
}

void start(forms::Program& program) {
    auto& main = program.get<Hauptform>(window_names::kMain);
    main.show();
    main.look_for_last_backup();
}

} // namespace vk::app
