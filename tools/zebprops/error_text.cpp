/*
 * Scans the text once and copies or escapes it piece by piece. Below 0x80 each byte is decided
 * alone; from there up utf8_length() tells whether a whole sequence can be copied or one byte has
 * to be escaped.
 */
#include "error_text.h"

#include <cstddef>

#include "field_text.h"

namespace zebprops_tool {
namespace {

void put_escape(std::string& out, unsigned char byte) {
    const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "'";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            put_escape(out, byte);
        } else if (byte < 0x80) {
            out += text[at];
        } else {
            // A length of 0 escapes one byte only, and the scan resumes at the next: C3 followed
            // by '(' gives \xc3 and then a plain '('.
            const std::size_t length = utf8_length(text, at);
            // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
            const bool c1_control =
                length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
            if (length == 0 || c1_control) {
                put_escape(out, byte);
                // Steps onto the second byte, so C2 85 gives \xc2\x85 and the shared ++at below
                // moves past the pair.
                if (c1_control) put_escape(out, static_cast<unsigned char>(text[++at]));
            } else {
                out.append(text.substr(at, length));
                at += length;
                continue;
            }
        }
        ++at;
    }
    return out + "'";
}

}  // namespace zebprops_tool
