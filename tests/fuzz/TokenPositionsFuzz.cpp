// Token positions of random analysed pages: tokens anywhere on (and off) the
// page with random kinds, marks, rotations, paragraph and table numbers, row
// lines and column clusters, ruled tables, running-head options, and in the
// custom spreadsheet mode random sections with dividers at any position,
// split modes and even-page shifts. Both entry points and the spreadsheet
// placement must end in a chain or a clean VUD::Error; the sequential chain's
// links must agree. The leak checker of the sanitizer build reports tokens
// that a failed step left behind.

#include "converter/ConversionSection.h"
#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Section.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Corvanta::VUD;

namespace {

// A page of 612 by 792 with no picture behind it: Render reports an empty bitmap by a null buffer
// and zero sizes.
class FuzzPage : public Page {
public:
    FuzzPage(Document* document, PageNumber number) : Page(document, number)
    {
        Width = 612;
        Length = 792;
    }
    PixelBuffer Render(double, double, double, double, unsigned short, unsigned short, bool, unsigned int& width,
                       unsigned int& height, unsigned int& stride) override
    {
        width = height = stride = 0;
        return nullptr;
    }
};

// Two pages are created so that the chosen page can be odd or even, which the even-page shift in
// Structure depends on.
class FuzzDocument : public Document {
public:
    explicit FuzzDocument(const Options& options) : Document(DT_PDF, options)
    {
        for (PageNumber p = 1; p <= 2; ++p)
            Pages.push_back(std::make_shared<FuzzPage>(this, p));
    }
    void FlushResources() override {}
};

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    unsigned Byte() { return pos < size ? data[pos++] : 0u; }
    unsigned Pick(unsigned n) { return n ? Byte() % n : 0u; }
    // Of 16 choices, 13 give 0 to 767, on or near the page. The others give a far negative value,
    // a huge one, or a value from -255 to 0, since Pick draws a single byte even for 500.
    int Coordinate()
    {
        switch (Pick(16)) {
        case 0:
            return -100000;
        case 1:
            return INT_MAX / 2;
        case 2:
            return -static_cast<int>(Pick(500));
        default:
            return static_cast<int>(Byte() * 3 + Pick(3));
        }
    }
};

void Fail(const char* what)
{
    std::fprintf(stderr, "token positions check failed: %s\n", what);
    std::abort();
}

// A null head is an empty chain and passes. The head must have no predecessor, so a chain returned
// from its middle fails at once.
void CheckChain(const Token* head)
{
    const Token* prev = nullptr;
    std::size_t count = 0;
    for (const Token* t = head; t; t = t->pNext) {
        if (t->pPrev != prev)
            Fail("backward link of the sequential chain");
        if (++count > 100000)
            Fail("cycle in the sequential chain");
        if (t->sText.size() != t->vCharX.size() || t->sText.size() != t->vFontIds.size())
            Fail("vector lengths");
        prev = t;
    }
}

const char16_t kAlphabet[] = u"ab 1,.$()-/w";

