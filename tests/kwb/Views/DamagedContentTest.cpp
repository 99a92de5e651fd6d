// Pages whose content stream cannot be read (a wrong filter, data that does
// not inflate, an array of such parts) are drawn with what could be read,
// blank when nothing could, on every road a page is drawn by: the main
// view's and the thumbnails' render jobs, a printed page and a redrawn part
// of a page. None of them raises an error, so no error box follows.

#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Views/ViewFixtures.h"
#include "kwb/Wrappers/DocumentFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Model/Renderer.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicPageItem;

const std::string kBlueSquare = "0 0 1 rg 0 0 300 300 re f";

std::string Stream(const std::string& dictionaryExtra, const std::string& data)
{
    return "<< /Length " + std::to_string(data.size()) + dictionaryExtra + " >>\nstream\n" + data + "\nendstream";
}

struct DamageCase {
    const char* name;
    // The page's /Contents value, given the first free object number; the
    // streams it refers to are appended to `objects`.
    std::string (*contents)(std::vector<std::string>& objects, int next);
    bool drawsSquare; // what could be read holds the blue square
};

std::string One(std::vector<std::string>& objects, int next, const std::string& stream)
{
    objects.push_back(stream);
    return std::to_string(next) + " 0 R";
}

const DamageCase kCases[] = {
    {"ordinary content",
     [](std::vector<std::string>& o, int n) { return One(o, n, Stream("", kBlueSquare)); }, true},
    {"DCTDecode over plain content",
     [](std::vector<std::string>& o, int n) { return One(o, n, Stream(" /Filter /DCTDecode", kBlueSquare)); }, false},
    {"FlateDecode over data that does not inflate",
     [](std::vector<std::string>& o, int n) { return One(o, n, Stream(" /Filter /FlateDecode", kBlueSquare)); },
     false},
    {"ASCIIHexDecode then FlateDecode over plain content",
     [](std::vector<std::string>& o, int n) {
         return One(o, n, Stream(" /Filter [/ASCIIHexDecode /FlateDecode]", kBlueSquare));
     },
     false},
    {"an array whose every part is damaged",
     [](std::vector<std::string>& o, int n) {
         o.push_back(Stream(" /Filter /DCTDecode", kBlueSquare));
         o.push_back(Stream(" /Filter /FlateDecode", "q Q"));
         return "[" + std::to_string(n) + " 0 R " + std::to_string(n + 1) + " 0 R]";
     },
     false},
    {"an array with one damaged part before a readable one",
     [](std::vector<std::string>& o, int n) {
         o.push_back(Stream(" /Filter /FlateDecode", "0 1 0 rg 0 0 612 792 re f"));
         o.push_back(Stream("", kBlueSquare));
         return "[" + std::to_string(n) + " 0 R " + std::to_string(n + 1) + " 0 R]";
     },
     true},
};
constexpr int kPages = int(sizeof kCases / sizeof kCases[0]);

// One Letter page per case, in the order of the table.
QString DamagedContentPdf()
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    std::vector<std::string> pages, streams;
    // Objects: 1 catalog, 2 pages, 3 .. 2 + kPages the pages, then streams.
    int next = 3 + kPages;
    for (const DamageCase& c : kCases) {
        const std::size_t before = streams.size();
        const std::string contents = c.contents(streams, next);
        next += int(streams.size() - before);
        pages.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + contents + " >>");
    }
    for (int i = 0; i < kPages; ++i)
        kids += std::to_string(3 + i) + " 0 R ";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>";
    objects.insert(objects.end(), pages.begin(), pages.end());
    objects.insert(objects.end(), streams.begin(), streams.end());
    return WriteFixture(QStringLiteral("view-damaged-content.pdf"), BuildPdf(objects));
}

// The colour inside the square's place (lower left quarter of the page),
// wherever the image of the whole page is scaled to.
QColor SquareColour(const QImage& image)
{
    return image.pixelColor(int(image.width() * 0.25), int(image.height() * 0.8));
}

