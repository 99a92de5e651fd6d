// Independent columns of text on a page (two, three, tables inside them)
// are read one after the other, in every format that writes the text as it
// flows, as pdftotext reads them and as the word-processor formats write
// them; a table's rows stay its reading order.
//
// The fixture draws, in Helvetica:
// - page 1: a heading, two columns of 14 prose lines whose baselines are
//   the same row for row, and a line across the page below them;
// - page 2: the same with the right column 5 points lower and its lines
//   a little further apart, so that no row holds a line of each column;
// - page 3: an option table of two columns (short option names, a few
//   words of description), whose rows are its reading order;
// - page 4: page 2 with a blank space of three lines in the right column
//   after its seventh line (the space above a heading).
// A second fixture, exported by LibreOffice: a section of three justified
// columns, so narrow that their lines hold four or five words, every line
// on a row with a line of each other column.
// A third, drawn: a landscape reference card of three columns, each a table
// of commands (a larger font) and what they do (a smaller one, its lines
// set a little lower, some wrapped), the text of the columns written with
// the letters a, b and c; the middle table's two columns are read as two
// columns of the page by the column scan.
// A fourth, drawn in Courier: listings printed two-up, two pages of code
// side by side on a landscape sheet, their lines on the same rows (page 1
// as enscript -2r prints them, under one header across the sheet; page 2
// as a2ps does, each in a frame under its own header, a footer across the
// sheet), a table whose columns stand far apart across the middle of the
// page (page 3), which stays row by row, and numbered listings (page 4, as
// enscript -2r -C prints them: a space down each page between the numbers
// and the code, a line wrapped onto the row below before the numbers), and
// portrait sheets of four pages, two above two, as a2ps -4 prints them
// (page 5; page 6 with three, the lower right place empty).
// A fifth, drawn in Times as a web browser prints a page: a narrow list of
// links beside the body text, their lines not standing row for row.
// A sixth, drawn in Times as TeX sets two columns: a few lines with a glyph
// set lower or higher than the line (a logo, a power), which reach into
// the line below; a seventh, the same columns without them, above their
// page number. An eighth, in PostScript through Ghostscript: two justified
// columns row for row below a picture, with a gutter of under 8 points, a
// running head in two parts above them and a figure's label in the margin,
// where the column scan finds no band. The ninth to eleventh, made the
// same way (GridPdf): three such columns, a sheet of four pages two above
// two, and two columns under a running head over the right column. The
// twelfth to fourteenth, drawn in Helvetica: two columns of paragraphs
// justified word by word, row for row (JustifiedPdf), as long as each
// other, the right one shorter, and with a narrow gutter. The fifteenth,
// through Ghostscript: two justified columns above a line across the page,
// and two below it with a picture and its caption in the left one, judged
// by mutool (pdftotext reads the columns beside the picture row by row).
// The sixteenth, the fifteenth with a figure drawn with paths instead of
// the picture. The seventeenth, through Ghostscript: two justified columns
// with a table of fractions set in the middle of the right column at its
// top. The eighteenth, through Ghostscript: two justified columns with a
// picture in the left one, under a table across the page. The nineteenth,
// through Ghostscript: a paper's first page, its abstract beside a table in
// the middle of the right column under two affiliations (judged by mutool:
// pdftotext reads the table's header before the abstract).

#include "ColumnTestText.h"
#include "FontTestSupport.h"
#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using ColumnTestText::kWordCount;
using ColumnTestText::kWords;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::FirstLineOutOfOrder;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;
using PDFSourceTest::PdfWriter;

constexpr int kColumnLines = 14;

// The lines of one column (`count` of them): the side's name, then six
// words (or `words`), the first numbered by its line.
std::vector<std::string> ColumnLines(const std::string& side, int seed, int count = kColumnLines, int words = 6)
{
    std::vector<std::string> lines;
    int k = seed;
    for (int i = 1; i <= count; ++i) {
        std::string line = side;
        for (int j = 0; j < words; ++j, k += 7)
            line += " " + std::string(kWords[k % kWordCount]) + (j == 0 ? std::to_string(i) : "");
        lines.push_back(line);
    }
    return lines;
}

const char* const kHeading = "Two columns of prose";
const char* const kClosing = "A closing line spans the page below both columns and ends it.";

struct OptionRow {
    const char* option;
    const char* description;
};
const OptionRow kOptions[] = {
    {"-c, --check", "checks the syntax only"},
    {"-o, --output=FILE", "output file"},
    {"-n, --name=NAME", "array name"},
    {"-h, --help", "display this help and exit"},
    {"-v, --version", "output version information and exit"},
};

std::string Text(double size, double x, double y, const std::string& text)
{
    char at[64];
    std::snprintf(at, sizeof at, "%.1f %.1f", x, y);
    return "BT /F1 " + std::to_string(static_cast<int>(size)) + " Tf " + at + " Td (" + text + ") Tj ET\n";
}

// A page of two columns; the right one `lower` points lower, its lines
// `spacing` apart (the left column's are 14 apart), and `space` points
// more between its seventh and eighth lines.
std::string ColumnsPage(double lower, double spacing, double space = 0)
{
    std::string content = Text(16, 72, 740, kHeading);
    const std::vector<std::string> west = ColumnLines("West", 1), east = ColumnLines("East", 3);
    for (int i = 0; i < kColumnLines; ++i)
        content += Text(10, 72, 710 - i * 14.0, west[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kColumnLines; ++i)
        content += Text(10, 320, 710 - lower - i * spacing - (i >= 7 ? space : 0), east[static_cast<std::size_t>(i)]);
    return content + Text(10, 72, 480 - space, kClosing);
}

std::string OptionsPage()
{
    std::string content = Text(14, 72, 740, "Options") + Text(10, 72, 715, "The program takes these options:");
    double y = 690;
    for (const OptionRow& row : kOptions) {
        content += Text(10, 101, y, row.option) + Text(10, 227, y, row.description);
        y -= 13.1;
    }
    return content + Text(10, 72, 610, "Report bugs to the list.");
}

std::string FixturePdf()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R 6 0 R 8 0 R 10 0 R] /Count 4 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string pages[] = {ColumnsPage(0, 14), ColumnsPage(5, 14.6), OptionsPage(), ColumnsPage(5, 14.6, 30)};
    for (int p = 0; p < 4; ++p) {
        const int page = 4 + 2 * p;
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        w.Stream(page + 1, "", pages[p]);
    }
    return w.Finish();
}

// The fixture's text in reading order, one entry per line; without the
// option table's page when `options` is false.
std::vector<std::string> ReadingOrder(bool options = true)
{
    std::vector<std::string> lines;
    for (int page = 1; page <= 4; ++page) {
        if (page == 3) {
            if (!options)
                continue;
            lines.push_back("Options");
            lines.push_back("The program takes these options:");
            for (const OptionRow& row : kOptions)
                lines.push_back(std::string(row.option) + " " + row.description);
            lines.push_back("Report bugs to the list.");
            continue;
        }
        lines.push_back(kHeading);
        for (const std::string& l : ColumnLines("West", 1))
            lines.push_back(l);
        for (const std::string& l : ColumnLines("East", 3))
            lines.push_back(l);
        lines.push_back(kClosing);
    }
    return lines;
}

// FirstLineOutOfOrder with the blanks left out of both sides: pdftotext
// joins some of the words that a searchable PDF's text layer sets close.
std::string FirstLineOutOfOrderUnspaced(const std::vector<std::string>& words, const std::vector<std::string>& lines)
{
    std::string letters;
    for (const std::string& w : words)
        letters += w;
    std::size_t from = 0;
    for (const std::string& line : lines) {
        std::string wanted;
        for (const std::string& w : Words(line))
            wanted += w;
        const std::size_t at = letters.find(wanted, from);
        if (at == std::string::npos)
            return line;
        from = at + wanted.size();
    }
    return "";
}

// The paragraphs of the three-column section: 25 to 45 words each, the
// first capitalised, the last ending the sentence.
std::vector<std::string> SectionParagraphs()
{
    const int n = static_cast<int>(sizeof kWords / sizeof kWords[0]);
    std::vector<std::string> paragraphs;
    int k = 5;
    for (int p = 0; p < 9; ++p) {
        std::string text;
        const int count = 25 + (p * 13) % 21;
        for (int j = 0; j < count; ++j, k += 7) {
            std::string word = kWords[k % n];
            if (j == 0)
                word[0] = static_cast<char>(word[0] - 'a' + 'A');
            text += (j == 0 ? "" : " ") + word;
        }
        paragraphs.push_back(text + ".");
    }
    return paragraphs;
}

const char* const kSectionHeading = "Three columns of prose";
const char* const kSectionClosing = "A closing line spans the page below the columns and ends it.";

std::string ThreeColumnDocument()
{
    std::string body = std::string("<text:p text:style-name=\"H\">") + kSectionHeading +
                       "</text:p><text:section text:style-name=\"S3\" text:name=\"S3\">";
    for (const std::string& p : SectionParagraphs())
        body += "<text:p text:style-name=\"P\">" + p + "</text:p>";
    body += std::string("</text:section><text:p text:style-name=\"P\">") + kSectionClosing + "</text:p>";
    const std::string styles =
        "<style:page-layout style:name=\"A4\"><style:page-layout-properties fo:page-width=\"21cm\" "
        "fo:page-height=\"29.7cm\" fo:margin-top=\"2cm\" fo:margin-bottom=\"2cm\" fo:margin-left=\"2cm\" "
        "fo:margin-right=\"2cm\"/></style:page-layout>"
        "<style:style style:name=\"S3\" style:family=\"section\"><style:section-properties>"
        "<style:columns fo:column-count=\"3\" fo:column-gap=\"1.2cm\"/></style:section-properties></style:style>"
        "<style:style style:name=\"P\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:text-align=\"justify\" fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\"/><style:text-properties "
        "style:font-name=\"Liberation Sans\" fo:font-size=\"10pt\" fo:hyphenate=\"false\"/></style:style>"
        "<style:style style:name=\"H\" style:family=\"paragraph\"><style:text-properties "
        "style:font-name=\"Liberation Sans\" fo:font-size=\"16pt\" fo:hyphenate=\"false\"/></style:style>";
    return VUDTest::FlatODT("<style:font-face style:name=\"Liberation Sans\" svg:font-family=\"'Liberation Sans'\"/>",
                            styles, body, "<style:master-page style:name=\"Standard\" style:page-layout-name=\"A4\"/>");
}

