#pragma once
// One entry of a cross-reference table: where an object stands (at a byte
// offset of the file, or at an index inside an object stream) and whether it
// exists and changed since the file was loaded.

#include "DOD/COS/ObjectPtr.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

class CRTEntry {
public:
    bool inUse = false;
    bool modified = false;
    ObjectNumber objNum = 0;
    GenerationNumber genNum = 0;
    // Object number of the object stream holding the object; 0 when the
    // object stands in the file by itself.
    ObjectNumber container = 0;
    // With `container` 0 the byte offset of the object in the file; otherwise
    // its index within the object stream, of which only the low 32 bits count
    // (Offset() and Index() read it the right way).
    std::int64_t position = 0;

    CRTEntry() = default;
    // Keeps only the low 32 bits of `position` when `container` is not 0.
    CRTEntry(ObjectNumber objNum, GenerationNumber genNum, ObjectNumber container, long long position, bool inUse,
             bool modified);

    std::int64_t Offset() const { return position; }
    std::uint32_t Index() const { return static_cast<std::uint32_t>(position); }

    // Same object, generation, container and position; the flags take no
    // part. Positions inside an object stream compare as 32-bit indexes.
    bool operator==(const CRTEntry& other) const;
    bool operator!=(const CRTEntry& other) const { return !(*this == other); }

    bool IsInUse() const { return inUse; }
    bool NotInUse() const { return !inUse; }
    bool IsModified() const { return modified; }
    bool NotModified() const { return !modified; }

    // Flag changes return the entry, so calls chain.
    CRTEntry& SetInUse()
    {
        inUse = true;
        return *this;
    }
    CRTEntry& SetModified()
    {
        modified = true;
        return *this;
    }
    CRTEntry& ClearInUse()
    {
        inUse = false;
        return *this;
    }
    CRTEntry& ClearModified()
    {
        modified = false;
        return *this;
    }

    // Orders by object number only (entries of one number keep no particular
    // order among themselves); for sorting a table.
    static bool Compare(const CRTEntry& a, const CRTEntry& b) { return a.objNum < b.objNum; }
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
