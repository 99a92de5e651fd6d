// Post-processing of created documents: page size and scale, viewer
// settings and opening view, and the security handler's permissions.

#include "pdfcreator/PostProcessing.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/ProgressListener.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Destination.h"
#include "DOD/DAL/Page.h"

#include "EngineTest.h"

#include <mutex>

using namespace Corvanta;
using namespace Corvanta::PCR;
using namespace Corvanta::DOD;

namespace {

class PCRPostProcessing : public PCREngineTest {
protected:
    void SetUp() override
    {
        PCREngineTest::SetUp();
        m_document = std::make_shared<DAL::Document>(DAL::DocumentOptions());
        m_lock = std::unique_lock<std::recursive_mutex>(m_document->GetCore()->DocumentLock);
    }
    void TearDown() override
    {
        m_lock = std::unique_lock<std::recursive_mutex>();
        m_document.reset();
        PCREngineTest::TearDown();
    }
    DAL::RectangleDoubles Box(std::uint32_t n) const
    {
        DAL::RectangleDoubles box;
        m_document->GetPage(n)->GetMediaBox(box);
        return box;
    }
    std::shared_ptr<DAL::Document> m_document;
    std::unique_lock<std::recursive_mutex> m_lock;
};

class CountingListener : public ProgressListener {
public:
    explicit CountingListener(int abortAt) : m_abortAt(abortAt) {}
    void Report(Msg) override {}
    bool Abort() override { return ++polls >= m_abortAt; }
    int polls = 0;

private:
    int m_abortAt;
};

} // namespace

TEST_F(PCRPostProcessing, ResizeKeepsTheCentreAndScalesTheUserUnit)
{
    m_document->AddPage(2)->SetMediaBox({100, 100, 200, 300});
    m_document->GetPage(2)->SetCropBox({110, 110, 190, 290});
    Options options;
    options.GetPage().SetPaperSize(Options::Page::PAPER_A4, 0, 0);
    ResizePages(options, m_document, nullptr);
    EXPECT_EQ(Box(1).x2, 612); // resizing off: untouched
    EXPECT_EQ(m_document->GetPage(1)->GetUserUnit(), 1);

    options.GetPage().SetResizePages(true);
    options.GetPage().SetOrientationPortrait(false);
    ResizePages(options, m_document, nullptr);
    const double w = 297 / 25.4 * 72;
    const double h = 210 / 25.4 * 72;
    for (std::uint32_t n : {1u, 2u}) {
        const DAL::RectangleDoubles box = Box(n);
        EXPECT_NEAR(box.x2 - box.x1, w, 1e-9);
        EXPECT_NEAR(box.y2 - box.y1, h, 1e-9);
    }
    EXPECT_NEAR(Box(1).x1 + Box(1).x2, 612, 1e-9);
    EXPECT_NEAR(Box(2).y1 + Box(2).y2, 400, 1e-9);
    // A crop box showing the whole page follows it; a narrower one stays.
    DAL::RectangleDoubles crop;
    m_document->GetPage(1)->GetCropBox(crop);
    EXPECT_NEAR(crop.x2 - crop.x1, w, 1e-9);
    m_document->GetPage(2)->GetCropBox(crop);
    EXPECT_EQ(crop.x1, 110);
    EXPECT_EQ(crop.y2, 290);

    // A box already of the target size keeps it; the unit still scales.
    options.GetPage().SetScale(200);
    options.GetPage().SetOrientationPortrait(true);
    ResizePages(options, m_document, nullptr);
    ResizePages(options, m_document, nullptr);
    EXPECT_NEAR(Box(1).x2 - Box(1).x1, 210 / 25.4 * 72 / 2, 1e-9);
    EXPECT_DOUBLE_EQ(m_document->GetPage(1)->GetUserUnit(), 4);

    CountingListener listener(2);
    EXPECT_PCR_ERROR(ResizePages(options, m_document, &listener), PCR::ERR_ABORTED);
    EXPECT_EQ(listener.polls, 2);
}

