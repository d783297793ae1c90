// The native build's front end: the headless model, and an event loop that has nothing to wait for.
#include "platform/frontend.h"
#include "forms/observer.h"
#include "forms/toolkit.h"

namespace vk::platform {
namespace {

class HeadlessFrontEnd : public FrontEnd {
  public:
    void form_loaded(forms::Form& form) override { model_.form_loaded(form); }
    void form_unloading(forms::Form& form) override { model_.form_unloading(form); }
    void form_changed(forms::Form& form, forms::FormProp prop) override { model_.form_changed(form, prop); }
    void control_changed(forms::Control& control, forms::Prop prop) override { model_.control_changed(control, prop); }
    void end_program() override { model_.end_program(); }

    forms::Extent measure(const forms::Font& font, std::string_view text) override {
        return sizes_.measure(font, text);
    }
    forms::Extent outer_size(const forms::Form& form) override { return sizes_.outer_size(form); }
    std::uintptr_t owner(const forms::Form& form) override { return sizes_.owner(form); }

    int run(forms::Program&) override { return 0; }
    std::uintptr_t window(const forms::Control&) override { return 0; }

  private:
    forms::HeadlessObserver model_;
    forms::HeadlessToolkit sizes_;
};

} // namespace

std::unique_ptr<FrontEnd> make_front_end() {
    return std::make_unique<HeadlessFrontEnd>();
}

} // namespace vk::platform
