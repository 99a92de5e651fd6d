/*
 * Keeps a walk through annotation replies finite and decides which replies are shown. A walk holds
 * the path of its own branch: CanEnter tests an annotation against it, and Entered returns a
 * longer copy for the next level.
 */
#include "KWB/Annotations/Model/ReplyTreeWalk.h"

#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Model/DebugLogger.h"

namespace Corvanta {
namespace KWB {
namespace Annotations {

bool ReplyTreeWalk::CanEnter(const AnnotationInfo& info, const char* where) const
{
    // With kMaxDepth entries on the path, the next one is refused.
    if (m_path.size() >= kMaxDepth) {
        KWB_LOG << Message(where) << Message("ends a reply branch deeper than") << Message(QString::number(kMaxDepth));
        return false;
    }
    if (m_path.contains(info)) {
        KWB_LOG << Message(where) << Message("ends a reply branch that comes back to annotation")
                << Message(QString::number(info.index)) << Message("of page") << Message(info.pageNo);
        return false;
    }
    return true;
}

ReplyTreeWalk ReplyTreeWalk::Entered(const AnnotationInfo& info) const
{
    // Copied, so sibling branches do not see each other's entries and only a real loop is refused.
    QVector<AnnotationInfo> path = m_path;
    path.append(info);
    return ReplyTreeWalk(std::move(path));
}

bool IsShownReply(const MarkupAnnotationPtr& reply)
{
    if (!reply)
        return false;
    // A sticky note whose state can be read is not shown as a reply.
    if (auto* note = dynamic_cast<StickyNoteAnnotation*>(reply.get()))
        return note->GetState() == STATE_UNREADABLE;
    return reply->GetAnnotationType() != ANNOT_STICKY_NOTE;
}

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
