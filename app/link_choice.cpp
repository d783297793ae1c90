// The link choice in the settings file.
#include "app/link_choice.h"
#include "formstate/form_ini.h"

namespace vk::app {

bool load_link_choice(const platform::System& system) {
    return system.profile->get_string(kLinkSection, kLinkKey, formstate::kValueBuffer,
                                      formstate::FormINI_Path(system)) == "1";
}

void store_link_choice(const platform::System& system, bool link) {
    system.profile->write_string(kLinkSection, kLinkKey, link ? "1" : "0", formstate::FormINI_Path(system));
}

} // namespace vk::app
