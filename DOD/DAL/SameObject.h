#pragma once
// Whether two typed references share one object record of the typed
// document: the identity by which pages, fields and annotations are
// compared. An empty reference is the same as nothing.

#include "DOD/ADP/Memory/RefPtr.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

inline bool SameObject(const ADP::Memory::RefPtr& a, const ADP::Memory::RefPtr& b)
{
    return !a.IsEmpty() && a.GetRef() == b.GetRef();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
