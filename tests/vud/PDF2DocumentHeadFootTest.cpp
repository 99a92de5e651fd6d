// Running headers and footers on hand-built pages: which bands count as
// repeating, the sizes they give, and the RTF groups and DOCX parts of the
// page's header and footer.

#include "PageModelTestSupport.h"

#include "converter/Error.h"
#include "converter/Layout/Token.h"
#include "converter/Page.h"
#include "converter/output/PDF2Document.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::PageContent;
using PageModelTest::TestDocument;

namespace {

// One line of text on a page: top and bottom in points.
struct TextLine {
    float top, bottom;
    std::u16string text;
};

struct Detection {
    explicit Detection(std::size_t pages) : doc(std::vector<PageBox>(pages, PageBox{612, 792, 0}))
    {
        doc.SelectAllPages();
        doc.ConvOptions.SetAddHeader(true);
        doc.ConvOptions.SetAutoHeader(true);
        doc.ConvOptions.SetAddFooter(true);
        doc.ConvOptions.SetAutoFooter(true);
        doc.GetPage(1)->Load();
        writer.reset(new PDF2Document(&doc, doc.GetPage(1), PDF2Document::CT_RTF));
        writer->bFlowMode = true;
    }
    void Page(unsigned n, const std::vector<TextLine>& lines)
    {
        PageContent c;
        // The drawer closes the page's last token afresh, which clears its
        // font size: a last line in no band takes that.
        std::vector<TextLine> all = lines;
        all.push_back({400, 412, u"closing line"});
        for (const TextLine& l : all) {
            c.tokens.push_back({Token::Text, 72, l.top, 72 + 6 * static_cast<float>(l.text.size()), l.bottom});
            c.texts.push_back(l.text);
        }
        c.advance = 6;
        c.fontSize = fontSize;
        doc.Drawing().contents[n] = c;
    }
    double fontSize = 10;
    void Run() { writer->CalcHeadersFooters(nullptr, Options::FormConversionNothing); }

    TestDocument doc;
    std::unique_ptr<PDF2Document> writer;
};

const TextLine kTitle{20, 30, u"Quarterly Report"};
const TextLine kFoot{760, 770, u"Confidential"};
TextLine Body(unsigned page) { return {300, 312, u"Body text of page " + std::u16string(1, u'0' + page)}; }

} // namespace

