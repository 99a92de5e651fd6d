#include "DOD/ADP/Stream_ICC_Profile.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_ICC_Profile, StreamBase)

void Stream_ICC_Profile::OnLoad(Document&, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::ConstObjectPtr value = object->dictionary.Get("Range");
    if (!value) {
        for (unsigned i = 0; i < n; ++i) {
            range.push_back(0.0);
            range.push_back(1.0);
        }
        return;
    }
    if (range.size() == 2u * n && taken.Has("Range"))
        return;
    // A range that does not fit the count is not used, but kept as read.
    range.clear();
    if (taken.Has("Range"))
        Unmodelled.entries.Set("Range", std::make_shared<COS::Object>(*value));
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
