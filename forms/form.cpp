// Form lifecycle and control lookup.
#include "forms/form.h"
#include "core/error.h"
#include "forms/observer.h"
#include "forms/toolkit.h"
#include <algorithm>

namespace vk::forms {

Form::Form(FormHost& host, std::string name) : host_(host), name_(std::move(name)) {}

Form::~Form() = default;

Control& Form::add(ControlDesign design) {
    Control* container = nullptr;
    if (!design.container.empty()) {
        for (const auto& c : controls_)
            if (c->name() == design.container)
                container = c.get();
        if (!container)
            throw Error("unknown container " + design.container);
    }
    controls_.push_back(std::make_unique<Control>(control_host_, std::move(design)));
    Control& control = *controls_.back();
    control.container_ = container;
    return control;
}

void Form::load() {
    if (loaded_ || host_.ended())
        return;
    loaded_ = true;
    state_ = FormDesign{};
    build();
    for (const auto& c : controls_)
        if (c->state_.auto_size && c->kind() == Kind::Label)
            c->fit_to_text();
    left_ = top_ = 0;
    host_.observer().form_loaded(*this);
    on_load();
}

void Form::show() {
    load();
    if (!loaded_ || visible_)
        return;
    visible_ = true;
    if (!focused_)
        if (const auto stops = tab_stops(); !stops.empty())
            stops.front()->set_focus();
    host_.observer().form_changed(*this, FormProp::Visible);
}

void Form::hide() {
    if (!visible_)
        return;
    visible_ = false;
    host_.observer().form_changed(*this, FormProp::Visible);
}

void Form::unload() {
    if (!loaded_)
        return;
    host_.observer().form_unloading(*this);
    focused_ = nullptr;
    host_.retire(std::move(controls_));
    controls_.clear();
    loaded_ = false;
    visible_ = false;
}

void Form::request_close() {
    if (loaded_)
        on_close_request();
}

void Form::set_caption(std::string caption) {
    if (state_.caption == caption)
        return;
    state_.caption = std::move(caption);
    host_.observer().form_changed(*this, FormProp::Caption);
}

void Form::set_position(double left, double top) {
    left_ = left;
    top_ = top;
    host_.observer().form_changed(*this, FormProp::Geometry);
}

void Form::centre() {
    const Extent screen = host_.screen_size();
    const Extent outer = host_.toolkit().outer_size(*this);
    set_position(screen.width / 2 - outer.width / 2, screen.height / 2 - outer.height / 2);
}

const std::vector<std::unique_ptr<Control>>& Form::controls() {
    load();
    return controls_;
}

Control& Form::control(std::string_view name, std::optional<int> index) {
    for (const auto& c : controls())
        if (c->name() == name && c->index() == index)
            return *c;
    throw Error("no control " + std::string(name) + " on " + name_);
}

int Form::count(std::string_view name) {
    int n = 0;
    for (const auto& c : controls())
        if (c->name() == name)
            ++n;
    return n;
}

std::vector<Control*> Form::tab_stops() {
    std::vector<Control*> stops;
    for (const auto& c : controls())
        if (c->takes_focus() && c->shown() && c->enabled())
            stops.push_back(c.get());
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Control* a, const Control* b) { return a->state().tab_index < b->state().tab_index; });
    // One stop per group: the first selected member, else the first member.
    std::vector<Control*> kept;
    for (Control* c : stops) {
        const auto same = std::find_if(kept.begin(), kept.end(), [c](const Control* k) { return c->grouped_with(*k); });
        if (same == kept.end())
            kept.push_back(c);
        else if ((*same)->value() == 0 && c->value() != 0)
            *same = c;
    }
    return kept;
}

void Form::mouse_move(double x, double y) {
    on_mouse_move(x, y);
}

Extent Form::Host::measure(const Font& font, std::string_view text) {
    return form_.host_.toolkit().measure(font, text);
}

void Form::Host::changed(Control& control, Prop prop) {
    form_.host_.observer().control_changed(control, prop);
}

} // namespace vk::forms
