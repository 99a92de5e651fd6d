#include "DOD/ADP/NestingWalk.h"

#include "DOD/ADP/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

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
    } catch (const Error&) {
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

    COS::ConstObjectPtr target = object;
    Key key{0, 0};
    const bool indirect = object->type == COS::OBJ_REFERENCE;
    if (indirect) {
        key = Key(object->objNum, object->genNum);
        if (m_inside.count(key))
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        if (m_done.count(key))
            return;
        target = Resolve(m_document, object);
        if (!target || target->type == COS::OBJ_REFERENCE)
            return;
        m_inside.insert(key);
    }

    std::vector<COS::ConstObjectPtr> next;
    m_links(*target, next);
    for (const COS::ConstObjectPtr& child : next)
        Visit(child, depth + 1);

    if (indirect) {
        m_inside.erase(key);
        m_done.insert(key);
    }
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
