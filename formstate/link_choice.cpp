// The link choice in the settings file.
#include "formstate/link_choice.h"
#include "formstate/form_ini.h"

namespace vk::formstate {

bool load_link_choice(const platform::System& system) {
    return system.profile->get_string(kLinkSection, kLinkKey, kValueBuffer, FormINI_Path(system)) == "1";
}

void store_link_choice(const platform::System& system, bool link) {
    system.profile->write_string(kLinkSection, kLinkKey, link ? "1" : "0", FormINI_Path(system));
}

} // namespace vk::formstate