std::vector<std::string> ThreeColumnReadingOrder()
{
    std::vector<std::string> order = {kSectionHeading};
    for (const std::string& p : SectionParagraphs())
        order.push_back(p);
    order.push_back(kSectionClosing);
    return order;
}

// The text runs of the reference card: left edge and baseline, size,
// horizontal scaling (the run's width as the card sets it) and text.
struct CardRun {
    double x;
    double y;
    double size;
    int scale;
    const char* text;
};
const CardRun kCard[] = {
    {18.1, 481.6, 7.2, 117, "a"},
    {92.4, 481.4, 6.3, 121, "aaaaaaaa aaaaaaa aaaa aaaaaaa"},
    {18.1, 472.6, 7.2, 117, "a"},
    {92.4, 472.4, 6.3, 109, "aaaa aaaa, aaaaaaaa aaaa aaaaaaaa aaaaa"},
    {18.1, 463.7, 7.2, 117, "a"},
    {92.4, 463.5, 6.3, 108, "aaaa aaaa, aaaaaaaa aaaa aaaaaaaa aaaaa"},
    {356.5, 455.9, 6.3, 120, "bbbbbbbbb bbbbb; bbbbbbb bbbb bbbbbbb"},
    {18.1, 440.8, 9.0, 130, "aaaaaaaa aaa"},
    {18.1, 429.5, 7.2, 117, "aaa"},
    {92.4, 429.3, 6.3, 117, "aaaaa aaa, aaaa aa aaaaaaaaa aaaaa"},
    {18.1, 420.5, 7.2, 114, "aaa aaaaaaa"},
    {92.4, 420.3, 6.3, 124, "aaaaa aaaaaaaaa aaaaaaa"},
    {18.1, 411.5, 7.2, 109, "aaa aaaaaaa aaaa"},
    {92.4, 411.3, 6.3, 126, "aaaaa aaaaaaaa aaaa aaaaaaaa aa"},
    {97.4, 402.4, 6.3, 132, "aaaaaaa"},
    {282.1, 486.5, 9.0, 78, "bbbbb . . . bb bbbb"},
    {356.5, 485.9, 6.3, 116, "bbbbb bbbbbbbbbbbbb bb bbbbbbb bbbb"},
    {282.1, 474.8, 8.9, 85, "bbbb b [bbbb]"},
    {356.5, 474.2, 6.3, 117, "bbb bbbbbbbbbbb bbbbbbbbbb bb bbbbbbbbbb"},
    {361.4, 465.2, 6.3, 116, "b; bbbb bbbbbbbbbbbbb bb bb bbbb"},
    {282.1, 456.5, 9.0, 75, "bbbbbb . . ."},
    {282.1, 444.8, 8.9, 80, "bbbbbb [bbbb:]bbbbb"},
    {356.5, 444.8, 8.9, 80, "bbbbb bb bbb bbbbbbbbb bbbbbbbb bbbbb [bb"},
    {361.4, 433.7, 9.0, 60, "bbbb]"},
    {282.1, 423.0, 7.2, 111, "bbbbb bbbb"},
    {356.5, 422.8, 6.3, 114, "bbb b bbbbbbbbbb bbb bbbbbbbbbb bbbb"},
    {282.1, 414.0, 7.2, 109, "bbbbb bbbbb"},
    {356.5, 414.0, 7.2, 106, "bbbbb bb bbbbb, bbbbb bbb bb bbbbb,"},
    {361.4, 405.1, 7.2, 105, "bbbbb, bbbb, bbbb, bbbbb, bbbb, bb"},
    {546.2, 480.7, 8.9, 84, "cccc [ccccc]"},
    {620.5, 480.1, 6.2, 114, "ccccccc cccc cccc, ccccccccc ccc cccccccc"},
    {546.2, 469.7, 9.0, 80, "c [ccccc]"},
    {625.4, 471.1, 6.2, 99, "ccccc"},
    {546.2, 456.8, 8.9, 85, "ccccc [ccccc]"},
    {620.5, 456.2, 6.3, 116, "cccc ccccccc ccccccccccc cccccc cccc"},
    {546.2, 445.9, 8.9, 82, "cc [ccccc]"},
    {625.4, 447.2, 6.3, 109, "cccccc cccc"},
    {546.2, 429.9, 9.0, 80, "ccccc [cccccccc]"},
    {620.5, 429.3, 6.3, 110, "ccc ccccc cccc ccccccccccc [cc cccccccc]"},
    {546.2, 419.1, 7.1, 119, "cccccc"},
    {620.5, 418.9, 6.2, 114, "ccc ccccc cccccccc ccccc ccccc ccccccc"},
    {546.2, 409.0, 9.0, 85, "cccccc [cccc]"},
    {620.5, 408.4, 6.3, 117, "ccc cccccccc ccccc ccccc ccccccc"},
    {625.4, 400.1, 9.0, 78, "ccccccccc [ccccccc cccccc ccccc]"},
};

std::string CardPdf()
{
    std::string content;
    for (const CardRun& run : kCard) {
        char op[160];
        std::snprintf(op, sizeof op, "BT /F1 %.1f Tf %d Tz %.1f %.1f Td (%s) Tj ET\n", run.size, run.scale, run.x,
                      run.y, run.text);
        content += op;
    }
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Contents 5 0 R /Resources << /Font << /F1 3 "
                "0 R >> >> >>");
    w.Stream(5, "", content);
    return w.Finish();
}

// The columns, in the order their words come, that a reader of `words`
// meets: the first of the letters a, b and c in each word, runs of one
// letter given once.
std::string ColumnsMet(const std::vector<std::string>& words)
{
    std::string met;
    for (const std::string& w : words) {
        const std::size_t at = w.find_first_of("abc");
        if (at != std::string::npos && (met.empty() || met.back() != w[at]))
            met += w[at];
    }
    return met;
}

// Listings printed two-up: two pages of a listing side by side on one
// landscape sheet, in Courier, their lines on the same rows. Each listing
// line: its indent in characters and its text (empty: a blank line).
struct ListingLine {
    int indent;
    std::string text;
};

// The lines of one listing page: short statements, blocks and comments,
// their words taken from kWords from `seed` on and numbered by line, blank
// lines where `blankEvery` says, so that the two pages' blank lines fall
// on different rows.
std::vector<ListingLine> Listing(int lines, int seed, int blankEvery)
{
    const int n = static_cast<int>(sizeof kWords / sizeof kWords[0]);
    std::vector<ListingLine> listing;
    int k = seed;
    const auto word = [&]() {
        const std::string w = kWords[k % n];
        k += 7;
        return w;
    };
    for (int i = 1; i <= lines; ++i) {
        const std::string num = std::to_string(i);
        switch (i % blankEvery == 0 ? -1 : i % 6) {
        case -1:
            listing.push_back({0, ""});
            break;
        case 0:
            listing.push_back({0, "/* " + word() + num + " " + word() + " " + word() + " " + word() + " " + word() +
                                      " " + word() + " " + word() + " " + word() + " */"});
            break;
        case 1:
            listing.push_back({0, "int " + word() + num + "(int " + word() + ")"});
            break;
        case 2:
            listing.push_back({0, "{"});
            break;
        case 3:
            listing.push_back({4, word() + num + " = " + word() + "(" + word() + ");"});
            break;
        case 4:
            listing.push_back({4, "return " + word() + num + ";"});
            break;
        default:
            listing.push_back({0, "}"});
            break;
        }
    }
    return listing;
}

constexpr int kListingLines = 24;
// The first words of the pages of a sheet of four.
const int kFourUpSeeds[] = {2, 5, 11, 17};
const char* const kListingTitle = "listing.c";
// The rest of a line wrapped at the right edge of its page.
const char* const kWrapped = "(copper, violet, orchard, thunder);";

std::string ShowText(const char* font, double size, double x, double y, const std::string& text)
{
    char op[96];
    std::snprintf(op, sizeof op, "BT /%s %.1f Tf %.2f %.2f Td (", font, size, x, y);
    return op + text + ") Tj ET\n";
}

// One sheet of two listing pages: the left one's lines start at
// `leftMargin`, the right one's at `rightMargin`, `leading` apart from
// `top` down, in Courier of `size` (its pitch 0.6 of the size).
std::string ListingSides(const std::vector<ListingLine>& left, const std::vector<ListingLine>& right,
                         double leftMargin, double rightMargin, double top, double size, double leading)
{
    std::string content;
    const double pitch = 0.6 * size;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (!left[i].text.empty())
            content += ShowText("F2", size, leftMargin + left[i].indent * pitch, top - i * leading, left[i].text);
    for (std::size_t i = 0; i < right.size(); ++i)
        if (!right[i].text.empty())
            content += ShowText("F2", size, rightMargin + right[i].indent * pitch, top - i * leading, right[i].text);
    return content;
}

