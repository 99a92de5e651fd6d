#include "DOD/ADP/NestingWalk.h"

#include "DOD/ADP/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

NestingWalk::NestingWalk(Document& document, Links links, std::size_t maxDepth)
    : m_document(document), m_links(std::move(links)), m_maxDepth(maxDepth)
{
}

void NestingWalk::Walk(const COS::ConstObjectPtr& root)
{
    Visit(root, 0);
}

COS::ConstObjectPtr NestingWalk::Resolve(Document& document, const COS::ConstObjectPtr& object)
{
    if (!object || object->type != COS::OBJ_REFERENCE)
        return object;
    COS::ObjectPtr resolved;
    try {
        if (document.GetCOSObjectSkeleton(*object, resolved).Failed())
            return COS::ConstObjectPtr();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return COS::ConstObjectPtr();
    }
    return resolved;
}

void NestingWalk::Visit(const COS::ConstObjectPtr& object, std::size_t depth)
{
    if (!object)
        return;
    if (depth > m_maxDepth)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);

    if (object->type != COS::OBJ_REFERENCE) {
        VisitLinks(*object, depth);
        return;
    }
    const Key key(object->objNum, object->genNum);
    if (m_inside.count(key))
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    if (m_done.count(key))
        return;
    const COS::ConstObjectPtr target = Resolve(m_document, object);
    if (!target || target->type == COS::OBJ_REFERENCE)
        return;
    const ScopedInsertion<std::set<Key>> inside(m_inside, key);
    VisitLinks(*target, depth);
    m_done.insert(key);
}

void NestingWalk::VisitLinks(const COS::Object& object, std::size_t depth)
{
    std::vector<COS::ConstObjectPtr> next;
    m_links(object, next);
    for (const COS::ConstObjectPtr& child : next)
        Visit(child, depth + 1);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
