#pragma once
// The destination a PDF opens at, as the application sees it.
#include "KWB/Util/Model/ViewerSettingNames.h"

#include <QMetaType>

#include <cstdint>

namespace Corvanta {
namespace KWB {

struct PdfDestination {
    PdfZoomMode zoomMode = ZoomModeUndefined;
    // From 1; 0 when there is no page.
    std::uint32_t pageNo = 0;
    // Percent (100 = actual size), with ZoomModeCustom only; otherwise 0.
    double zoom = 0;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::PdfDestination)
