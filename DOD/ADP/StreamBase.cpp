#include "DOD/ADP/StreamBase.h"

#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

StreamBase::StreamBase(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_LARGE, document, object)
{
    if (object->type != COS::OBJ_STREAM)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    Data = object->value;
}

COS::ObjectPtr StreamBase::SaveSerialize() const
{
    auto stream = std::make_shared<COS::Object>();
    stream->MakeStream(Data);
    return stream;
}

bool StreamBase::IsStorageKey(const Std::String& key)
{
    return key == "Length" || key == "Filter" || key == "DecodeParms" || key == "DecodeParams" || key == "DL";
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
