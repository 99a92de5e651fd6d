#pragma once
// Create for typed classes read from more than one raw kind (a function is a
// dictionary or a stream, a colour space a name or an array): a direct
// object of one of the kinds is read at once; a reference is bound to the
// document's cache entry, after its object has been read as a skeleton and
// found to be of one of the kinds when `check` is set. Anything else, and a
// reference that cannot be read under `check`, gives an empty reference.

#include "DOD/ADP/Document.h"
#include "DOD/ADP/Kit/SkeletonOnce.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/MachineFailure.h"

#include <initializer_list>

namespace Corvanta {
namespace DOD {
namespace ADP {

template <typename T>
Memory::SwapablePtr<T> CreateOfKinds(Document& document, const COS::ConstObjectPtr& object, bool check,
                                     std::initializer_list<COS::ObjectType> kinds)
{
    const auto accepted = [&](COS::ObjectType type) {
        for (COS::ObjectType kind : kinds)
            if (kind == type)
                return true;
        return false;
    };
    if (!object || (!accepted(object->type) && object->type != COS::OBJ_REFERENCE))
        return Memory::SwapablePtr<T>();
    if (object->type == COS::OBJ_REFERENCE && check) {
        COS::ObjectPtr resolved;
        try {
            if (Kit::SkeletonOnce::Read(document, *object, resolved).Failed() || !resolved || !accepted(resolved->type))
                return Memory::SwapablePtr<T>();
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            return Memory::SwapablePtr<T>();
        }
    }
    // A direct object is read at once, a reference (tested above) bound.
    const COS::ObjectType kind = object->type == COS::OBJ_REFERENCE ? *kinds.begin() : object->type;
    return CreateOfKind<T>(document, object, false, kind);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
