// The words of the tokens vudlayout prints for real PDF pages, judged
// against pdftotext: Ghostscript pages written here (the standard fonts,
// text drawn twice, a shadow, accents drawn over letters, text under a later
// opaque image) and a LibreOffice export of a generated document (two fonts
// in three sizes, bold and italic runs, kerned and justified text, a link,
// footnote marks, a contents list with dot leaders, columns of numbers, a
// ruled table). Words are compared as multisets after the normalisation of
// both sides; the link's token carries the URI pdfinfo lists.

#include "FontTestSupport.h"
#include "PDFSourceTestSupport.h"

#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta;

namespace {

// Words after the normalisation both sides get: ligatures as their letters,
// dashes as "-", typographic quotes as ASCII quotes, soft hyphens dropped,
// no-break spaces as spaces.
std::string Normalised(const std::string& utf8)
{
    // Entries are applied one after another, each over the whole text. A key must be the exact
    // UTF-8 bytes, and an accent entry needs the letter first and the combining mark after it.
    // Pairs not listed here, such as a capital with an accent, stay as they are on both sides.
    static const std::pair<const char*, const char*> kMap[] = {
        {"\xEF\xAC\x80", "ff"},
        {"\xEF\xAC\x81", "fi"},
        {"\xEF\xAC\x82", "fl"},
        {"\xEF\xAC\x83", "ffi"},
        {"\xEF\xAC\x84", "ffl"},
        {"\xEF\xAC\x85", "st"},
        {"\xEF\xAC\x86", "st"},
        {"\xC2\xAD", ""},
        {"\xE2\x80\x90", "-"},
        {"\xE2\x80\x91", "-"},
        {"\xE2\x80\x92", "-"},
        {"\xE2\x80\x93", "-"},
        {"\xE2\x80\x94", "-"},
        {"\xE2\x80\x95", "-"},
        {"\xE2\x80\x98", "'"},
        {"\xE2\x80\x99", "'"},
        {"\xE2\x80\x9C", "\""},
        {"\xE2\x80\x9D", "\""},
        {"\xC2\xA0", " "},
        // A letter and a combining accent read as the accented letter.
        {"a\xCC\x81", "\xC3\xA1"},
        {"e\xCC\x81", "\xC3\xA9"},
        {"i\xCC\x81", "\xC3\xAD"},
        {"o\xCC\x81", "\xC3\xB3"},
        {"u\xCC\x81", "\xC3\xBA"},
        {"a\xCC\x80", "\xC3\xA0"},
        {"e\xCC\x80", "\xC3\xA8"},
        {"e\xCC\x82", "\xC3\xAA"},
    };
    std::string text = utf8;
    for (const auto& entry : kMap) {
        const std::string from = entry.first;
        // The position moves past the text just inserted, so a replacement is not searched again
        // for the same key. For the soft hyphen the replacement is empty and the position stays
        // put, which is how two soft hyphens in a row are both removed.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), entry.second), at += std::string(entry.second).size();
    }
    return text;
}

using WordBag = std::map<std::string, int>;

// A run of four or more dots is a leader, which the tokens keep apart from
// the words around it (pdftotext glues "Introduction.....3" into one word):
// on both sides it separates words and is no word itself.
void AddWords(WordBag& bag, const std::string& text)
{
    std::string spaced = Normalised(text);
    // "Introduction.....3" has its first match at index 12; the five dots become five spaces and
    // the words are "Introduction" and "3". An ellipsis of three dots does not match and stays
    // part of its word. The next search may start at the same index because a space stands there
    // now.
    for (std::size_t at = spaced.find("...."); at != std::string::npos; at = spaced.find("....", at)) {
        std::size_t end = at;
        // Blanks the whole run, not just the four dots that matched; a run of five would otherwise
        // leave a single "." behind to be counted as a word. The size check ends a run that
        // reaches the end of the text.
        while (end < spaced.size() && spaced[end] == '.')
            spaced[end++] = ' ';
    }
    // Extraction splits at whitespace of every kind, so line ends and the form feed pdftotext puts
    // after a page separate words just as spaces do. Line structure is lost here, and only the
    // counts remain.
    std::istringstream in(spaced);
    for (std::string word; in >> word;)
        ++bag[word];
}

// Text for failure messages, empty when the bags are equal. "+" lists a word whose count here
// differs or that the other side lacks, with our count; "-" lists only words we lack altogether.
// With "line" twice in ours and once in theirs the result is " +linex2" and no "-" entry.
std::string Difference(const WordBag& ours, const WordBag& theirs)
{
    std::string out;
    for (const auto& w : ours)
        if (theirs.count(w.first) == 0 || theirs.at(w.first) != w.second)
            out += " +" + w.first + "x" + std::to_string(w.second);
    for (const auto& w : theirs)
        if (ours.count(w.first) == 0)
            out += " -" + w.first + "x" + std::to_string(w.second);
    return out;
}

// The words of each page of `pdf` as vudlayout's tokens give them.
std::map<int, WordBag> VudlayoutWords(const std::string& pdf)
{
    const TestTools::Result run = TestTools::Run({VUDLAYOUT_PATH, "tokens", pdf});
    // An EXPECT, since the fatal ASSERT macros need a function returning void. After a bad exit
    // status the output is still parsed, and the test carries on with whatever records there are.
    EXPECT_EQ(run.status, 0) << run.output;
    std::map<int, WordBag> pages;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Cuts at the first five tabs only. What follows the fifth is the token's text, taken
        // whole even if it holds further tabs. In a record such as "1, four numbers, text" the
        // page number is field 0 and the loop leaves `start` at the first character of the text.
        for (int k = 0; k < 5; ++k) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos)
                break;
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        // A line with fewer than five tabs fails the test and is skipped, because neither its page
        // number nor its text can be relied on below.
        if (fields.size() != 5) {
            ADD_FAILURE() << "record " << line;
            continue;
        }
        const std::string text = line.substr(start);
        // Image records hold no words, and counting their marker would add a word pdftotext does
        // not print. A page's bag is created on its first text record, so a page without text has
        // no entry in the result and callers must look it up with count() first.
        if (text != "[image]")
            AddWords(pages[std::stoi(fields[0])], text);
    }
    return pages;
}

