#pragma once
// A halftone of a graphics state ("HT"): a dictionary (halftone types 1 and
// 5) or a stream of threshold data (types 6, 10 and 16), with an optional
// /Type that must be /Halftone when present.
//
// /HalftoneType is read when it is a number, and must then be 1, 5, 6, 10 or
// 16 (ERR_PDF_SYNTAX otherwise); a value of another kind leaves the type 0
// and the halftone is kept as read. The keys of the halftone's type are read
// into the members of that type; the halftones of a type 5 halftone
// ("Default" and one per colorant) are bound unread, so a type 5 halftone
// that leads back to itself loads and saves, and nothing here follows it.
//
// Nothing is lost: entries the members do not model or refuse are kept and
// written back, and a halftone read from a stream keeps its data and is
// written as a stream (as is one of type 6, 10 or 16 made in code; a
// halftone read from a dictionary stays one whatever its type). Saving
// writes /Type /Halftone first.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/Function.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/RawEntries.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Halftone : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Halftone>;

    // A screen given by frequency, angle and spot function.
    struct Type1 {
        NumberPtr frequency;
        NumberPtr angle;
        FunctionPtr spotFunction;
        NamePtr spotFunctionName;
        Boolean::Ptr accurateScreens;
        FunctionPtr transferFunction;
        NamePtr transferFunctionName;
    };
    // One halftone per colorant, and the one for the others.
    struct Type5 {
        Dictionary<Ptr> colorants;
        Ptr defaultHalftone;
    };
    // A threshold array of one rectangle.
    struct Type6 {
        IntegerPtr width;
        IntegerPtr height;
        FunctionPtr transferFunction;
        NamePtr transferFunctionName;
    };
    // A threshold array of two squares.
    struct Type10 {
        IntegerPtr xSquare;
        IntegerPtr ySquare;
        FunctionPtr transferFunction;
        NamePtr transferFunctionName;
    };
    // Threshold arrays of one or two rectangles, 16 bits a threshold.
    struct Type16 {
        IntegerPtr width;
        IntegerPtr height;
        IntegerPtr width2;
        IntegerPtr height2;
        FunctionPtr transferFunction;
        NamePtr transferFunctionName;
    };

    // 0 (not given), 1, 5, 6, 10 or 16.
    std::int32_t halftoneType = 0;
    ByteString::Ptr halftoneName;
    Type1 type1;
    Type5 type5;
    Type6 type6;
    Type10 type10;
    Type16 type16;
    // The threshold data of a stream halftone.
    Std::String data;

    Kit::RawEntries Unmodelled;

    Halftone();
    // ERR_WRONG_PARAM for a null object; ERR_PDF_SYNTAX for an object that is
    // neither a dictionary nor a stream, a /Type other than /Halftone, or a
    // /HalftoneType number outside the five types.
    Halftone(Document& document, const COS::ConstObjectPtr& object);
    ~Halftone() override = default;

    // ERR_INCONSISTENCY for a halftone type outside the five (and 0).
    COS::ObjectPtr SaveSerialize() const override;

    // A dictionary or a stream whose /Type is absent or /Halftone; with
    // `check`, a reference only to such an object (read as a skeleton).
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);

private:
    bool m_read = false;
    bool m_stream = false;

    template <typename Self, typename Visit> static void VisitTypeFields(Self& self, Visit&& visit);
    COS::ObjectPtr WriteModelled() const;
};

using HalftonePtr = Halftone::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
