// vudlayout: prints what layout analysis makes of the pages of a PDF or a
// plain-text file (a name ending in ".txt"), one tab-separated record per
// line, in the "C" locale.
//
//   vudlayout [-f FIRST] [-l LAST] [-opt NAME=VALUE]... [-spreadsheet] [-timing]
//             [-template FILE] [-headfoot] [-header TEXT]... [-footer TEXT]...
//             MODE FILE
//
// Every page is selected; each page from FIRST to LAST (default: all) is
// drawn for conversion and its tokens are marked as selected before MODE
// prints it. Modes:
//   tokens   one record per active token of the page's chain, in chain order:
//            PAGE X0 TOP X1 BASELINE TEXT (points, one decimal; TEXT UTF-8
//            with tab, line feed and backslash written \t, \n and \\; an
//            image token as [image])
//   blocks   the analysis of rows, paragraphs and tables on the page
//            (-spreadsheet: as for spreadsheet output), then one record per
//            active text token of the chain: PAGE LINE KIND BLOCK ALIGN
//            CLUSTER TEXT: LINE the 1-based row, KIND P (paragraph) or T
//            (table), BLOCK its paragraph or table number, ALIGN the column
//            alignment (0 none, 1 left, 2 centre, 3 right), CLUSTER the
//            0-based column cluster of a table token (-1 for a paragraph),
//            TEXT as in tokens
//   read     the reading order of the text writers: CalculateConversion
//            (false, false), CalculateTokenPositions without page; one record
//            per token of the sequential chain:
//            PAGE ROW COLUMN KIND BLOCK TEXT (KIND P paragraph, T table, I an
//            image token, whose TEXT is [image]; TEXT escaped as above)
//   cells    the same for the spreadsheet writers (CalculateConversion with
//            the spreadsheet flag); in the custom spreadsheet mode (switched
//            on by -template FILE, which loads that template first) the page
//            is passed, so that its column dividers make the cells
//   read-wp  the reading order of the word-processor writer: the document's
//            word-processor flag set for drawing and analysis,
//            CalculateConversion(false, false), the page's ruled tables
//            recognised when the option MSWordTables is on,
//            CalculateTokenPositionsNew (running heads marked with
//            -headfoot); one record per token of the sequential chain:
//            PAGE ROW COLUMN KIND BLOCK WORDTABLE COLPAR COLPARCOLUMN STATE
//            HEADFOOT ALIGNMENT TEXT (the word table's index or -1, the
//            column paragraph's number or 0 with the token's column in it
//            and its state, 0 body, 1 header, 2 footer, the alignment 0 to
//            4); header and footer tokens are printed too, set aside;
//            -header and -footer give the document's running header and
//            footer texts (UTF-8) that the option AutoHeader compares with
//   colpars  the column paragraphs of the word-processor road (as read-wp):
//            one record per saved column, PAGE COLPAR COLUMN LEFT WIDTH (the
//            column paragraph's number, the 1-based column, its left edge
//            and width in twips)
// -opt sets a conversion option by its persisted name; -timing writes
//   timing PAGE MILLISECONDS
// for each page on stderr. Exit status 0 when every chosen page was done, 1
// when the file or a page failed (the error's code name on stderr), 2 for
// bad arguments. A test-support program: built with the tests, never
// installed.

#include "tests/vudsupport/ConversionDocument.h"

#include "converter/ConversionSection.h"
#include "converter/Document.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/StringConv.h"
#include "converter/XML/Doc.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Corvanta;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vudlayout [-f FIRST] [-l LAST] [-opt NAME=VALUE]... [-spreadsheet] [-timing]\n"
                         "                 [-template FILE] [-headfoot] [-header TEXT]... [-footer TEXT]... MODE FILE\n"
                         "modes: tokens blocks read cells read-wp colpars\n");
    return 2;
}

// UTF-16 as UTF-8, a lone surrogate as U+FFFD, with tab, line feed and
// backslash escaped.
std::string Escaped(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            VUDSupport::AppendUtf8(out, c);
        }
    }
    return out;
}

// Mode tokens.
void PrintTokens(VUD::Document& document, VUD::PageNumber n)
{
    const VUD::Page::Ptr page = document.GetPage(n);
    if (!page->PageTokenizer)
        return;
    for (const VUD::Token* t = page->PageTokenizer->pFirst; t; t = t->pNext) {
        if (!t->bActive)
            continue;
        const std::string text = t->iType == VUD::Token::Image ? std::string("[image]") : Escaped(t->sText);
        std::printf("%u\t%.1f\t%.1f\t%.1f\t%.1f\t%s\n", n, t->fXMin, t->fYTop, t->fXMax, t->fYBottom, text.c_str());
    }
}

// Mode blocks: the analysis pass on the page, then one record per active
// text token of the main chain.
bool g_spreadsheet = false;

