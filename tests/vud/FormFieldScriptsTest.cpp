// Form fields whose values are in scripts the form's WinAnsi font cannot
// encode (Greek, Cyrillic, CJK) convert with their values, never as "?":
// the appearance the library draws for a reader (the form asks readers to
// build them) sets those characters in embedded fallback fonts, and every
// output format reads the values as pdftotext reads them.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// A PDF text string of UTF-16BE with its byte order mark, in hexadecimal.
std::string HexText(const std::u16string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (char16_t c : text)
        for (int shift : {12, 8, 4, 0})
            out += kHex[(c >> shift) & 15];
    return out + ">";
}

struct Value {
    const char* field; // the field kind, for messages
    std::u16string value;
    const char* words; // UTF-8, as pdftotext reads the value
};

const std::vector<Value>& Values()
{
    static const std::vector<Value> values = {
        {"text field in Greek", u"\u0391\u03b8\u03ae\u03bd\u03b1 \u03b5\u03af\u03bd\u03b1\u03b9",
         "\u0391\u03b8\u03ae\u03bd\u03b1 \u03b5\u03af\u03bd\u03b1\u03b9"},
        {"text field in Cyrillic", u"\u041c\u043e\u0441\u043a\u0432\u0430 \u0433\u043e\u0440\u043e\u0434",
         "\u041c\u043e\u0441\u043a\u0432\u0430 \u0433\u043e\u0440\u043e\u0434"},
        {"text field in Chinese", u"\u6771\u4eac\u90fd", "\u6771\u4eac\u90fd"},
        {"text field of Latin and Greek", u"Zo\u00eb \u03ba\u03b1\u03b9 \u03c6\u03af\u03bb\u03bf\u03b9",
         "Zo\u00eb \u03ba\u03b1\u03b9 \u03c6\u03af\u03bb\u03bf\u03b9"},
        {"combo box in Cyrillic", u"\u0434\u0430 \u043d\u0435\u0442", "\u0434\u0430 \u043d\u0435\u0442"},
    };
    return values;
}

// One page of fields whose values are stored in /V only: empty appearance
// streams and NeedAppearances, as forms filled by a program that leaves the
// drawing to readers come; the /DA font is the form's WinAnsi Helvetica.
std::string FormPdf()
{
    PdfWriter w;
    std::string fields;
    for (std::size_t i = 0; i < Values().size(); ++i)
        fields += std::to_string(10 + 2 * i) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
                    "] /NeedAppearances true /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 5 0 R >> >> >> >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + fields + "] >>");
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (std::size_t i = 0; i < Values().size(); ++i) {
        const int n = static_cast<int>(10 + 2 * i);
        const int top = 700 - static_cast<int>(i) * 60;
        const bool combo = i + 1 == Values().size();
        w.Object(n, std::string("<< /Type /Annot /Subtype /Widget /P 3 0 R ") +
                        (combo ? "/FT /Ch /Ff 393216 /Opt [(one)] " : "/FT /Tx ") + "/T (f" + std::to_string(i) +
                        ") /V " + HexText(Values()[i].value) + " /Rect [72 " + std::to_string(top - 24) + " 500 " +
                        std::to_string(top) + "] /DA (/Helv 12 Tf 0 g) /AP << /N " + std::to_string(n + 1) +
                        " 0 R >> >>");
        w.Stream(n + 1, "/Type /XObject /Subtype /Form /BBox [0 0 428 24]", "/Tx BMC EMC");
    }
    return w.Finish();
}

// One line of a field's value that every format must hold: what holds
// it, for messages, and its words in UTF-8, as pdftotext reads them.
struct Line {
    const char* what;
    const char* words;
};

// Converts the form `bytes` to every format, its widgets drawn as page
// content so that every format holds their text (as pictures, the default,
// only the picture would show it), and checks that each format holds every
// one of `lines` and no "?".
void ExpectEveryFormatHolds(const std::string& bytes, const std::vector<Line>& lines)
{
    ScratchDir dir;
    const std::string pdf = dir / "form.pdf";
    WriteFile(pdf, bytes);
    FormatTextReaders::CheckEachFormat(
        pdf, dir, FormatTextReaders::TextFlowFormats(),
        [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
            for (const Line& line : lines)
                EXPECT_TRUE(FormatTextReaders::HoldsLine(words, FormatTextReaders::Words(line.words))) << line.what;
            EXPECT_EQ(FormatTextReaders::Unspaced(words).find('?'), std::string::npos);
        },
        {"FormConversionMethod1=1"});
}

TEST(FormFieldScripts, ValuesTheFormFontLacksReachEveryFormat)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    std::vector<Line> lines;
    for (const Value& v : Values())
        lines.push_back({v.field, v.words});
    ExpectEveryFormatHolds(FormPdf(), lines);
}

// A form that asks no reader to draw anew: 10 a widget this library drew
// before it had fallback fonts, its stored look showing "?" for its Greek
// value; 12 another producer's widget whose stored look is kept as it is.
std::string StoredLooksPdf()
{
    const std::u16string greek = u"\u03ba\u03b1\u03bb\u03ae \u03bc\u03ad\u03c1\u03b1";
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 12 0 R] /DA (/Helv 0 Tf 0 g) "
                "/DR << /Font << /Helv 5 0 R >> >> >> >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [10 0 R 12 0 R] >>");
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(10, "<< /Type /Annot /Subtype /Widget /P 3 0 R /FT /Tx /T (ours) /CorvAPTemplate /Gray /V " +
                     HexText(greek) + " /Rect [72 676 500 700] /DA (/Helv 12 Tf 0 g) /AP << /N 11 0 R >> >>");
    w.Stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 428 24] /Resources << /Font << /Helv 5 0 R >> >>",
             "/Tx BMC BT /Helv 12 Tf 2 8 Td (???? ????\?) Tj ET EMC");
    w.Object(12, "<< /Type /Annot /Subtype /Widget /P 3 0 R /FT /Tx /T (theirs) /V " + HexText(greek) +
                     " /Rect [72 616 500 640] /DA (/Helv 12 Tf 0 g) /AP << /N 13 0 R >> >>");
    w.Stream(13, "/Type /XObject /Subtype /Form /BBox [0 0 428 24] /Resources << /Font << /Helv 5 0 R >> >>",
             "/Tx BMC BT /Helv 12 Tf 2 8 Td (Stored look) Tj ET EMC");
    return w.Finish();
}

TEST(FormFieldScripts, AWidgetThisLibraryDrewWithQuestionMarksConvertsWithItsValue)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ExpectEveryFormatHolds(StoredLooksPdf(),
                           {{"our widget's Greek value", "\u03ba\u03b1\u03bb\u03ae \u03bc\u03ad\u03c1\u03b1"},
                            {"their widget's stored look", "Stored look"}});
}

} // namespace
