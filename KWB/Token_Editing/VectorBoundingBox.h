#pragma once
// The selection box of one vector token, which owns the path editor of the
// token once editing starts: a double click on the box hides its handles and
// its pivot; StartEditing puts an editor (with its overlay) over the page.

#include "KWB/Token_Editing/BoundingBox.h"
#include "KWB/Token_Editing/VectorTokenEdit.h"
#include "KWB/Token_Editing/Model/VectorTokenToolInfo.h"

#include <QPointer>

namespace Corvanta {
namespace KWB {

class PdfVectorToken;

class VectorBoundingBox : public BoundingBox {
    Q_OBJECT

public:
    // Throws KWB::Error when the token's bounds cannot be read.
    VectorBoundingBox(PdfVectorToken* token, MainDocViewPageItem* item, QGraphicsItem* parent,
                      VectorTokenToolInfo::VectorTokenTemplate kind, int mode);
    ~VectorBoundingBox() override;

    void OnMouseDoubleClick() override;

    // An editor on the page item's token-editing layer, of the record's path
    // (user space) or, without a record, of no path yet; the earlier editor
    // goes. The box owns the editor.
    VectorTokenEdit* StartEditing(VectorTokenToolInfoPtr record = nullptr);
    VectorTokenEdit* GetVectorTokenEdit() const { return m_editor; }
    void SetVectorTokenEdit(VectorTokenEdit* editor) { m_editor = editor; }
    void SetVectorTokenEditNull() { m_editor = nullptr; }
    VectorTokenToolInfo::VectorTokenTemplate GetTemplateKind() const { return m_kind; }

    // `p` in the editor's parent's coordinates.
    void AppendPolylinePoint(QPointF p);
    VectorTokenToolInfoPtr GetToolInfo() const;
    QRectF GetUserSpaceBoundingRect() const;
    void SetScrollingEnabled(bool enabled) const;

private:
    // A graphics child of the layer: the page item may delete it first.
    QPointer<VectorTokenEdit> m_editor;
    VectorTokenToolInfo::VectorTokenTemplate m_kind;
};

} // namespace KWB
} // namespace Corvanta