// As enscript -2 -r prints: a header across the sheet (date, title over
// the middle, sheet number), two listings below it, no frames.
std::string TwoUpPage()
{
    return ShowText("F1", 10, 41, 560, "12/31/26") + ShowText("F1", 12, 401, 553, kListingTitle) +
           ShowText("F1", 20, 762, 553, "1") +
           ListingSides(Listing(kListingLines, 1, 5), Listing(kListingLines, 4, 7), 41, 426, 530, 7, 8);
}

// As a2ps prints: each listing in a frame, under a header of its own (date,
// title, page number), and a footer across the sheet below both.
std::string FramedTwoUpPage()
{
    std::string content = "0.5 w 25 40 390 520 re S 428 40 390 520 re S\n";
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 25 : 428;
        content += ShowText("F1", 8, x + 4, 546, "Dec 31, 26 19:54") + ShowText("F1", 12, x + 170, 546, kListingTitle) +
                   ShowText("F1", 10, x + 340, 546, side == 0 ? "Page 1/2" : "Page 2/2");
    }
    return content + ShowText("F1", 8, 408, 20, kListingTitle) +
           ListingSides(Listing(kListingLines, 9, 4), Listing(kListingLines, 13, 9), 27.4, 430.4, 530, 8, 9);
}

// The lines of a numbered listing page (as enscript -C numbers them): the
// number right-aligned in three characters and a colon, the code two
// characters and its indent after it.
std::vector<std::string> NumberedLines(const std::vector<ListingLine>& listing, int first)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < listing.size(); ++i)
        lines.push_back(std::to_string(first + static_cast<int>(i)) + ":" +
                        (listing[i].text.empty() ? "" : " " + listing[i].text));
    return lines;
}

// As enscript -2 -r -C prints: every line numbered, the code of every line
// indented, so that a space runs down each page between the numbers and the
// code; the right page's long line wraps onto the next row at the page's
// left edge, before the numbers.
std::vector<ListingLine> IndentedListing(int seed, int blankEvery)
{
    std::vector<ListingLine> listing = Listing(kListingLines, seed, blankEvery);
    for (ListingLine& l : listing)
        l.indent += 4;
    return listing;
}

std::string NumberedTwoUpPage()
{
    std::string content = ShowText("F1", 12, 401, 553, kListingTitle);
    const double pitch = 4.2;
    for (int side = 0; side < 2; ++side) {
        const double margin = side == 0 ? 41 : 430.2;
        const std::vector<ListingLine> listing = IndentedListing(side == 0 ? 17 : 21, side == 0 ? 7 : 5);
        double y = 530;
        for (std::size_t i = 0; i < listing.size(); ++i, y -= 8) {
            const int number = static_cast<int>(i) + (side == 0 ? 1 : 25);
            const std::string digits = std::to_string(number);
            content += ShowText("F2", 7, margin + pitch * (4 - static_cast<int>(digits.size())), y, digits + ":");
            if (!listing[i].text.empty())
                content += ShowText("F2", 7, margin + pitch * (6 + listing[i].indent), y, listing[i].text);
            if (side == 1 && i == 5) {
                y -= 8;
                content += ShowText("F2", 7, margin, y, kWrapped);
            }
        }
    }
    return content;
}

// A table printed in Courier whose columns stand far apart: names, and
// right of the sheet's middle their type and what they hold. Its rows are
// its reading order.
struct FieldRow {
    const char* name;
    const char* type;
    const char* meaning;
};
const FieldRow kFields[] = {
    {"width", "int", "columns of the grid"},  {"height", "int", "rows of the grid"},
    {"origin", "point", "first cell"},        {"pitch", "float", "advance of a cell"},
    {"margin", "float", "space left empty"},  {"title", "string", "shown above"},
    {"footer", "string", "shown below"},      {"rotation", "int", "quarter turns"},
    {"scale", "float", "zoom of the sheet"},  {"colour", "rgb", "ink of the text"},
    {"weight", "int", "boldness of strokes"}, {"shade", "float", "grey of the frame"},
};

std::string WideTablePage()
{
    std::string content = ShowText("F1", 14, 72, 740, "Fields of the sheet");
    double y = 710;
    for (const FieldRow& row : kFields) {
        content += ShowText("F2", 9, 72, y, row.name) + ShowText("F2", 9, 320, y, row.type) +
                   ShowText("F2", 9, 420, y, row.meaning);
        y -= 12;
    }
    return content;
}

// A portrait sheet of four listing pages, two above two, as a2ps -4 prints
// them: each page in its frame under its own header; `pages` of them (the
// last sheet of an odd count leaves the lower right place empty).
std::string FourUpSheet(int pages)
{
    std::string content;
    for (int p = 0; p < pages; ++p) {
        const double x = p % 2 == 0 ? 20 : 302;
        const double top = p < 2 ? 812 : 416;
        const std::string number = "Page " + std::to_string(p + 1) + "/" + std::to_string(pages);
        content += "0.5 w " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(top) - 380) +
                   " 273 380 re S\n";
        content += ShowText("F1", 8, x + 3, top - 10, "Dec 31, 26 19:54") +
                   ShowText("F1", 12, x + 115, top - 10, kListingTitle) + ShowText("F1", 10, x + 228, top - 10, number);
    }
    const auto listing = [](int p) { return Listing(kListingLines, kFourUpSeeds[p], 4 + p); };
    content += ListingSides(listing(0), listing(1), 22, 304, 790, 6, 7);
    content += ListingSides(listing(2), pages > 3 ? listing(3) : std::vector<ListingLine>{}, 22, 304, 394, 6, 7);
    return content;
}

std::string ListingsPdf()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [5 0 R 7 0 R 9 0 R 11 0 R 13 0 R 15 0 R] /Count 6 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    const std::string pages[] = {TwoUpPage(),         FramedTwoUpPage(), WideTablePage(),
                                 NumberedTwoUpPage(), FourUpSheet(4),    FourUpSheet(3)};
    const char* const boxes[] = {"[0 0 842 595]", "[0 0 842 595]", "[0 0 612 792]",
                                 "[0 0 842 595]", "[0 0 595 842]", "[0 0 595 842]"};
    for (int p = 0; p < 6; ++p) {
        const int page = 5 + 2 * p;
        w.Object(page, std::string("<< /Type /Page /Parent 2 0 R /MediaBox ") + boxes[p] + " /Contents " +
                           std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> >>");
        w.Stream(page + 1, "", pages[p]);
    }
    return w.Finish();
}

// Each listing page down, the left one first, the headers above each and
// the footer below both; the table row by row. Without the listings when
// `listings` is false.
std::vector<std::string> ListingsReadingOrder(bool listings = true)
{
    std::vector<std::string> lines;
    const auto add = [&](const std::vector<ListingLine>& listing) {
        for (const ListingLine& l : listing)
            if (!l.text.empty())
                lines.push_back(l.text);
    };
    if (listings) {
        lines = {"12/31/26", kListingTitle, "1"};
        add(Listing(kListingLines, 1, 5));
        add(Listing(kListingLines, 4, 7));
        lines.push_back(std::string("Dec 31, 26 19:54 ") + kListingTitle + " Page 1/2");
        add(Listing(kListingLines, 9, 4));
        lines.push_back(std::string("Dec 31, 26 19:54 ") + kListingTitle + " Page 2/2");
        add(Listing(kListingLines, 13, 9));
        lines.push_back(kListingTitle);
    }
    lines.push_back("Fields of the sheet");
    for (const FieldRow& row : kFields)
        lines.push_back(std::string(row.name) + " " + row.type + " " + row.meaning);
    if (listings) {
        lines.push_back(kListingTitle);
        for (const std::string& l : NumberedLines(IndentedListing(17, 7), 1))
            lines.push_back(l);
        std::vector<std::string> right = NumberedLines(IndentedListing(21, 5), 25);
        right.insert(right.begin() + 6, kWrapped);
        for (const std::string& l : right)
            lines.push_back(l);
        // The sheets of four: upper left, upper right, lower left, lower
        // right.
        for (const int pages : {4, 3})
            for (int p = 0; p < pages; ++p) {
                lines.push_back(std::string("Dec 31, 26 19:54 ") + kListingTitle + " Page " + std::to_string(p + 1) +
                                "/" + std::to_string(pages));
                add(Listing(kListingLines, kFourUpSeeds[p], 4 + p));
            }
    }
    return lines;
}

// A page printed from a web browser, as Chromium prints a project's news
// page: a heading, a list of links down the left of the page and the text
// beside it, in one size and leading, but the text's lines stand at other
// heights than the links' from its third line on (a larger heading inside
// it), and the list's "NEWS" and "VERSION ..." are drawn as two runs each.
// Positions in points from the top of the page, at the baseline.
struct SidebarRun {
    const char* font;
    double size;
    double x;
    double y;
    const char* text;
};

constexpr double kSidebarLeading = 13.35;
const char* const kSidebarLinks[] = {"License", "README", "", "", "", "Mailing lists"};
const char* const kSidebarReleases[] = {"1.30", "1.29", "1.28", "1.27", "1.26"};
const char* const kSidebarHeading = "NEWS VERSION 1.18";
const SidebarRun kSidebarText[] = {
    {"F1", 11.9, 196.93, 110.79, "This section describes recent user-visible changes in groff. Bug fixes are not"},
    {"F1", 11.9, 196.93, 124.13, "described. There are more details in the man pages."},
    {"F1", 20.5, 222.9, 157.5, "Please read the changes below regarding"},
    {"F1", 20.5, 327.1, 181.2, "grotty, the tty frontend."},
    {"F1", 11.9, 196.93, 196.8, "Troff"},
};
constexpr int kSidebarBodyLines = 6;

