#pragma once
// Typed PDF strings: String keeps the bytes as they are; TextString holds a
// PDF text string decoded to UTF-16 (from PDFDocEncoding, or from UTF-16BE
// after the byte-order mark 0xFE 0xFF, language escapes dropped) and writes
// PDFDocEncoding whenever every character has a byte there, else UTF-16BE
// with the mark.

#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/StringBase.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class String : public StringBase {
public:
    using Ptr = Memory::SwapablePtr<String>;

    Std::String Value;

    String() = default;
    explicit String(Std::String value) : Value(std::move(value)) {}
    // ERR_PDF_SYNTAX unless the raw object is a string.
    String(Document& document, const COS::ConstObjectPtr& object);
    ~String() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    COS::ObjectPtr SaveSerialize() const override;
};

class TextString : public StringBase {
public:
    using Ptr = Memory::SwapablePtr<TextString>;

    Util::U16String Value;

    TextString() = default;
    explicit TextString(Util::U16String value) : Value(std::move(value)) {}
    // ERR_PDF_SYNTAX unless the raw object is a string of a well-formed text.
    TextString(Document& document, const COS::ConstObjectPtr& object);
    ~TextString() override = default;

    // Decodes the string (a reference is followed first) and appends it to
    // Value. With `check` every failure throws; without it a reference to a
    // missing object, an object that is not a string, an odd UTF-16 length
    // or a malformed language escape give false (other read errors of the
    // document are thrown either way).
    bool Fill(const Document& document, const COS::ConstObjectPtr& object, bool check);

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    COS::ObjectPtr SaveSerialize() const override;

    // The text's bytes in the form SaveSerialize writes.
    static Std::String Encode(const Util::U16String& text);
    // Decodes text-string bytes; false for an odd UTF-16 length or a
    // malformed language escape (`text` may then hold a part).
    static bool Decode(const Std::String& bytes, Util::U16String& text);
};

using StringPtr = String::Ptr;
using TextStringPtr = TextString::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
