#pragma once
// The /Differences array of a font encoding: runs of glyph names, each run
// started by the code of its first name, held as a map from code to name.
// Codes outside 0 to 255 name no character: their names are dropped, never
// moved onto other codes.

#include "DOD/ADP/ArrayBase.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <map>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Array_Font_Encoding_Differences : public ArrayBase {
public:
    using Ptr = Memory::SwapablePtr<Array_Font_Encoding_Differences>;

    // Glyph names without the slash, by code.
    std::map<std::uint8_t, Std::String> Differences;

    Array_Font_Encoding_Differences() = default;
    // ERR_WRONG_PARAM unless the object is an array; ERR_PDF_SYNTAX for an
    // element that is neither a name nor a number (a reference is followed).
    Array_Font_Encoding_Differences(Document& document, const COS::ConstObjectPtr& object);
    ~Array_Font_Encoding_Differences() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    // Each run as its first code and its names.
    COS::ObjectPtr SaveSerialize() const override;
};

using Array_Font_Encoding_DifferencesPtr = Array_Font_Encoding_Differences::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
