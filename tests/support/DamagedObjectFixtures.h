#pragma once
// Files with one bad object or one odd structure that other readers open
// all the same, for the tests that open, render and convert them: an object
// header with a generation no object can have, a value nested deeper than
// the syntax reader follows in a page dictionary, page boxes that are empty,
// inverted or of no area, and a Pages node listed twice in /Kids. Each page
// draws its own words in Helvetica.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Corvanta {
namespace TestSupport {

struct DamagedObjectFixture {
    const char* name;
    std::string pdf;
    // The words each page shows, in page order ("" for a page that shows
    // none); their count is the page count other readers give.
    std::vector<std::string> pageWords;
};

namespace DamagedObjects {

// Objects numbered from 1 in the order given, each with its generation
// text ("0" unless said), then a classic table listing each at generation
// 0, or no table at all (`table` false: the reader must scan); the trailer
// names object 1 as the catalog, and holds `trailer` besides.
struct Obj {
    int number;
    std::string body;
    std::string generation = "0";
};

inline std::string Build(const std::vector<Obj>& objects, bool table = true, const std::string& trailer = "")
{
    std::string pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;
    for (const Obj& o : objects) {
        offsets[o.number] = pdf.size();
        pdf += std::to_string(o.number) + " " + o.generation + " obj\n" + o.body + "\nendobj\n";
    }
    const int last = offsets.rbegin()->first;
    if (!table)
        return pdf + "trailer\n<< /Root 1 0 R " + trailer + " >>\n%%EOF\n";
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
    for (int n = 1; n <= last; ++n) {
        char line[32];
        if (offsets.count(n))
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n]);
        else
            std::snprintf(line, sizeof line, "0000000000 00001 f \n");
        pdf += line;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(last + 1) + " /Root 1 0 R " + trailer + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

// The same objects with a cross-reference stream (its number the next
// free one) in place of the table; with `objectStream` the objects that are
// no streams go into one object stream before it. Nothing is compressed.
inline std::string BuildWithStreams(const std::vector<Obj>& objects, bool objectStream)
{
    std::string pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    int last = 0;
    for (const Obj& o : objects)
        last = std::max(last, o.number);
    const int container = last + 1;
    const int xref = objectStream ? last + 2 : last + 1;
    // Per object: type 1 (offset) or 2 (index in the object stream).
    std::map<int, std::pair<int, std::size_t>> entries;
    std::string header, body;
    int inStream = 0;
    for (const Obj& o : objects) {
        if (objectStream && o.body.find("stream") == std::string::npos) {
            header += std::to_string(o.number) + " " + std::to_string(body.size()) + " ";
            body += o.body + "\n";
            entries[o.number] = {2, static_cast<std::size_t>(inStream++)};
            continue;
        }
        entries[o.number] = {1, pdf.size()};
        pdf += std::to_string(o.number) + " " + o.generation + " obj\n" + o.body + "\nendobj\n";
    }
    if (objectStream) {
        entries[container] = {1, pdf.size()};
        const std::string data = header + "\n" + body;
        pdf += std::to_string(container) + " 0 obj\n<< /Type /ObjStm /N " + std::to_string(inStream) + " /First " +
               std::to_string(header.size() + 1) + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
               "\nendstream\nendobj\n";
    }
    const std::size_t at = pdf.size();
    entries[xref] = {1, at};
    std::string rows;
    const auto row = [&rows](int type, std::size_t field2, int field3) {
        rows += static_cast<char>(type);
        for (int shift = 24; shift >= 0; shift -= 8)
            rows += static_cast<char>((field2 >> shift) & 0xFF);
        rows += static_cast<char>((field3 >> 8) & 0xFF);
        rows += static_cast<char>(field3 & 0xFF);
    };
    for (int n = 0; n <= xref; ++n) {
        const auto found = entries.find(n);
        if (found == entries.end())
            row(0, 0, n == 0 ? 0xFFFF : 0);
        else if (found->second.first == 2)
            row(2, static_cast<std::size_t>(container), static_cast<int>(found->second.second));
        else
            row(1, found->second.second, 0);
    }
    pdf += std::to_string(xref) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xref + 1) +
           " /W [1 4 2] /Root 1 0 R /Length " + std::to_string(rows.size()) + " >>\nstream\n" + rows +
           "\nendstream\nendobj\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    return pdf;
}

inline std::string Content(const std::string& words, int x = 72, int y = 700)
{
    const std::string text =
        "BT /F1 20 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + words + ") Tj ET";
    return "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream";
}

inline std::string Page(int parent, int contents, const std::string& extra = "")
{
    return "<< /Type /Page /Parent " + std::to_string(parent) +
           " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> "
           "/Contents " +
           std::to_string(contents) + " 0 R " + extra + " >>";
}

} // namespace DamagedObjects

