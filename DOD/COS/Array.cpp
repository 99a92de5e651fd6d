/*
 * Edits and copies the ordered member list of an array. The mutators check the index and the new
 * member before they touch the list, so a refused call changes nothing.
 */
#include "DOD/Util/Error.h"

#include "DOD/COS/Array.h"

#include "DOD/COS/Object.h"

#include <utility>

namespace Corvanta {
namespace DOD {
namespace COS {


Array::Array(const Array& other)
{
    items.reserve(other.items.size());
    for (const ObjectPtr& member : other.items) {
        // `items` is public, so an empty member can get in past PushBack; copying it throws here
        // rather than dereferencing it.
        if (!member)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        items.push_back(std::make_shared<Object>(*member));
    }
}

Array& Array::operator=(const Array& other)
{
    if (this != &other) {
        // The copy is made before the swap, so a throw while copying leaves this array as it was.
        Array copy(other);
        items.swap(copy.items);
    }
    return *this;
}

void Array::PushBack(ObjectPtr object)
{
    if (!object || object->type == OBJ_STREAM)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    items.push_back(std::move(object));
}

void Array::Insert(std::size_t index, ObjectPtr object)
{
    // An index equal to the size passes and appends; Erase refuses it.
    if (index > items.size() || !object || object->type == OBJ_STREAM)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}

void Array::Erase(std::size_t index)
{
    if (index >= items.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
