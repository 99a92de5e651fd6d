#include "DOD/ADP/Stream_XObject_Image.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

Stream_XObject_Image::Stream_XObject_Image(Document& document, const COS::ConstObjectPtr& object)
    : StreamBase(document, object)
{
    Kit::Load(*this, document, object);
}

void Stream_XObject_Image::OnLoad(Document&, const COS::ConstObjectPtr&, Kit::KeySet&)
{
    if (width == 0 || height == 0)
        throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
}

COS::ObjectPtr Stream_XObject_Image::SaveSerialize() const
{
    // An image without a size cannot be drawn or read back: one made in code
    // must be given its size before it is written.
    if (width == 0 || height == 0)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return Kit::Save(*this);
}

Stream_XObject_Image::Ptr Stream_XObject_Image::Create(Document& document, const COS::ConstObjectPtr& object,
                                                       bool check)
{
    return Kit::Create<Stream_XObject_Image>(document, object, check);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
