#pragma once
// Pieces of the PDF source's tests: a writer of small PDF files with correct
// offsets, and opening them as conversion documents with the engine
// started.

#include "EngineTestSupport.h"
#include "ImageReaders.h"

#include "converter/Image/ImageConverter.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Page.h"

#include "dod/QpdfJson.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace PDFSourceTest {

using namespace Corvanta;

// Writes a PDF object by object; Finish adds the table, the trailer (root
// object 1 unless told) and the end.
class PdfWriter {
public:
    std::string data = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;

    PdfWriter& Object(int n, const std::string& body)
    {
        offsets[n] = data.size();
        data += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
        return *this;
    }
    PdfWriter& Stream(int n, const std::string& dict, const std::string& content)
    {
        return Object(n, "<< " + dict + " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                             "\nendstream");
    }
    std::string Finish(const std::string& trailer = "/Root 1 0 R")
    {
        const std::size_t at = data.size();
        const int last = offsets.empty() ? 0 : offsets.rbegin()->first;
        data += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
        for (int n = 1; n <= last; ++n) {
            char line[32];
            if (offsets.count(n))
                std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n]);
            else
                std::snprintf(line, sizeof line, "%010d 00001 f \n", 0);
            data += line;
        }
        data += "trailer\n<< /Size " + std::to_string(last + 1) + " " + trailer + " >>\nstartxref\n" +
                std::to_string(at) + "\n%%EOF\n";
        return data;
    }
};

// A one-page document whose page dictionary holds `pageEntries` (besides
// /Type, /Parent and /MediaBox [0 0 612 792]), content `content` and the
// extra objects `extra` (numbered from 10 by the caller).
inline std::string OnePage(const std::string& pageEntries, const std::string& content,
                           const std::vector<std::pair<int, std::string>>& extra = {}, const std::string& catalog = "")
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R " + pageEntries + " >>");
    w.Stream(4, "", content);
    for (const auto& object : extra)
        w.Object(object.first, object.second);
    return w.Finish();
}

// A document of pages with the given contents (US Letter unless `mediaBox`
// says otherwise), each page's font /F1 the standard font `baseFont` in
// WinAnsiEncoding.
inline std::string PagesInStandardFont(const std::string& baseFont, const std::vector<std::string>& contents,
                                       const std::string& mediaBox = "0 0 612 792")
{
    PdfWriter w;
    std::string kids;
    for (std::size_t p = 0; p < contents.size(); ++p)
        kids += std::to_string(4 + 2 * p) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont + " /Encoding /WinAnsiEncoding >>");
    for (std::size_t p = 0; p < contents.size(); ++p) {
        const int page = static_cast<int>(4 + 2 * p);
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] /Contents " +
                           std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        w.Stream(page + 1, "", contents[p]);
    }
    return w.Finish();
}

// Content drawing `text` at (x, y) in the font F1 of PagesInStandardFont,
// 11 points.
inline std::string TextAt(double x, double y, const std::string& text)
{
    char at[64];
    std::snprintf(at, sizeof at, "BT /F1 11 Tf %.2f %.2f Td (", x, y);
    return at + text + ") Tj ET\n";
}

// Content stroking a line from (x1, y1) to (x2, y2) in the current width.
inline std::string StrokedLine(double x1, double y1, double x2, double y2)
{
    char line[96];
    std::snprintf(line, sizeof line, "%.2f %.2f m %.2f %.2f l S\n", x1, y1, x2, y2);
    return line;
}

// The RGB pixels of a bitmap, top row first, as its own PNG encoding holds
// them.
inline ImageReaders::Decoded PixelsOf(VUD::ImageConverter& bitmap)
{
    unsigned char* png = nullptr;
    std::size_t size = 0;
    bitmap.EncodePNG(&png, size);
    std::vector<unsigned char> bytes(png, png + size);
    delete[] png;
    return ImageReaders::ReadPNG(bytes);
}

// The start of a one-page document whose resources name `count` objects of
// `kind` ("Font", "XObject"): `prefix`0 ... numbered from `first`, then
// `more` inside the same dictionary; its content is `content`. The caller
// writes the named objects.
inline PdfWriter PageNaming(const std::string& kind, const std::string& prefix, int count, int first,
                            const std::string& more, const std::string& content)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string names;
    for (int i = 0; i < count; ++i)
        names += "/" + prefix + std::to_string(i) + " " + std::to_string(first + i) + " 0 R ";
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /" + kind + " << " +
                    names + more + " >> >> >>");
    w.Stream(4, "", content);
    return w;
}

