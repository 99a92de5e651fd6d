#pragma once
// Classifying one value through several classes reads it once. A holder
// that asks each class it offers a value to (a page-tree kid: node or page;
// an XObject: image, PostScript or form) keeps a SkeletonOnce for that
// value while it asks; the checked Create of every class then reads the
// object the reference leads to through Read, which reads it (as a
// skeleton: a stream without its data) the first time and gives the same
// result to the others. Without one, or for another reference, Read reads
// as Document::GetCOSObjectSkeleton does.
//
// Held on the stack of the thread that reads the document, never shared;
// one made inside another (a direct value that is built while it is
// classified, holding containers of its own) stands until it ends.

#include "DOD/ADP/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

#include <functional>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Kit {

// While one stands on a thread for a document, every object that
// SkeletonOnce::Read reads of that document is shown to it, with the
// reference it was read by, right after the read. A reader that needs a few
// entries of many objects that a classification reads anyway (the measures
// of every page, which walking the page tree classifies) takes them there
// instead of reading each object a second time. The object shown is only
// looked at, never changed or kept; reads made while it is shown are not
// shown again. Held on the stack like SkeletonOnce; the innermost one for
// the document sees the reads.
class SkeletonWatch {
public:
    using Seen = std::function<void(const COS::Object& reference, const COS::ConstObjectPtr& object)>;

    SkeletonWatch(Document& document, Seen seen) : m_previous(s_active), m_document(document), m_seen(std::move(seen))
    {
        s_active = this;
    }
    ~SkeletonWatch() { s_active = m_previous; }
    SkeletonWatch(const SkeletonWatch&) = delete;
    SkeletonWatch& operator=(const SkeletonWatch&) = delete;

    static void Show(Document& document, const COS::Object& reference, const COS::ConstObjectPtr& object)
    {
        SkeletonWatch* watch = s_active;
        while (watch && &watch->m_document != &document)
            watch = watch->m_previous;
        if (!watch || watch->m_showing || !watch->m_seen)
            return;
        watch->m_showing = true;
        try {
            watch->m_seen(reference, object);
        } catch (...) {
            watch->m_showing = false;
            throw;
        }
        watch->m_showing = false;
    }

private:
    static inline thread_local SkeletonWatch* s_active = nullptr;

    SkeletonWatch* m_previous;
    Document& m_document;
    Seen m_seen;
    bool m_showing = false;
};

class SkeletonOnce {
public:
    SkeletonOnce(Document& document, const COS::ConstObjectPtr& value)
        : m_previous(s_active), m_document(document), m_value(value)
    {
        s_active = this;
    }
    ~SkeletonOnce() { s_active = m_previous; }
    SkeletonOnce(const SkeletonOnce&) = delete;
    SkeletonOnce& operator=(const SkeletonOnce&) = delete;

    // The object `reference` leads to, as a skeleton; errors as
    // Document::GetCOSObjectSkeleton gives them.
    static Error Read(Document& document, const COS::Object& reference, COS::ObjectPtr& target)
    {
        SkeletonOnce* once = s_active;
        if (!once || &once->m_document != &document || !once->m_value || once->m_value->type != COS::OBJ_REFERENCE ||
            once->m_value->objNum != reference.objNum || once->m_value->genNum != reference.genNum) {
            const Error error = document.GetCOSObjectSkeleton(reference, target);
            if (!error.Failed() && target)
                SkeletonWatch::Show(document, reference, target);
            return error;
        }
        if (!once->m_read) {
            once->m_error = document.GetCOSObjectSkeleton(reference, once->m_target);
            once->m_read = true;
            if (!once->m_error.Failed() && once->m_target)
                SkeletonWatch::Show(document, reference, once->m_target);
        }
        target = once->m_target;
        return once->m_error;
    }

private:
    static inline thread_local SkeletonOnce* s_active = nullptr;

    SkeletonOnce* m_previous;
    Document& m_document;
    COS::ConstObjectPtr m_value;
    bool m_read = false;
    Error m_error;
    COS::ObjectPtr m_target;
};

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
