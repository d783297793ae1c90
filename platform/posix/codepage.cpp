// Windows-1252 through cp1252.h; UTF-8 taken as it is, only made well-formed.
#include "platform/posix/codepage.h"
#include "core/error.h"
#include "core/utf8.h"
#include "platform/posix/cp1252.h"
#include "platform/posix/winpath.h"

namespace vk::platform::posix {
namespace {

std::string well_formed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Char c = utf8::decode(text, i);
        if (c.valid)
            out.append(text.substr(i, c.length));
        else
            utf8::append(out, 0xFFFD);
        i += c.length;
    }
    return out;
}

} // namespace

CodePage::CodePage(unsigned id) : utf8_(id == kCodePageUtf8) {
    if (id != kCodePage1252 && id != kCodePageUtf8)
        throw Error("no such ANSI code page here: " + std::to_string(id));
}

std::string CodePage::to_ansi(std::string_view text) const {
    return utf8_ ? well_formed(text) : utf8_to_cp1252(text);
}

std::string CodePage::from_ansi(std::string_view ansi) const {
    return utf8_ ? well_formed(ansi) : cp1252_to_utf8(ansi);
}

bool CodePage::holds(char32_t code_point) const {
    if (code_point < 0x80)
        return true;
    if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        return false;
    if (utf8_)
        return true;
    // Through the code page and back: a character it lacks comes back as "?".
    std::string text;
    utf8::append(text, code_point);
    const std::string round = cp1252_to_utf8(utf8_to_cp1252(text));
    const utf8::Char back = utf8::decode(round, 0);
    return back.valid && back.code_point == code_point && back.length == round.size();
}

bool CodePage::same_nocase(std::string_view a, std::string_view b) const {
    if (utf8_)
        return same_name_nocase(a, b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (cp1252_fold(static_cast<unsigned char>(a[i])) != cp1252_fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view CodePage::cut(std::string_view ansi, std::size_t bytes) const {
    if (ansi.size() <= bytes)
        return ansi;
    if (!utf8_)
        return ansi.substr(0, bytes);
    std::size_t end = 0;
    for (;;) {
        const std::size_t length = utf8::decode(ansi, end).length;
        if (end + length > bytes)
            return ansi.substr(0, end);
        end += length;
    }
}

} // namespace vk::platform::posix
