// A drawn underline becomes the underlined font of its word and is left out
// of the page's background picture, while every other fill is painted: on a
// Ghostscript page where a form XObject is drawn before the underlined word,
// the picture agrees with Ghostscript's text-free render of the same page
// written without the underline.

#include "PDFSourceTestSupport.h"

#include "support/ImageCompare.h"

#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Corvanta;

namespace {

class TokenizationUnderline : public PDFSourceTest::PDFSource {
protected:
    // Ghostscript's render without text at 150 dpi; false without gs.
    bool GhostscriptWithoutText(const std::string& pdf, TestSupport::Image& out)
    {
        if (!TestTools::HaveProgram("gs"))
            return false;
        const std::string png = scratch / ("gs" + std::to_string(++m_renders) + ".png");
        const TestTools::Result r = TestTools::Run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dFILTERTEXT",
                                                    "-sDEVICE=png16m", "-r150", "-o", png, pdf});
        std::string error;
        return r.started && r.status == 0 && TestSupport::ReadPng(png, out, &error);
    }
    TestSupport::Image Ours(VUD::ImageConverter& image)
    {
        const std::string path = scratch / ("ours" + std::to_string(++m_renders) + ".png");
        image.SavePNG(std::wstring(path.begin(), path.end()));
        TestSupport::Image out;
        std::string error;
        EXPECT_TRUE(TestSupport::ReadPng(path, out, &error)) << error;
        return out;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int m_renders = 0;
};

// PostScript of a grey panel drawn by a form (Ghostscript writes it as a
// form XObject), the underlined word, a blue box drawn after the underline.
std::string UnderlinePage(bool withUnderline)
{
    std::string ps = "%!PS\n"
                     "/Panel << /FormType 1 /BBox [0 0 612 792] /Matrix [1 0 0 1 0 0]\n"
                     "  /PaintProc { pop 0.7 setgray 60 400 200 100 rectfill } >> def\n"
                     "Panel execform\n"
                     "/Helvetica findfont 12 scalefont setfont 0 setgray 72 700 moveto (Underlined) show\n";
    if (withUnderline)
        ps += "0 setgray 72 697 58 0.8 rectfill\n";
    return ps + "0.2 0.4 0.8 setrgbcolor 300 300 100 50 rectfill\nshowpage\n";
}

} // namespace

TEST_F(TokenizationUnderline, TheUnderlineIsAFontAndLeavesTheBackground)
{
    // A letter page: 150 dpi gives whole pixels.
    const std::vector<std::string> letter = {"-sPAPERSIZE=letter", "-dFIXEDMEDIA"};
    const std::string with = FromPostScript("underlined", UnderlinePage(true), letter);
    const std::string without = FromPostScript("plain", UnderlinePage(false), letter);
    TestSupport::Image reference;
    if (with.empty() || without.empty() || !GhostscriptWithoutText(without, reference))
        GTEST_SKIP() << "Ghostscript is not installed";
    ASSERT_NE(Read(with).find("/Subtype/Form"), std::string::npos); // the form is an XObject

    auto document = Open(with);
    document->SelectAllPages();
    document->Drawer->DrawSelectedPage(1, true, false, nullptr, VUD::Options::FormConversionNothing);
    document->MarkAllSelectedTokens(1);
    const VUD::Page::Ptr page = document->GetPage(1);
    VUD::Tokenizer& tokenizer = *page->PageTokenizer;
    ASSERT_NE(tokenizer.pFirst, nullptr);
    ASSERT_EQ(tokenizer.pFirst->sText, u"Underlined");
    tokenizer.FillpZordU(page, tokenizer.pFirst);
    ASSERT_FALSE(page->ZOrderTable.empty());
    for (const VUD::FontID id : tokenizer.pFirst->vFontIds)
        EXPECT_TRUE(document->OutputFonts.GetTrackerFromID(id)->isUnderlined);

    const VUD::ImageConverter::Ptr picture =
        document->Drawer->GetBackgroundImage(page, false, true, 0, 0, 0, 0, nullptr);
    ASSERT_TRUE(picture);
    const TestSupport::Image ours = Ours(*picture);
    const TestSupport::Comparison result = TestSupport::CompareImages(ours, reference);
    EXPECT_TRUE(result.agrees) << result.Describe();
    if (!result.agrees)
        TestSupport::WritePng(scratch / "underline-difference.png", TestSupport::DifferenceMap(ours, reference));

    // The underline is too thin for the whole-page measure: its place is
    // looked at. Ghostscript paints it, the picture leaves it white; the
    // panel of the form before it and the box after it are painted.
    TestSupport::Image withLine;
    ASSERT_TRUE(GhostscriptWithoutText(with, withLine));
    ASSERT_EQ(ours.width, withLine.width);
    ASSERT_EQ(ours.height, withLine.height);
    const double s = 150.0 / 72.0;
    const double length = page->GetPageLength(true);
    const auto at = [s, length](const TestSupport::Image& image, double x, double y, unsigned c) {
        return static_cast<int>(image.At(static_cast<unsigned>(x * s), static_cast<unsigned>((length - y) * s), c));
    };
    for (double x = 80; x < 125; x += 5) {
        EXPECT_LT(at(withLine, x, 697.4, 0), 100) << x;
        EXPECT_GT(at(ours, x, 697.4, 0), 200) << x;
    }
    EXPECT_NEAR(at(ours, 150, 450, 1), 179, 20);             // the form's grey panel
    EXPECT_GT(at(ours, 350, 325, 2), at(ours, 350, 325, 0)); // the blue box
}
