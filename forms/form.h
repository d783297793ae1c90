// A form: fixed name, controls in layout order, and the lifecycle not loaded -> loaded -> shown -> unloaded.
#pragma once
#include "forms/control.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk::forms {

class Observer;
class Program;
class Toolkit;

enum class Border {
    FixedSingle, // not resizable, no maximise box
    Sizable,     // resizable, minimise and maximise boxes
    FixedTool,   // narrow title bar with a close box only, not in the taskbar
};

struct FormDesign {
    std::string caption{};
    double width = 0, height = 0; // client area, twips
    Border border = Border::FixedSingle;
    Font font;
    Color back_color = kButtonFace;
    std::string icon{}; // resource name; empty: none
    bool in_taskbar = true;
};

// What a form needs of the program that holds it, and no more: the program knows its forms, a form knows only this.
// Only the form may ask: windows get what they need of the front end handed in.
class FormHost {
  protected:
    ~FormHost() = default;

  private:
    friend class Form;
    // The program itself, through which windows reach each other.
    virtual Program& program() = 0;
    virtual bool ended() const = 0;
    virtual Extent screen_size() const = 0;
    virtual Observer& observer() const = 0;
    virtual Toolkit& toolkit() const = 0;
    // Keeps an unloaded form's controls until the program collects them.
    virtual void retire(std::vector<std::unique_ptr<Control>> controls) = 0;
};

class Form {
  public:
    Form(FormHost& host, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Program& program() const { return host_.program(); }
    const std::string& name() const { return name_; }
    // The design as the setters have changed it since build().
    const FormDesign& state() const { return state_; }

    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }
    // Loads the form hidden when it is not loaded; a form counts as loaded while its load runs.
    void load();
    // Loads first when needed. Shown without a focus the program gave, the form gives it to its first tab stop.
    void show();
    void hide();
    // Discards the controls; the next load builds them anew from the design. Module state stays.
    void unload();
    // The user or the system asks the form to close: runs on_close_request.
    void request_close();

    const std::string& caption() const { return state_.caption; }
    void set_caption(std::string caption);
    // Outer position, twips.
    double left() const { return left_; }
    double top() const { return top_; }
    void set_position(double left, double top);
    // Centres the form on the screen by its outer size.
    void centre();

    // Controls in layout order: each container followed by what it holds, menu items last. Loads the form.
    const std::vector<std::unique_ptr<Control>>& controls();
    // The control of that name (and array index); vk::Error when there is none. Loads the form.
    Control& control(std::string_view name, std::optional<int> index = std::nullopt);
    // How many controls carry that name: 1 for a single control, the member count for an array, 0 for none.
    int count(std::string_view name);

    // Applies the current language to the form's texts; forms without texts of their own do nothing.
    virtual void Set_Language() {}
    // Long work began or ended somewhere in the program (Program::working).
    virtual void on_work_changed() {}

    // The control the program last gave the focus to (set_focus); null when none. The user's own moves
    // (Tab, clicks) stay in the front end.
    Control* focused() const { return focused_; }
    // The stops of the tab order, by tab index: the controls that take the focus, shown and enabled. A group of
    // option buttons is one stop, at its selected option, else its first, as in Windows' dialogs.
    std::vector<Control*> tab_stops();

    // The pointer moved over the form's own surface, outside every control (twips).
    void mouse_move(double x, double y);

  protected:
    // Builds the design: design() and the controls in layout order.
    virtual void build() = 0;
    virtual void on_load() {}
    // Default: the form is unloaded.
    virtual void on_close_request() { unload(); }
    virtual void on_mouse_move(double, double) {}

    FormDesign& design() { return state_; }
    Control& add(ControlDesign design);

  private:
    // What the form's controls ask of it.
    class Host final : public ControlHost {
      public:
        explicit Host(Form& form) : form_(form) {}
        Form& form() override { return form_; }
        const Font& font() const override { return form_.state_.font; }
        Extent measure(const Font& font, std::string_view text) override;
        const std::vector<std::unique_ptr<Control>>& controls() override { return form_.controls(); }
        void changed(Control& control, Prop prop) override;
        void focused(Control& control) override { form_.focused_ = &control; }

      private:
        Form& form_;
    };

    FormHost& host_;
    Host control_host_{*this};
    std::string name_;
    FormDesign state_;
    std::vector<std::unique_ptr<Control>> controls_;
    bool loaded_ = false;
    bool visible_ = false;
    Control* focused_ = nullptr;
    double left_ = 0, top_ = 0;
};

} // namespace vk::forms
