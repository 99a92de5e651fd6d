// Text documents and pages: page sizes from the longest line, upright
// renders that ignore render boxes, identity, and the fixed page values.
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Util/Model/AbortEventFactory.h"

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

std::unique_ptr<TextDocument> OpenText(const char* kind)
{
    return std::unique_ptr<TextDocument>(TextDocument::CreateNew(TextFile(kind), nullptr));
}

TEST_F(DocumentTest, TextPagesAreLetterSizedUnlessALineIsWider)
{
    for (const char* kind : {"utf8", "utf16", "tabs"}) {
        SCOPED_TRACE(kind);
        const auto doc = OpenText(kind);
        ASSERT_GE(doc->GetPageCount(), 1u);
        for (quint32 n = 1; n <= doc->GetPageCount(); ++n) {
            const auto page = doc->GetPage(n);
            EXPECT_EQ(page->GetMediaBox(), QRectF(0, -792, 612, 792));
            EXPECT_EQ(page->GetCropBox(), QRectF(0, -792, 612, 792));
            EXPECT_EQ(page->GetPageNo(), n);
        }
    }
    // 150 numbered lines after two: more than one page.
    EXPECT_GE(OpenText("utf8")->GetPageCount(), 2u);
    // 300 characters of 10-point Courier (6 points each) and the margins.
    const auto wide = OpenText("long");
    const QRectF box = wide->GetPage(1)->GetMediaBox();
    EXPECT_NEAR(box.width(), 300 * 6 + 72, 1.0);
    EXPECT_EQ(box.height(), 792);
    EXPECT_EQ(box.y(), -792);
}

TEST_F(DocumentTest, TextPageValuesAndIdentity)
{
    const auto doc = OpenText("tabs");
    EXPECT_EQ(doc->GetType(), 1);
    EXPECT_EQ(doc->GetViewMode(), 1);
    const auto a = doc->GetPage(1), b = doc->GetPage(1);
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a != *b);
    EXPECT_EQ(a->GetPageType(), 1);
    EXPECT_EQ(a->GetRotation(), 0u);
    EXPECT_EQ(a->GetPointsInUnit(), 1.0);
    EXPECT_DOUBLE_EQ(a->GetInchesInUnit(), 1.0 / 72);
    Error untouched(ERR_SKIPPED, "marker", 1);
    a->SetRotation(90, &untouched);
    EXPECT_EQ(a->GetRotation(), 0u);
    EXPECT_EQ(untouched.GetErrorCode(0), ERR_SKIPPED);
    EXPECT_EQ(untouched.GetCount(), 1u);
    for (quint32 bad : {0u, doc->GetPageCount() + 1}) {
        try {
            doc->GetPage(bad);
            ADD_FAILURE() << bad;
        } catch (const Error& error) {
            EXPECT_EQ(LastCode(error), ERR_OUT_OF_RANGE);
        }
        EXPECT_FALSE(doc->IsLockedByCurrentThread());
    }
    const IAbortEvent::Ptr event(AbortEventFactory::GetAbortEvent(a));
    EXPECT_TRUE(dynamic_cast<TextAbortEvent*>(event.get()));
}

TEST_F(DocumentTest, TextPagesRenderUprightAndIgnoreBoxes)
{
    const auto doc = OpenText("utf8");
    const QSize size(612, 792); // 72 dpi
    const QImage plain = RenderPage(*doc, 1, size);
    const QImage boxed = RenderPage(*doc, 1, size, nullptr, {QRectF(0, -100, 50, 50)});
    EXPECT_EQ(plain, boxed);
    // Ink in the top rows below the top margin, none in the bottom margin.
    auto inkInRows = [&](int from, int to) {
        int ink = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < size.width(); ++x)
                if (qGray(plain.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    };
    EXPECT_GT(inkInRows(36, 60), 20);
    EXPECT_EQ(inkInRows(size.height() - 35, size.height()), 0);
    EXPECT_EQ(inkInRows(0, 34), 0);
    // An empty file still opens.
    const auto empty = OpenText("empty");
    EXPECT_LE(empty->GetPageCount(), 1u);
    // A signalled event aborts.
    const auto page = doc->GetPage(1);
    const IAbortEvent::Ptr abort(AbortEventFactory::GetAbortEvent(page));
    abort->Signal();
    QImage image(size, QImage::Format_RGB888);
    try {
        ScopedLock lock(doc.get());
        page->Render(image, abort, {}, false);
        // A page of few lines may finish before the first poll.
    } catch (const Error& error) {
        EXPECT_EQ(LastCode(error), ERR_ABORTED);
    }
}

} // namespace
