// The one failure type of the program: thrown where a step fails, caught where the program absorbs it.
#pragma once
#include <stdexcept>
#include <string>

namespace vk {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace vk
