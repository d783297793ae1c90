// The windows' names: the settings file's sections and the program's look-ups know them by these.
#pragma once
#include <array>
#include <string_view>

namespace vk::window_names {

inline constexpr std::string_view kMain = "Hauptform";
inline constexpr std::string_view kLanguages = "frmLanguages";
inline constexpr std::string_view kInitials = "frmInitialen";
inline constexpr std::string_view kDisclaimer = "frmDisclaimer";
inline constexpr std::string_view kInfo = "frmInfo";
inline constexpr std::string_view kBackups = "frmBackups";
inline constexpr std::string_view kCheck = "frmCheck";

// The language broadcast re-labels these in this order, loading each one that is not loaded.
inline constexpr std::array kBroadcastOrder{kMain, kDisclaimer, kInitials, kLanguages};
// Then these, only those loaded: each reads the language itself when it loads.
inline constexpr std::array kBroadcastWhileLoaded{kBackups, kCheck};

} // namespace vk::window_names
