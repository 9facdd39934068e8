/*
 * Copies text from left to right, one character at a time, into a printable form.
 * printableCharLength decides each step: a positive length copies that many bytes as they stand,
 * and 0 sends a single byte to appendEscaped.
 */
#include "text/visible_text.h"

#include <cstddef>
#include <cstdint>

namespace {

void appendEscaped(std::string& out, std::uint8_t byte) {
    out += '\\';
    // The top two bits, then three and three: byte 27 gives 0, 3, 3 and comes out as \033.
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// The length of the well-formed UTF-8 character at text[i] whose code is
// printable (not C0, DEL or C1), or 0.
std::size_t printableCharLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3fu);
    }
    // Indexed by length, the smallest code that needs it: E0 80 80 decodes to 0, under 0x800, and
    // is refused.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff) return 0;   // overlong or too large
    if (code >= 0xd800 && code <= 0xdfff) return 0;           // a surrogate
    if (code < 0xa0) return 0;                                // a C1 control
    return length;
}

}  // namespace

std::string visibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = printableCharLength(text, i);
        if (length == 0) {
            appendEscaped(out, static_cast<std::uint8_t>(text[i]));
            // Only one byte is passed over, so after a stray E2 a following "A" is still examined
            // and shown as itself.
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}