WordBag PdftotextWords(const std::string& pdf, int page)
{
    // The same number as first and last page limits the output to one page, and "-" sends it to
    // standard output. The text then takes the same path through AddWords as the tokens do, which
    // keeps the two bags comparable.
    const TestTools::Result run =
        TestTools::Run({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    EXPECT_EQ(run.status, 0);
    WordBag bag;
    AddWords(bag, run.output);
    return bag;
}

int PageCount(const std::string& pdf)
{
    const TestTools::Result run = TestTools::Run({"pdfinfo", pdf});
    const std::size_t at = run.output.find("Pages:");
    // Skips the six characters of "Pages:"; stoi passes over the padding and stops at the line
    // end. Without the label the result is 0, which the page count assertions of both tests
    // reject.
    return at == std::string::npos ? 0 : std::stoi(run.output.substr(at + 6));
}

// Page 1: the standard fonts; page 2: text drawn twice for bold, a shadow,
// accents drawn over letters (as TeX's \accent does); page 3: text under an
// opaque image drawn later ("Hidden" and "words" are covered).
const char* const kPostScript = R"PS(%!PS
/L { exch findfont exch scalefont setfont moveto show } def
(Times Roman text in a line) 72 720 /Times-Roman 12 L
(Times Bold and Italic) 72 700 /Times-BoldItalic 12 L
(Helvetica words here) 72 680 /Helvetica 11 L
(Helvetica Oblique words) 72 660 /Helvetica-Oblique 11 L
(Courier fixed pitch) 72 640 /Courier 10 L
(Courier Bold Oblique) 72 620 /Courier-BoldOblique 10 L
(Palatino serif line) 72 600 /Palatino-Roman 12 L
(Bookman demi words) 72 580 /Bookman-Demi 12 L
(Wide heading) 72 540 /Helvetica-Bold 20 L
showpage
(Fake bold heading) 72 720 /Times-Roman 14 L
(Fake bold heading) 72.3 720 /Times-Roman 14 L
0.6 setgray (Shadowed words) 73 699 /Helvetica 12 L
0 setgray (Shadowed words) 72 700 /Helvetica 12 L
/Times-Roman findfont 12 scalefont setfont
72 660 moveto (caf) show currentpoint /y exch def /x exch def (e) show currentpoint pop /x2 exch def
x (e) stringwidth pop (\302) stringwidth pop sub 2 div add y moveto (\302) show
x2 y moveto ( and more text) show
showpage
(Visible line above) 72 720 /Helvetica 12 L
(Hidden words) 72 690 /Helvetica 12 L
/pixels 256 string def
gsave 60 680 translate 200 30 scale
16 16 8 [16 0 0 16 0 0] {pixels} image grestore
(Visible line below) 72 650 /Helvetica 12 L
showpage
)PS";

// Adds nothing to the base fixture; the derived name gives these tests a suite of their own.
class TokenizationPeers : public PDFSourceTest::PDFSource {};

// A flat ODT of the generated document, in the fonts of generated documents
// with hyphenation off.
std::string GeneratedDocument()
{
    // Goes into each of the five paragraph styles below. With hyphenation on, a word broken at a
    // line end could reach the comparison in two pieces.
    const std::string para = "fo:hyphenate=\"false\"";
    std::string body;
    body += "<text:p text:style-name=\"Heading\">A heading in Liberation Sans</text:p>";
    body += "<text:p text:style-name=\"Body\">Body text in Liberation Serif with <text:span "
            "text:style-name=\"Bold\">bold words</text:span> and <text:span text:style-name=\"Italic\">italic "
            "words</text:span>, AVATAR Wave Toyota kerned pairs, and a justified paragraph that runs over more than "
            "one line so that its words are spread to both margins of the text area of the page.</text:p>";
    // The note element follows "word" with no space between, so the mark is set right against it.
    // The address in the link is repeated literally in the checks at the end of the LibreOffice
    // test; change them together.
    body += "<text:p text:style-name=\"Body\">A footnote mark follows this word<text:note text:id=\"n1\" "
            "text:note-class=\"footnote\"><text:note-citation>1</text:note-citation><text:note-body><text:p "
            "text:style-name=\"Small\">The footnote text.</text:p></text:note-body></text:note> and the link <text:a "
            "xlink:type=\"simple\" xlink:href=\"https://example.com/docs/page\">example site</text:a> here.</text:p>";
    body += "<text:p text:style-name=\"Small\">Small print in nine points.</text:p>";
    // The entries are inserted as raw XML, which is what lets them carry a tab element; a literal
    // "&" or "<" would have to be escaped. The tab runs to the right-aligned stop at 15cm in the
    // "Contents" style, whose dotted fill produces the leaders that AddWords turns into spaces.
    for (const char* entry : {"Introduction<text:tab/>3", "Methods and tools<text:tab/>12", "Results<text:tab/>27"})
        body += std::string("<text:p text:style-name=\"Contents\">") + entry + "</text:p>";
    // Two tabs per row meet the two right-aligned stops of the "Numbers" style, at 5cm and 9cm.
    // The first number stays at the left margin, and the other two line up by their right edges.
    for (const char* row : {"1,234.50<text:tab/>17.25<text:tab/>3", "12.00<text:tab/>1,017.75<text:tab/>42",
                            "7.50<text:tab/>0.25<text:tab/>100"})
        body += std::string("<text:p text:style-name=\"Numbers\">") + row + "</text:p>";
    body += "<table:table table:name=\"T\" table:style-name=\"Tbl\"><table:table-column "
            "table:number-columns-repeated=\"3\"/>";
    // Three cells per row, matching the repeat count of the column element above; widening the
    // table means changing both.
    const char* cells[3][3] = {{"Name", "Count", "Price"}, {"Apples", "12", "3.40"}, {"Pears", "7", "2.15"}};
    for (const auto& row : cells) {
        body += "<table:table-row>";
        for (const char* cell : row)
            body += std::string("<table:table-cell table:style-name=\"Cell\"><text:p text:style-name=\"Body\">") +
                    cell + "</text:p></table:table-cell>";
        body += "</table:table-row>";
    }
    body += "</table:table>";
    // The body refers to the styles by name only, so each style name used above needs its
    // definition in this string, and each font name its face declaration.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
           "<office:font-face-decls>"
           "<style:font-face style:name=\"Liberation Serif\" svg:font-family=\"'Liberation Serif'\"/>"
           "<style:font-face style:name=\"Liberation Sans\" svg:font-family=\"'Liberation Sans'\"/>"
           "</office:font-face-decls><office:automatic-styles>"
           "<style:style style:name=\"Heading\" style:family=\"paragraph\"><style:text-properties "
           "style:font-name=\"Liberation Sans\" fo:font-size=\"16pt\" fo:font-weight=\"bold\" " +
           para +
           "/></style:style>"
           "<style:style style:name=\"Body\" style:family=\"paragraph\"><style:paragraph-properties "
           "fo:text-align=\"justify\"/><style:text-properties style:font-name=\"Liberation Serif\" "
           "fo:font-size=\"11pt\" " +
           para +
           "/></style:style>"
           "<style:style style:name=\"Small\" style:family=\"paragraph\"><style:text-properties "
           "style:font-name=\"Liberation Serif\" fo:font-size=\"9pt\" " +
           para +
           "/></style:style>"
           "<style:style style:name=\"Contents\" style:family=\"paragraph\"><style:paragraph-properties><style:tab-"
           "stops><style:tab-stop style:position=\"15cm\" style:type=\"right\" style:leader-style=\"dotted\" "
           "style:leader-text=\".\"/></style:tab-stops></style:paragraph-properties><style:text-properties "
           "style:font-name=\"Liberation Serif\" fo:font-size=\"11pt\" " +
           para +
           "/></style:style>"
           "<style:style style:name=\"Numbers\" style:family=\"paragraph\"><style:paragraph-properties><style:tab-"
           "stops><style:tab-stop style:position=\"5cm\" style:type=\"right\"/><style:tab-stop "
           "style:position=\"9cm\" style:type=\"right\"/></style:tab-stops></style:paragraph-properties><style:text-"
           "properties style:font-name=\"Liberation Sans\" fo:font-size=\"11pt\" " +
           para +
           "/></style:style>"
           "<style:style style:name=\"Bold\" style:family=\"text\"><style:text-properties "
           "fo:font-weight=\"bold\"/></style:style>"
           "<style:style style:name=\"Italic\" style:family=\"text\"><style:text-properties "
           "fo:font-style=\"italic\"/></style:style>"
           "<style:style style:name=\"Tbl\" style:family=\"table\"><style:table-properties style:width=\"12cm\" "
           "table:align=\"left\"/></style:style>"
           "<style:style style:name=\"Cell\" style:family=\"table-cell\"><style:table-cell-properties "
           "fo:border=\"0.5pt solid #000000\" fo:padding=\"0.1cm\"/></style:style>"
           "</office:automatic-styles><office:body><office:text>" +
           body + "</office:text></office:body></office:document>\n";
}

} // namespace

