/*
 * Expands the runs of a raw array into a map from code to name, and folds the map back into runs
 * on save. The ordered map lets SaveSerialize find runs by comparing neighbours, so overlapping or
 * unsorted runs come back merged and ascending.
 */
#include "DOD/ADP/Array_Font_Encoding_Differences.h"

#include "DOD/ADP/Content/OperandReader.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

Array_Font_Encoding_Differences::Array_Font_Encoding_Differences(Document& document, const COS::ConstObjectPtr& object)
    : ArrayBase(document, object)
{
    // The run's next code; outside 0 to 255 (a run started out of range, or
    // run past 255) its names are dropped.
    std::int64_t code = 0;
    for (std::size_t i = 0; i < object->array.Size(); ++i) {
        const COS::ConstObjectPtr element = ReadObject(document, object->array[i], true);
        if (element && element->type == COS::OBJ_NAME) {
            // For [ 254 /a /b /c ], a gets 254 and b 255; code is then 256, so c is dropped until
            // a number starts another run. A code met twice keeps its last name.
            if (code >= 0 && code <= 255) {
                Differences[static_cast<std::uint8_t>(code)] = element->value;
                ++code;
            }
        } else if (element && element->type == COS::OBJ_NUMERIC) {
            code = Content::IntegerValue(*element);
        } else {
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        }
    }
}

Array_Font_Encoding_Differences::Ptr
Array_Font_Encoding_Differences::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<Array_Font_Encoding_Differences>(document, object, check, COS::OBJ_ARRAY);
}

COS::ObjectPtr Array_Font_Encoding_Differences::SaveSerialize() const
{
    COS::ObjectPtr array = Detail::NewArray(Differences.size() + 1);
    // Starting at -2 makes the first entry differ from previous + 1, so even a run at code 0 gets
    // its number.
    int previous = -2;
    for (const auto& entry : Differences) {
        // Codes 65, 66 and 70 give 65, two names, 70, one name.
        if (entry.first != previous + 1)
            Detail::Append(*array, MakeInteger(static_cast<int>(entry.first)));
        Detail::Append(*array, MakeName(entry.second));
        previous = entry.first;
    }
    return array;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