// Fills the tokenizer with the state an analysis would have left: row lines, sections with column
// lines, and a linked chain of tokens. The values are drawn independently, so a token's row,
// section and marks need not agree with each other.
void BuildPage(Tokenizer& tokenizer, Document& document, Input& in)
{
    const std::shared_ptr<Font> font = std::make_shared<Font>();
    const FontID fonts[] = {document.OutputFonts.GetFontID(font, 10, 0xff000000u, false),
                            document.OutputFonts.GetFontID(font, 6, 0xff000000u, false)};
    tokenizer.pLineSorter = new LineSorter(true, in.Pick(2) == 0);
    for (unsigned k = in.Pick(12); k > 0; --k)
        tokenizer.pLineSorter->AddTokenLine(in.Coordinate(), 1, 0, 0, 10, in.Pick(2) == 0, 10, fonts[0]);
    const unsigned sections = 1 + in.Pick(4);
    tokenizer.vSections.assign(sections, nullptr);
    for (unsigned s = 0; s < sections; ++s) {
        // About one section in 24 stays null although tokens may still name it through iBlock.
        if (in.Pick(24) == 0)
            continue;
        tokenizer.vSections[s] = new ConversionSection(false);
        for (unsigned k = 1 + in.Pick(8); k > 0; --k)
            tokenizer.vSections[s]->LeftLines->AddTokenLine(in.Coordinate(), 1, 0, 0, 10, in.Pick(2) == 0, 10,
                                                            fonts[0]);
    }
    tokenizer.bRotatedLayout = in.Pick(4) == 0;
    Token* last = nullptr;
    for (unsigned n = 1 + in.Pick(40); n > 0; --n) {
        const float left = static_cast<float>(in.Coordinate());
        const float bottom = static_cast<float>(in.Coordinate());
        const float step = static_cast<float>(in.Pick(12));
        const Token::Type type = in.Pick(10) == 0 ? Token::Image : Token::Text;
        Token* t = new Token(type, left, bottom, left, bottom - 1.0f - static_cast<float>(in.Pick(20)), false);
        // Images get no characters, so their text, font and position vectors stay empty and equal
        // in length.
        const unsigned length = type == Token::Text ? in.Pick(10) : 0;
        for (unsigned k = 0; k < length; ++k)
            t->PushBackChar(kAlphabet[in.Pick(sizeof(kAlphabet) / 2 - 1)], fonts[in.Pick(2)],
                            left + step * static_cast<float>(k), false);
        // With left = 30, step 5 and 3 characters, these stand at 30, 35 and 40 and the right edge
        // is 45 to 47. A step of 0 stacks them all on one position.
        t->fXMax = t->fXMaxRaw = t->fXMaxClosed = left + step * static_cast<float>(length) + in.Pick(3);
        t->fAvgCharWidth = step;
        t->dFontSize = in.Pick(4) == 0 ? 24.0 : 10.0;
        t->bEmpty = in.Pick(8) == 0;
        t->bActive = in.Pick(6) != 0;
        t->bInParagraph = in.Pick(2) == 0;
        t->bInColumnParagraph = in.Pick(8) == 0;
        t->bIsNumber = in.Pick(16) == 0;
        // Now and then a table number without section.
        t->iBlock = in.Pick(40) == 0 ? static_cast<int>(sections) : static_cast<int>(in.Pick(sections));
        // Pick(4) * 90 - 90 yields -90, 0, 90 or 180.
        t->iRotation = in.Pick(6) == 0 ? static_cast<int>(in.Pick(4)) * 90 - 90 : 0;
        t->pPrev = last;
        // A third of the tokens start a new run in stream order, while pPrev still joins the whole
        // chain.
        t->pPrevInStream = in.Pick(3) == 0 ? nullptr : last;
        (last ? last->pNext : tokenizer.pFirst) = t;
        last = t;
    }
    tokenizer.pCurrent = last;
}

// Adds up to two tables of 0 to 5 lines each way, neither sorted nor required to cross. Each line
// is given as start, end and its position on the other axis.
void RuledTables(Page& page, Input& in)
{
    for (unsigned n = in.Pick(3); n > 0; --n) {
        VGTable table;
        const unsigned rows = in.Pick(6), columns = in.Pick(6);
        for (unsigned k = 0; k < rows; ++k) {
            const double x = in.Coordinate();
            table.HorLines.push_back({x, x + in.Pick(400), static_cast<double>(in.Coordinate()), -1, 0});
        }
        for (unsigned k = 0; k < columns; ++k) {
            const double y = in.Coordinate();
            table.VertLines.push_back({y, y + in.Pick(400), static_cast<double>(in.Coordinate()), -1, 0});
        }
        // Normally the index of the last line, or -1 without lines. One time in eight it points 3
        // further: with 4 rows it is 6 instead of 3, past the end of HorLines.
        table.LastHorLine = static_cast<int>(rows) - 1 + (in.Pick(8) == 0 ? 3 : 0);
        table.LastVertLine = static_cast<int>(columns) - 1;
        page.VGTables.push_back(table);
    }
}

