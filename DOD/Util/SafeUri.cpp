/*
 * Classifies an address as followable outside the document, as a place inside it, or neither, from
 * its text alone and without any shared state. Both public checks first trim the address and work
 * on a view into the caller's bytes. The external check then reads the scheme from the raw,
 * undecoded text, so an encoded scheme is refused, not interpreted. Only a mailto address goes on
 * to the repeated decoding and the search of its keys for an attachment.
 */
#include "DOD/Util/SafeUri.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvanta {
namespace DOD {
namespace Util {

namespace {

// Takes an unsigned char so that UTF-8 bytes from 0x80 up compare as large values; as negative
// chars they would pass the <= 0x20 test and be dropped as blanks.
bool IsBlankOrControl(unsigned char c)
{
    return c <= 0x20 || c == 0x7F;
}

// ASCII only and independent of the locale; bytes of multi-byte characters pass through unchanged.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The scheme before the first ":", lower case; empty when there is no ":"
// or the text before it is no scheme (it starts with a letter and holds
// only letters, digits, "+", "-" and ".").
std::string SchemeOf(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::string();
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // Digits and punctuation count only after the first letter: "h2:" gives "h2", while "2h:"
        // gives an empty scheme.
        if (!letter && !(i > 0 && other))
            return std::string();
        scheme += Lower(c);
    }
    return scheme;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Expects c to be at most 0x10FFFF, which the caller ensures. For example 0xE9 takes two bytes:
// 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void PutUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One round of percent-decoding and of HTML character references (numeric,
// with or without the closing ";", and the named ones that spell URI
// punctuation).
std::string DecodedOnce(std::string_view text)
{
    static const struct {
        const char* name;
        char c;
    } named[] = {{"amp", '&'},    {"semi", ';'},  {"quest", '?'}, {"comma", ','}, {"equals", '='},
                 {"colon", ':'},  {"percnt", '%'}, {"num", '#'},   {"tab", '\t'},  {"newline", '\n'},
                 {"quot", '"'},   {"apos", '\''}, {"lt", '<'},     {"gt", '>'},    {"sol", '/'}};
    std::string out;
    out.reserve(text.size());
    // Output is not looked at again within a round, so "&amp;#97;" becomes "&#97;" here and "a"
    // only in the next round.
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Both digits must lie inside the text; a "%" without two hex digits after it is copied as
        // it stands.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 3;
                continue;
            }
        }
        if (c == '&' && i + 1 < text.size()) {
            std::size_t j = i + 1;
            if (text[j] == '#') {
                ++j;
                const bool hex = j < text.size() && Lower(text[j]) == 'x';
                if (hex)
                    ++j;
                std::uint32_t value = 0;
                std::size_t digits = 0;
                while (j < text.size()) {
                    const int d = hex ? HexValue(text[j]) : (text[j] >= '0' && text[j] <= '9' ? text[j] - '0' : -1);
                    if (d < 0)
                        break;
                    // Once past 0x10FFFF the value stops growing, so a long run of digits can't
                    // wrap round to a valid character; the largest result, 0x10FFFF * 16 + 15,
                    // still fits 32 bits.
                    value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
                    ++digits;
                    ++j;
                }
                // Without digits, as in "&#;", nothing is consumed and the "&" is copied literally
                // below.
                if (digits > 0) {
                    if (j < text.size() && text[j] == ';')
                        ++j;
                    PutUtf8(out, value > 0x10FFFF || value == 0 ? 0xFFFD : value);
                    i = j;
                    continue;
                }
            } else {
                bool found = false;
                for (const auto& entity : named) {
                    const std::string_view name(entity.name);
                    // j is below text.size() here, so the subtraction can't wrap.
                    if (text.size() - j < name.size())
                        continue;
                    bool same = true;
                    for (std::size_t k = 0; k < name.size() && same; ++k)
                        same = Lower(text[j + k]) == name[k];
                    if (!same)
                        continue;
                    out += entity.c;
                    j += name.size();
                    // The ";" is optional, so a name also matches at the start of a longer word:
                    // "&amplitude" gives "&litude".
                    if (j < text.size() && text[j] == ';')
                        ++j;
                    i = j;
                    found = true;
                    break;
                }
                if (found)
                    continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

bool CarriesAttachment(std::string_view address)
{
    std::string text(address);
    // Nested encodings need several rounds: "%2561ttach" becomes "%61ttach", then "attach". The
    // loop ends early once a round changes nothing.
    for (int round = 0; round < 8; ++round) {
        std::string decoded = DecodedOnce(text);
        if (decoded == text)
            break;
        text.swap(decoded);
    }
    // Lowering comes after decoding because decoding can yield capitals, as "%41ttach" does.
    for (char& c : text)
        c = Lower(c);
    const std::size_t colon = text.find(':');
    std::size_t at = colon == std::string::npos ? 0 : colon + 1;
    // Every part after the first (the recipients) is a key, or a key and
    // its value.
    bool first = true;
    // An end at text.size() sets at one past it, which ends the loop; at equal to the size is
    // still a valid, empty last part.
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("?&;,", at);
        if (end == std::string::npos)
            end = text.size();
        if (!first) {
            std::string key;
            // Only the text before "=" is the key, so "subject=attach" isn't a match.
            for (std::size_t i = at; i < end && text[i] != '='; ++i)
                if (!IsBlankOrControl(static_cast<unsigned char>(text[i])))
                    key += text[i];
            // A prefix test, so "attachment" matches too; a shorter or empty key compares unequal.
            if (key.compare(0, 6, "attach") == 0)
                return true;
        }
        first = false;
        at = end + 1;
    }
    return false;
}

} // namespace

bool IsSafeExternalUri(std::string_view uri)
{
    const std::string_view text = Trimmed(uri);
    // An address without a scheme, such as a relative path, yields an empty string and is refused
    // below.
    const std::string scheme = SchemeOf(text);
    if (scheme == "http" || scheme == "https")
        return true;
    if (scheme != "mailto")
        return false;
    return !CarriesAttachment(text);
}

bool IsDocumentInternalUri(std::string_view uri)
{
    const std::string_view text = Trimmed(uri);
    // A lone "#" names no place and gives false.
    return text.size() > 1 && text.front() == '#';
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
