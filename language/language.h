// The current language and the broadcast that re-labels every window when it changes.
#pragma once
#include "core/choices.h"
#include "core/language.h"
#include "forms/program.h"

namespace vk::language {

using vk::Language;

// The language chosen; asking loads the language window when needed, as its load restores the choice.
Language current(forms::Program& program, const Choices& choices);

// Set_Language of each window of window_names::kBroadcastOrder, in that order; each window that is not
// loaded is loaded hidden by its call. Then of each window of window_names::kBroadcastWhileLoaded that is
// loaded, never loading one.
void broadcast(forms::Program& program);

} // namespace vk::language
