#pragma once
// The common shape of the typed classes' static Create: a missing or
// unsuitable raw object gives an empty reference, a direct one of the right
// kind is read at once, and an indirect one is bound to the document's cache
// entry (read as a skeleton, without its stream data, and kind-tested first
// when `check` is set).

#include "DOD/ADP/Document.h"
#include "DOD/ADP/Kit/SkeletonOnce.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/MachineFailure.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

template <typename T>
Memory::SwapablePtr<T> CreateOfKind(Document& document, const COS::ConstObjectPtr& object, bool check,
                                    COS::ObjectType kind)
{
    Memory::SwapablePtr<T> result;
    if (!object)
        return result;
    if (object->type == kind) {
        result = Memory::SwapablePtr<T>(new T(document, object));
        return result;
    }
    if (object->type != COS::OBJ_REFERENCE)
        return result;
    if (check) {
        COS::ObjectPtr resolved;
        try {
            if (Kit::SkeletonOnce::Read(document, *object, resolved).Failed() || !resolved || resolved->type != kind)
                return result;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            return result;
        }
    }
    result = document.GetObjectPtr(object);
    return result;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
