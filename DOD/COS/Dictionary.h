#pragma once
// The entries of a PDF dictionary, in insertion order.

#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Corvanta {
namespace DOD {
namespace COS {

// PDF dictionaries are small: entries live in one plain block, looked up by a
// linear byte-wise scan, and the block grows three entries at a time.
class Dictionary {
public:
    struct DicItem {
        Std::String key; // the name without its slash
        ObjectPtr object;
    };

    Dictionary() = default;
    // Deep copy: keys and new copies of every object.
    Dictionary(const Dictionary& other);
    Dictionary(Dictionary&& other) noexcept;
    Dictionary& operator=(const Dictionary& other);
    Dictionary& operator=(Dictionary&& other) noexcept;
    ~Dictionary() = default;

    std::size_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    std::uint32_t Capacity() const { return capacity; }

    // The object under `key`, or an empty pointer.
    ObjectPtr Get(const Std::String& key);
    ConstObjectPtr Get(const Std::String& key) const;
    // The first entry, in dictionary order, whose key is `key`, or `key2` /
    // `key3` when those are not empty (full and abbreviated key forms).
    ObjectPtr GetAny(const Std::String& key, const Std::String& key2 = Std::String(),
                     const Std::String& key3 = Std::String());
    ConstObjectPtr GetAny(const Std::String& key, const Std::String& key2 = Std::String(),
                          const Std::String& key3 = Std::String()) const;

    // Replaces the object of an existing key in place, or appends a new entry.
    // An empty pointer erases the key. A key with a NUL byte or a stream value
    // is refused.
    void Set(const Std::String& key, ObjectPtr object);
    void Erase(const Std::String& key);
    void Reserve(std::size_t n);
    void Clear();

    const DicItem& operator[](std::size_t index) const;
    // Same entry, still read-only: keeps d[0] on a non-const dictionary from
    // being taken for a key look-up.
    const DicItem& operator[](std::size_t index) { return static_cast<const Dictionary&>(*this)[index]; }
    // The writable slot of `key`, appended with a null object when absent.
    // The slot bypasses the checks of Set.
    ObjectPtr& operator[](const Std::String& key);
    ConstObjectPtr operator[](const Std::String& key) const { return Get(key); }

private:
    // Small dictionaries are searched in order; from this many entries on, a
    // key index (first entry of each key) keeps look-ups and filling linear.
    // The index changes only on the writing paths, so reading a dictionary
    // from several threads stays safe.
    static constexpr std::uint32_t kIndexFrom = 32;
    using KeyIndex = std::unordered_map<Std::String, std::uint32_t>;

    std::unique_ptr<DicItem[]> items;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
    std::unique_ptr<KeyIndex> index;

    void RebuildIndex();

    // Index of `key`, or -1.
    std::ptrdiff_t Find(const Std::String& key) const;
    std::ptrdiff_t FindAny(const Std::String& key, const Std::String& key2, const Std::String& key3) const;
    const ObjectPtr& Checked(std::ptrdiff_t index) const;
    void Grow(std::uint32_t newCapacity);
    DicItem& Append(const Std::String& key);
    void CopyFrom(const Dictionary& other);
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
