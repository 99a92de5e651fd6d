#include "DOD/DAL/NameTree.h"

#include "DOD/ADP/ChainWalk.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Memory/SwapableRef.h"
#include "DOD/ADP/Values.h"
#include "DOD/Util/Error.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using ADP::ChainKey;

// Nesting deeper than any real name tree; the look-up recurses along it.
constexpr std::size_t kMaxDepth = 64;

// Raw byte order: unsigned bytes, then length.
int CompareKeys(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Whether an item holds a typed value (a value its class refused is kept
// as read and is never found).
template <typename T> bool HasValue(const ADP::NameTreeItem<T>& item)
{
    return !item.m_Value.IsEmpty();
}
template <typename T1, typename T2> bool HasValue(const ADP::NameTreeItem2<T1, T2>& item)
{
    return !item.m_Value1.IsEmpty() || !item.m_Value2.IsEmpty();
}

template <typename Node> class Search {
public:
    explicit Search(const std::string& key) : m_key(key) {}

    // The item under the key in the tree under `node`; false when none.
    bool Find(const typename Node::Ptr& node, std::size_t depth, typename Node::Item& found)
    {
        if (depth > kMaxDepth)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        const ChainKey id = ADP::ChainKeyOf(node);
        const bool indirect = id != ChainKey(0, 0);
        if (indirect) {
            if (m_inside.count(id))
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
            // Searched already along another path, and not found there.
            if (m_searched.count(id))
                return false;
        }
        Inside inside(m_inside, id, indirect);
        const ADP::Memory::AutoLockPtr pin(node);
        const Node* self = depth == 0 ? node.operator->() : Loaded(node);
        if (!self)
            return false;
        const bool hit = self->m_Kids.empty() ? FindItem(*self, found) : FindInKids(*self, depth, found);
        if (!hit && indirect)
            m_searched.insert(id);
        return hit;
    }

private:
    // Holds a node's numbers while the look-up is inside it.
    class Inside {
    public:
        Inside(std::set<ChainKey>& set, const ChainKey& id, bool held) : m_set(set), m_id(id), m_held(held)
        {
            if (m_held)
                m_set.insert(m_id);
        }
        ~Inside()
        {
            if (m_held)
                m_set.erase(m_id);
        }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        std::set<ChainKey>& m_set;
        ChainKey m_id;
        bool m_held;
    };

    bool FindItem(const Node& leaf, typename Node::Item& found) const
    {
        for (const auto& item : leaf.m_Names) {
            if (!item.RawKey && HasValue(item) && item.m_Key == m_key) {
                found = item;
                return true;
            }
        }
        return false;
    }

    bool FindInKids(const Node& node, std::size_t depth, typename Node::Item& found)
    {
        for (const auto& kid : node.m_Kids) {
            if (kid.IsEmpty())
                continue;
            ADP::ArrayOfString limits;
            if (!LimitsOf(kid, limits))
                limits.clear();
            if (limits.size() == 2) {
                if (CompareKeys(limits[0], m_key) <= 0 && CompareKeys(m_key, limits[1]) <= 0)
                    return Find(kid, depth + 1, found);
                continue;
            }
            if (Find(kid, depth + 1, found))
                return true;
        }
        return false;
    }

    // A kid's limits: its own when it is loaded, else read from its raw
    // form (a node is never a stream, and a skeleton read leaves strings
    // out), so that a kid passed over is never built. False when it has no
    // two limits (or cannot be read).
    static bool LimitsOf(const typename Node::Ptr& kid, ADP::ArrayOfString& limits)
    {
        const ADP::Memory::SwapableRef* record = kid.GetRef();
        if (record->object || !record->document) {
            const Node* loaded = Loaded(kid);
            if (!loaded || loaded->m_Limits.size() != 2)
                return false;
            limits = loaded->m_Limits;
            return true;
        }
        try {
            COS::ObjectPtr raw;
            if (record->document->GetCOSObject(COS::Object(record->objNum, record->genNum), raw).Failed() || !raw ||
                raw->type != COS::OBJ_DICTIONARY)
                return false;
            const COS::ConstObjectPtr given = raw->dictionary.Get("Limits");
            return given && ADP::GetArrayOfString(*record->document, given, limits, false) && limits.size() == 2;
        } catch (const Error& error) {
            if (!ADP::Kit::IsDamage(error.Code()) && error.Code() != ERR_OBJECT_NOT_FOUND)
                throw;
        }
        return false;
    }

    // The node behind a kid, or null when it cannot be loaded.
    static const Node* Loaded(const typename Node::Ptr& kid)
    {
        try {
            return kid.operator->();
        } catch (const Error& error) {
            if (!ADP::Kit::IsDamage(error.Code()) && error.Code() != ERR_OBJECT_NOT_FOUND &&
                error.Code() != ERR_MM_GENERAL_FAILURE)
                throw;
        } catch (const std::bad_cast&) {
            // The object is bound to another class elsewhere.
        }
        return nullptr;
    }

    const std::string& m_key;
    std::set<ChainKey> m_inside;
    std::set<ChainKey> m_searched;
};

} // namespace

namespace {

// The item under `key` in the tree under `node`; false when there is none.
template <typename Node> bool Lookup(const std::string& key, const typename Node::Ptr& node, typename Node::Item& found)
{
    if (node.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return Search<Node>(key).Find(node, 0, found);
}

} // namespace

template <typename Key, typename Node> typename Node::Value TreeGetRecursive(const Key& key, typename Node::Ptr node)
{
    typename Node::Item found;
    return Lookup<Node>(key, node, found) ? found.m_Value : typename Node::Value();
}

template <typename Key, typename Node> typename Node::Item Tree2GetRecursive(const Key& key, typename Node::Ptr node)
{
    typename Node::Item found;
    return Lookup<Node>(key, node, found) ? found : typename Node::Item();
}

template ADP::FileSpecificationNameTree::Value
TreeGetRecursive<std::string, ADP::FileSpecificationNameTree>(const std::string&, ADP::FileSpecificationNameTree::Ptr);
template ADP::PageNameTree::Value TreeGetRecursive<std::string, ADP::PageNameTree>(const std::string&,
                                                                                   ADP::PageNameTree::Ptr);
template ADP::DestinationNameTree::Item
Tree2GetRecursive<std::string, ADP::DestinationNameTree>(const std::string&, ADP::DestinationNameTree::Ptr);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