// The indented lines of the text after its heading: "Body" numbered by
// its line, then eight words.
std::vector<std::string> SidebarBodyLines()
{
    const int n = static_cast<int>(sizeof kWords / sizeof kWords[0]);
    std::vector<std::string> lines;
    int k = 3;
    for (int i = 1; i <= kSidebarBodyLines; ++i) {
        std::string line = "Body" + std::to_string(i);
        for (int j = 0; j < 8; ++j, k += 11)
            line += " " + std::string(kWords[k % n]);
        lines.push_back(line);
    }
    return lines;
}

std::string SidebarPdf()
{
    const auto at = [](const char* font, double size, double x, double y, const std::string& text) {
        return ShowText(font, size, x, 792 - y, text);
    };
    std::string content = at("F2", 17.8, 27.75, 71.5, kSidebarHeading);
    double y = 110.79;
    for (const char* link : kSidebarLinks) {
        if (*link)
            content += at("F1", 11.9, 29.97, y, link);
        y += kSidebarLeading;
    }
    for (const char* release : kSidebarReleases) {
        content += at("F1", 11.9, 29.97, y, "NEWS ");
        content += at("F1", 11.9, 66.33, y, std::string("VERSION ") + release);
        y += kSidebarLeading;
    }
    for (const SidebarRun& run : kSidebarText)
        content += at(run.font, run.size, run.x, run.y, run.text);
    y = 222.0;
    for (const std::string& line : SidebarBodyLines()) {
        content += at("F1", 11.9, 226.6, y, line);
        y += kSidebarLeading;
    }
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R "
                "/Resources << /Font << /F1 3 0 R /F2 6 0 R >> >> >>");
    w.Stream(5, "", content);
    w.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

// The heading, the links down, the text down.
std::vector<std::string> SidebarReadingOrder()
{
    std::vector<std::string> lines = {kSidebarHeading};
    for (const char* link : kSidebarLinks)
        if (*link)
            lines.push_back(link);
    for (const char* release : kSidebarReleases)
        lines.push_back(std::string("NEWS VERSION ") + release);
    for (const SidebarRun& run : kSidebarText)
        lines.push_back(run.text);
    for (const std::string& line : SidebarBodyLines())
        lines.push_back(line);
    return lines;
}

// A page of two columns as TeX sets them, 40 lines each, row for row, in
// Times: three lines end in the TeX logo, its E set 3 points lower than
// the line, and each line after one of them ends in a power of two whose
// exponent is raised 4 points, so that each of these lines reaches into
// the next. The column scan ends its band at such a line and starts a new
// one below it, with the same columns.
// The second page of the kind has no such lines, but its page number
// stands centred below the columns (TeX sets it so).
constexpr int kLoweredLines = 40;
const int kLogoLines[2][2] = {{12, 30}, {24, 0}};
const char* const kFolio = "17";

std::string LoweredGlyphPdf(bool logos)
{
    std::string content = logos ? "" : ShowText("F1", 10, 301, 72, kFolio);
    const double lefts[2] = {72, 324};
    for (int side = 0; side < 2; ++side) {
        const std::vector<std::string> lines = ColumnLines(side == 0 ? "Left" : "Right", 1 + 2 * side, kLoweredLines);
        for (int i = 1; i <= kLoweredLines; ++i) {
            const std::string& line = lines[static_cast<std::size_t>(i - 1)];
            char at[64];
            std::snprintf(at, sizeof at, "%.1f %.1f", lefts[side], 720 - (i - 1) * 12.0);
            const bool logo = logos && (i == kLogoLines[side][0] || i == kLogoLines[side][1]);
            const bool power = logos && (i - 1 == kLogoLines[side][0] || i - 1 == kLogoLines[side][1]);
            content += std::string("BT /F1 10 Tf ") + at + " Td (" + line;
            if (logo)
                content += " T) Tj -3 Ts (E) Tj 0 Ts (X) Tj ET\n";
            else if (power)
                content += " 2) Tj 4 Ts /F1 7 Tf (15) Tj 0 Ts ET\n";
            else
                content += ") Tj ET\n";
        }
    }
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R "
                "/Resources << /Font << /F1 3 0 R >> >> >>");
    w.Stream(5, "", content);
    return w.Finish();
}

// The left column down, then the right one (the logos and powers that end
// some lines stand between the entries; the page number is read with the
// column the scan gives it, after the left one, where pdftotext reads it
// last).
std::vector<std::string> LoweredGlyphReadingOrder()
{
    std::vector<std::string> lines = ColumnLines("Left", 1, kLoweredLines);
    for (const std::string& line : ColumnLines("Right", 3, kLoweredLines))
        lines.push_back(line);
    return lines;
}

// Ghostscript pages of justified columns. The start of such a page: its
// size and the procedure that justifies a line, `x y width (text) jshow`,
// which shows the text from x to x + width, the room left over spread over
// its letters.
std::string JustifiedPsPage(double width, double height)
{
    char size[64];
    std::snprintf(size, sizeof size, "%%!PS\n<< /PageSize [%g %g] >> setpagedevice\n", width, height);
    return size + std::string("/jshow { /s exch def /w exch def moveto w s stringwidth pop sub s length 1 sub div 0 s ashow } def\n");
}

// One column of justified lines (`ColumnLines(name, seed, count, words)`)
// from (left, top) down, `lead` apart, each `width` wide.
std::string JustifiedPsColumn(const std::string& name, int seed, int count, double left, double top, double width,
                              double lead, int words = 6)
{
    std::string ps;
    const std::vector<std::string> lines = ColumnLines(name, seed, count, words);
    for (int i = 0; i < count; ++i) {
        char at[64];
        std::snprintf(at, sizeof at, "%.1f %.1f %.1f ", left, top - i * lead, width);
        ps += at + std::string("(") + lines[static_cast<std::size_t>(i)] + ") jshow\n";
    }
    return ps;
}

// Writes the page `ps` (its showpage added) as `dir`/`name` and makes the PDF
// `pdf` of it with Ghostscript; false without Ghostscript or when it fails.
bool GhostscriptPdf(const ScratchDir& dir, const std::string& name, const std::string& ps, const std::string& pdf)
{
    return TestTools::HaveProgram("gs") && TestTools::PdfFromProgram(dir / name, ps + "showpage\n", pdf).status == 0;
}

// Two columns of prose as TeX sets them on an A4 page below a picture as
// wide as both, 30 lines each, row for row, in Times (written in
// PostScript and made a PDF by Ghostscript): each line justified to the
// column's width, with a gutter of 7.7 points between the columns, a
// running head in two parts (the section's number, its title) above the
// right column, a figure's label ("Fig. 2") in the left margin beside a
// line of the left column, and the page number at the right below. The
// running head's two parts start the column scan's band with two columns
// that the columns below cross, and it finds no band.
constexpr int kGridLines = 30;
const char* const kGridHead[2] = {"1.1", "Definition on an odd page"};

bool NarrowGutterPdf(const ScratchDir& dir, const std::string& pdf)
{
    std::string ps = JustifiedPsPage(595, 842) + "/Times-Roman findfont 10 selectfont\n"
                     "342 790 moveto (" +
                     std::string(kGridHead[0]) + ") show 375 790 moveto (" + kGridHead[1] +
                     ") show\n"
                     "gsave 59.5 460 translate 476 300 scale 8 8 8 [8 0 0 8 0 0] {<" +
                     std::string(128, '8') + ">} image grestore\n";
    ps += JustifiedPsColumn("Left", 1, kGridLines, 59.5, 440, 205, 12);
    ps += JustifiedPsColumn("Right", 3, kGridLines, 272.2, 440, 205, 12);
    char label[64];
    std::snprintf(label, sizeof label, "22 %.1f moveto (Fig. 2) show\n", 440 - 10 * 12.0);
    return GhostscriptPdf(dir, "grid.ps", ps + label + "530 60 moveto (9) show\n", pdf);
}

// The running head (with `head`: the word-processor formats write it as
// the page's header, pdftotext reads its parts apart), the left column
// down, then the right one.
std::vector<std::string> NarrowGutterReadingOrder(bool head)
{
    std::vector<std::string> lines;
    if (head)
        lines.push_back(std::string(kGridHead[0]) + " " + kGridHead[1]);
    for (const std::string& line : ColumnLines("Left", 1, kGridLines))
        lines.push_back(line);
    for (const std::string& line : ColumnLines("Right", 3, kGridLines))
        lines.push_back(line);
    return lines;
}

// Pages of justified columns set on one grid of lines, in PostScript
// through Ghostscript, in Times 10 point, their lines 12 points apart
// (11.5 on the sheet of four). Each column is named by the first word of
// its lines (ColumnLines, the seeds 1, 3, 5, 7 from the left):
// - three columns 155 points wide with gutters of 7.7 below a picture
//   across the page, the running head in two parts above the picture and a
//   figure's label in the left margin, where the column scan finds no band;
// - a sheet of four pages, two above two, each a column of prose, no
//   headers, the lower two 400 points below the upper two;
// - two columns with a gutter of 7.7 and a running head in two parts over
//   the right column two lines above their first lines, a figure's label
//   in the left margin and the page number below.
struct GridColumn {
    const char* name;
    double left;
    double top;
};
struct GridPage {
    double width;
    std::vector<std::string> marks;  // PostScript drawn before the columns
    std::vector<GridColumn> columns;
    double columnWidth;
    int lines;
    int words;
    double lead;
};

const GridPage kThreeColumns = {
    595,
    {"420 790 moveto (1.1) show 453 790 moveto (On an odd page) show",
     "gsave 59.5 460 translate 481 300 scale 8 8 8 [8 0 0 8 0 0] {<" + std::string(128, '8') + ">} image grestore",
     "22 320 moveto (Fig. 2) show 530 60 moveto (9) show"},
    {{"Left", 59.5, 440}, {"Middle", 222.2, 440}, {"Right", 384.9, 440}},
    155,
    30,
    4,
    12};
