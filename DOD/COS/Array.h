#pragma once
// The ordered members of a PDF array.

#include "DOD/COS/ObjectPtr.h"

#include <cstddef>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

class Array {
public:
    std::vector<ObjectPtr> items;

    Array() = default;
    // Deep copy: every member is copied into a new object.
    Array(const Array& other);
    Array(Array&& other) noexcept = default;
    Array& operator=(const Array& other);
    Array& operator=(Array&& other) noexcept = default;

    std::size_t Size() const { return items.size(); }
    bool Empty() const { return items.empty(); }

    // Shares `object`; an empty pointer or a stream is refused (streams are
    // only ever indirect objects).
    void PushBack(ObjectPtr object);
    // Inserts before `index`, or appends when `index` equals Size().
    void Insert(std::size_t index, ObjectPtr object);
    void Erase(std::size_t index);
    void Clear() { items.clear(); }
    void Reserve(std::size_t n) { items.reserve(n); }

    // Unchecked: `index` must be below Size().
    ObjectPtr& operator[](std::size_t index) { return items[index]; }
    ObjectPtr operator[](std::size_t index) const { return items[index]; }
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
