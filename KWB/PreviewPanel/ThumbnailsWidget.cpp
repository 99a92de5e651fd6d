#include "KWB/PreviewPanel/ThumbnailsWidget.h"

#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

ThumbnailsWidget::ThumbnailsWidget(QWidget* parent) : QWidget(parent) {}

ThumbnailsWidget::~ThumbnailsWidget() = default;

void ThumbnailsWidget::SetDoc(IReadOnlyDoc*, unsigned short)
{
    KWB_LOG << Message("Thumbnails: SetDoc (the thumbnails panel is not built yet)");
}

} // namespace KWB
} // namespace Corvanta
