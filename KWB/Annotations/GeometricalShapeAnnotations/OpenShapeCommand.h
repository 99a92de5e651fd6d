#pragma once
// The undo command of an open-shape edit (line or polyline): the
// annotation's key, the rectangle and values before and after, applied
// through the per-type controller. The first run writes the new values; undo
// and redo find the document already restored (UndoCommand.h) and only
// announce the old or new values, so that the items follow.

#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/UndoCommand.h"

#include <QRectF>

#include <functional>

namespace Corvanta {
namespace KWB {

template <typename Values> class OpenShapeCommand : public UndoCommand {
public:
    using Apply = std::function<void(const AnnotationInfo&, const QRectF&, const Values&, bool)>;

    AnnotationInfo GetAnnotationInfo() const { return m_key; }
    const Values& GetOldValues() const { return m_old; }
    const Values& GetNewValues() const { return m_new; }
    QRectF GetOldRect() const { return m_oldRect; }
    QRectF GetNewRect() const { return m_newRect; }

protected:
    OpenShapeCommand(const AnnotationInfo& key, const QRectF& oldRect, const Values& oldValues, const QRectF& newRect,
                     const Values& newValues, PdfDocument* document, Apply apply)
        : UndoCommand(document, nullptr, nullptr), m_key(key), m_oldRect(oldRect), m_newRect(newRect),
          m_old(oldValues), m_new(newValues), m_apply(std::move(apply))
    {
    }

    void UndoAction() override { m_apply(m_key, m_oldRect, m_old, true); }
    void FirstTimeRedoAction() override { m_apply(m_key, m_newRect, m_new, false); }
    void RedoAction() override { m_apply(m_key, m_newRect, m_new, true); }

private:
    AnnotationInfo m_key;
    QRectF m_oldRect;
    QRectF m_newRect;
    Values m_old;
    Values m_new;
    Apply m_apply;
};

} // namespace KWB
} // namespace Corvanta
