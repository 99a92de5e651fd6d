// The invisible text layer of a scanned page (text in rendering mode 3 over
// or under a picture of the page) converts as the page's text, as pdftotext
// reads it, also where the page shows visible text of its own; on a page
// without a picture the invisible text stays out of the conversion. Judged in plain text, DOCX
// (python3-docx, the page picture beside the text), ODT (python3-odf) and
// HTML (Python's HTML parser).

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using PDFSourceTest::PdfWriter;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

const char* const kLayer = "BT 3 Tr /F1 12 Tf 72 700 Td (Scanned words of the first line) Tj 0 -16 Td "
                           "(and more words on the second line) Tj ET";
const char* const kVisible = "BT 0 Tr /F1 12 Tf 72 500 Td (Printed caption) Tj ET";
const char* const kPicture = "q 612 0 0 792 0 0 cm /Im1 Do Q ";

// One page of `content` with Helvetica as F1, a grey picture of 100 x 100
// samples as Im1 and the text layer alone in a form as Fm1 (ocrmypdf puts
// its layer in a form and draws the form before the scan).
std::string Page(const std::string& content)
{
    std::string samples;
    for (int i = 0; i < 10000; ++i)
        samples += static_cast<char>(((i / 1000 + i % 100 / 10) % 2) ? 200 : 230);
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 "
                "0 R >> /XObject << /Im1 6 0 R /Fm1 7 0 R >> >> >>");
    w.Stream(4, "", content);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Stream(6, "/Type /XObject /Subtype /Image /Width 100 /Height 100 /ColorSpace /DeviceGray /BitsPerComponent 8",
             samples);
    w.Stream(7, "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>", kLayer);
    return w.Finish();
}

const char* const kReader = R"(
import sys, zipfile
from html.parser import HTMLParser
fmt, path = sys.argv[1], sys.argv[2]
if fmt == 'txt':
    print(open(path, encoding='utf-8-sig').read())
elif fmt == 'docx':
    import docx
    d = docx.Document(path)
    print('\n'.join(p.text for p in d.paragraphs))
    print('PICTURES %d' % sum(1 for n in zipfile.ZipFile(path).namelist() if n.startswith('word/media/')))
elif fmt == 'odt':
    from odf.opendocument import load
    from odf import text, teletype
    print('\n'.join(teletype.extractText(p) for p in load(path).getElementsByType(text.P)))
elif fmt == 'html':
    class Reader(HTMLParser):
        out, skip = [], 0
        def handle_starttag(self, tag, attrs):
            self.skip += tag in ('script', 'style')
        def handle_endtag(self, tag):
            self.skip -= tag in ('script', 'style')
        def handle_data(self, data):
            if not self.skip:
                self.out.append(data)
    r = Reader()
    r.feed(open(path, encoding='utf-8').read())
    print(' '.join(r.out))
)";

std::vector<std::string> Split(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TEST(ScannedTextLayerPeers, InvisibleTextIsTheTextOfScannedPagesOnly)
{
    if (!TestTools::HaveProgram("pdftotext") ||
        TestTools::Run({"/usr/bin/python3", "-c", "import docx, odf"}).status != 0)
        GTEST_SKIP() << "needs pdftotext, python3-docx and python3-odf";
    ScratchDir dir;
    WriteFile(dir / "read.py", kReader);
    const std::vector<std::string> layer = Split("Scanned words of the first line and more words on the second line");
    const std::vector<std::string> caption = {"Printed", "caption"};
    std::vector<std::string> layerAndCaption = layer;
    layerAndCaption.insert(layerAndCaption.end(), caption.begin(), caption.end());
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> words; // what the conversion holds
        bool picture;                   // the DOCX holds the page picture
    } cases[] = {
        {"scan with its text layer", std::string(kPicture) + kLayer, layer, true},
        // The scan drawn over its layer hides nothing: the layer is the
        // page's text all the same.
        {"text layer under the scan", std::string(kLayer) + " " + kPicture, layer, true},
        {"text layer in a form under the scan", std::string("q /Fm1 Do Q ") + kPicture, layer, true},
        // A caption printed over the scan leaves its layer the page's
        // text.
        {"picture, printed caption and invisible text", std::string(kPicture) + kVisible + " " + kLayer,
         layerAndCaption, true},
        {"invisible text alone", kLayer, {}, false},
    };
    const char* const formats[][2] = {{"txt", "txt"}, {"docx", "docx"}, {"odt", "odt"}, {"html", "html"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir / ("page" + std::to_string(++n) + ".pdf");
        WriteFile(pdf, Page(c.content));
        // pdftotext reads every text of the page, the invisible included.
        const std::vector<std::string> peer = Split(TestTools::Run({"pdftotext", pdf, "-"}).output);
        if (c.words == layer) {
            EXPECT_EQ(peer, layer);
        }
        for (const auto& format : formats) {
            SCOPED_TRACE(format[0]);
            const std::string out = dir / ("page" + std::to_string(n) + "." + format[1]);
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format[0], pdf, out});
            ASSERT_EQ(r.status, 0) << r.output;
            const TestTools::Result read = TestTools::Run({"/usr/bin/python3", dir / "read.py", format[0], out});
            ASSERT_EQ(read.status, 0) << read.output;
            std::vector<std::string> words = Split(read.output);
            if (std::string(format[0]) == "docx") {
                ASSERT_GE(words.size(), 2u);
                EXPECT_EQ(words[words.size() - 2] == "PICTURES" && words.back() != "0", c.picture) << read.output;
                words.resize(words.size() - 2);
            }
            EXPECT_EQ(words, c.words) << read.output;
        }
    }
}

} // namespace
