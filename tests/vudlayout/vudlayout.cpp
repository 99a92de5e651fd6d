// vudlayout: prints what layout analysis makes of the pages of a PDF or a
// plain-text file (a name ending in ".txt"), one tab-separated record per
// line, in the "C" locale.
//
//   vudlayout [-f FIRST] [-l LAST] [-opt NAME=VALUE]... [-spreadsheet] [-timing]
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

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Corvanta;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vudlayout [-f FIRST] [-l LAST] [-opt NAME=VALUE]... [-spreadsheet] [-timing] MODE "
                         "FILE\n"
                         "modes: tokens blocks\n");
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

// One function per mode; each prints one page that is drawn and marked.
struct Mode {
    const char* name;
    void (*print)(VUD::Document& document, VUD::PageNumber page);
};
const Mode kModes[] = {
    {"tokens", PrintTokens},
    {"blocks", PrintBlocks},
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