TEST(PDF2DocumentHeadFoot, DetectsRepeatingBands)
{
    struct Case {
        const char* name;
        std::size_t pages;
        std::map<unsigned, std::vector<TextLine>> content;
        double header, footer; // sizes; -1 unchanged (36)
        std::vector<std::u16string> headerTexts;
        double font = 10;
    };
    const TextLine tiny{10.5f, 11.5f, u"x"};
    const Case cases[] = {
        {"pages 2 to 5 with one title and one footer line",
         5,
         {{2, {kTitle, Body(2), kFoot}}, {3, {kTitle, Body(3), kFoot}}, {4, {kTitle, Body(4), kFoot}},
          {5, {kTitle, Body(5), kFoot}}},
         30 - 12 + 3,
         (792 - 760) - 12 + 3,
         {u"Quarterly Report"}},
        {"a header on every second page",
         7,
         {{2, {kTitle, Body(2)}}, {3, {Body(3)}}, {4, {kTitle, Body(4)}}, {5, {Body(5)}}, {6, {kTitle, Body(6)}},
          {7, {Body(7)}}},
         30 - 12 + 3,
         0,
         {u"Quarterly Report"}},
        {"a first-page band token that repeats nowhere rejects the band",
         5,
         {{2, {kTitle, {20, 30, u"Draft copy"}, Body(2)}}, {3, {kTitle, Body(3)}}, {4, {kTitle, Body(4)}},
          {5, {kTitle, Body(5)}}},
         0,
         0,
         {u"Quarterly Report"}},
        {"only page 2 examined: nothing detected", 2, {{2, {kTitle, Body(2)}}}, -1, -1, {}},
        {"a band of 1-point text gives size 0",
         4,
         {{2, {tiny, Body(2)}}, {3, {tiny, Body(3)}}, {4, {tiny, Body(4)}}},
         0,
         0,
         {u"x"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Detection d(c.pages);
        d.fontSize = c.font;
        for (const auto& page : c.content)
            d.Page(page.first, page.second);
        d.doc.HeaderTexts = {u"stale"};
        d.Run();
        EXPECT_DOUBLE_EQ(d.doc.ConvOptions.GetHeaderSize(), c.header < 0 ? 36 : c.header);
        EXPECT_DOUBLE_EQ(d.doc.ConvOptions.GetFooterSize(), c.footer < 0 ? 36 : c.footer);
        if (c.header >= 0) {
            EXPECT_EQ(d.doc.HeaderTexts, c.headerTexts);
        }
    }

    // Without flowing mode, or with detection off, nothing is drawn.
    Detection off(5);
    off.writer->bFlowMode = false;
    off.Run();
    EXPECT_TRUE(off.doc.Drawing().calls.empty());
}

TEST(PDF2DocumentHeadFoot, DocxPartsAndRtfGroups)
{
    Detection d(3);
    PDF2Document& w = *d.writer;
    const std::string package =
        (std::filesystem::temp_directory_path() / ("w82hf" + std::to_string(::getpid()) + ".zip")).string();
    std::filesystem::remove(package);
    w.OpenArchive(std::wstring(package.begin(), package.end()));
    w.iDocxRelId = 8;
    w.docxRelsStream.str("");
    w.docxContentTypesStream.str("");
    std::ostringstream hdr, ftr, hdrRels, ftrRels;
    w.AddDocxHeadFootBeg(hdr, L"hdr");
    w.AddDocxHeadFootBeg(ftr, L"ftr");
    w.WriteHeaderFooterDOCX(hdr, ftr, 1, 0, 0, hdrRels, ftrRels);
    EXPECT_EQ(w.m_headerRelId, 9);
    EXPECT_EQ(w.m_footerRelId, 10);
    const std::string rels = w.docxRelsStream.str();
    EXPECT_NE(rels.find("Id=\"rId9\"  Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "header\"   Target=\"header1.xml\""),
              std::string::npos)
        << rels;
    EXPECT_NE(rels.find("Id=\"rId10\"  Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "footer\"   Target=\"footer1.xml\""),
              std::string::npos);
    const std::string types = w.docxContentTypesStream.str();
    EXPECT_NE(types.find("<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\" />"),
              std::string::npos);
    EXPECT_NE(types.find("/word/footer1.xml"), std::string::npos);
    EXPECT_TRUE(hdr.str().empty()); // taken into the package
    w.CloseArchive();
    const auto listing = TestTools::Run({"/usr/bin/python3", "-c",
                                         "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                                         "print(' '.join(z.namelist()))\n"
                                         "print(z.read('word/header1.xml').decode().endswith(' </w:p>\\n</w:hdr>\\n'))",
                                         package});
    EXPECT_EQ(listing.output, "word/header1.xml word/footer1.xml\nTrue\n");
    std::filesystem::remove(package);

    // Band pictures are written once, each in its own band.
    auto& page = *w.spCurPage;
    page.HasHeaderTokens = page.HasFooterTokens = true;
    d.doc.ConvOptions.SetHeaderSize(36);
    d.doc.ConvOptions.SetFooterSize(36);
    std::list<ImageRect> pieces(3);
    const std::pair<int, int> boxes[] = {{5, 20}, {300, 400}, {760, 780}};
    int k = 0;
    for (ImageRect& r : pieces) {
        r.iLeft = 10;
        r.iRight = 50;
        r.iTop = boxes[k].first;
        r.iBottom = boxes[k].second;
        r.iId = 40 + k++;
        r.data.Reset(new unsigned char[2]{0xab, 0xcd}, 2);
    }
    std::ostringstream part, partRels;
    int count = 0;
    w.PutHeadFootImageInRTFDOCX(true, &pieces, false, part, partRels, count);
    std::string rtf = w.rtfBodyStream.str();
    EXPECT_EQ(rtf.find("\\shpz40"), rtf.rfind("\\shpz4")) << rtf; // the header piece only
    w.PutHeadFootImageInRTFDOCX(true, &pieces, false, part, partRels, count);
    EXPECT_EQ(w.rtfBodyStream.str(), rtf); // nothing twice
    w.PutHeadFootImageInRTFDOCX(false, &pieces, false, part, partRels, count);
    rtf = w.rtfBodyStream.str();
    EXPECT_NE(rtf.find("\\shpz42"), std::string::npos);
    EXPECT_EQ(rtf.find("\\shpz41"), std::string::npos);
    EXPECT_TRUE(pieces.front().bPlaced && pieces.back().bPlaced && !std::next(pieces.begin())->bPlaced);
}
