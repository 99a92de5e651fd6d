#include "pdfcreator/PostProcessing.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Destination.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/ProgressListener.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvanta {
namespace PCR {

void GetPageDimensions(const Options& options, double& width, double& height)
{
    options.GetPage().GetPaperSize(width, height);
    if (!options.GetPage().GetOrientationPortrait())
        std::swap(width, height);
}

void ResizePages(const Options& options, std::shared_ptr<DOD::DAL::Document> document, ProgressListener* listener)
{
    if (!options.GetPage().GetResizePages())
        return;
    const double scale = options.GetPage().GetScale() / 100.0;
    double width = 0;
    double height = 0;
    GetPageDimensions(options, width, height);
    const double targetWidth = width / 25.4 * 72 / scale;
    const double targetHeight = height / 25.4 * 72 / scale;
    ProgressListenerWrapper progress(listener);
    const std::uint32_t count = document->GetPageCount();
    for (std::uint32_t n = 1; n <= count; ++n) {
        progress.Check(true);
        DOD::DAL::Page::Ptr page = document->GetPage(n);
        DOD::DAL::RectangleDoubles box;
        DOD::DAL::RectangleDoubles crop;
        page->GetMediaBox(box);
        page->GetCropBox(crop);
        // A crop box that shows the whole page goes with the new size;
        // one that crops part of the page stays.
        const bool wholePage = crop.x1 == box.x1 && crop.y1 == box.y1 && crop.x2 == box.x2 && crop.y2 == box.y2;
        const double dx = (targetWidth - std::fabs(box.x2 - box.x1)) / 2;
        const double dy = (targetHeight - std::fabs(box.y2 - box.y1)) / 2;
        box.x1 -= dx;
        box.y1 -= dy;
        box.x2 += dx;
        box.y2 += dy;
        page->SetMediaBox(box);
        if (wholePage)
            page->SetCropBox(box);
        page->SetUserUnit(page->GetUserUnit() * scale);
    }
}

void AddDisplayOptions(const Options& options, std::shared_ptr<DOD::DAL::Document> document)
{
    using View = Options::View;
    using Catalog = DOD::ADP::Dictionary_Catalog;
    using Preferences = DOD::DAL::Document::ViewerPreferences;
    const View& view = options.GetView();
    document->SetHideToolbar(view.GetHideToolbar());
    document->SetHideMenubar(view.GetHideMenubar());
    document->SetHideWindowUI(view.GetHideUI());
    document->SetFitWindow(view.GetResizeWindowToPageSize());
    document->SetCenterWindow(view.GetCenterWindow());
    document->SetDisplayDocTitle(view.GetShowTitle());

    // The settings' numbers are those of the document's page modes and
    // layouts; a value outside the settings' range leaves the entry alone.
    const int mode = view.GetPageMode();
    if (mode >= View::PAGE_MODE_NORMAL && mode <= View::PAGE_MODE_FULL_SCREEN)
        document->SetPageMode(Catalog::PageMode(mode));
    const int after = view.GetPageModeAfterFullScreen();
    if (mode == View::PAGE_MODE_FULL_SCREEN && after >= View::AFTER_FULL_SCREEN_NORMAL &&
        after <= View::AFTER_FULL_SCREEN_THUMBNAILS)
        document->SetNonFullScreenPageMode(Preferences::NonFullScreenPageMode(after));
    const int layout = view.GetPageLayout();
    if (layout >= View::PAGE_LAYOUT_SINGLE_PAGE && layout <= View::PAGE_LAYOUT_TWO_COLUMN_RIGHT)
        document->SetPageLayout(Catalog::PageLayout(layout));

    // An opening page beyond a shorter document opens its last page.
    const std::uint32_t count = document->GetPageCount();
    const std::uint32_t number = std::min<std::uint32_t>(std::uint32_t(view.GetPageNumber()), count);
    DOD::DAL::Page::Ptr page = document->GetPage(number);
    std::shared_ptr<DOD::DAL::Destination> destination;
    switch (view.GetZoomMode()) {
    case View::ZOOM_CUSTOM:
        destination = std::make_shared<DOD::DAL::Destination>(page, 0.0, 0.0, view.GetZoomPercentage() / 100.0);
        break;
    case View::ZOOM_FIT_WINDOW:
        destination = std::make_shared<DOD::DAL::Destination>(page, false);
        break;
    case View::ZOOM_FIT_WIDTH:
        destination = std::make_shared<DOD::DAL::Destination>(page, 0.0, true, false);
        break;
    default:
        throw DOD::Error(DOD::ERR_WRONG_PARAM, CORVANTA_HERE);
    }
    document->SetOpenDestination(destination);
}

std::uint32_t GetPermissions(const Options& options)
{
    const Options::Security& security = options.GetSecurity();
    std::uint32_t permissions = DOD::COS::StandardSecurityHandler::kRequiredPermissionBits;
    if (security.GetAllowPrint())
        permissions |= 4;
    if (security.GetAllowModifyDocument())
        permissions |= 8;
    if (security.GetAllowCopyContent())
        permissions |= 16;
    if (security.GetAllowAddComments())
        permissions |= 32;
    if (security.GetAllowFillForms())
        permissions |= 256;
    if (security.GetAllowCopyContentForAccessibility())
        permissions |= 512;
    if (security.GetAllowAssembleDocument())
        permissions |= 1024;
    if (!security.GetLowResPrintOnly())
        permissions |= 2048;
    return permissions;
}

DOD::COS::SecurityHandler::Ptr CreateSecurityHandler(const Options& options, bool /*forNewDocument*/)
{
    const Options::Security& security = options.GetSecurity();
    if (!security.GetSecurePDF())
        return nullptr;
    const std::string open = security.GetPasswordOpen();
    const std::string change = security.GetPasswordChange();
    if (open.empty() && change.empty())
        return nullptr;
    if (open == change)
        throw Error(ERR_ENCRYPT, CORVANTA_HERE);
    return std::make_shared<DOD::COS::StandardSecurityHandler>(open, change, GetPermissions(options), true, true, true,
                                                               DOD::COS::SecurityHandler::KeyLength128);
}

} // namespace PCR
} // namespace Corvanta
