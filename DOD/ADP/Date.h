#pragma once
// A PDF date. Reads the standard form "D:YYYYMMDDHHmmSSOHH'mm'" and, for
// damaged or non-conforming files, a set of common human-readable layouts
// ("15/01/2004 10:30:00", "Monday, January 15, 2004 at 10:30 PM", ...);
// always writes the standard form.

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Date : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Date>;

    // Ranges after reading; the defaults make 1 January 1900, 00:00:00 UT.
    std::uint16_t Year = 1900; // 0 - 9999
    std::uint8_t Month = 1;    // 1 - 12
    std::uint8_t Day = 1;      // 1 - 31
    std::uint8_t Hour = 0;     // 0 - 23
    std::uint8_t Minute = 0;   // 0 - 59
    std::uint8_t Second = 0;   // 0 - 59
    // The offset from universal time. Its sign is the sign of OffsetHours;
    // for an offset below one hour (OffsetHours 0) OffsetNegative gives it,
    // so -00'30' stays west of universal time. The minutes count in the
    // offset's direction: -05'30' is hours -5, minutes 30.
    std::int8_t OffsetHours = 0;    // -23 - 23
    std::uint8_t OffsetMinutes = 0; // 0 - 59
    bool OffsetNegative = false;

    // Whether the offset is west of universal time, by the rule above.
    bool IsOffsetNegative() const { return OffsetHours != 0 ? OffsetHours < 0 : OffsetNegative; }

    Date();
    // ERR_WRONG_PARAM for a null object, ERR_PDF_SYNTAX for one that is not
    // a string or whose text neither reader accepts.
    Date(Document& document, const COS::ConstObjectPtr& object);
    ~Date() override;

    // The standard form, then the damaged layouts; false (or ERR_PDF_SYNTAX
    // with `throwOnFailure`) when neither reads the string.
    bool Fill(const Document& document, const COS::ConstObjectPtr& object, bool throwOnFailure);
    bool FillStandard(const Document& document, const COS::ConstObjectPtr& object);
    bool FillDamaged(const Document& document, const COS::ConstObjectPtr& object);

    // The same readers over a text (the string's bytes).
    bool FillStandard(const Std::String& text);
    bool FillDamaged(const Std::String& text);

    // "D:YYYYMMDDHHmmSS" then "Z", or the offset as "+HH'mm'" / "-HH'mm'".
    Std::String ToPDFString() const;
    COS::ObjectPtr SaveSerialize() const override;

    // A string that begins with "D:" (or "d:") and that one of the readers
    // accepts. A date that cannot be read gives an empty reference rather
    // than an error, so the object holding it stays readable and can keep
    // the text as it was.
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);

private:
    void Reset();
};

using DatePtr = Date::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
