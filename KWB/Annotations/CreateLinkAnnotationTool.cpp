#include "KWB/Annotations/CreateLinkAnnotationTool.h"

#include "KWB/Annotations/Dialogs/LinkAnnotationPageDialog.h"
#include "KWB/Annotations/LinkAnnotationCreationData.h"

namespace Corvanta {
namespace KWB {

CreateLinkAnnotationTool::CreateLinkAnnotationTool(QGraphicsItem* parent) : RubberBandCreationTool(parent) {}

void CreateLinkAnnotationTool::Finish(const QRectF& band)
{
    LinkAnnotationPageDialog dialog(GetPageItem(), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int pageNo = dialog.GetPageNo();
    Emit(new LinkAnnotationCreationData(pageNo, band));
}

} // namespace KWB
} // namespace Corvanta