const GridPage kSheetOfFour = {
    595, {}, {{"First", 40, 800}, {"Second", 310, 800}, {"Third", 40, 400}, {"Fourth", 310, 400}}, 240, 32, 5, 11.5};
const GridPage kHeadOverRightColumn = {
    595,
    {"342 800 moveto (1.1) show 375 800 moveto (Definition on an odd page) show",
     "22 656 moveto (Fig. 2) show 530 60 moveto (9) show"},
    {{"Left", 59.5, 776}, {"Right", 272.2, 776}},
    205,
    30,
    6,
    12};

bool GridPdf(const GridPage& page, const ScratchDir& dir, const std::string& pdf)
{
    std::string ps = JustifiedPsPage(page.width, 842) + "/Times-Roman findfont 10 selectfont\n";
    for (const std::string& mark : page.marks)
        ps += mark + "\n";
    for (std::size_t c = 0; c < page.columns.size(); ++c) {
        const GridColumn& column = page.columns[c];
        ps += JustifiedPsColumn(column.name, 1 + 2 * static_cast<int>(c), page.lines, column.left, column.top,
                                page.columnWidth, page.lead, page.words);
    }
    return GhostscriptPdf(dir, "grid.ps", ps, pdf);
}

// The page's columns one after the other (in the order of `columns`, or
// as drawn), after `head`'s line if given.
std::vector<std::string> GridReadingOrder(const GridPage& page, const std::string& head = "",
                                          std::vector<std::size_t> columns = {})
{
    std::vector<std::string> lines;
    if (!head.empty())
        lines.push_back(head);
    if (columns.empty())
        for (std::size_t c = 0; c < page.columns.size(); ++c)
            columns.push_back(c);
    for (const std::size_t c : columns)
        for (const std::string& line :
             ColumnLines(page.columns[c].name, 1 + 2 * static_cast<int>(c), page.lines, page.words))
            lines.push_back(line);
    return lines;
}

// Two columns of paragraphs on one grid of lines, in Helvetica 10 point,
// as TeX sets them word by word: each line filled with words up to the
// column's width of 230 points and justified (every word drawn on its own,
// the room left over spread over its spaces, so that a line of a few long
// words has wide ones), the last line of a paragraph short. The first word
// of each paragraph names its column and the paragraph's number. Such
// lines, their words far apart, stand clear of a place down the column for
// rows on end, as if the column held a table there.
struct JustifiedPage {
    double gutter;
    int leftLines;
    int rightLines;
    // The text: every `joining`-th word a short one, the others taken
    // `step` apart from kWords, paragraphs of `shortest` words or more.
    int joining;
    int step;
    int shortest;
};
// The columns as long as each other, where the scan read the left
// column's last lines after the right column; the right column four lines
// shorter; a gutter of 10 points.
const JustifiedPage kJustifiedEven = {14, 40, 40, 4, 7, 20};
const JustifiedPage kJustifiedRightShorter = {14, 40, 36, 6, 3, 25};
const JustifiedPage kJustifiedNarrowGutter = {10, 40, 40, 6, 19, 20};
constexpr double kJustifiedWidth = 230;
const char* const kJoiningWords[] = {"a", "of", "to", "in", "the", "and", "for", "with", "from", "into"};