inline std::vector<DamagedObjectFixture> DamagedObjectFixtures()
{
    using namespace DamagedObjects;
    std::vector<DamagedObjectFixture> fixtures;
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string twoPages = "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] >>";

    // Page 2's content stream has a header whose generation no object can
    // have: the page is there, with nothing to show.
    const std::vector<Obj> hugeGeneration = {{1, catalog},
                                             {2, twoPages},
                                             {3, Page(2, 5)},
                                             {4, Page(2, 6)},
                                             {5, Content("first page words")},
                                             {6, Content("second page words"), "9223372036854775807"}};
    fixtures.push_back({"huge-generation", Build(hugeGeneration), {"first page words", ""}});
    fixtures.push_back({"huge-generation-scanned", Build(hugeGeneration, false), {"first page words", ""}});
    // The same on a page dictionary: the page cannot be read, and the
    // others still are.
    fixtures.push_back({"huge-generation-page",
                        Build({{1, catalog},
                               {2, twoPages},
                               {3, Page(2, 5)},
                               {4, Page(2, 6), "65535"},
                               {5, Content("first page words")},
                               {6, Content("second page words")}}),
                        {"first page words", ""}});

    // A value 256 arrays deep in page 1's dictionary, and 300 dictionaries
    // deep in page 2's resources beside its font.
    std::string deepDictionaries;
    for (int k = 0; k < 300; ++k)
        deepDictionaries += "<< /A ";
    deepDictionaries += "(inside)";
    for (int k = 0; k < 300; ++k)
        deepDictionaries += " >>";
    fixtures.push_back({"deep-value",
                        Build({{1, catalog},
                               {2, twoPages},
                               {3, Page(2, 5, "/Deep " + std::string(256, '[') + "(]>>[)" + std::string(256, ']'))},
                               {4, "<< /Type /Page /Parent 2 0 R /Resources << /Extra " + deepDictionaries +
                                       " /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> "
                                       "/Contents 6 0 R >>"},
                               {5, Content("first page words")},
                               {6, Content("second page words")}}),
                        {"first page words", "second page words"}});

    // Boxes: empty under an empty parent box (US Letter), inverted, of no
    // width with a crop box beyond the box above (the parent's box, the crop
    // box clipped to it), and an empty crop box on a small page (the media
    // box).
    fixtures.push_back({"page-boxes",
                        Build({{1, catalog},
                               {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 9 0 R 8 0 R] /Count 4 /MediaBox [0 0 0 0] >>"},
                               {3, Page(2, 5, "/MediaBox [0 0 0 0]")},
                               {4, Page(2, 6, "/MediaBox [612 792 0 0]")},
                               {5, Content("empty box words")},
                               {6, Content("inverted box words")},
                               {7, Page(9, 10, "/MediaBox [100 100 100 500] /CropBox [0 0 700 900]")},
                               {8, Page(2, 11, "/MediaBox [0 0 300 300] /CropBox [10 10 10 10]")},
                               {9, "<< /Type /Pages /Parent 2 0 R /Kids [7 0 R] /Count 1 /MediaBox [0 0 400 500] >>"},
                               {10, Content("zero area words", 72, 400)},
                               {11, Content("small page", 20, 200)}}),
                        {"empty box words", "inverted box words", "zero area words", "small page"}});

    // A Pages node listed twice: its pages count once per listing, whether
    // the file has a table, a cross-reference stream, the tree's objects in
    // an object stream, or nothing to find them by but a scan.
    const std::vector<Obj> listedTwice = {
        {1, catalog},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 4 0 R] /Count 5 /MediaBox [0 0 612 792] >>"},
        {3, Page(2, 5)},
        {4, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 7 0 R] /Count 2 >>"},
        {5, Content("page one")},
        {6, Page(4, 8)},
        {7, Page(4, 9)},
        {8, Content("page two")},
        {9, Content("page three")}};
    const std::vector<std::string> listedTwiceWords = {"page one", "page two", "page three", "page two", "page three"};
    fixtures.push_back({"node-listed-twice", Build(listedTwice), listedTwiceWords});
    fixtures.push_back({"node-listed-twice-xref-stream", BuildWithStreams(listedTwice, false), listedTwiceWords});
    fixtures.push_back({"node-listed-twice-object-stream", BuildWithStreams(listedTwice, true), listedTwiceWords});
    fixtures.push_back({"node-listed-twice-scanned", Build(listedTwice, false), listedTwiceWords});
    // The node listed twice under a node of its own, before a page.
    fixtures.push_back({"node-listed-twice-nested",
                        Build({{1, catalog},
                               {2, "<< /Type /Pages /Kids [10 0 R 3 0 R] /Count 5 /MediaBox [0 0 612 792] >>"},
                               {3, Page(2, 5)},
                               {4, "<< /Type /Pages /Parent 10 0 R /Kids [6 0 R 7 0 R] /Count 2 >>"},
                               {5, Content("page one")},
                               {6, Page(4, 8)},
                               {7, Page(4, 9)},
                               {8, Content("page two")},
                               {9, Content("page three")},
                               {10, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 4 0 R] /Count 4 >>"}}),
                        {"page two", "page three", "page two", "page three", "page one"}});
    fixtures.push_back({"node-listed-under-two-nodes",
                        Build({{1, catalog},
                               {2, "<< /Type /Pages /Kids [10 0 R 11 0 R] /Count 5 /MediaBox [0 0 612 792] >>"},
                               {3, Page(10, 5)},
                               {4, "<< /Type /Pages /Parent 10 0 R /Kids [6 0 R 7 0 R] /Count 2 >>"},
                               {5, Content("page one")},
                               {6, Page(4, 8)},
                               {7, Page(4, 9)},
                               {8, Content("page two")},
                               {9, Content("page three")},
                               {10, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 3 >>"},
                               {11, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 2 >>"}}),
                        {"page one", "page two", "page three", "page two", "page three"}});
    return fixtures;
}

} // namespace TestSupport
} // namespace Corvanta
