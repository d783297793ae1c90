// What the model and its windows ask of the front end that draws them: sizes as drawn, the window a call to the
// system names as its owner, and a turn for waiting input during long work.
#pragma once
#include "forms/control.h"
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vk::forms {

class Form;

class Toolkit {
  public:
    virtual ~Toolkit() = default;
    // The size of a text in a font, in twips, as the front end draws it.
    virtual Extent measure(const Font& font, std::string_view text) = 0;
    // The outer size of a form whose client area is as designed, in twips.
    virtual Extent outer_size(const Form& form) = 0;
    // The native handle of the form's window, for the system's calls that take an owner; 0 when it has none.
    virtual std::uintptr_t owner(const Form& form) = 0;
    // Lets the front end paint and answer waiting input in the middle of long work on the interface
    // thread; handlers may run from inside it. A front end may let calls close together pass, as long as
    // nothing waits for more than a few hundredths of a second. Headless there is nothing to do.
    virtual void pump() {}
    // Drops the keys and clicks that wait: given while long work held the thread (the shell's copy), they were
    // meant for a window that is no longer what the user sees.
    virtual void discard_input() {}
};

// Without windows: text measured from the font size alone, frames of fixed thickness, no owner.
class HeadlessToolkit : public Toolkit {
  public:
    Extent measure(const Font& font, std::string_view text) override;
    Extent outer_size(const Form& form) override;
    std::uintptr_t owner(const Form&) override { return 0; }
};

} // namespace vk::forms
