// Pages whose boxes, rotation or annotation list are references to objects
// of another kind (a stream, a string, a dictionary, a name, an array that
// is not four numbers), on the page itself or on the node it inherits from.
// Readers take such an entry as absent: the page keeps the box its node
// gives (or US Letter) and converts in full. Every format must convert the
// whole document, each text format's own reader must give every page's
// line, and the page sizes of the searchable PDF must be those
// pdfinfo reports for the source.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

struct PageCase {
    const char* entries; // the page's own entries
    const char* line;    // the words the page shows
    // Poppler does not make this page, nor any after it (pdftotext and
    // pdfinfo stop there); mutool reads it. Such pages come last.
    bool last = false;
};

// Objects 40 to 46: the targets of the references.
const PageCase kPages[] = {
    {"/MediaBox [0 0 612 792]", "ordinary page here"},
    {"/MediaBox 40 0 R", "media box stream"},
    {"/MediaBox 41 0 R", "media box string"},
    {"/MediaBox 44 0 R", "media box with a name inside"},
    {"/CropBox 42 0 R", "crop box dictionary"},
    {"/CropBox 45 0 R", "crop box of three numbers"},
    {"/Rotate 40 0 R", "rotation stream"},
    {"/Rotate 42 0 R", "rotation dictionary"},
    {"/BleedBox 40 0 R /TrimBox 41 0 R /ArtBox 43 0 R", "other boxes of other kinds"},
    {"/Annots 42 0 R", "annotations dictionary", true},
    {"/Annots 40 0 R", "annotations stream", true},
};
// The pages below node 50, whose media box, crop box and rotation are of
// other kinds.
const char* const kInheriting[] = {"inherited entries first", "inherited entries second"};

std::string Document()
{
    PdfWriter w;
    const std::size_t own = sizeof kPages / sizeof kPages[0];
    std::string kids, after;
    for (std::size_t i = 0; i < own; ++i)
        (kPages[i].last ? after : kids) += std::to_string(3 + 2 * i) + " 0 R ";
    kids += "50 0 R " + after;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2,
             "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(own + 2) + " /MediaBox [0 0 500 700] >>");
    const auto page = [&](int n, int parent, const std::string& entries, const std::string& line) {
        w.Object(n, "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /Contents " + std::to_string(n + 1) +
                        " 0 R /Resources << /Font << /F1 30 0 R >> >> " + entries + " >>");
        w.Stream(n + 1, "", "BT /F1 14 Tf 40 300 Td (" + line + ") Tj ET");
    };
    for (std::size_t i = 0; i < own; ++i)
        page(static_cast<int>(3 + 2 * i), 2, kPages[i].entries, kPages[i].line);
    w.Object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Stream(40, "", "abc");
    w.Object(41, "(abc)");
    w.Object(42, "<< /A 1 >>");
    w.Object(43, "/Foo");
    w.Object(44, "[0 0 /A 300]");
    w.Object(45, "[0 0 300]");
    w.Object(50, "<< /Type /Pages /Parent 2 0 R /Kids [51 0 R 53 0 R] /Count 2 /MediaBox 40 0 R /CropBox 43 0 R "
                 "/Rotate 41 0 R >>");
    page(51, 50, "", kInheriting[0]);
    page(53, 50, "", kInheriting[1]);
    return w.Finish();
}

// The pages' lines in page order; with `poppler`, those of the pages
// poppler makes.
std::vector<std::string> Lines(bool poppler = false)
{
    std::vector<std::string> lines;
    for (const PageCase& p : kPages)
        if (!p.last)
            lines.push_back(p.line);
    for (const char* line : kInheriting)
        lines.push_back(line);
    for (const PageCase& p : kPages)
        if (p.last && !poppler)
            lines.push_back(p.line);
    return lines;
}

// "Page N size: W x H" of every page, as pdfinfo reports them.
std::vector<std::string> PageSizes(const std::string& pdf)
{
    const TestTools::Result r = TestTools::Run({"pdfinfo", "-f", "1", "-l", "999", pdf});
    std::vector<std::string> sizes;
    const std::regex size(R"(Page +\d+ size: +([0-9.]+ x [0-9.]+))");
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, size))
            sizes.push_back(m[1]);
    }
    return sizes;
}

TEST(PageEntryKinds, EveryPageConvertsInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " missing";
    if (!TestTools::HaveProgram("mutool") || !TestTools::HaveProgram("pdfinfo"))
        GTEST_SKIP() << "mutool or pdfinfo missing";
    ScratchDir dir;
    const std::string pdf = dir / "kinds.pdf";
    WriteFile(pdf, Document());
    const std::vector<std::string> lines = Lines();

    // The peers read the pages: mutool all of them, pdftotext all up to the
    // first whose annotation list is not an array.
    const TestTools::Result mu = TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf});
    ASSERT_EQ(mu.status, 0) << mu.output;
    EXPECT_EQ(FormatTextReaders::FirstLineOutOfOrder(FormatTextReaders::Words(mu.output), lines), "");
    const TestTools::Result pt = TestTools::Run({"pdftotext", "-q", pdf, "-"});
    EXPECT_EQ(FormatTextReaders::FirstLineOutOfOrder(FormatTextReaders::Words(pt.output), Lines(true)), "");

    const auto formats = FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory});
    const auto read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    // Each page's line (the presentation reader takes slides in the order
    // of their part names, slide10 before slide2, so pages are not ordered).
    for (std::size_t i = 0; i < formats.size(); ++i)
        for (const std::string& line : lines)
            EXPECT_TRUE(FormatTextReaders::HoldsLine(read[i], FormatTextReaders::Words(line)))
                << formats[i].name << ": no \"" << line << "\" in " << FormatTextReaders::Shown(read[i]);

    // The formats without a text reader here convert too (DXF writes a file
    // per page).
    for (const char* format : {"xls", "fixed-xls", "csv-text", "preview", "dxf", "dwg", "png", "tiff-all"}) {
        SCOPED_TRACE(format);
        const std::string out = dir / (std::string("other-") + format);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("ERR_"), std::string::npos) << r.output;
    }

    // The searchable PDF has the pages' sizes as pdfinfo reads the source
    // (for the pages poppler makes).
    const std::string searchable = dir / "searchable.pdf";
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "searchable-pdf", pdf, searchable});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::size_t made = Lines(true).size();
    std::vector<std::string> sizes = PageSizes(pdf);
    ASSERT_EQ(sizes.size(), lines.size());
    sizes.resize(made);
    std::vector<std::string> ours = PageSizes(searchable);
    ASSERT_EQ(ours.size(), lines.size());
    ours.resize(made);
    EXPECT_EQ(ours, sizes);
}

} // namespace