TEST_F(TokenizationPeers, GhostscriptPagesGiveThePdftotextWords)
{
    if (!TestTools::HaveProgram("pdftotext") || !TestTools::HaveProgram("pdfinfo"))
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string pdf = FromPostScript("pages", kPostScript);
    if (pdf.empty())
        GTEST_SKIP() << "Ghostscript is not installed";
    // Fatal, because the loop below and its special case for page 3 rely on exactly one page per
    // showpage of the PostScript source.
    ASSERT_EQ(PageCount(pdf), 3);
    const std::map<int, WordBag> ours = VudlayoutWords(pdf);
    for (int n = 1; n <= 3; ++n) {
        WordBag theirs = PdftotextWords(pdf, n);
        if (n == 3) {
            // pdftotext reads the text the image covers; the page shows it
            // not, and the tokens leave it out.
            ASSERT_EQ(theirs["Hidden"], 1);
            // erase() removes a word with its whole count, so the count must be 1 first: both
            // words then come from the covered line alone. If a visible line of page 3 also said
            // "words", erasing it would drop a word the tokens should have.
            ASSERT_EQ(theirs["words"], 1);
            theirs.erase("Hidden");
            theirs.erase("words");
        }
        // A page that gave no text records has no entry, and at() would throw; an empty bag makes
        // it an ordinary mismatch that lists the words it lacks.
        const WordBag page = ours.count(n) ? ours.at(n) : WordBag();
        // Counts matter as well as words: a second copy of "Fake bold heading" kept on one side
        // only would show up as 2 against 1. Being non-fatal, it lets the later pages be compared
        // too.
        EXPECT_EQ(page, theirs) << "page " << n << ":" << Difference(page, theirs);
    }
}

