#pragma once
// A walk down a typed page tree: every node and every page once, depth
// first in the order of the kids. A kid that leads back to a node the walk
// is inside, or a tree deeper than any real one, is counted as a loop and
// not followed; the set of nodes the walk is inside is kept by a scoped
// guard, so a visit that throws leaves it right.

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/NestingWalk.h"

#include <cstddef>
#include <functional>
#include <set>
#include <utility>

namespace CorvantaTest {

class PageTreeWalk {
public:
    using OnNode = std::function<void(Corvanta::DOD::ADP::Dictionary_PageTreeNodePtr&)>;
    using OnPage = std::function<void(Corvanta::DOD::ADP::Dictionary_PagePtr&)>;

    static constexpr std::size_t kMaxDepth = 64;

    PageTreeWalk(OnNode onNode, OnPage onPage) : m_onNode(std::move(onNode)), m_onPage(std::move(onPage)) {}

    // Nodes and pages reached twice, or through a loop.
    std::size_t loops = 0;

    void From(Corvanta::DOD::ADP::Dictionary_PageTreeNodePtr root) { Visit(root, 0); }

private:
    using Key = std::pair<Corvanta::DOD::COS::ObjectNumber, Corvanta::DOD::COS::GenerationNumber>;

    static Key KeyOf(const Corvanta::DOD::ADP::Memory::SwapablePtrBase& reference)
    {
        return reference.IsIndirect() ? Key(reference.GetObjNum(), reference.GetGenNum()) : Key(0, 0);
    }

    void Visit(Corvanta::DOD::ADP::Dictionary_PageTreeNodePtr& node, std::size_t depth)
    {
        const Key key = KeyOf(node);
        Corvanta::DOD::ADP::ScopedInsertion<std::set<Key>> inside(m_inside, key);
        if (depth > kMaxDepth || (key.first != 0 && (!inside.Inserted() || !m_done.insert(key).second))) {
            ++loops;
            return;
        }
        m_onNode(node);
        for (auto& kid : node->m_Kids) {
            if (!kid.Value1.IsEmpty()) {
                Visit(kid.Value1, depth + 1);
            } else if (!kid.Value2.IsEmpty()) {
                const Key page = KeyOf(kid.Value2);
                if (page.first != 0 && !m_done.insert(page).second)
                    ++loops;
                else
                    m_onPage(kid.Value2);
            }
        }
    }

    OnNode m_onNode;
    OnPage m_onPage;
    std::set<Key> m_inside;
    std::set<Key> m_done;
};

} // namespace CorvantaTest
