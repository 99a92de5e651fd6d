#pragma once
// The entries of a document's cross-reference table, which documents reading
// the same file may share: a page worker's reader takes the table the main
// document loaded instead of loading (and holding) one of its own.
//
// A shared table is never changed. Reading goes through the const members;
// every non-const member (also operator[] and begin() used only to read, in
// a non-const context) first gives the document a copy of its own. The
// table given up then stays alive with this one (until it is shared again),
// so that an entry a caller still points at does not go away under it. The table is shared from the
// moment Share() hands it out, or Adopt() takes it in, whether or not the
// other side still holds it: the choice to copy never depends on what
// another thread does.

#include "DOD/COS/CRTEntry.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

class CRTTable {
public:
    using Entries = std::vector<CRTEntry>;

    CRTTable() : m_entries(std::make_shared<Entries>()) {}
    CRTTable(const CRTTable&) = delete;
    CRTTable& operator=(const CRTTable&) = delete;

    // --- Reading ----------------------------------------------------------------

    const Entries& Get() const { return *m_entries; }
    operator const Entries&() const { return *m_entries; }
    std::size_t size() const { return m_entries->size(); }
    bool empty() const { return m_entries->empty(); }
    std::size_t capacity() const { return m_entries->capacity(); }
    const CRTEntry& operator[](std::size_t i) const { return (*m_entries)[i]; }
    const CRTEntry& front() const { return m_entries->front(); }
    const CRTEntry& back() const { return m_entries->back(); }
    Entries::const_iterator begin() const { return m_entries->cbegin(); }
    Entries::const_iterator end() const { return m_entries->cend(); }
    Entries::const_reverse_iterator rbegin() const { return m_entries->crbegin(); }
    Entries::const_reverse_iterator rend() const { return m_entries->crend(); }

    // --- Changing (a shared table is copied first) --------------------------------

    Entries& Edit()
    {
        if (m_shared) {
            auto own = std::make_shared<Entries>(*m_entries);
            m_given.push_back(std::move(m_entries));
            m_entries = std::move(own);
            m_shared = false;
        }
        return *m_entries;
    }
    CRTEntry& operator[](std::size_t i) { return Edit()[i]; }
    CRTEntry& front() { return Edit().front(); }
    CRTEntry& back() { return Edit().back(); }
    void swap(Entries& other) { Edit().swap(other); }
    Entries::iterator begin() { return Edit().begin(); }
    Entries::iterator end() { return Edit().end(); }
    Entries::reverse_iterator rbegin() { return Edit().rbegin(); }
    Entries::reverse_iterator rend() { return Edit().rend(); }
    void reserve(std::size_t n) { Edit().reserve(n); }
    void push_back(const CRTEntry& entry) { Edit().push_back(entry); }
    template <typename... Args> CRTEntry& emplace_back(Args&&... args)
    {
        return Edit().emplace_back(std::forward<Args>(args)...);
    }
    Entries::iterator insert(Entries::const_iterator at, const CRTEntry& entry)
    {
        // `at` may point into the shared table: insert by position.
        const std::ptrdiff_t offset = at - m_entries->cbegin();
        Entries& entries = Edit();
        return entries.insert(entries.begin() + offset, entry);
    }
    // Empties the table; a shared one is left to its other holders.
    void clear()
    {
        if (m_shared) {
            m_given.push_back(std::move(m_entries));
            m_entries = std::make_shared<Entries>();
            m_shared = false;
            return;
        }
        m_entries->clear();
    }

    // --- Sharing ---------------------------------------------------------------

    // The table as it stands, for another reader of the same file; from now
    // on this one copies before changing.
    std::shared_ptr<const Entries> Share() const
    {
        // No entry of a table given up earlier is pointed at between two
        // calls of the document.
        m_given.clear();
        m_shared = true;
        return m_entries;
    }
    // Takes a table another document shared.
    void Adopt(std::shared_ptr<const Entries> entries)
    {
        if (!m_entries->empty())
            m_given.push_back(std::move(m_entries));
        m_entries = std::const_pointer_cast<Entries>(std::move(entries));
        m_shared = true;
    }
    bool SharesWith(const CRTTable& other) const { return m_entries == other.m_entries; }

private:
    std::shared_ptr<Entries> m_entries;
    mutable bool m_shared = false;
    // Tables this one stopped using while shared, kept until the next
    // Share.
    mutable std::vector<std::shared_ptr<Entries>> m_given;
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
