#pragma once
// The one guard of every walk over a reply tree or a group read from a file:
// the keys of the annotations the walk is inside and a depth limit. A file
// can make an annotation reply to its own reply (/IRT) or group itself; such
// a branch ends, logged, instead of looping.

#include "KWB/Annotations/Model/Annotation.h"

#include <QVector>

namespace Corvanta {
namespace KWB {
namespace Annotations {

class ReplyTreeWalk {
public:
    static constexpr int kMaxDepth = 64;

    ReplyTreeWalk() = default;
    explicit ReplyTreeWalk(QVector<AnnotationInfo> path) : m_path(std::move(path)) {}

    // The walk one level below `info`; null (logged) when `info` is already
    // on the path or the path is at its depth limit.
    bool CanEnter(const AnnotationInfo& info, const char* where) const;
    ReplyTreeWalk Entered(const AnnotationInfo& info) const;
    const QVector<AnnotationInfo>& GetPath() const { return m_path; }

private:
    QVector<AnnotationInfo> m_path;
};

// Whether a reply is shown as a reply: a sticky note only when it carries no
// review state (its GetState answers STATE_UNREADABLE), any other kind always.
bool IsShownReply(const MarkupAnnotationPtr& reply);

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
