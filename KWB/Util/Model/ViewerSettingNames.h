#pragma once
// The PDF viewer settings the application edits, numbered as the PDF
// library numbers them, and the names the user sees for them.

#include <QString>

namespace Corvanta {
namespace KWB {

// The catalog's page mode.
enum PdfPageMode : int {
    PageModeUseNone = 0,
    PageModeUseOutlines = 1,
    PageModeUseThumbs = 2,
    PageModeFullScreen = 3,
    PageModeUseOC = 4,
    PageModeUseAttachments = 5,
};

// The catalog's page layout.
enum PdfPageLayout : int {
    PageLayoutSinglePage = 0,
    PageLayoutOneColumn = 1,
    PageLayoutTwoColumnLeft = 2,
    PageLayoutTwoColumnRight = 3,
    PageLayoutTwoPageLeft = 4,
    PageLayoutTwoPageRight = 5,
};

// The viewer preferences' page mode after leaving full-screen mode.
enum PdfNonFullScreenPageMode : int {
    NonFullScreenUseNone = 0,
    NonFullScreenUseOutlines = 1,
    NonFullScreenUseThumbs = 2,
    NonFullScreenUseOC = 3,
};

// How the open destination shows its page.
enum PdfZoomMode : int {
    ZoomModeCustom = 0,
    ZoomModeFitWindow = 1,
    ZoomModeFitWidth = 2,
    ZoomModeUndefined = 3,
};

namespace Util {

// Translated display names (context "QObject"); "Undefined" for a value
// outside the enumeration.
QString GetPageModeString(PdfPageMode mode);
QString GetPageLayoutString(PdfPageLayout layout);
QString GetPageNonFullScreenString(PdfNonFullScreenPageMode mode);
QString GetPdfZoomModeString(PdfZoomMode mode);

} // namespace Util
} // namespace KWB
} // namespace Corvanta
