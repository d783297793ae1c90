// The program's forms by name, and its end.
#include "forms/program.h"
#include "core/error.h"

namespace vk::forms {

Program::Program(Observer& observer, Toolkit& toolkit, std::function<Extent()> screen)
    : observer_(observer), toolkit_(toolkit), screen_(std::move(screen)) {}

Form* Program::find(std::string_view name) const {
    for (const auto& added : forms_)
        if (added.form->name() == name)
            return added.form.get();
    return nullptr;
}

Form& Program::form(std::string_view name) {
    Form* f = find(name);
    if (!f)
        throw Error("no form " + std::string(name));
    f->load();
    return *f;
}

Form& Program::form(std::string_view name, const char* kind) {
    Form& f = form(name);
    for (const auto& added : forms_)
        if (added.form.get() == &f && added.kind != kind)
            throw Error("form " + std::string(name) + " is of another class");
    return f;
}

void Program::retire(std::vector<std::unique_ptr<Control>> controls) {
    for (auto& c : controls)
        retired_.push_back(std::move(c));
}

Program::Work::Work(Program& program) : program_(program) {
    if (program_.working_++ == 0)
        program_.tell_work_changed();
}

Program::Work::~Work() {
    if (--program_.working_ == 0)
        program_.tell_work_changed();
}

void Program::tell_work_changed() {
    if (ended_)
        return;
    for (const auto& added : forms_)
        if (added.form->loaded())
            added.form->on_work_changed();
}

void Program::end() {
    if (ended_)
        return;
    ended_ = true;
    for (const auto& added : forms_)
        added.form->unload();
    observer_.end_program();
}

} // namespace vk::forms
