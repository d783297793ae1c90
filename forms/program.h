// The running program: its forms by name, the front end it tells and asks, and its end.
#pragma once
#include "forms/form.h"
#include "forms/observer.h"
#include "forms/toolkit.h"
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vk::forms {

class Program final : public FormHost {
  public:
    // `observer` mirrors the model, `toolkit` sizes auto-sized labels and centred forms; `screen` gives the
    // screen size in twips for centring.
    Program(Observer& observer, Toolkit& toolkit, std::function<Extent()> screen);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Registers the one instance of a form; it stays unloaded until first used.
    template <class F, class... Args> F& add(Args&&... args) {
        auto form = std::make_unique<F>(*this, std::forward<Args>(args)...);
        F& ref = *form;
        forms_.push_back({std::move(form), &kKind<F>});
        return ref;
    }

    // The form of that name, loaded (hidden) when it was not; vk::Error for an unknown name.
    Form& form(std::string_view name);
    // The form of that name without loading it; null for an unknown name.
    Form* find(std::string_view name) const;
    // The form of that name as the class it was added as, loaded; vk::Error for an unknown name or another class.
    template <class F> F& get(std::string_view name) { return static_cast<F&>(form(name, &kKind<F>)); }

    Extent screen_size() const override { return screen_(); }

    // Long work that a window does while it pumps (a backup run, a check): one at a time, since the other would
    // run inside its pump, among the files the first is writing or reading. Each loaded form hears when such work
    // begins and when it ends (Form::on_work_changed), to grey what would start more.
    class Work {
      public:
        explicit Work(Program& program);
        ~Work();
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;

      private:
        Program& program_;
    };
    bool working() const { return working_ > 0; }
    // Ends the program at once; loaded forms are discarded without their own close handling.
    void end();
    bool ended() const override { return ended_; }

    // Controls of unloaded forms are kept until here, so a handler may unload its own form safely.
    void retire(std::vector<std::unique_ptr<Control>> controls) override;
    void collect() { retired_.clear(); }

  private:
    // The model's own business: windows get what they need of the front end handed in, not from here.
    Program& program() override { return *this; }
    Observer& observer() const override { return observer_; }
    Toolkit& toolkit() const override { return toolkit_; }

    // A form's class, known without run-time type information (the Windows build has none): one address a class.
    template <class F> static constexpr char kKind = 0;
    struct Added {
        std::unique_ptr<Form> form;
        const char* kind;
    };
    Form& form(std::string_view name, const char* kind);

    Observer& observer_;
    Toolkit& toolkit_;
    std::function<Extent()> screen_;
    std::vector<Added> forms_;
    bool ended_ = false;
    int working_ = 0;
    void tell_work_changed();
    std::vector<std::unique_ptr<Control>> retired_;
};

} // namespace vk::forms