// The lines of one column, each with whether it is justified (not the last
// line of its paragraph, nor the column's last line).
std::vector<std::pair<std::string, bool>> JustifiedColumn(const JustifiedPage& page, const std::string& side, int seed,
                                                          int count)
{
    std::vector<std::pair<std::string, bool>> lines;
    std::string line;
    int k = seed;
    for (int paragraph = 0; static_cast<int>(lines.size()) < count; ++paragraph) {
        const int length = page.shortest + (seed * 13 + paragraph * 29) % 46;
        for (int j = 0; j < length; ++j, ++k) {
            const std::string word = j == 0                  ? side + std::to_string(paragraph)
                                     : k % page.joining == 0 ? kJoiningWords[k % 10]
                                                             : kWords[(k * page.step) % kWordCount];
            if (!line.empty() && ColumnTestText::HelveticaWidth(line + " " + word, 10) > kJustifiedWidth) {
                lines.emplace_back(line, true);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        lines.emplace_back(line, false);
        line.clear();
    }
    lines.resize(static_cast<std::size_t>(count));
    lines.back().second = false;
    return lines;
}

std::string JustifiedPdf(const JustifiedPage& page)
{
    std::string content;
    const double lefts[2] = {60, 60 + kJustifiedWidth + page.gutter};
    for (int side = 0; side < 2; ++side) {
        const auto lines = JustifiedColumn(page, side == 0 ? "West" : "East", 1 + 2 * side,
                                           side == 0 ? page.leftLines : page.rightLines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (const auto& word :
                 ColumnTestText::PlacedWords(10, lefts[side], kJustifiedWidth, lines[i].first, lines[i].second))
                content += Text(10, word.first, 740 - static_cast<double>(i) * 12.0, word.second);
    }
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R "
                "/Resources << /Font << /F1 3 0 R >> >> >>");
    w.Stream(5, "", content);
    return w.Finish();
}

// The left column down, then the right one.
std::vector<std::string> JustifiedReadingOrder(const JustifiedPage& page)
{
    std::vector<std::string> lines;
    for (const auto& line : JustifiedColumn(page, "West", 1, page.leftLines))
        lines.push_back(line.first);
    for (const auto& line : JustifiedColumn(page, "East", 3, page.rightLines))
        lines.push_back(line.first);
    return lines;
}

// Two justified columns of prose on one grid of lines, in Times 10 point
// (PostScript through Ghostscript), as the first page of a paper sets
// them: two columns of 12 lines, a line across the page, and below it two
// columns with a picture in the left one as a paper sets a figure: the
// left column's first lines, the picture (a third of the column's height),
// its caption in italics below it, and the left column's other lines; the
// right column full from top to bottom. The picture's place is no gap in
// the column's text; nor is the place of a figure drawn with paths (a
// frame and a sine wave stroked in it) instead of the picture.
constexpr int kFigureTopLines = 12;
constexpr int kFigureUpperLines = 8;
constexpr int kFigureLowerLines = 20;
constexpr int kFigureRightLines = 45;
const char* const kFigureAcross = "A line across the page spans both columns and ends the columns above it.";
const char* const kFigureCaption = "Figure 1: A sine wave.";

bool FigureInColumnPdf(const ScratchDir& dir, const std::string& pdf, bool drawn)
{
    std::string ps = JustifiedPsPage(595, 842) + "/Times-Roman findfont 10 selectfont\n";
    const auto column = [&](const char* name, int seed, int count, double left, double top) {
        ps += JustifiedPsColumn(name, seed, count, left, top, 240, 12);
    };
    column("West", 7, kFigureTopLines, 50, 780);
    column("East", 9, kFigureTopLines, 305, 780);
    ps += std::string("50 630 moveto (") + kFigureAcross + ") show\n";
    column("Left", 1, kFigureUpperLines, 50, 610);
    if (drawn) {
        // A frame of 200 by 180 points and a sine wave across it.
        ps += "gsave 0.5 setlinewidth 70 330 200 180 rectstroke 70 420 moveto\n"
              "0 1 100 { /i exch def 70 i 2 mul add 420 i 3.6 mul sin 80 mul add lineto } for stroke grestore\n";
    } else {
        // A picture of 64 by 48 samples, grey from dark to light.
        ps += "/row 64 string def 0 1 63 { row exch dup 4 mul put } for\n"
              "gsave 70 330 translate 200 180 scale 64 48 8 [64 0 0 48 0 0] { row } image grestore\n";
    }
    ps += std::string("/Times-Italic findfont 10 selectfont 104 314 moveto (") + kFigureCaption +
          ") show /Times-Roman findfont 10 selectfont\n";
    column("Lower", 5, kFigureLowerLines, 50, 300);
    column("Right", 3, kFigureRightLines, 305, 610);
    return GhostscriptPdf(dir, "figure.ps", ps, pdf);
}

// The upper columns, the line across, the left column down (its caption
// after its upper lines), then the right column.
std::vector<std::string> FigureInColumnReadingOrder()
{
    std::vector<std::string> lines = ColumnLines("West", 7, kFigureTopLines);
    for (const std::string& line : ColumnLines("East", 9, kFigureTopLines))
        lines.push_back(line);
    lines.push_back(kFigureAcross);
    for (const std::string& line : ColumnLines("Left", 1, kFigureUpperLines))
        lines.push_back(line);
    lines.push_back(kFigureCaption);
    for (const std::string& line : ColumnLines("Lower", 5, kFigureLowerLines))
        lines.push_back(line);
    for (const std::string& line : ColumnLines("Right", 3, kFigureRightLines))
        lines.push_back(line);
    return lines;
}

// Two justified columns of prose on one grid of lines, in Times 10 point
// (PostScript through Ghostscript), with a table set in the middle of the
// right column at its top, as a paper's first page sets one beside its
// abstract: a header row of two cells, then rows whose first cell is a
// fraction (its numerator and denominator in 7 point, one above the other)
// and whose second cell stands between the two, then the table's caption
// and the right column's prose. The column scan sees the table's two
// columns as columns of the page beside the left column, and the band of
// columns below it begins at the caption.
constexpr int kTableLeftLines = 60;
const char* const kTableCaption = "Table 1: Values of the sine.";
const char* const kTableFractions[][2] = {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}};

// The number of the right column's lines below the table.
int TableRightLines()
{
    return static_cast<int>((752.0 - 12 - 16 * 4 - 26 - 60) / 10.4);
}

bool TableInColumnPdf(const ScratchDir& dir, const std::string& pdf)
{
    std::string ps = JustifiedPsPage(612, 792) + "/Times-Roman findfont 10 selectfont\n";
    const auto column = [&](const char* name, int seed, int count, double left, double top) {
        ps += JustifiedPsColumn(name, seed, count, left, top, 236.7, 10.4);
    };
    column("Left", 1, kTableLeftLines, 58, 750);
    double y = 752;
    char op[256];
    std::snprintf(op, sizeof op, "396.5 %.1f moveto (angle) show 457.7 %.1f moveto (sine) show\n", y, y);
    ps += op;
    y -= 12;
    for (const auto& fraction : kTableFractions) {
        std::snprintf(op, sizeof op,
                      "/Times-Roman findfont 7 selectfont 419 %.1f moveto (%s) show 419 %.1f moveto (%s) show "
                      "/Times-Roman findfont 10 selectfont 464 %.1f moveto (0) show\n",
                      y, fraction[0], y - 7.5, fraction[1], y - 4);
        ps += op;
        y -= 16;
    }
    std::snprintf(op, sizeof op, "370.4 %.1f moveto (%s) show\n", y - 6, kTableCaption);
    ps += op;
    column("Right", 3, TableRightLines(), 317.3, y - 26);
    return GhostscriptPdf(dir, "table.ps", ps, pdf);
}

// The left column down, then the right one: the table's header, its
// caption (the fractions' figures between them), the prose. The
// word-processor formats write the band beside the table as a section of
// its own, its columns the left column's first 8 lines and the table's
// two columns, then the section of the two columns below: there the table
// comes after those 8 lines.
constexpr int kTableBesideLines = 8;
std::vector<std::string> TableInColumnReadingOrder(bool wordProcessor)
{
    std::vector<std::string> lines = ColumnLines("Left", 1, kTableLeftLines);
    const auto at = lines.begin() + (wordProcessor ? kTableBesideLines : kTableLeftLines);
    lines.insert(lines.insert(at, "sine"), "angle");
    lines.push_back(kTableCaption);
    for (const std::string& line : ColumnLines("Right", 3, TableRightLines()))
        lines.push_back(line);
    return lines;
}

// Two justified columns of prose (PostScript through Ghostscript, Times 10
// point) under a table centred across the page, its caption above it, as a
// paper sets a wide table at the top of a page: the left column's first
// line ends a paragraph, a heading in a larger bold font follows after a
// space, four lines, a picture and its caption, then the left column's
// other lines; the right column's three lines, a heading after a space and
// its other lines. The column scan takes the columns' first lines into a
// band with the table's rows (not columns of text) and starts the band of
// the columns below them.
const char* const kWideTableCaption = "Table 2: Some commands";
const char* const kWideTableRows[][3] = {
    {"Command", "Number", "Comments"}, {"author", "100", "Author"}, {"table", "300", "For tables"},
    {"figure", "400", "For figures"}};
const char* const kWideTableLeftFirst = "to show numbering.";
const char* const kWideTableLeftHeading = "12 FIGURES";
const char* const kWideTableRightHeading = "12.1 The Teaser Figure";
const char* const kWideTableFigureCaption = "Figure 2: A roadster of 1907.";
constexpr int kWideTableLeftLines = 4;
constexpr int kWideTableLowerLines = 30;
constexpr int kWideTableRightLines = 3;
constexpr int kWideTableAfterLines = 50;

bool TableAcrossThePagePdf(const ScratchDir& dir, const std::string& pdf)
{
    std::string ps = JustifiedPsPage(595, 842) + "/Times-Bold findfont 10 selectfont 230 790 moveto (" +
                     kWideTableCaption + ") show /Times-Roman findfont 10 selectfont\n";
    char op[512];
    int y = 772;
    for (const auto& row : kWideTableRows) {
        std::snprintf(op, sizeof op, "200 %d moveto (%s) show 285 %d moveto (%s) show 330 %d moveto (%s) show\n", y,
                      row[0], y, row[1], y, row[2]);
        ps += op;
        y -= 12;
    }
    const int top = 716;
    std::snprintf(op, sizeof op,
                  "50 %d moveto (%s) show /Times-Bold findfont 12 selectfont 50 %d moveto (%s) show "
                  "/Times-Roman findfont 10 selectfont\n",
                  top, kWideTableLeftFirst, top - 22, kWideTableLeftHeading);
    ps += op;
    ps += JustifiedPsColumn("Left", 1, kWideTableLeftLines, 50, top - 40, 240, 12);
    const int picture = top - 40 - kWideTableLeftLines * 12;
    std::snprintf(op, sizeof op,
                  "/row 64 string def 0 1 63 { row exch dup 4 mul put } for\n"
                  "gsave 70 %d translate 200 150 scale 64 48 8 [64 0 0 48 0 0] { row } image grestore\n"
                  "/Times-Italic findfont 10 selectfont 60 %d moveto (%s) show /Times-Roman findfont 10 selectfont\n",
                  picture - 150, picture - 165, kWideTableFigureCaption);
    ps += op;
    ps += JustifiedPsColumn("Lower", 5, kWideTableLowerLines, 50, picture - 185, 240, 12);
    ps += JustifiedPsColumn("Right", 3, kWideTableRightLines, 305, top, 240, 12);
    std::snprintf(op, sizeof op,
                  "/Times-Bold findfont 12 selectfont 305 %d moveto (%s) show /Times-Roman findfont 10 selectfont\n",
                  top - kWideTableRightLines * 12 - 10, kWideTableRightHeading);
    ps += op;
    ps += JustifiedPsColumn("After", 9, kWideTableAfterLines, 305, top - kWideTableRightLines * 12 - 28, 240, 12);
    return GhostscriptPdf(dir, "wide-table.ps", ps, pdf);
}

// The table's caption (pdftotext reads its cells column by column, the
// formats row by row), then the left column down from its first line, then
// the right one. The word-processor formats write the rows of the columns'
// first lines as they stand, beside each other, then a section of the two
// columns below them (the column scan's band), as the page shows them.
std::vector<std::string> TableAcrossThePageReadingOrder(bool wordProcessor)
{
    std::vector<std::string> lines = {kWideTableCaption, kWideTableLeftFirst};
    const std::vector<std::string> right = ColumnLines("Right", 3, kWideTableRightLines);
    if (wordProcessor)
        lines.insert(lines.end(), right.begin(), right.begin() + 2);
    lines.push_back(kWideTableLeftHeading);
    const auto add = [&](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
    if (wordProcessor)
        lines.push_back(right.back());
    add(ColumnLines("Left", 1, kWideTableLeftLines));
    lines.push_back(kWideTableFigureCaption);
    add(ColumnLines("Lower", 5, kWideTableLowerLines));
    if (!wordProcessor)
        add(right);
    lines.push_back(kWideTableRightHeading);
    add(ColumnLines("After", 9, kWideTableAfterLines));
    return lines;
}

// The first page of a paper with two affiliations (PostScript through
// Ghostscript): its running head, title and author across the page, the two
// affiliations side by side (three lines each), then the abstract's heading
// and nine lines (Times 9 point, justified to the left column's width), and
// beside them, in the middle of the right column, a table of two columns
// whose first holds fractions (numerator and denominator in 7 point, one
// above the other) and whole multiples of pi, its second the sines, its
// caption below it, then the right column's heading and first line. Each
// run stands where it stands on such a page; a run with a right edge is
// justified to it. The column scan takes the abstract and the table's first
// column for one column of its band, the sines for another.
struct PaperRun {
    const char* font; // F1 Times-Roman, F2 Times-Bold, F3 Times-Italic, F4 Courier, F5 Symbol
    double size;
    double left;
    double right; // 0: shown as it is
    double baseline;
    const char* text;
};
const char* const kPaperAbstract[] = {"beacon tunnel quiet thunder candle shadow saddle breeze h",
                                      "willow forest crystal puzzle stone copper falcon summer t",
                                      "ladder maple orchard silver ribbon hollow walnut lantern",
                                      "marble ember mirror river meadow amber winter valley jasp",
                                      "cloud violet garden basket beacon tunnel qu",
                                      "thunder candle shadow saddle breeze harbor willow fore",
                                      "crystal puzzle stone copper falcon summer timber ladder m",
                                      "orchard silver ribbon hollow walnut la",
                                      "pebble marble ember mirro"};
const double kPaperAbstractLines[][3] = {{57.97, 294.66, 565.19}, {57.97, 294.66, 554.78}, {57.97, 294.66, 544.37},
                                         {57.97, 294.66, 533.96}, {57.97, 235.52, 523.54}, {72.91, 294.66, 512.67},
                                         {57.97, 294.66, 502.26}, {57.97, 215.63, 491.85}, {57.97, 161.02, 481.44}};
const char* const kPaperTableCaption = "Table 1: Basic trigonometric values.";
const char* const kPaperRightHeading = "1.3. Equations";
const char* const kPaperRightLine = "river meadow amber winter valley jasper cloud violet garden ba";
const PaperRun kPaperRuns[] = {
    {"F3", 8.97, 57.97, 458.4, 739.53, "Proceedings of the conference on digital effects, Montreal, 18-20 September 2006"},
    {"F2", 11.96, 135.12, 0, 692.8, "TEMPLATES FOR ONE AUTHOR"},
    {"F3", 11.96, 258.36, 0, 663.88, "Bob Boogie"},
    {"F1", 11.96, 118.4, 268.32, 645.88, "maple orchard silver ribbon"},
    {"F1", 11.96, 104.17, 282.55, 632.63, "hollow walnut lantern pebble marble"},
    {"F4", 11.96, 143.15, 0, 619.38, "first@example.org"},
    {"F1", 11.96, 304.15, 507.83, 645.88, "ember mirror river meadow amber winter"},
    {"F1", 11.96, 316.8, 495.18, 632.63, "valley jasper cloud violet garden"},
    {"F4", 11.96, 355.78, 0, 619.38, "other@example.org"},
    {"F2", 8.97, 152.15, 0, 582.93, "ABSTRACT"},
    {"F1", 8.97, 396.49, 0, 585.21, "angle ("},
    {"F5", 8.97, 421.14, 0, 585.21, "q"},
    {"F1", 8.97, 426.84, 0, 585.21, ", rad)"},
    {"F1", 8.97, 457.72, 0, 585.21, "sin"},
    {"F5", 8.97, 469.18, 0, 585.21, "q"},
    {"F5", 6.97, 418.93, 0, 577.93, "p"},
    {"F1", 6.97, 419.38, 0, 571.3, "2"},
    {"F1", 8.97, 464.06, 0, 574.4, "1"},
    {"F5", 8.97, 418.3, 0, 563.98, "p"},
    {"F1", 8.97, 464.06, 0, 563.98, "0"},
    {"F1", 6.97, 417.19, 0, 556.2, "3"},
    {"F5", 6.97, 420.67, 0, 556.2, "p"},
    {"F1", 6.97, 419.38, 0, 549.57, "2"},
    {"F1", 8.97, 462.56, 0, 552.66, "-1"},
    {"F1", 8.97, 416.06, 0, 542.25, "2"},
    {"F5", 8.97, 420.54, 0, 542.25, "p"},
    {"F1", 8.97, 464.06, 0, 542.25, "0"},
    {"F3", 8.97, 370.4, 0, 511.67, kPaperTableCaption},
    {"F2", 8.97, 317.34, 0, 479.35, kPaperRightHeading},
    {"F1", 8.97, 317.34, 533.49, 462.37, kPaperRightLine},
};

bool TableBesideTheAbstractPdf(const ScratchDir& dir, const std::string& pdf)
{
    std::string ps = JustifiedPsPage(612, 792) +
                     "/F1 /Times-Roman def /F2 /Times-Bold def /F3 /Times-Italic def /F4 /Courier def /F5 /Symbol def\n";
    const auto run = [&](const PaperRun& r) {
        char op[160];
        std::snprintf(op, sizeof op, "%s findfont %.2f scalefont setfont %.2f %.2f ", r.font, r.size, r.left,
                      r.baseline);
        std::string text;
        for (const char* c = r.text; *c; ++c)
            text += (*c == '(' || *c == ')' ? "\\" : "") + std::string(1, *c);
        ps += op;
        if (r.right > 0) {
            std::snprintf(op, sizeof op, "%.2f ", r.right - r.left);
            ps += op + ("(" + text + ") jshow\n");
        } else {
            ps += "moveto (" + text + ") show\n";
        }
    };
    // In the order a paper draws them: the abstract after its heading,
    // before the table.
    for (const PaperRun& r : kPaperRuns) {
        run(r);
        if (std::string(r.text) == "ABSTRACT")
            for (std::size_t i = 0; i < sizeof kPaperAbstract / sizeof kPaperAbstract[0]; ++i)
                run({"F1", 8.97, kPaperAbstractLines[i][0], kPaperAbstractLines[i][1], kPaperAbstractLines[i][2],
                     kPaperAbstract[i]});
    }
    return GhostscriptPdf(dir, "paper.ps", ps, pdf);
}

// The abstract's heading and lines, then the table (its header, its cells
// and caption), then the right column. The word-processor formats write
// the band beside the table as a section of the abstract's and the table's
// columns, whose rows come one after the other: there the table's header
// and cells stand between the abstract's lines.
std::vector<std::string> TableBesideTheAbstractReadingOrder(bool wordProcessor)
{
    std::vector<std::string> lines = {"ABSTRACT"};
    lines.insert(lines.end(), std::begin(kPaperAbstract), std::end(kPaperAbstract));
    if (!wordProcessor)
        lines.push_back("angle");
    lines.push_back(kPaperTableCaption);
    lines.push_back(kPaperRightHeading);
    lines.push_back(kPaperRightLine);
    return lines;
}

// A fixture and the reading order every writer keeps.
struct Fixture {
    const char* name;
    // Writes the fixture's PDF; false when the program that makes it failed.
    bool (*make)(const ScratchDir& dir, const std::string& pdf);
    // One entry per line or paragraph, in reading order: of the formats
    // that write the text as it flows, and of the word-processor formats
    // (of the listings, only the table: they write the framed sheet
    // across).
    std::vector<std::string> flow;
    std::vector<std::string> wordProcessor;
    // Whether pdftotext reads the page's columns one after the other, so
    // that its words judge the order too. It reads narrow justified
    // columns across, pairing the lines of two columns, the tables of the
    // card column by column, and the headers of listings printed two-up
    // apart from their pages.
    bool peerReadsColumns;
    // Where the text is written in the letters of its columns (the card),
    // the columns every format meets, in order; "" for the others.
    const char* columnsMet = "";
    // Whether the positioned runs of the frames RTF, as LibreOffice reads
    // them back, join a glyph set off its line to the word after it (the
    // lowered E of a logo to the next line's first word): there the order
    // is judged on the letters without the blanks.
    bool framesJoinRuns = false;
    // Whether mutool, which reads the page's blocks, judges the order and
    // the words instead of pdftotext (which reads the columns beside a
    // picture row by row).
    bool blockPeer = false;
    // Whether the peer reads the page in the order of `flow` (where the
    // word-processor formats write a part of the page as a section of its
    // own) rather than that of `wordProcessor`.
    bool peerReadsFlow = false;
    // The least similarity of every format's words to the peer's: lower
    // where the peer reads parts of the page in another order than the
    // formats, which read them row by row as they stand (two affiliations
    // side by side, each of which the peer reads down, and a table whose
    // cells it reads column by column).
    double peerSimilarity = 0.95;
};

const std::vector<Fixture>& Fixtures()
{
    static const std::vector<Fixture> fixtures = {
        {"drawn",
         [](const ScratchDir&, const std::string& pdf) {
             WriteFile(pdf, FixturePdf());
             return true;
         },
         ReadingOrder(), ReadingOrder(false), true},
        {"three-column section",
         [](const ScratchDir& dir, const std::string& pdf) {
             return VUDTest::ExportWithLibreOffice(dir, ThreeColumnDocument(), pdf);
         },
         ThreeColumnReadingOrder(), ThreeColumnReadingOrder(), false},
        {"reference card",
         [](const ScratchDir&, const std::string& pdf) {
             WriteFile(pdf, CardPdf());
             return true;
         },
         {},
         {},
         false,
         "abc"},
        {"listings printed two-up",
         [](const ScratchDir&, const std::string& pdf) {
             WriteFile(pdf, ListingsPdf());
             return true;
         },
         ListingsReadingOrder(), ListingsReadingOrder(false), false},
        {"list of links beside the body",
         [](const ScratchDir&, const std::string& pdf) {
             WriteFile(pdf, SidebarPdf());
             return true;
         },
         SidebarReadingOrder(), SidebarReadingOrder(), true},
        {"two columns with glyphs set off their lines",
         [](const ScratchDir&, const std::string& pdf) {
             WriteFile(pdf, LoweredGlyphPdf(true));
             return true;
         },
         LoweredGlyphReadingOrder(), LoweredGlyphReadingOrder(), true, "", true},
        {"two columns above their page number",
         [](const ScratchDir&, const std::string& pdf) {
             WriteFile(pdf, LoweredGlyphPdf(false));
             return true;
         },
         LoweredGlyphReadingOrder(), LoweredGlyphReadingOrder(), true},
        {"two columns row for row with a narrow gutter and a label in the margin", NarrowGutterPdf,
         NarrowGutterReadingOrder(true), NarrowGutterReadingOrder(false), true},
        {"three columns row for row with narrow gutters below a picture and a label in the margin",
         [](const ScratchDir& dir, const std::string& pdf) { return GridPdf(kThreeColumns, dir, pdf); },
         GridReadingOrder(kThreeColumns), GridReadingOrder(kThreeColumns), true},
        // The word-processor formats write the sheet as a section of two
        // newspaper columns, the left pages in the first, as it stands;
        // pdftotext reads the pages one after the other, as the formats that
        // write the text as it flows do.
        {"a sheet of four pages two above two",
         [](const ScratchDir& dir, const std::string& pdf) { return GridPdf(kSheetOfFour, dir, pdf); },
         GridReadingOrder(kSheetOfFour), GridReadingOrder(kSheetOfFour, "", {0, 2, 1, 3}), false},
        {"two columns row for row with a narrow gutter under a running head over the right column",
         [](const ScratchDir& dir, const std::string& pdf) { return GridPdf(kHeadOverRightColumn, dir, pdf); },
         GridReadingOrder(kHeadOverRightColumn, "1.1 Definition on an odd page"),
         GridReadingOrder(kHeadOverRightColumn), true},
        {"two columns justified word by word, row for row",
         [](const ScratchDir&, const std::string& pdf) {
             WriteFile(pdf, JustifiedPdf(kJustifiedEven));
             return true;
         },
         JustifiedReadingOrder(kJustifiedEven), JustifiedReadingOrder(kJustifiedEven), true},
        {"two columns justified word by word, the right one shorter",
         [](const ScratchDir&, const std::string& pdf) {
             WriteFile(pdf, JustifiedPdf(kJustifiedRightShorter));
             return true;
         },
         JustifiedReadingOrder(kJustifiedRightShorter), JustifiedReadingOrder(kJustifiedRightShorter), true},
        {"two columns justified word by word with a narrow gutter",
         [](const ScratchDir&, const std::string& pdf) {
             WriteFile(pdf, JustifiedPdf(kJustifiedNarrowGutter));
             return true;
         },
         JustifiedReadingOrder(kJustifiedNarrowGutter), JustifiedReadingOrder(kJustifiedNarrowGutter), true},
        {"two justified columns with a picture and its caption in the left column",
         [](const ScratchDir& dir, const std::string& pdf) { return FigureInColumnPdf(dir, pdf, false); },
         FigureInColumnReadingOrder(), FigureInColumnReadingOrder(), false, "", false, true},
        {"two justified columns with a figure drawn with paths and its caption in the left column",
         [](const ScratchDir& dir, const std::string& pdf) { return FigureInColumnPdf(dir, pdf, true); },
         FigureInColumnReadingOrder(), FigureInColumnReadingOrder(), false, "", false, true},
        {"two justified columns with a table of fractions at the top of the right column", TableInColumnPdf,
         TableInColumnReadingOrder(false), TableInColumnReadingOrder(true), true, "", false, false, true},
        {"two justified columns with a picture in the left one under a table across the page", TableAcrossThePagePdf,
         TableAcrossThePageReadingOrder(false), TableAcrossThePageReadingOrder(true), true, "", false, false, true},
        {"an abstract beside a table in the middle of the right column, under two affiliations",
         TableBesideTheAbstractPdf, TableBesideTheAbstractReadingOrder(false), TableBesideTheAbstractReadingOrder(true),
         false, "", false, true, true, 0.85},
    };
    return fixtures;
}

struct Converted {
    ScratchDir dir;
    std::string pdf;
    bool made = false;
    std::vector<FormatTextReaders::Format> formats;
    std::vector<std::vector<std::string>> read;
    // LibreOffice failed on a known-good control file too: no oracle.
    bool noOracle = false;
};

// Each fixture converted to every format once, for all tests here.
const Converted& Conversions(std::size_t fixture)
{
    static std::vector<std::unique_ptr<Converted>> converted(Fixtures().size());
    if (!converted[fixture]) {
        auto c = std::make_unique<Converted>();
        c->pdf = c->dir / "columns.pdf";
        c->made = Fixtures()[fixture].make(c->dir, c->pdf);
        // The formats that write the text as it flows, and the word
        // processors'; the XML document read as its blocks' values.
        c->formats = FormatTextReaders::ReadWith(
            FormatTextReaders::TextFlowFormats({"txt", "html", "xml", "odp", "rtf-simple", "docx", "odt", "rtf"},
                                               {FormatTextReaders::kTxtMemory}),
            "xml", "xml-blocks");
        if (c->made)
            c->read = FormatTextReaders::ConvertAndRead(c->pdf, c->dir, c->formats);
        c->noOracle = c->read.empty() && ::testing::Test::IsSkipped();
        converted[fixture] = std::move(c);
    }
    return *converted[fixture];
}

TEST(ColumnReadingOrderPeers, EveryTextFlowFormatReadsColumnsOneAfterTheOther)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    for (std::size_t f = 0; f < Fixtures().size(); ++f) {
        const Fixture& fixture = Fixtures()[f];
        SCOPED_TRACE(fixture.name);
        const Converted& c = Conversions(f);
        ASSERT_TRUE(c.made);
        if (c.noOracle)
            GTEST_SKIP() << "LibreOffice fails on a known-good control file";
        ASSERT_EQ(c.read.size(), c.formats.size());

        // The oracle reads each column down, one after the other (and the
        // table column by column, which costs its words' share of the
        // similarity).
        if (fixture.blockPeer && !TestTools::HaveProgram("mutool"))
            continue;
        const TestTools::Result peer =
            fixture.blockPeer
                ? TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", c.pdf}, TestTools::ErrorOutput::Passed)
                : TestTools::Run({"pdftotext", c.pdf, "-"});
        ASSERT_EQ(peer.status, 0) << peer.output;
        const std::vector<std::string> peerWords = Corvanta::TestSupport::NormalisedWordsOf(peer.output);
        const bool peerReadsColumns = fixture.peerReadsColumns || fixture.blockPeer;
        if (peerReadsColumns) {
            EXPECT_EQ(FirstLineOutOfOrder(peerWords, fixture.peerReadsFlow ? fixture.flow : fixture.wordProcessor), "")
                << peer.output;
        }

        for (std::size_t i = 0; i < c.formats.size(); ++i) {
            const std::string format = c.formats[i].name;
            SCOPED_TRACE(format + ": " + Shown(c.read[i]));
            // The word-processor formats write the option table as a
            // section of two newspaper columns, which shows it as the page
            // does; the formats that write the text as it flows keep its
            // rows.
            const bool wordProcessor = format == "docx" || format == "odt" || format == "rtf";
            const std::vector<std::string>& order = wordProcessor ? fixture.wordProcessor : fixture.flow;
            if (fixture.framesJoinRuns && format == "rtf") {
                EXPECT_EQ(FirstLineOutOfOrderUnspaced(c.read[i], order), "");
            } else {
                EXPECT_EQ(FirstLineOutOfOrder(c.read[i], order), "");
            }
            if (*fixture.columnsMet) {
                EXPECT_EQ(ColumnsMet(c.read[i]), fixture.columnsMet);
            }
            if (peerReadsColumns) {
                EXPECT_GE(Corvanta::TestSupport::Similarity(c.read[i], peerWords), fixture.peerSimilarity);
            }
        }
    }
}

// The words of the text layer that the searchable PDF `out` of `pdf` adds:
// on each of the first `pages` pages, its words in content order after
// those of the page's own text, page after page.
std::vector<std::string> LayerWords(const std::string& pdf, const std::string& out, int pages = 1)
{
    // Every page goes through recognition, so every page gets its layer.
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "-o", "OCRMode=2", "searchable-pdf", pdf, out});
    EXPECT_EQ(r.status, 0) << r.output;
    if (r.status != 0)
        return {};
    std::vector<std::string> layer;
    for (int page = 1; page <= pages; ++page) {
        const std::string p = std::to_string(page);
        const TestTools::Result own = TestTools::Run({"pdftotext", "-raw", "-f", p, "-l", p, pdf, "-"});
        const TestTools::Result both = TestTools::Run({"pdftotext", "-raw", "-f", p, "-l", p, out, "-"});
        EXPECT_EQ(own.status, 0) << own.output;
        EXPECT_EQ(both.status, 0) << both.output;
        const std::vector<std::string> ownWords = Words(own.output), bothWords = Words(both.output);
        if (bothWords.size() <= ownWords.size())
            return {};
        layer.insert(layer.end(), bothWords.begin() + static_cast<std::ptrdiff_t>(ownWords.size()), bothWords.end());
    }
    return layer;
}