TEST_F(PCRPostProcessing, PermissionsAndPasswords)
{
    Options options;
    EXPECT_EQ(std::int32_t(GetPermissions(options)), -4);
    Options::Security& security = options.GetSecurity();
    security.SetAllowPrint(false);
    security.SetAllowCopyContent(false);
    security.SetAllowModifyDocument(false);
    security.SetAllowAddComments(false);
    security.SetAllowFillForms(false);
    security.SetAllowCopyContentForAccessibility(false);
    security.SetAllowAssembleDocument(false);
    security.SetLowResPrintOnly(true);
    EXPECT_EQ(std::int32_t(GetPermissions(options)), -3904);
    security.SetLowResPrintOnly(false);
    EXPECT_EQ(std::int32_t(GetPermissions(options)), -3904 + 2048);

    EXPECT_EQ(CreateSecurityHandler(options, true), nullptr); // encryption off
    security.SetSecurePDF(true);
    EXPECT_EQ(CreateSecurityHandler(options, true), nullptr); // both passwords empty
    security.SetPasswordOpen("same");
    security.SetPasswordChange("same");
    EXPECT_PCR_ERROR(CreateSecurityHandler(options, true), PCR::ERR_ENCRYPT);
    security.SetPasswordChange("");
    auto handler = std::dynamic_pointer_cast<COS::StandardSecurityHandler>(CreateSecurityHandler(options, true));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetPermissions(), GetPermissions(options));
}

TEST_F(PCRPostProcessing, DisplayOptions)
{
    m_document->AddPage(2);
    Options options;
    options.GetView().SetPageNumber(7); // beyond the document: its last page
    options.GetView().SetZoomMode(Options::View::ZOOM_FIT_WIDTH);
    options.GetView().SetHideToolbar(true);
    options.GetView().SetPageLayout(Options::View::PAGE_LAYOUT_TWO_COLUMN_RIGHT);
    options.GetView().SetPageModeAfterFullScreen(Options::View::AFTER_FULL_SCREEN_THUMBNAILS);
    AddDisplayOptions(options, m_document);
    EXPECT_TRUE(m_document->GetHideToolbar());
    EXPECT_FALSE(m_document->GetHideMenubar());
    EXPECT_TRUE(m_document->GetDisplayDocTitle());
    EXPECT_EQ(m_document->GetPageLayout(), ADP::Dictionary_Catalog::LAYOUT_TWO_COLUMN_RIGHT);
    EXPECT_EQ(m_document->GetPageMode(), ADP::Dictionary_Catalog::MODE_USE_NONE);
    EXPECT_EQ(m_document->GetNonFullScreenPageMode(), DAL::Document::ViewerPreferences::NonFullScreenPageMode::UseNone);
    const ADP::DestinationPtr open = m_document->GetCore()->Catalog->m_OpenActionDestination;
    ASSERT_FALSE(open.IsEmpty());
    DAL::Destination destination(false, open, m_document->GetCore());
    EXPECT_EQ(destination.GetPageNo(), 2u);
    EXPECT_EQ(destination.GetExplicitType(), ADP::Destination::TYPE_FIT_H);

    options.GetView().SetPageMode(Options::View::PAGE_MODE_FULL_SCREEN);
    options.GetView().SetPageNumber(1);
    options.GetView().SetZoomMode(Options::View::ZOOM_CUSTOM);
    options.GetView().SetZoomPercentage(150);
    AddDisplayOptions(options, m_document);
    EXPECT_EQ(m_document->GetPageMode(), ADP::Dictionary_Catalog::MODE_FULL_SCREEN);
    EXPECT_EQ(m_document->GetNonFullScreenPageMode(),
              DAL::Document::ViewerPreferences::NonFullScreenPageMode::UseThumbs);
    DAL::Destination custom(false, m_document->GetCore()->Catalog->m_OpenActionDestination, m_document->GetCore());
    EXPECT_EQ(custom.GetPageNo(), 1u);
    EXPECT_EQ(custom.GetExplicitType(), ADP::Destination::TYPE_XYZ);
    EXPECT_DOUBLE_EQ(custom.GetZoom(), 1.5);
}