// The token's column cluster in its table, as the conflict check finds it:
// the cluster closest to the token's centre (aligned clusters only for a
// number); -1 for a paragraph token or a table without clusters.
int ColumnCluster(const VUD::Tokenizer& tokenizer, const VUD::Token& t)
{
    if (t.bInParagraph || t.iBlock < 0 || static_cast<std::size_t>(t.iBlock) >= tokenizer.vSections.size())
        return -1;
    const VUD::ConversionSection* section = tokenizer.vSections[static_cast<std::size_t>(t.iBlock)];
    if (!section || !section->LeftLines)
        return -1;
    const VUD::LineSorter::Index clusters(*section->LeftLines);
    try {
        return clusters.Closest(VUD::TruncToIntRange((t.fXMin + t.fXMaxRaw) * 0.5f), t.bIsNumber);
    } catch (const VUD::Error&) {
        return -1;
    }
}

void PrintBlocks(VUD::Document& document, VUD::PageNumber n)
{
    const VUD::Page::Ptr page = document.GetPage(n);
    if (!page->PageTokenizer)
        return;
    VUD::Tokenizer& tokenizer = *page->PageTokenizer;
    tokenizer.CalculateConversion(g_spreadsheet, false);
    const VUD::LineSorter::Index rows(*tokenizer.pLineSorter);
    for (const VUD::Token* t = tokenizer.pFirst; t; t = t->pNext) {
        if (!t->bActive || t->iType != VUD::Token::Text)
            continue;
        const int line = rows.Closest(VUD::TruncToIntRange(t->fYBottom), false) + 1;
        std::printf("%u\t%d\t%c\t%d\t%u\t%d\t%s\n", n, line, t->bInParagraph ? 'P' : 'T', t->iBlock,
                    t->uColumnAlignment, ColumnCluster(tokenizer, *t), Escaped(t->sText).c_str());
    }
}

// What the reading-order modes take from the command line.
struct ReadingSettings {
    std::string templateFile;
    bool headFoot = false;
    std::vector<std::u16string> headers;
    std::vector<std::u16string> footers;
};
ReadingSettings g_Reading;

char Kind(const VUD::Token& t)
{
    return t.iType == VUD::Token::Image ? 'I' : t.bInParagraph ? 'P' : 'T';
}

std::string TextOf(const VUD::Token& t)
{
    return t.iType == VUD::Token::Image ? std::string("[image]") : Escaped(t.sText);
}

void PrintReadingOrder(VUD::PageNumber n, const VUD::Token* head)
{
    for (const VUD::Token* t = head; t; t = t->pNext)
        std::printf("%u\t%d\t%d\t%c\t%d\t%s\n", n, t->iRow, t->iColumn, Kind(*t), t->iBlock, TextOf(*t).c_str());
}

// Mode read.
void PrintRead(VUD::Document& document, VUD::PageNumber n)
{
    const VUD::Page::Ptr page = document.GetPage(n);
    if (!page->PageTokenizer)
        return;
    page->PageTokenizer->CalculateConversion(false, false);
    PrintReadingOrder(n, page->PageTokenizer->CalculateTokenPositions(nullptr, true));
}

// Mode cells, with its template.
void PrepareCells(VUD::Document& document)
{
    if (g_Reading.templateFile.empty())
        return;
    const VUD::XML::Doc file(VUD::ToWStr(g_Reading.templateFile), 0u);
    if (!document.LoadTemplate(file.GetRootNode(), nullptr))
        throw VUD::Error(VUD::ERR_WRONG_FORMAT, CORVANTA_HERE);
}

void PrintCells(VUD::Document& document, VUD::PageNumber n)
{
    const VUD::Page::Ptr page = document.GetPage(n);
    if (!page->PageTokenizer)
        return;
    page->PageTokenizer->CalculateConversion(true, false);
    const VUD::Page::Ptr structure = document.IsCustSpreadsheetModeEnabled() ? page : nullptr;
    PrintReadingOrder(n, page->PageTokenizer->CalculateTokenPositions(structure, true));
}

// Mode read-wp.
void PrepareWordProcessor(VUD::Document& document)
{
    document.NonCADConversion = true;
    document.HeaderTexts = g_Reading.headers;
    document.FooterTexts = g_Reading.footers;
}

// The sequential chain of the word-processor road; null without tokenizer.
const VUD::Token* WordProcessorChain(VUD::Document& document, VUD::PageNumber n)
{
    const VUD::Page::Ptr page = document.GetPage(n);
    if (!page->PageTokenizer)
        return nullptr;
    VUD::Tokenizer& tokenizer = *page->PageTokenizer;
    tokenizer.CalculateConversion(false, false);
    if (document.ConvOptions.GetMSWordTables())
        page->RecognizeVgrTables();
    return tokenizer.CalculateTokenPositionsNew(0, page, g_Reading.headFoot);
}

