/*
 * Applies the paper settings to the pages of a document and turns the security settings into an
 * encryption handler. ResizePages gets its paper size from GetPageDimensions, and
 * CreateSecurityHandler gets its permission word from GetPermissions. Nothing is kept between
 * calls, and both leave early when their setting is off.
 */
#include "pdfcreator/PostProcessing.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/ProgressListener.h"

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
    // Millimetres become points (1/72 inch), then grow by 1 / scale. A width of 210 mm at Scale 50
    // gives 595.28 points and so 1190.55 units; a user unit of 1 turned into 0.5 brings that back
    // to 595.28 points.
    const double targetWidth = width / 25.4 * 72 / scale;
    const double targetHeight = height / 25.4 * 72 / scale;
    ProgressListenerWrapper progress(listener);
    const std::uint32_t count = document->GetPageCount();
    for (std::uint32_t n = 1; n <= count; ++n) {
        progress.Check(true);
        DOD::DAL::Page::Ptr page = document->GetPage(n);
        DOD::DAL::RectangleDoubles box;
        page->GetMediaBox(box);
        // Half the missing size goes to each side. A box from 0 to 600 with a target of 1200 gets
        // dx = 300 and runs from -300 to 900, still centred on 300; a negative dx shrinks it.
        const double dx = (targetWidth - std::fabs(box.x2 - box.x1)) / 2;
        const double dy = (targetHeight - std::fabs(box.y2 - box.y1)) / 2;
        box.x1 -= dx;
        box.y1 -= dy;
        box.x2 += dx;
        box.y2 += dy;
        page->SetMediaBox(box);
        page->SetUserUnit(page->GetUserUnit() * scale);
    }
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
    // This flag is a restriction, so its bit is set when the flag is off. Printing at low
    // resolution only is therefore 4 without 2048.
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
    // Two empty passwords are equal too, so this test has to follow the one that returns no
    // handler for them.
    if (open == change)
        throw Error(ERR_ENCRYPT, CORVANTA_HERE);
    return std::make_shared<DOD::COS::StandardSecurityHandler>(open, change, GetPermissions(options), true, true, true,
                                                               DOD::COS::SecurityHandler::KeyLength128);
}

} // namespace PCR
} // namespace Corvanta
