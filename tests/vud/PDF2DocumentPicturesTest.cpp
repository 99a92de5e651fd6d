// The word-processor writer's pictures on hand-built picture tokens and clip
// points: RTF picture shapes, DOCX picture runs and relationships, clipped
// pictures, broken pictures, and picture tokens moved into reading order.

#include "PageModelTestSupport.h"

#include "converter/Error.h"
#include "converter/Image/Image.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Layout/Token.h"
#include "converter/Page.h"
#include "converter/output/PDF2Document.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

namespace {

// A picture of 8 x 8 grey pixels, or one whose bitmap cannot be made.
class TestImage : public Image {
public:
    // A broken picture returns a null bitmap, which lets the tests drive the writer's failure path
    // without damaged image data.
    explicit TestImage(bool broken) : m_broken(broken) {}
    std::shared_ptr<ImageConverter> GetBitmap(bool, Color, RectF*, bool, unsigned int) override
    {
        if (m_broken)
            return nullptr;
        auto bitmap = std::make_shared<ImageConverter>();
        const std::vector<unsigned char> pixels(8 * 8, 0x80);
        bitmap->Load(pixels.data(), 8, 8, 8, 8, false, 0, false);
        return bitmap;
    }

private:
    bool m_broken;
};

// The search resumes one character after each hit, so overlapping matches would count too. The
// tests use it to prove that something is written exactly once or twice, which a plain find cannot
// show.
std::size_t Count(const std::string& s, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1))
        ++n;
    return n;
}

// Shared fixture: one 612 x 792 point page, a writer on it and the tokens made for a test. The
// page is loaded before the writer is built on it.
struct Pictures {
    explicit Pictures(PDF2Document::ConversionType type = PDF2Document::CT_RTF)
        : doc(std::vector<PageBox>{{612, 792, 0}})
    {
        doc.GetPage(1)->Load();
        writer.reset(new PDF2Document(&doc, doc.GetPage(1), type));
        writer->iCurPageNo = 1;
    }
    // Coordinates are in points with y growing downwards, so top is the smaller value. Note that
    // the Token constructor takes bottom before top. The fixture keeps ownership; the returned
    // pointer is valid as long as the fixture lives.
    Token* Picture(float left, float top, float right, float bottom, bool broken = false, int clipId = -1)
    {
        Token* t = new Token(Token::Image, left, bottom, right, top, false);
        owned.emplace_back(t);
        t->fXMin = left;
        t->fXMax = right;
        t->fYTop = top;
        t->fYBottom = bottom;
        t->pImage = std::make_shared<TestImage>(broken);
        t->iZOrder = 7;
        t->iClipId = clipId;
        t->bActive = true;
        return t;
    }
    Token* Text(float top)
    {
        Token* t = new Token(Token::Text, 10, top + 10, 50, top, false);
        owned.emplace_back(t);
        t->bActive = true;
        return t;
    }
    // Clip id 3: two subpaths in a box of 200 x 100 twips, as the drawing
    // records them (newest first, the cursor on the first record).
    void TwoSubpaths()
    {
        auto& page = *writer->spCurPage;
        page.ClipPoints = std::make_shared<std::list<ClipPoint>>();
        // Each subpath starts with a record holding the box size (200, 100), followed by its
        // vertices. The third value is the clip id, the fourth the subpath number and the fifth
        // equals the number of vertices, 3 and then 4. The box matches a picture of 10 x 5 points
        // at 20 twips per point.
        const std::vector<ClipPoint> drawn{{200, 100, 3, 0, 3, 7}, {0, 0, 3, 0, 3, 7},    {100, 0, 3, 0, 3, 7},
                                           {100, 100, 3, 0, 3, 7}, {200, 100, 3, 1, 4, 7}, {120, 0, 3, 1, 4, 7},
                                           {200, 0, 3, 1, 4, 7},   {200, 100, 3, 1, 4, 7}, {120, 100, 3, 1, 4, 7}};
        for (const ClipPoint& p : drawn)
            page.ClipPoints->push_front(p);
        // Because push_front reverses the order, the first drawn record is the last list element,
        // and the cursor has to start there.
        page.ClipPointCursor = Iterator<std::list<ClipPoint>>(page.ClipPoints, std::prev(page.ClipPoints->end()));
    }
    // Returns what was written since the last call and empties the stream, so each check sees the
    // output of one step only.
    std::string Rtf()
    {
        std::string s = writer->rtfBodyStream.str();
        writer->rtfBodyStream.str("");
        return s;
    }