// The page boxes and rotations pdfinfo reports, page by page.
inline std::vector<std::pair<std::vector<double>, unsigned>> PdfinfoBoxes(const std::string& path,
                                                                          const std::string& password = "")
{
    std::vector<std::pair<std::vector<double>, unsigned>> pages;
    const TestTools::Result r = TestTools::Run({"pdfinfo", "-upw", password, "-f", "1", "-l", "9999", "-box", path});
    std::istringstream in(r.output);
    std::string line;
    while (std::getline(in, line)) {
        unsigned n = 0;
        double a, b, c, d;
        unsigned rot;
        char word[32];
        if (std::sscanf(line.c_str(), "Page %u rot: %u", &n, &rot) == 2) {
            if (pages.size() < n)
                pages.resize(n);
            pages[n - 1].second = rot;
        } else if (std::sscanf(line.c_str(), "Page %u %31s %lf %lf %lf %lf", &n, word, &a, &b, &c, &d) == 6 &&
                   std::string(word) == "CropBox:") {
            if (pages.size() < n)
                pages.resize(n);
            pages[n - 1].first = {a, b, c, d};
        }
    }
    return pages;
}

// Each conversion page against pdfinfo (size, offsets and rotation) and
// qpdf (the page at each number).
inline void ExpectAsPdfinfo(VUD::PDF::Document& doc, const std::string& path, const std::string& password = "")
{
    const auto expected = PdfinfoBoxes(path, password);
    ASSERT_EQ(doc.GetPagesNum(), expected.size());
    for (VUD::PageNumber n = 1; n <= doc.GetPagesNum(); ++n) {
        SCOPED_TRACE(n);
        const auto page = doc.GetPDFPage(n);
        const auto& box = expected[n - 1].first;
        ASSERT_EQ(box.size(), 4u);
        EXPECT_EQ(page->GetPageWidth(false), static_cast<unsigned>(box[2] - box[0]));
        EXPECT_EQ(page->GetPageLength(false), static_cast<unsigned>(box[3] - box[1]));
        EXPECT_EQ(page->OffsetX, static_cast<int>(box[0]));
        EXPECT_EQ(page->OffsetY, static_cast<int>(box[1]));
        EXPECT_EQ(page->GetPageRotation(), expected[n - 1].second);
    }
    if (!TestTools::HaveProgram("qpdf"))
        return;
    // The pages in qpdf's order, object by object.
    const CorvantaTest::Qpdf::Json dump =
        CorvantaTest::Qpdf::JsonReader(
            TestTools::Run({"qpdf", "--json=2", "--json-key=pages", "--no-warn", "--password=" + password, path},
                           TestTools::ErrorOutput::Passed)
                .output)
            .Read();
    const CorvantaTest::Qpdf::Json* pages = dump.Find("pages");
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->items.size(), doc.GetPagesNum());
    for (VUD::PageNumber n = 1; n <= doc.GetPagesNum(); ++n) {
        const CorvantaTest::Qpdf::Json* object = pages->items[n - 1].Find("object");
        ASSERT_TRUE(object);
        EXPECT_EQ(doc.GetPDFPage(n)->GetPageDictionary().GetObjNum(), std::strtoul(object->text.c_str(), nullptr, 10))
            << n;
    }
}

// The engine started once per test, a scratch folder, and the documents
// opened there.
class PDFSource : public ::testing::Test {
protected:
    VUDTest::StartedEngine engine;
    TestSupport::ScratchDir scratch;

    void SetUp() override
    {
        if (!engine.Started())
            GTEST_SKIP() << "the engine did not start";
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = scratch / name;
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

    std::unique_ptr<VUD::PDF::Document> Open(const std::string& path, const std::string& password = "")
    {
        return std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(path), false, nullptr,
                                                    password);
    }
    std::unique_ptr<VUD::PDF::Document> OpenBytes(const std::string& bytes)
    {
        return Open(Write("doc" + std::to_string(++m_count) + ".pdf", bytes));
    }

    // Ghostscript's PDF of the PostScript `ps`, with `options` for pdfwrite;
    // empty without Ghostscript.
    std::string FromPostScript(const std::string& name, const std::string& ps,
                               const std::vector<std::string>& options = {})
    {
        if (!TestTools::HaveProgram("gs"))
            return std::string();
        const std::string source = Write(name + ".ps", ps);
        const std::string pdf = scratch / (name + ".pdf");
        const TestTools::Result r = TestTools::PdfFromPostScript(source, pdf, options);
        return r.started && r.status == 0 ? pdf : std::string();
    }

private:
    int m_count = 0;
};

} // namespace PDFSourceTest