// Replaces the sections and range settings in RangeCSData, which must already exist when this is
// called.
void Structure(Page& page, Input& in)
{
    auto& sections = page.RangeCSData->Sections;
    sections.clear();
    // Tops never decrease, but an added 0 puts two sections at the same height.
    int top = 0;
    for (unsigned n = 1 + in.Pick(4); n > 0; --n) {
        auto section = std::make_shared<Section>(top);
        // One section in ten has no dividers at all; the others have 1 to 8, the first at 0 and
        // the rest in random order.
        const unsigned lines = in.Pick(10) == 0 ? 0 : 1 + in.Pick(8);
        for (unsigned k = 0; k < lines; ++k)
            section->VertLines.emplace_back(k == 0 ? 0 : in.Coordinate(),
                                            in.Pick(5) == 0 ? VertLine::Skip : VertLine::Default);
        sections.push_back(section);
        top += static_cast<int>(in.Pick(300));
    }
    page.RangeCSData->RangeProps.SetSplitMode(static_cast<PageRangeProps::SplitMode>(in.Pick(5)));
    // Pick returns at most 255 here, so the shift lies between -200 and 55.
    page.RangeCSData->RangeProps.ShiftEvenPages = static_cast<int>(in.Pick(401)) - 200;
    page.RangeCSData->RangeProps.UseHeader = in.Pick(2) == 0;
    page.RangeCSData->RangeProps.UseFooter = in.Pick(2) == 0;
    page.RangeCSData->RangeProps.HeaderPos = static_cast<int>(in.Pick(200));
    // The header position is at most 199 and the footer position at least 200, so the two never
    // cross.
    page.RangeCSData->RangeProps.FooterPos = 200 + static_cast<int>(in.Pick(600));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in{data, size};
    Options options;
    // The options are drawn before the document is built because its constructor takes them.
    options.SetDeleteTokSections(in.Pick(2) == 0);
    options.SetAddHeader(in.Pick(2) == 0);
    options.SetAddFooter(in.Pick(2) == 0);
    options.SetAutoHeader(in.Pick(2) == 0);
    options.SetMSWordTables(in.Pick(4) != 0);
    FuzzDocument document(options);
    // Both texts can be spelled with kAlphabet, so random tokens have a real chance of matching a
    // running head.
    document.HeaderTexts = {u"ab", u"1"};
    const PageNumber number = 1 + in.Pick(2);
    Page::Ptr page = document.GetPage(number);
    page->Load();
    Tokenizer& tokenizer = *page->PageTokenizer;
    BuildPage(tokenizer, document, in);
    RuledTables(*page, in);

    // Only the engine's own Error is swallowed. A failed chain check aborts instead of throwing,
    // so it cannot pass for a refusal.
    const auto attempt = [](auto step) {
        try {
            step();
        } catch (const Error&) {
            // A clean refusal.
        }
    };
    // The three attempts share one tokenizer, so each later one starts from what the earlier ones
    // left, even after a refusal. For the same reason pSecondChain is checked after each attempt
    // and not just after a success.
    attempt([&] { CheckChain(tokenizer.CalculateTokenPositions(nullptr, in.Pick(2) == 0)); });
    CheckChain(tokenizer.pSecondChain);
    attempt([&] { CheckChain(tokenizer.CalculateTokenPositionsNew(0, page, in.Pick(2) == 0)); });
    CheckChain(tokenizer.pSecondChain);
    attempt([&] {
        // This has to come first: Structure writes through RangeCSData, and its random sections
        // then replace the forecast ones before the placement reads them.
        document.CreateCSStructs(Document::ForecastNone);
        Structure(*page, in);
        CheckChain(tokenizer.CalculateTokenPositions(page, false));
    });
    CheckChain(tokenizer.pSecondChain);
    return 0;
}
