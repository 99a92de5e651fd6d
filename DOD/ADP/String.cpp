/*
 * Turns raw string objects into byte strings or UTF-16 text, and back again. Loaded text passes
 * through Fill, which follows a reference and checks the kind, and then Decode, which picks the
 * encoding from the first two bytes. Saving goes through Encode, which builds the bytes from Value
 * alone, so language escapes dropped on load are not written back.
 */
#include "DOD/ADP/String.h"

#include "DOD/ADP/Document.h"
#include "DOD/ADP/Helpers.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/Util/Error.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

String::String(Document& document, const COS::ConstObjectPtr& object)
    : StringBase(document, object), Value(object->value)
{
}

String::Ptr String::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<String>(document, object, check, COS::OBJ_STRING);
}

COS::ObjectPtr String::SaveSerialize() const
{
    return std::make_shared<COS::Object>(Value, false);
}

TextString::TextString(Document& document, const COS::ConstObjectPtr& object) : StringBase(document, object)
{
    Fill(document, object, true);
}

bool TextString::Decode(const Std::String& bytes, Util::U16String& text)
{
    const std::size_t n = bytes.size();
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Fewer than two bytes leave no room for the mark, so an empty string is valid and gives empty
    // text.
    if (n < 2 || byte(0) != 0xFE || byte(1) != 0xFF) {
        text.reserve(text.size() + n);
        for (std::size_t i = 0; i < n; ++i) {
            unsigned short unit = 0;
            // A byte with no character becomes a space, so this branch yields one unit per byte
            // and cannot fail.
            text.push_back(Helpers::PDFDocEncodingDecode(byte(i), unit) ? char16_t(unit) : u' ');
        }
        return true;
    }
    // An even length lets the loop below read byte i + 1 without a further bounds test.
    if (n % 2 != 0)
        return false;
    // The bounds test lets the probes at i + 4 and i + 6 run past the end and simply find no
    // escape.
    const auto isEscape = [&](std::size_t i) { return i + 1 < n && byte(i) == 0x00 && byte(i + 1) == 0x1B; };
    text.reserve(text.size() + (n - 2) / 2);
    for (std::size_t i = 2; i < n; i += 2) {
        // For FE FF 00 1B 65 6E 00 1B 00 41, the escape opens at 2 and closes at 6; i becomes 6,
        // the loop steps to 8, and U+0041 is the only unit added.
        if (isEscape(i)) {
            // 0x00 0x1B, a language code, an optional country code, 0x00 0x1B.
            if (isEscape(i + 4))
                i += 4;
            else if (isEscape(i + 6))
                i += 6;
            else
                return false;
            continue;
        }
        text.push_back(char16_t((byte(i) << 8) | byte(i + 1)));
    }
    return true;
}

Std::String TextString::Encode(const Util::U16String& text)
{
    Std::String bytes;
    bytes.reserve(text.size());
    for (char16_t unit : text) {
        unsigned char b = 0;
        // The first unit without a single-byte form discards what was gathered and restarts from
        // the beginning of the text, since one string cannot mix encodings: U+0041 U+4E2D gives FE
        // FF 00 41 4E 2D.
        if (!Helpers::PDFDocEncodingEncode(static_cast<unsigned short>(unit), b)) {
            bytes.assign("\xFE\xFF", 2);
            bytes.reserve(2 + 2 * text.size());
            for (char16_t u : text) {
                bytes.push_back(static_cast<char>(u >> 8));
                bytes.push_back(static_cast<char>(u & 0xFF));
            }
            return bytes;
        }
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

bool TextString::Fill(const Document& document, const COS::ConstObjectPtr& object, bool check)
{
    COS::ConstObjectPtr source = object;
    if (object && object->type == COS::OBJ_REFERENCE) {
        COS::ObjectPtr resolved;
        const Error error = document.GetCOSObject(*object, resolved);
        if (error.Failed()) {
            if (error.Code() == ERR_OBJECT_NOT_FOUND && !check)
                return false;
            throw error;
        }
        source = resolved;
    }
    if (!source || source->type != COS::OBJ_STRING) {
        if (check)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return false;
    }
    // Decode may leave part of the text behind when it fails, so it fills a local and Value
    // changes only on success.
    Util::U16String decoded;
    if (!Decode(source->value, decoded)) {
        if (check)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return false;
    }
    Value += decoded;
    return true;
}

TextString::Ptr TextString::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    // A direct string that does not decode gives an empty reference rather
    // than an error, so the object that holds it stays readable (and keeps
    // the bytes as they were).
    if (object && object->type == COS::OBJ_STRING) {
        // Starts from an empty object because the loading constructor calls Fill with check set
        // and would throw.
        auto* text = new TextString();
        Ptr result(text);
        if (!text->Fill(document, object, false))
            return Ptr();
        return result;
    }
    return CreateOfKind<TextString>(document, object, check, COS::OBJ_STRING);
}

COS::ObjectPtr TextString::SaveSerialize() const
{
    return std::make_shared<COS::Object>(Encode(Value), false);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
