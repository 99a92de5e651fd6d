// Characters beyond U+FFFF (mathematical letters, an emoji, a rare CJK
// ideograph) that a page's ToUnicode maps give, through a simple font and a
// composite one, reach every output format whole: UTF-8 in the text and XML
// formats, a pair of \uN escapes in RTF, a pair of \U+XXXX escapes in DXF
// (which ezdxf reads back as the drawing's UTF-16 units, joined into the
// character), "?" in Excel 2.1, which has no Unicode. A code the map sends to a surrogate without its pair
// becomes U+FFFD, and no format fails on it. A map entry of such a character
// followed by a combining mark (script capital A with an acute, as math
// typesetting maps accented letters) keeps both.

#include "MappedFontPage.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using MappedFontPage::Utf16Hex;
using MappedFontPage::Utf8;
using PDFSourceTest::PdfWriter;

// Mathematical italic a, grinning face, a rare ideograph.
const char32_t kChars[] = {0x1D44E, 0x1F600, 0x20BB7};
// Code 8's entry: mathematical script capital A, then U+0301.
const char32_t kAccented = 0x1D49C;

// A ToUnicode map: one-byte codes (simple) or two-byte codes (composite)
// 1, 2, 3 to the three characters, 4 to a lone high surrogate, the
// letters x, y, z (codes 5 to 7) to themselves, and 8 to the accented
// script A.
std::string ToUnicode(bool twoBytes)
{
    const auto code = [twoBytes](int n) {
        char out[8];
        std::snprintf(out, sizeof out, twoBytes ? "<%04X>" : "<%02X>", n);
        return std::string(out);
    };
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
                       "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /U def 1 begincodespacerange " +
                       code(0) + " " + (twoBytes ? "<FFFF>" : "<FF>") + " endcodespacerange 8 beginbfchar\n";
    for (int i = 0; i < 3; ++i)
        cmap += code(i + 1) + " <" + Utf16Hex(kChars[i]) + ">\n";
    cmap += code(4) + " <D835>\n";
    cmap += code(5) + " <0078>\n" + code(6) + " <0079>\n" + code(7) + " <007A>\n";
    cmap += code(8) + " <" + Utf16Hex(kAccented) + " 0301>\n";
    cmap += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    return "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream";
}

// Line 1 through a simple font, line 2 through a composite one: "x" then
// the three characters, "y", the lone surrogate, "x", "z", the accented A.
std::string Fixture()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
                "10 0 R /F2 12 0 R >> >> >>");
    w.Stream(4, "", "BT /F1 14 Tf 72 700 Td <050102030604050708> Tj ET\n"
                    "BT /F2 14 Tf 72 650 Td <000500010002000300060004000500070008> Tj ET");
    w.Object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 1 /LastChar 8 /Widths [600 600 600 "
                 "600 600 600 600 600] /ToUnicode 11 0 R >>");
    w.Object(11, ToUnicode(false));
    w.Object(12, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H /DescendantFonts [13 0 R] "
                 "/ToUnicode 14 0 R >>");
    w.Object(13, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 15 0 R /DW 600 /CIDToGIDMap /Identity >>");
    w.Object(14, ToUnicode(true));
    w.Object(15, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
                 "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    return w.Finish();
}

// The text of an output file for searching: the XML parts of a zip
// package, the file's bytes otherwise, and the text layer of a PDF.
const char kExtract[] = R"(
import sys, zipfile, subprocess
path = sys.argv[1]
if path.endswith('.pdf'):
    sys.stdout.buffer.write(subprocess.run(['pdftotext', '-q', path, '-'], capture_output=True).stdout)
elif zipfile.is_zipfile(path):
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if name.endswith('.xml'):
                sys.stdout.buffer.write(z.read(name))
else:
    sys.stdout.buffer.write(open(path, 'rb').read())
)";

// The text of a DXF file's text entities as ezdxf reads them, in UTF-8:
// its recovering loader decodes the \U+XXXX escapes into UTF-16 units,
// which are joined into characters (a unit without its pair fails).
const char kDxfReadBack[] = R"(
import sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
out = []
for e in doc.modelspace():
    if e.dxftype() == 'MTEXT':
        out.append(e.plain_text())
    elif e.dxftype() == 'TEXT':
        out.append(e.dxf.text)
text = ' '.join(out).encode('utf-16-le', 'surrogatepass').decode('utf-16-le')
sys.stdout.buffer.write(text.encode('utf-8'))
)";

struct Format {
    const char* name;
    const char* extension;
    // How each of the three characters is written.
    enum Form { Utf8, RtfEscapes, DxfEscapes, Question };
    Form form;
};

