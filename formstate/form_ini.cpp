// Settings file walk over a form's controls.
#include "formstate/form_ini.h"
#include "core/error.h"
#include "core/ini_value.h"
#include "core/own_folder.h"
#include "core/path.h"
#include <optional>

namespace vk::formstate {

using forms::Control;
using forms::Kind;

std::string FormINI_Path(const platform::System& system) {
    return path::join(system.files->program_folder(), own_folder::file(kSettingsName));
}

namespace {

std::string key_of(forms::Form& form, const Control& control) {
    int members = 0;
    try {
        members = form.count(control.name());
    } catch (const Error&) {
        // A failed membership probe means a single control.
    }
    if (members > 0 && control.index())
        return control.name() + "(" + std::to_string(*control.index()) + ")";
    return control.name();
}

bool is_list(Kind kind) {
    return kind == Kind::ListBox || kind == Kind::DriveList || kind == Kind::ComboBox;
}

std::optional<std::string> stored_value(const Control& control) {
    switch (control.kind()) {
    case Kind::TextBox:
        return ini_value::encode_text(control.text());
    case Kind::ListBox:
    case Kind::DriveList:
    case Kind::ComboBox:
        return std::to_string(control.list_index());
    case Kind::CheckBox:
    case Kind::OptionButton:
        return std::to_string(control.value());
    default:
        return std::nullopt;
    }
}

void apply(Control& control, const std::string& value) {
    if (control.kind() == Kind::TextBox)
        control.set_text(ini_value::decode_text(value));
    else if (is_list(control.kind()))
        control.set_list_index(
            ini_value::position_to_apply(ini_value::parse_list_position(value), control.list_count()));
    else
        control.set_value(ini_value::parse_floored(value));
}

} // namespace

bool FormINI_Load(const platform::System& system, forms::Form& form) {
    const std::string path = FormINI_Path(system);
    const platform::Attributes file = system.files->attributes(path);
    if (!file.exists || file.folder || file.hidden || file.system)
        return false;
    const std::string& section = form.name();
    // Setting a value may run handlers that touch the form; walk a snapshot of the collection.
    std::vector<Control*> controls;
    for (const auto& c : form.controls())
        controls.push_back(c.get());
    for (Control* control : controls) {
        if (!stored_value(*control))
            continue;
        const std::string value = system.profile->get_string(section, key_of(form, *control), kValueBuffer, path);
        if (value.empty())
            continue;
        apply(*control, value);
    }
    return true;
}

void FormINI_Save(const platform::System& system, forms::Form& form) {
    const std::string path = FormINI_Path(system);
    const std::string& section = form.name();
    for (const auto& c : form.controls()) {
        const auto value = stored_value(*c);
        if (value && !value->empty())
            system.profile->write_string(section, key_of(form, *c), *value, path);
    }
}

} // namespace vk::formstate
