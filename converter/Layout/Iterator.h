#pragma once
// A cursor over one of the engine's shared lists (glyphs, layout lines,
// shapes, clip points) that notices when its list is gone.
//
// The lists are held through shared pointers; an iterator keeps only a weak
// reference to its list and a position in it. Once the list is destroyed the
// iterator is invalid for good: every access then fails with ERR_NOT_INITIALIZED
// instead of touching freed memory, while IsEndOrInvalid and the comparisons
// answer without failing. The weak reference detects a destroyed list only; it
// neither locks nor notices positions removed from a list that still exists.

#include "converter/Error.h"

#include <iterator>
#include <memory>

namespace Corvanta {
namespace VUD {

template <typename T> class Iterator {
public:
    using Container = T;
    using Position = typename T::iterator;
    using Value = typename T::value_type;

    // Refers to no list: invalid.
    Iterator() = default;
    // The first element of `list` (its end when empty); a null list gives an
    // invalid iterator.
    explicit Iterator(const std::shared_ptr<T>& list) : m_list(list)
    {
        if (list)
            m_pos = list->begin();
    }
    Iterator(const std::shared_ptr<T>& list, Position pos) : m_list(list), m_pos(pos) {}

    // The list; ERR_NOT_INITIALIZED when it is gone.
    std::shared_ptr<T> GetContainer() const
    {
        std::shared_ptr<T> list = m_list.lock();
        if (!list)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        return list;
    }

    // The next element; at the end it stays there.
    Iterator& operator++()
    {
        const std::shared_ptr<T> list = GetContainer();
        if (m_pos != list->end())
            ++m_pos;
        return *this;
    }
    // The previous element; from the first element, and from the end, the
    // iterator goes to (or stays at) the end.
    Iterator& operator--()
    {
        const std::shared_ptr<T> list = GetContainer();
        if (m_pos == list->begin() || m_pos == list->end())
            m_pos = list->end();
        else
            --m_pos;
        return *this;
    }
    Iterator Next() const
    {
        Iterator copy(*this);
        return ++copy;
    }
    Iterator Prev() const
    {
        Iterator copy(*this);
        return --copy;
    }

    // Both invalid, or the same existing list and the same position.
    bool operator==(const Iterator& other) const
    {
        const std::shared_ptr<T> a = m_list.lock();
        const std::shared_ptr<T> b = other.m_list.lock();
        if (!a || !b)
            return !a && !b;
        return a == b && m_pos == other.m_pos;
    }
    bool operator!=(const Iterator& other) const { return !(*this == other); }

    // Removes and destroys the element; the iterator then refers to no list.
    // At the end: ERR_WRONG_PARAM, nothing removed, the iterator unchanged.
    void Erase()
    {
        const std::shared_ptr<T> list = GetContainer();
        if (m_pos == list->end())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        list->erase(m_pos);
        m_list.reset();
        m_pos = Position();
    }

    // Moves the element at `which` to just before `pos` (which may be the
    // end), relinking the node. Nothing changes when `pos` is `which` or the
    // element after it. ERR_NOT_INITIALIZED when a list is gone,
    // ERR_INCONSISTENCY for two lists, ERR_WRONG_PARAM when `which` is at the
    // end.
    static void MoveBefore(Iterator pos, Iterator which)
    {
        const std::shared_ptr<T> list = pos.GetContainer();
        if (which.GetContainer() != list)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        if (which.m_pos == list->end())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        if (pos.m_pos == which.m_pos || pos.m_pos == std::next(which.m_pos))
            return;
        list->splice(pos.m_pos, *list, which.m_pos);
    }
    // Moves the elements from `first` up to, not including, `last` to just
    // before `pos`, keeping their order; `pos` must not lie inside the range.
    // Errors as for the single-element form, checked before anything moves.
    static void MoveBefore(Iterator pos, Iterator first, Iterator last)
    {
        const std::shared_ptr<T> list = first.GetContainer();
        if (last.GetContainer() != list || pos.GetContainer() != list)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        if (first.m_pos == list->end())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        if (first.m_pos == last.m_pos || pos.m_pos == last.m_pos || pos.m_pos == first.m_pos)
            return;
        list->splice(pos.m_pos, *list, first.m_pos, last.m_pos);
    }

    // The position is the list's first element (ERR_NOT_INITIALIZED when the
    // list is gone).
    bool IsBegin() const { return m_pos == GetContainer()->begin(); }
    // The list is gone or the position is its end. Never fails.
    bool IsEndOrInvalid() const
    {
        const std::shared_ptr<T> list = m_list.lock();
        return !list || m_pos == list->end();
    }

    // The element: ERR_NOT_INITIALIZED when the list is gone, ERR_OUT_OF_RANGE
    // at the end.
    Value& operator*() const
    {
        Validate();
        return *m_pos;
    }
    Value* operator->() const
    {
        Validate();
        return &*m_pos;
    }

    // The raw position, for splicing within the list (valid while the list is).
    Position GetPosition() const { return m_pos; }

private:
    std::shared_ptr<T> Validate() const
    {
        std::shared_ptr<T> list = m_list.lock();
        if (!list)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        if (m_pos == list->end())
            throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
        return list;
    }

    std::weak_ptr<T> m_list;
    Position m_pos{};
};

} // namespace VUD
} // namespace Corvanta