void PrintWordProcessor(VUD::Document& document, VUD::PageNumber n)
{
    for (const VUD::Token* t = WordProcessorChain(document, n); t; t = t->pNext)
        std::printf("%u\t%d\t%d\t%c\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s\n", n, t->iRow, t->iColumn, Kind(*t), t->iBlock,
                    t->iWordTable, t->iColParCount, t->iColParColumn, t->iColParState, t->iHeadFoot, t->iAlignment,
                    TextOf(*t).c_str());
}

// Mode colpars: the column paragraphs the word-processor road saved.
void PrintColumnParagraphs(VUD::Document& document, VUD::PageNumber n)
{
    WordProcessorChain(document, n);
    const VUD::Page::Ptr page = document.GetPage(n);
    if (!page->PageTokenizer)
        return;
    const auto& saved = page->PageTokenizer->vColParColumns;
    for (std::size_t p = 0; p < saved.size(); ++p)
        for (std::size_t c = 0; c < saved[p].size(); ++c)
            std::printf("%u\t%zu\t%zu\t%d\t%d\n", n, p + 1, c + 1, saved[p][c].iLeft, saved[p][c].iWidth);
}

// One function per mode; each prints one page that is drawn and marked.
// `prepare`, when given, readies the opened document before any page.
struct Mode {
    const char* name;
    void (*print)(VUD::Document& document, VUD::PageNumber page);
    void (*prepare)(VUD::Document& document);
};
const Mode kModes[] = {
    {"tokens", PrintTokens, nullptr},
    {"blocks", PrintBlocks, nullptr},
    {"read", PrintRead, nullptr},
    {"cells", PrintCells, PrepareCells},
    {"read-wp", PrintWordProcessor, PrepareWordProcessor},
    {"colpars", PrintColumnParagraphs, PrepareWordProcessor},
};

const Mode* FindMode(const std::string& name)
{
    for (const Mode& mode : kModes)
        if (name == mode.name)
            return &mode;
    return nullptr;
}

bool ParsePage(const char* text, unsigned long& value)
{
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end && *end == '\0' && end != text && value > 0 && text[0] != '-';
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    unsigned long first = 1;
    unsigned long last = 0;
    bool timing = false;
    VUDSupport::OptionPairs options;
    std::string modeName;
    std::string file;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-f" && hasValue) {
            if (!ParsePage(argv[++i], first))
                return Usage();
        } else if (arg == "-l" && hasValue) {
            if (!ParsePage(argv[++i], last))
                return Usage();
        } else if (arg == "-opt" && hasValue) {
            if (!VUDSupport::AddOption(argv[++i], options))
                return Usage();
        } else if (arg == "-timing") {
            timing = true;
        } else if (arg == "-spreadsheet") {
            g_spreadsheet = true;
        } else if (arg == "-template" && hasValue) {
            g_Reading.templateFile = argv[++i];
        } else if (arg == "-headfoot") {
            g_Reading.headFoot = true;
        } else if ((arg == "-header" || arg == "-footer") && hasValue) {
            std::u16string text;
            VUD::U8ToU16(argv[++i], text);
            (arg == "-header" ? g_Reading.headers : g_Reading.footers).push_back(text);
        } else {
            return Usage();
        }
    }
    if (argc - i != 2)
        return Usage();
    modeName = argv[i];
    file = argv[i + 1];
    const Mode* mode = FindMode(modeName);
    if (!mode || file.empty() || (last != 0 && last < first))
        return Usage();

    VUDSupport::EngineSession engine("vudlayout");
    if (!engine.Started())
        return 1;
    return VUDSupport::RunReportingErrors("vudlayout", [&]() {
        const VUD::Options settings = VUDSupport::MakeOptions(options);
        const std::unique_ptr<VUD::Document> document = VUDSupport::OpenConversionDocument(file, settings, "");
        const unsigned long count = document->GetPagesNum();
        const unsigned long end = last == 0 || last > count ? count : last;
        document->SelectAllPages();
        if (mode->prepare)
            mode->prepare(*document);
        int status = 0;
        for (unsigned long n = first; n <= end; ++n) {
            const auto page = static_cast<VUD::PageNumber>(n);
            const auto started = std::chrono::steady_clock::now();
            const int result = VUDSupport::RunReportingErrors("vudlayout", [&]() {
                document->Drawer->DrawSelectedPage(page, true, false, nullptr, settings.GetFormConversionMethod1());
                document->MarkAllSelectedTokens(page);
                mode->print(*document, page);
                document->GetPage(page)->Flush(true, true);
                return 0;
            });
            if (result != 0)
                status = 1;
            if (timing) {
                const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
                std::fprintf(stderr, "timing\t%lu\t%.3f\n", n, spent.count());
            }
        }
        std::fflush(stdout);
        return status;
    });
}
