#pragma once
// Putting the keys a class writes by hand (from OnSave) in their places
// among the keys its list writes: OnSave runs after the list, so what it
// sets comes last unless it is moved.

#include "DOD/COS/Dictionary.h"

#include <cstddef>
#include <initializer_list>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Kit {

// Rebuilds `dictionary` with the keys of `order` that it holds first, in
// that order; its other entries follow in their own order.
template <typename Keys> void OrderKeys(COS::Dictionary& dictionary, const Keys& order)
{
    COS::Dictionary rest = std::move(dictionary);
    dictionary.Clear();
    for (const char* key : order) {
        if (COS::ObjectPtr value = rest.Get(key)) {
            dictionary.Set(key, value);
            rest.Erase(key);
        }
    }
    for (std::size_t i = 0; i < rest.Size(); ++i)
        dictionary.Set(rest[i].key, rest[i].object);
}

inline void OrderKeys(COS::Dictionary& dictionary, std::initializer_list<const char*> order)
{
    OrderKeys<std::initializer_list<const char*>>(dictionary, order);
}

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
