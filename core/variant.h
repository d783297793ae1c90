// A value of any kind (unset, Boolean, number, text), converted the way the shell request needs it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace vk {

class Variant {
  public:
    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(int value) : value_(static_cast<double>(value)) {}
    Variant(double value) : value_(value) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(std::string value) : value_(std::move(value)) {}

    bool is_unset() const { return std::holds_alternative<std::monostate>(value_); }

    // Numbers rounded half to even; true is -1. Throws vk::Error for text that is no number and for
    // values outside the 32-bit range.
    std::int32_t to_int32() const;

    // Whether the value equals the Boolean false: false, 0 and unset do; text is read as a number or as
    // "True"/"False". Throws vk::Error for any other text.
    bool equals_false() const;

  private:
    std::variant<std::monostate, bool, double, std::string> value_;
};

} // namespace vk