void ExpectDrawn(const QImage& image, const DamageCase& c, const char* road)
{
    ASSERT_FALSE(image.isNull()) << c.name << " / " << road;
    EXPECT_EQ(SquareColour(image), c.drawsSquare ? QColor(Qt::blue) : QColor(Qt::white)) << c.name << " / " << road;
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(Qt::white)) << c.name << " / " << road;
}

class DamagedContentTest : public DocumentTest {
protected:
    PointIsPixel m_scale;
};

TEST_F(DamagedContentTest, RenderJobsOfBothViewsDrawEveryPageWithoutAnError)
{
    const auto doc = OpenPdf(DamagedContentPdf());
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->GetPageCount(), quint32(kPages));
    KWB::Renderer* renderer = doc->GetRenderer();
    ASSERT_TRUE(renderer);
    std::atomic<int> errors{0}, failed{0};
    QObject counter;
    QObject::connect(renderer, qOverload<KWB::Error>(&KWB::Renderer::Exception), &counter,
                     [&](const KWB::Error&) { ++errors; }, Qt::DirectConnection);
    QObject::connect(renderer, qOverload<DOD::Error>(&KWB::Renderer::Exception), &counter,
                     [&](const DOD::Error&) { ++errors; }, Qt::DirectConnection);
    QObject::connect(renderer, qOverload<TDL::Error>(&KWB::Renderer::Exception), &counter,
                     [&](const TDL::Error&) { ++errors; }, Qt::DirectConnection);
    QObject::connect(renderer, &KWB::Renderer::JobFailed, &counter, [&](const KWB::RenderJob&) { ++failed; },
                     Qt::DirectConnection);

    for (const KWB::RenderJobSource source : {KWB::MainView, KWB::ThumbnailView}) {
        const char* road = source == KWB::MainView ? "main view" : "thumbnails";
        ModeView view(doc.get(), 0, true, source);
        ShowWithViewport(view, {300, 1400});
        view.SetZoomDouble(0.25);
        const auto settled = [&] {
            for (quint32 p = 1; p <= view.GetPageCount(); ++p)
                if (view.GetPageItem(p)->renderState != BasicPageItem::Rendered)
                    return false;
            return renderer->IsIdle();
        };
        ASSERT_TRUE(WaitFor(settled)) << road;
        // Drawn again at another zoom, as after zooming or scrolling back.
        view.SetZoomDouble(0.3);
        ASSERT_TRUE(WaitFor(settled)) << road;
        for (int i = 0; i < kPages; ++i) {
            BasicPageItem* item = view.GetPageItem(quint32(i + 1));
            EXPECT_TRUE(item->HoldsImage()) << kCases[i].name << " / " << road;
            ExpectDrawn(item->GetImage(), kCases[i], road);
        }
        EXPECT_EQ(errors.load(), 0) << road;
        EXPECT_EQ(failed.load(), 0) << road;
    }
}

TEST_F(DamagedContentTest, PrintedPagesAndRedrawnPartsDrawWhatCouldBeRead)
{
    const auto doc = OpenPdf(DamagedContentPdf());
    ASSERT_TRUE(doc);
    for (int i = 0; i < kPages; ++i) {
        const auto page = doc->GetPage(quint32(i + 1));
        ASSERT_TRUE(page);
        QImage printed(306, 396, QImage::Format_RGB888);
        printed.fill(Qt::red);
        EXPECT_NO_THROW(page->Render(printed, nullptr, {}, true)) << kCases[i].name;
        ExpectDrawn(printed, kCases[i], "printing");

        // A part of the page drawn into an image that holds a former
        // drawing: only the part changes.
        QImage part(306, 396, QImage::Format_RGB888);
        part.fill(Qt::red);
        EXPECT_NO_THROW(page->Render(part, nullptr, {QRectF(0, -396, 612, 396)}, false)) << kCases[i].name;
        ExpectDrawn(part, kCases[i], "lower half");
        EXPECT_EQ(part.pixelColor(150, 50), QColor(Qt::red)) << kCases[i].name << ": outside the part";
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