TEST_F(TokenizationPeers, LibreOfficeExportGivesThePdftotextWordsAndTheLink)
{
    if (!TestTools::HaveProgram("pdftotext") || !TestTools::HaveProgram("pdfinfo"))
        GTEST_SKIP() << "pdftotext is not installed";
    if (!TestTools::HaveProgram("soffice"))
        GTEST_SKIP() << "soffice is not installed";
    const std::string pdf = scratch / "generated.pdf";
    if (!VUDTest::ExportWithLibreOffice(scratch, GeneratedDocument(), pdf))
        return;
    const int pages = PageCount(pdf);
    // The number of pages depends on the layout, so it is asked for, not fixed. A count of 0 would
    // skip the loop below and compare nothing.
    ASSERT_GE(pages, 1);
    const std::map<int, WordBag> ours = VudlayoutWords(pdf);
    for (int n = 1; n <= pages; ++n) {
        const WordBag theirs = PdftotextWords(pdf, n);
        const WordBag page = ours.count(n) ? ours.at(n) : WordBag();
        EXPECT_EQ(page, theirs) << "page " << n << ":" << Difference(page, theirs);
    }

    // The link: pdfinfo's URI on the tokens of "example site".
    const TestTools::Result info = TestTools::Run({"pdfinfo", "-url", pdf});
    // Establishes first that the exported PDF holds the link, so that a failure further down
    // points to the tokens and not to the export.
    ASSERT_NE(info.output.find("https://example.com/docs/page"), std::string::npos) << info.output;
    auto document = Open(pdf);
    // The tokens are now read in process, not from printed records. Selecting pages, drawing, then
    // marking tokens comes before the walk, since the chain read below belongs to the drawn page.
    // Only page 1 is examined, so the link has to fall there.
    document->SelectAllPages();
    document->Drawer->DrawSelectedPage(1, true, false, nullptr, VUD::Options::FormConversionNothing);
    document->MarkAllSelectedTokens(1);
    std::vector<std::wstring> urls;
    std::u16string linked;
    for (const VUD::Token* t = document->GetPage(1)->PageTokenizer->pFirst; t; t = t->pNext)
        for (int k = 0; k < t->GetLinkCount(); ++k) {
            urls.push_back(t->aLinks[static_cast<std::size_t>(k)].sUrl);
            // The link's range is read as 1-based with both ends included. In "the link example
            // site here." the linked words run from 10 to 21, which gives substr(9, 12), "example
            // site". The "|" keeps pieces from different links or tokens apart.
            const Corvanta::VUD::Token::HyperLink& link = t->aLinks[static_cast<std::size_t>(k)];
            linked += t->sText.substr(static_cast<std::size_t>(link.iFirst - 1),
                                      static_cast<std::size_t>(link.iLast - link.iFirst + 1)) +
                      u"|";
        }
    // With no links found, the loop over the addresses would pass without checking anything.
    ASSERT_FALSE(urls.empty());
    for (const std::wstring& url : urls)
        EXPECT_EQ(url, L"https://example.com/docs/page");
    // Looks for the first word only, so the check also holds when the link is spread over several
    // tokens, as in "example|site|".
    EXPECT_NE(linked.find(u"example"), std::u16string::npos);
}