// The searchable PDF's text layer, read in content order after the page's
// own text: the markers that begin the lines of the two columns come in
// the page's content order, then the layer's, all of the left column first.
TEST(ColumnReadingOrderPeers, SearchableTextLayerReadsColumnsOneAfterTheOther)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "columns.pdf";
    WriteFile(pdf, FixturePdf());
    const std::string out = dir / "layer.pdf";
    // Every page goes through recognition, so every page gets its layer.
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "-o", "OCRMode=2", "searchable-pdf", pdf, out});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto markers = [](const std::string& pdf, int page) {
        const std::string p = std::to_string(page);
        const TestTools::Result text = TestTools::Run({"pdftotext", "-raw", "-f", p, "-l", p, pdf, "-"});
        EXPECT_EQ(text.status, 0) << text.output;
        std::string sides;
        for (const std::string& w : Words(text.output))
            if (w == "West" || w == "East")
                sides += w[0];
        return sides;
    };
    const std::string layer = std::string(kColumnLines, 'W') + std::string(kColumnLines, 'E');
    for (int page : {1, 2, 4})
        EXPECT_EQ(markers(out, page), markers(pdf, page) + layer) << "page " << page;

    // The reference card: its layer, after the page's own words, meets
    // the columns one after the other.
    const std::string card = dir / "card.pdf";
    WriteFile(card, CardPdf());
    EXPECT_EQ(ColumnsMet(LayerWords(card, dir / "card-layer.pdf")), "abc");

    // The listings printed two-up: each page of a sheet down, the left one
    // first; the table row by row.
    const std::string listings = dir / "listings.pdf";
    WriteFile(listings, ListingsPdf());
    const std::vector<std::string> listingLayer = LayerWords(listings, dir / "listings-layer.pdf", 6);
    ASSERT_FALSE(listingLayer.empty());
    EXPECT_EQ(FirstLineOutOfOrderUnspaced(listingLayer, ListingsReadingOrder()), "") << Shown(listingLayer);

    // The list of links beside the body: the links down, then the body.
    const std::string sidebar = dir / "sidebar.pdf";
    WriteFile(sidebar, SidebarPdf());
    const std::vector<std::string> sidebarLayer = LayerWords(sidebar, dir / "sidebar-layer.pdf");
    ASSERT_FALSE(sidebarLayer.empty());
    EXPECT_EQ(FirstLineOutOfOrderUnspaced(sidebarLayer, SidebarReadingOrder()), "") << Shown(sidebarLayer);

    // The three-column section: its layer, after the words of the page's
    // own text (which LibreOffice draws column by column), reads the
    // paragraphs one after the other.
    if (!TestTools::HaveProgram("soffice") || !TestTools::HaveProgram("timeout"))
        GTEST_SKIP() << "soffice is not installed";
    ScratchDir office;
    const std::string section = office / "section.pdf";
    ASSERT_TRUE(VUDTest::ExportWithLibreOffice(office, ThreeColumnDocument(), section));
    const std::vector<std::string> layerWords = LayerWords(section, office / "layer.pdf");
    ASSERT_FALSE(layerWords.empty());
    EXPECT_EQ(FirstLineOutOfOrderUnspaced(layerWords, ThreeColumnReadingOrder()), "") << Shown(layerWords);
}

} // namespace