std::string Expected(Format::Form form, char32_t c)
{
    char buffer[32];
    switch (form) {
    case Format::Utf8:
        return Utf8(c);
    case Format::RtfEscapes: {
        const char32_t v = c - 0x10000;
        std::snprintf(buffer, sizeof buffer, "\\u%d?\\u%d?", static_cast<int>(0xD800 + (v >> 10)) - 65536,
                      static_cast<int>(0xDC00 + (v & 0x3FF)) - 65536);
        return buffer;
    }
    case Format::DxfEscapes: {
        // The escapes of the two units, which a reader joins as UTF-16.
        const char32_t v = c - 0x10000;
        std::snprintf(buffer, sizeof buffer, "\\U+%04X\\U+%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
                      static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        return buffer;
    }
    case Format::Question:
        return "x???y";
    }
    return "";
}

TEST(SupplementaryPlane, EveryFormatWritesTheCharactersWhole)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import zipfile, ezdxf"}).status != 0)
        GTEST_SKIP() << "python3 or python3-ezdxf missing";
    const Format formats[] = {
        {"txt", "txt", Format::Utf8},
        {"html", "html", Format::Utf8},
        {"xml", "xml", Format::Utf8},
        {"docx", "docx", Format::Utf8},
        {"docx-frames", "docx", Format::Utf8},
        {"odt", "odt", Format::Utf8},
        {"pptx", "pptx", Format::Utf8},
        {"odp", "odp", Format::Utf8},
        {"xlsx", "xlsx", Format::Utf8},
        {"ods", "ods", Format::Utf8},
        {"xml2003", "xml", Format::Utf8},
        {"csv", "csv", Format::Utf8},
        {"rtf", "rtf", Format::RtfEscapes},
        {"rtf-frames", "rtf", Format::RtfEscapes},
        {"rtf-simple", "rtf", Format::RtfEscapes},
        {"dxf", "dxf", Format::DxfEscapes},
        {"xls", "xls", Format::Question},
        {"searchable-pdf", "pdf", Format::Utf8},
    };
    ScratchDir dir;
    const std::string pdf = dir / "chars.pdf";
    WriteFile(pdf, Fixture());
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        const std::string out = dir / (std::string("out-") + format.name + "." + format.extension);
        // The searchable copy lays its words only over pages that go
        // through recognition: every page here.
        std::vector<std::string> convert = {VUDCONVERT_PATH, format.name, pdf, out};
        if (std::string(format.name) == "searchable-pdf")
            convert.insert(convert.begin() + 1, {"-o", "OCRMode=2"});
        const TestTools::Result r = TestTools::Run(convert);
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string text =
            TestTools::Run({"/usr/bin/python3", "-c", kExtract, out}, TestTools::ErrorOutput::Passed).output;
        if (format.form == Format::Question) {
            EXPECT_NE(text.find(Expected(format.form, 0)), std::string::npos);
            continue;
        }
        for (const char32_t c : kChars)
            EXPECT_NE(text.find(Expected(format.form, c)), std::string::npos) << std::hex << static_cast<unsigned>(c);
        EXPECT_NE(text.find(Expected(format.form, kAccented)), std::string::npos) << "accented script A";
        const std::string acute = format.form == Format::Utf8         ? Utf8(0x301)
                                  : format.form == Format::RtfEscapes ? "\\u769?"
                                                                      : "\\U+0301";
        EXPECT_NE(text.find(acute), std::string::npos) << "its acute";
        // The lone surrogate: U+FFFD, or for the escaped forms its escape.
        const std::string replacement = format.form == Format::Utf8         ? Utf8(0xFFFD)
                                        : format.form == Format::RtfEscapes ? "\\u-3?"
                                                                            : "\\U+FFFD";
        EXPECT_NE(text.find(replacement), std::string::npos);
        if (format.form == Format::DxfEscapes) {
            // What a DXF reader makes of the escapes: the characters.
            const TestTools::Result read = TestTools::Run({"/usr/bin/python3", "-c", kDxfReadBack, out});
            ASSERT_EQ(read.status, 0) << read.output;
            for (const char32_t c : kChars)
                EXPECT_NE(read.output.find(Utf8(c)), std::string::npos) << std::hex << static_cast<unsigned>(c);
            EXPECT_NE(read.output.find(Utf8(kAccented) + Utf8(0x301)), std::string::npos) << read.output;
            EXPECT_NE(read.output.find("y" + Utf8(0xFFFD) + "xz"), std::string::npos) << read.output;
        }
    }
}

TEST(SupplementaryPlane, TheTextFormatsKeepThePairsOfEachLine)
{
    // The characters of each line in order, as pdftotext reads them; the
    // spreadsheet text and the table preview alike.
    ScratchDir dir;
    const std::string pdf = dir / "chars.pdf";
    WriteFile(pdf, Fixture());
    // Layout analysis reads a replacement character in Arial (the simple
    // font's face, line 1) as ".".
    const std::string chars = "x" + Utf8(kChars[0]) + Utf8(kChars[1]) + Utf8(kChars[2]) + "y";
    const std::string accented = Utf8(kAccented) + Utf8(0x301);
    const std::string simple = chars + ".xz" + accented, composite = chars + Utf8(0xFFFD) + "xz" + accented;
    for (const char* format : {"txt-memory", "csv-text", "preview"}) {
        SCOPED_TRACE(format);
        const std::string out = dir / (std::string(format) + ".txt");
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string text = std::string(format) == "txt-memory" ? Corvanta::TestSupport::ReadFile(out) : r.output;
        const std::size_t first = text.find(simple);
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_NE(text.find(composite, first + simple.size()), std::string::npos) << text;
    }
}

} // namespace
