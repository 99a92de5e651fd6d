#pragma once
// The one guard of nested content in a render: form XObjects, Type 3 glyph
// procedures and tiling-pattern cells all run through the renderer's
// operator loop, and one of them may invoke another, or itself. The guard
// keeps the set of contents being run and their depth; entering one that is
// already running, or going deeper than the limit, is refused, and the
// caller records the damage (ERR_PDF_STRUCTURE) and skips that content.
//
// A content is named by the address of the object that holds it (the form's
// or pattern's stream, the glyph procedure's operator list), which stays
// alive while it runs. A scope leaves the set however its run ends.

#include <cstddef>
#include <set>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

class NestingGuard {
public:
    // Far deeper than real files nest forms, patterns and glyphs.
    static constexpr std::size_t kMaxDepth = 32;

    class Scope {
    public:
        // Enters `content`; Entered() says whether it was allowed.
        Scope(NestingGuard& guard, const void* content) : m_Guard(guard), m_Content(content)
        {
            m_Entered =
                guard.m_Running.size() < kMaxDepth && content != nullptr && guard.m_Running.insert(content).second;
        }
        ~Scope()
        {
            if (m_Entered)
                m_Guard.m_Running.erase(m_Content);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        bool Entered() const { return m_Entered; }

    private:
        NestingGuard& m_Guard;
        const void* m_Content;
        bool m_Entered = false;
    };

    std::size_t Depth() const { return m_Running.size(); }
    bool IsRunning(const void* content) const { return m_Running.count(content) != 0; }

private:
    std::set<const void*> m_Running;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
