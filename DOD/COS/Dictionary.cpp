#include "DOD/Util/Error.h"

#include "DOD/COS/Dictionary.h"

#include "DOD/COS/Object.h"

#include <limits>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace COS {

Dictionary::Dictionary(const Dictionary& other)
{
    CopyFrom(other);
}

Dictionary::Dictionary(Dictionary&& other) noexcept
    : items(std::move(other.items)), count(other.count), capacity(other.capacity), index(std::move(other.index))
{
    other.count = other.capacity = 0;
}

Dictionary& Dictionary::operator=(const Dictionary& other)
{
    if (this != &other) {
        Dictionary copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Dictionary& Dictionary::operator=(Dictionary&& other) noexcept
{
    if (this != &other) {
        items = std::move(other.items);
        count = other.count;
        capacity = other.capacity;
        index = std::move(other.index);
        other.count = other.capacity = 0;
    }
    return *this;
}

void Dictionary::CopyFrom(const Dictionary& other)
{
    if (other.count == 0)
        return;
    std::unique_ptr<DicItem[]> block(new DicItem[other.count]);
    for (std::uint32_t i = 0; i < other.count; ++i) {
        const DicItem& src = other.items[i];
        if (!src.object)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        block[i].key = src.key;
        block[i].object = std::make_shared<Object>(*src.object);
    }
    items = std::move(block);
    count = capacity = other.count;
    RebuildIndex();
}

void Dictionary::RebuildIndex()
{
    if (count < kIndexFrom) {
        index.reset();
        return;
    }
    auto fresh = std::make_unique<KeyIndex>();
    fresh->reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        fresh->emplace(items[i].key, i); // the first entry of a key wins
    index = std::move(fresh);
}

std::ptrdiff_t Dictionary::Find(const Std::String& key) const
{
    if (index) {
        const auto found = index->find(key);
        return found == index->end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    }
    for (std::uint32_t i = 0; i < count; ++i)
        if (items[i].key == key)
            return i;
    return -1;
}

std::ptrdiff_t Dictionary::FindAny(const Std::String& key, const Std::String& key2, const Std::String& key3) const
{
    if (index) {
        std::ptrdiff_t first = Find(key);
        for (const Std::String* other : {&key2, &key3}) {
            if (other->empty())
                continue;
            const std::ptrdiff_t i = Find(*other);
            if (i >= 0 && (first < 0 || i < first))
                first = i;
        }
        return first;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const Std::String& k = items[i].key;
        if (k == key || (!key2.empty() && k == key2) || (!key3.empty() && k == key3))
            return i;
    }
    return -1;
}

const ObjectPtr& Dictionary::Checked(std::ptrdiff_t index) const
{
    const ObjectPtr& object = items[index].object;
    if (!object)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return object;
}

ObjectPtr Dictionary::Get(const Std::String& key)
{
    const std::ptrdiff_t i = Find(key);
    return i < 0 ? ObjectPtr() : Checked(i);
}

ConstObjectPtr Dictionary::Get(const Std::String& key) const
{
    const std::ptrdiff_t i = Find(key);
    return i < 0 ? ConstObjectPtr() : ConstObjectPtr(Checked(i));
}

ObjectPtr Dictionary::GetAny(const Std::String& key, const Std::String& key2, const Std::String& key3)
{
    const std::ptrdiff_t i = FindAny(key, key2, key3);
    return i < 0 ? ObjectPtr() : Checked(i);
}

ConstObjectPtr Dictionary::GetAny(const Std::String& key, const Std::String& key2, const Std::String& key3) const
{
    const std::ptrdiff_t i = FindAny(key, key2, key3);
    return i < 0 ? ConstObjectPtr() : ConstObjectPtr(Checked(i));
}

void Dictionary::Grow(std::uint32_t newCapacity)
{
    std::unique_ptr<DicItem[]> block(new DicItem[newCapacity]);
    for (std::uint32_t i = 0; i < count; ++i)
        block[i] = std::move(items[i]);
    items = std::move(block);
    capacity = newCapacity;
}

Dictionary::DicItem& Dictionary::Append(const Std::String& key)
{
    if (count == capacity) {
        // Three at a time while small, as most dictionaries are; half again
        // once large, so filling a dictionary of many keys stays linear.
        const std::uint32_t step = capacity < kIndexFrom ? 3 : capacity / 2;
        if (capacity > std::numeric_limits<std::uint32_t>::max() - step)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
        Grow(capacity + step);
    }
    DicItem& item = items[count];
    item.key = key;
    ++count;
    if (index)
        index->emplace(key, count - 1);
    else if (count >= kIndexFrom)
        RebuildIndex();
    return item;
}

void Dictionary::Set(const Std::String& key, ObjectPtr object)
{
    if (!object) {
        Erase(key);
        return;
    }
    if (!Object::IsValidName(key) || object->type == OBJ_STREAM)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::ptrdiff_t i = Find(key);
    if (i >= 0) {
        items[i].object = std::move(object);
        return;
    }
    Append(key).object = std::move(object);
}

void Dictionary::Erase(const Std::String& key)
{
    const std::ptrdiff_t i = Find(key);
    if (i < 0)
        return;
    // `key` may name the entry's own key, which the shift below overwrites:
    // the index lets go of it first.
    if (index) {
        if (count - 1 < kIndexFrom) {
            index.reset();
        } else {
            index->erase(items[i].key);
            for (auto& entry : *index)
                if (entry.second > static_cast<std::uint32_t>(i))
                    --entry.second;
        }
    }
    for (std::uint32_t k = static_cast<std::uint32_t>(i); k + 1 < count; ++k)
        items[k] = std::move(items[k + 1]);
    --count;
    items[count] = DicItem();
}

void Dictionary::Reserve(std::size_t n)
{
    if (n > std::numeric_limits<std::uint32_t>::max())
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    if (capacity < n)
        Grow(static_cast<std::uint32_t>(n));
}

void Dictionary::Clear()
{
    items.reset();
    index.reset();
    count = capacity = 0;
}

const Dictionary::DicItem& Dictionary::operator[](std::size_t index) const
{
    if (index >= count)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return items[index];
}

ObjectPtr& Dictionary::operator[](const Std::String& key)
{
    const std::ptrdiff_t i = Find(key);
    if (i >= 0) {
        Checked(i);
        return items[i].object;
    }
    ObjectPtr null = std::make_shared<Object>();
    null->MakeNullObject();
    DicItem& item = Append(key);
    item.object = std::move(null);
    return item.object;
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
