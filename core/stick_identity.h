// A stick's identity for its backups: random bits made once and kept on the stick with the volume serial
// number they were made for, so that backups are told apart by stick even where serials and labels repeat.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::stick_identity {

// Its file's name in the program's own folder (core/own_folder.h), beside the settings.
inline constexpr const char* kFileName = "+Vemokeep_ID.txt";
inline constexpr std::size_t kMaxBytes = 4 * 1024;
inline constexpr std::size_t kRandomBytes = 16;
// Beside it: for each identity the stick had, the sequence of its last backup on each target volume, so that a
// later backup there that this stick did not make (a copy of the stick made it) is known
// ("[<identity>]", "1A2B-3C4D=7").
inline constexpr const char* kLastBackupsName = "+Vemokeep_Targets.ini";

struct Identity {
    std::string id;           // 32 upper-case hex digits
    std::uint32_t serial = 0; // the volume serial number it was made for
    bool operator==(const Identity&) const = default;
};

// The identity from 16 random bytes, for the volume `serial`.
Identity make(std::string_view random, std::uint32_t serial);

std::string write(const Identity& identity);

// The identity, or nothing when the text is not one.
std::optional<Identity> read(std::string_view text);

} // namespace vk::stick_identity
