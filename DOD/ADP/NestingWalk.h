#pragma once
// A depth-first walk over raw objects that lead from one to the next through
// references and nesting taken from a file (the base of an Indexed space,
// the functions of a stitching function). A chain that leads back to an
// object the walk is inside, or that nests deeper than the limit, is damage:
// ERR_PDF_STRUCTURE. An object reached twice along different paths is walked
// once. References are read as skeletons (streams without their data), and
// nothing typed is loaded, so the walk can run while the object it starts
// from is being loaded.

#include "DOD/ADP/Forward.h"
#include "DOD/COS/ObjectPtr.h"

#include <cstddef>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

// Puts a key into the set of objects a walk is inside for as long as it
// lives, and takes it out however the visit ends (a throw included). A key
// that is there already is neither put in again nor taken out: Inserted()
// says which, and a walk treats the repeat as a cycle.
template <typename Set> class ScopedInsertion {
public:
    ScopedInsertion(Set& set, const typename Set::key_type& key) : m_set(set), m_key(key)
    {
        m_inserted = m_set.insert(key).second;
    }
    ~ScopedInsertion()
    {
        if (m_inserted)
            m_set.erase(m_key);
    }
    ScopedInsertion(const ScopedInsertion&) = delete;
    ScopedInsertion& operator=(const ScopedInsertion&) = delete;

    bool Inserted() const { return m_inserted; }

private:
    Set& m_set;
    typename Set::key_type m_key;
    bool m_inserted = false;
};

class NestingWalk {
public:
    // The objects one raw object leads to (references, or direct objects to
    // descend into).
    using Links = std::function<void(const COS::Object& object, std::vector<COS::ConstObjectPtr>& next)>;

    // Deeper chains than any real file holds.
    static constexpr std::size_t kMaxDepth = 32;

    NestingWalk(Document& document, Links links, std::size_t maxDepth = kMaxDepth);

    // Walks everything `root` leads to. A reference that cannot be read ends
    // its branch without error (its own load reports it).
    void Walk(const COS::ConstObjectPtr& root);

    // `object` itself, or the object a reference leads to (a skeleton); null
    // when the reference cannot be read.
    static COS::ConstObjectPtr Resolve(Document& document, const COS::ConstObjectPtr& object);

private:
    using Key = std::pair<COS::ObjectNumber, COS::GenerationNumber>;

    void Visit(const COS::ConstObjectPtr& object, std::size_t depth);
    void VisitLinks(const COS::Object& object, std::size_t depth);

    Document& m_document;
    Links m_links;
    std::size_t m_maxDepth;
    std::set<Key> m_inside;
    std::set<Key> m_done;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
