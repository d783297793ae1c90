// The stick identity file.
#include "core/stick_identity.h"
#include "core/backup_record.h"
#include "core/number.h"
#include "core/text.h"

namespace vk::stick_identity {

namespace {

bool upper_hex(std::string_view text) {
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'F'))
            return false;
    return true;
}

} // namespace

Identity make(std::string_view random, std::uint32_t serial) {
    Identity identity{.id = {}, .serial = serial};
    for (const char byte : random.substr(0, kRandomBytes))
        identity.id += number::hex_text(static_cast<unsigned char>(byte), 2);
    return identity;
}

std::string write(const Identity& identity) {
    return "; This stick's identity for +Vemokeep's backups; copied onto another stick it is made anew.\r\n"
           "Identity=" +
           identity.id + "\r\nSerial=" + backup_record::serial_text(identity.serial) + "\r\n";
}

std::optional<Identity> read(std::string_view text) {
    std::optional<std::string> id, serial;
    while (!text.empty()) {
        const std::string_view line = text::take_line(text);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.starts_with("Identity=") && !id)
            id = std::string(line.substr(9));
        else if (line.starts_with("Serial=") && !serial)
            serial = std::string(line.substr(7));
        else
            return std::nullopt;
    }
    if (!id || !serial || id->size() != 2 * kRandomBytes || !upper_hex(*id))
        return std::nullopt;
    const auto number = backup_record::serial_from_text(*serial);
    if (!number)
        return std::nullopt;
    return Identity{.id = *id, .serial = *number};
}

} // namespace vk::stick_identity