    // Members are destroyed in reverse order, so the document, which the writer points to, must
    // stay declared before it.
    TestDocument doc;
    std::unique_ptr<PDF2Document> writer;
    // Growing this vector moves the unique_ptrs but not the tokens, so raw pointers handed out
    // earlier stay valid.
    std::vector<std::unique_ptr<Token>> owned;
    std::ostringstream rels, part;
    int relCount = 0;
};

} // namespace

// The steps share one writer and depend on their order: the plain picture takes shape id 0, the
// clipped one id 1, and the background shape at the end expects id 2.
TEST(PDF2DocumentPictures, RtfPictureShapes)
{
    Pictures p;
    Iterator<std::list<ClipPoint>> clips;
    // Top 0 is placed at 1 twip.
    p.writer->PutBitmapToRtfDocx(p.Picture(10, 0, 60, 30), clips, false, 0, false, p.rels, p.part, p.relCount);
    std::string rtf = p.Rtf();
    // Points become twips by a factor of 20: left 10 gives 200 and right 60 gives 1200. The bottom
    // is 601 rather than 600, so the height of 600 twips survives the shift of the top to 1.
    EXPECT_NE(rtf.find("{\\shp{\\*\\shpinst\\shpleft200\\shptop1\\shpright1200\\shpbottom601"
                       "\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt1\\shpz7\\shplid0"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("{\\sp{\\sn shapeType}{\\sv 75}}"), std::string::npos);
    const std::size_t data = rtf.find("{\\pict\\jpegblip\nffd8ff");
    ASSERT_NE(data, std::string::npos) << rtf.substr(0, 300);
    // The offset 16 skips the picture header including its newline. From there on only lower-case
    // hex digits may appear until the braces that close the shape, so the data has no line breaks.
    EXPECT_EQ(rtf.find_first_not_of("0123456789abcdef", data + 16), rtf.find("}}}}}\n"));
    EXPECT_EQ(p.writer->iRtfShapeLid, 1);

    // Two subpaths: two shapes with one shape id, the picture in each.
    p.TwoSubpaths();
    // The writer moves the iterator it is given, so a copy is passed and the page's own cursor can
    // start the next call.
    clips = p.writer->spCurPage->ClipPointCursor;
    p.writer->PutBitmapToRtfDocx(p.Picture(10, 100, 20, 105, false, 3), clips, false, 0, false, p.rels, p.part,
                                 p.relCount);
    rtf = p.Rtf();
    EXPECT_EQ(Count(rtf, "{\\shp{"), 2u);
    EXPECT_EQ(Count(rtf, "\\shplid1\n"), 2u);
    EXPECT_EQ(Count(rtf, "fillBlip"), 2u);
    EXPECT_NE(rtf.find("{\\sp{\\sn pVerticies}{\\sv 8;3;(0,0);(100,0);(100,100)}}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\sv 8;4;(120,0);(200,0);(200,100);(120,100)}}"), std::string::npos);
    // The second number counts the entries that follow it: ten for the path of four vertices.
    EXPECT_NE(rtf.find("{\\sp{\\sn pSegmentInfo}{\\sv 2;10;16384;45824;1;45824;1;45824;1;45824;24577;32768}}"),
              std::string::npos);
    EXPECT_NE(rtf.find("{\\sp{\\sn geoRight}{\\sv 200}}{\\sp{\\sn geoBottom}{\\sv 100}}"), std::string::npos);
    // Both subpaths were consumed, which leaves the iterator past the last record.
    EXPECT_TRUE(clips.IsEndOrInvalid());

    // A picture whose bitmap cannot be made writes nothing, clipped or not.
    for (int clipId : {-1, 3}) {
        clips = p.writer->spCurPage->ClipPointCursor;
        p.writer->PutBitmapToRtfDocx(p.Picture(1, 1, 5, 5, true, clipId), clips, false, 0, false, p.rels, p.part,
                                     p.relCount);
        EXPECT_EQ(p.Rtf(), "") << clipId;
    }
    // Still 2 after the two broken pictures: a picture that writes nothing uses up no shape id.
    EXPECT_EQ(p.writer->iRtfShapeLid, 2);

    // A clip path of 10,000 subpaths: the RTF gets the plain picture once
    // instead of 10,000 copies of it.
    {
        auto& page = *p.writer->spCurPage;
        page.ClipPoints = std::make_shared<std::list<ClipPoint>>();
        // Every subpath is a box record plus the vertices (0,0), (10,20) and (20,40), pushed in
        // the same newest-first order as above.
        for (int k = 0; k < 10000; ++k) {
            page.ClipPoints->push_front({100, 100, 5, k, 3, 7});
            for (int v = 0; v < 3; ++v)
                page.ClipPoints->push_front({v * 10, v * 20, 5, k, 3, 7});
        }
        page.ClipPointCursor = Iterator<std::list<ClipPoint>>(page.ClipPoints, std::prev(page.ClipPoints->end()));
        clips = page.ClipPointCursor;
        p.writer->PutBitmapToRtfDocx(p.Picture(10, 100, 20, 105, false, 5), clips, false, 0, false, p.rels, p.part,
                                     p.relCount);
        rtf = p.Rtf();
        EXPECT_EQ(Count(rtf, "{\\shp{"), 1u);
        EXPECT_EQ(Count(rtf, "{\\sp{\\sn shapeType}{\\sv 75}}"), 1u);
        // Sets the id back to a known value, so that the exact text expected below does not depend
        // on how many ids this block used.
        p.writer->iRtfShapeLid = 2;
    }

    // A background picture shape; empty data writes nothing.
    const unsigned char bytes[] = {0x00, 0x0f, 0xa5, 0xff};
    // This call takes twips directly: 12240 x 15840 is the full 612 x 792 point page. Each byte
    // must give two hex digits, so 0x00 and 0x0f keep their leading zeros in "000fa5ff".
    p.writer->PutImageInRTF(bytes, 4, 0, 0, 12240, 15840, -10000, false);
    EXPECT_EQ(p.Rtf(), "{\\shp\n{\\*\\shpinst\\shpleft0\\shptop0\\shpright12240\\shpbottom15840"
                       "\\shpwr3\\shpfblwtxt1\\shpbxpage\\shpbypage\\shpz-10000\\shplid2\n"
                       "{\\sp{\\sn shapeType}{\\sv 75}}\n{\\sp{\\sn fBehindDocument}{\\sv 1}}\n"
                       "{\\sp{\\sn pib}{\\sv {\\pict\\jpegblip\n000fa5ff}}}}}\n");
    p.writer->PutImageInRTF(bytes, 0, 0, 0, 1, 1, 0, true);
    EXPECT_EQ(p.Rtf(), "");
}

TEST(PDF2DocumentPictures, DocxRunsAndRelationships)
{
    Pictures p(PDF2Document::CT_DOCX);
    std::ostringstream run;
    // Twips are divided by 20 and the size comes from the edges: (1200 - 200) / 20 = 50 points
    // wide, (1000 - 400) / 20 = 30 high. The z-index is the order minus 100000, here 5 - 100000 =
    // -99995.
    p.writer->AddImageStreamDOCX(200, 400, 1200, 1000, 9, run, 5, false);
    EXPECT_NE(run.str().find("margin-left:10.0pt;margin-top:20.0pt;width:50.0pt;height:30.0pt; z-index:-99995;"
                             " mso-position-horizontal-relative:page;mso-position-vertical-relative:page\""),
              std::string::npos)
        << run.str();
    EXPECT_NE(run.str().find("<v:imagedata r:id=\"rId9\" o:title=\"\" />"), std::string::npos);
    EXPECT_NE(run.str().find("<w10:wrap anchorx=\"page\" anchory=\"page\" />"), std::string::npos);
    run.str("");
    // An order of 200000 would give a positive z-index, so it is capped at -1 and the picture
    // stays behind the text. With the last argument true, the vertical anchor to the page is left
    // out.
    p.writer->AddImageStreamDOCX(0, 0, 20, 20, 3, run, 200000, true);
    EXPECT_NE(run.str().find("z-index:-1; mso-position-horizontal-relative:page\""), std::string::npos) << run.str();
    EXPECT_NE(run.str().find("<w10:wrap anchorx=\"page\" />"), std::string::npos);
    run << 0.5; // the stream's number format is left as it was
    EXPECT_EQ(run.str().substr(run.str().size() - 3), "0.5");

    std::ostringstream rels;
    int counter = 0;
    // The relationship id comes from the counter and the file name from iImageNo, so rId1 can
    // point to image4.jpeg.
    p.writer->iImageNo = 4;
    p.writer->AddImageRelsHeadFootDOCX(rels, counter);
    EXPECT_EQ(rels.str(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
                          "<Relationship Id=\"rId1\"  Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          "relationships/image\"   Target=\"media/image4.jpeg\" />\n");
    p.writer->AddImageRelsHeadFootDOCX(rels, counter);
    EXPECT_EQ(counter, 2);
    // The XML header is written only by the first call, when the counter is 0; the second call
    // just appends its relationship.
    EXPECT_EQ(Count(rels.str(), "<?xml"), 1u);

    // A clipped VML picture: one shape per subpath sharing one stored
    // picture and relationship; a broken picture stores nothing.
    const std::string package =
        (std::filesystem::temp_directory_path() / ("w82pict" + std::to_string(::getpid()) + ".zip")).string();
    // The process id in the name keeps parallel runs apart; a leftover file of the same name is
    // removed before the archive is opened.
    std::filesystem::remove(package);
    p.writer->OpenArchive(std::wstring(package.begin(), package.end()));
    p.TwoSubpaths();
    p.writer->iImageNo = 0;
    // The writer raises both counters before using them, so the stored picture becomes image1 and
    // its relationship rId9.
    p.writer->iDocxRelId = 8;
    p.writer->docxRelsStream.str("");
    Iterator<std::list<ClipPoint>> clips = p.writer->spCurPage->ClipPointCursor;
    p.writer->PutBitmapToRtfDocx(p.Picture(10, 100, 20, 105, false, 3), clips, true, 0, false, p.rels,
                                 p.writer->docxPageStream, p.writer->iDocxRelId);
    const std::string xml = p.writer->docxPageStream.str();
    EXPECT_EQ(Count(xml, "<v:fill r:id=\"rId9\" o:title=\"\" type=\"frame\" />"), 2u) << xml;
    EXPECT_NE(xml.find("path=\"m0,0l100,0,100,100xe\""), std::string::npos) << xml;
    // The shape lies at the picture's own place on the page, 10 x 5 points large, and the token's
    // order 7 gives the z-index 7 - 100000.
    EXPECT_NE(xml.find("margin-left:10.0pt;margin-top:100.0pt;width:10.0pt;height:5.0pt;z-index:-99993;"),
              std::string::npos);
    EXPECT_EQ(p.writer->iImageNo, 1);
    EXPECT_EQ(p.writer->iDocxRelId, 9);
    EXPECT_NE(p.writer->docxRelsStream.str().find("Id=\"rId9\"  Type=\"http://schemas.openxmlformats.org/"
                                                  "officeDocument/2006/relationships/image\"   Target=\"media/"
                                                  "image1.jpeg\""),
              std::string::npos);
    p.writer->docxPageStream.str("");
    clips = p.writer->spCurPage->ClipPointCursor;
    p.writer->PutBitmapToRtfDocx(p.Picture(1, 1, 5, 5, true, 3), clips, true, 0, false, p.rels,
                                 p.writer->docxPageStream, p.writer->iDocxRelId);
    EXPECT_EQ(p.writer->docxPageStream.str(), "");
    // Neither counter moves for a broken picture, so no number is spent on a picture that was not
    // stored.
    EXPECT_EQ(p.writer->iImageNo, 1);
    EXPECT_EQ(p.writer->iDocxRelId, 9);
    p.writer->CloseArchive();
    std::filesystem::remove(package);
}

TEST(PDF2DocumentPictures, ReSortPictTokensPutsPicturesIntoReadingOrder)
{
    Pictures p;
    // Both pictures come first in the chain although their tops, 100 and 10, belong around the
    // text at 50. The expected order follows the tops: 10, 50, 100, 200.
    Token* pic100 = p.Picture(0, 100, 10, 110);
    Token* pic10 = p.Picture(0, 10, 10, 20);
    Token* text50 = p.Text(50);
    Token* text200 = p.Text(200);
    std::vector<Token*> chain{pic100, pic10, text50, text200};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i]->pPrev = i ? chain[i - 1] : nullptr;
        chain[i]->pNext = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    }
    Token* head = pic100;
    // The head is updated by the call, since another token may become the first one; here pic10
    // replaces pic100.
    p.writer->ReSortPictTokens(head);
    std::vector<Token*> order;
    for (Token* t = head; t; t = t->pNext)
        order.push_back(t);
    EXPECT_EQ(order, (std::vector<Token*>{pic10, text50, pic100, text200}));
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i]->pPrev, order[i - 1]);
    // The next links come back.
    p.writer->RestoreTokLinkNext();
    EXPECT_EQ(pic100->pNext, pic10);
    EXPECT_EQ(pic10->pNext, text50);
    EXPECT_EQ(text50->pNext, text200);

    // A chain of pictures only stays as it is.
    Token* a = p.Picture(0, 50, 1, 60);
    // The second picture lies higher on the page, yet nothing moves because the chain holds no
    // text to sort the pictures into.
    Token* b = p.Picture(0, 5, 1, 6);
    a->pNext = b;
    b->pPrev = a;
    Token* only = a;
    p.writer->ReSortPictTokens(only);
    EXPECT_EQ(only, a);
    EXPECT_EQ(a->pNext, b);
    EXPECT_EQ(b->pNext, nullptr);
}
