// Text tokens over the text corpus as Ghostscript writes it and as cairo
// writes it again: every text token's fill colour set to red, from the last
// token back to the first, saved; the result passes qpdf --check, renders
// (pdftoppm) unlike the original only at pixels that the text covers (those
// that erasing every string changes), reads back red after reopening, and
// the same edits undone render exactly as the original. The placement of
// every token starts where pdftotext -bbox puts a word. Skipped when gs,
// pdftocairo, qpdf, pdftoppm or pdftotext is missing.

#include "TextCorpusProgram.h"
#include "TokenRealFiles.h"

#include "DOD/DAL/TextToken.h"

#include <cmath>
#include <regex>
#include <sstream>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

using CheckedTextToken = DAL::TextToken;

// A box as pdftotext -bbox prints it: y runs down from the top of the page, so yMin is the upper
// edge.
struct Word {
    double xMin, yMin, xMax, yMax;
};

class TextTokenRealFiles : public TokenRealFilesTest {
protected:
    // Every text-showing operator of every page, as tokens, in content order.
    static std::vector<std::shared_ptr<CheckedTextToken>> Tokens(const DAL::Core::Ptr& core, unsigned page)
    {
        // The tokens keep iterators into the operator list, and all of a page's tokens are
        // collected before the first edit. Those iterators therefore have to survive insertions
        // and erasures made through the other tokens.
        std::vector<std::shared_ptr<CheckedTextToken>> tokens;
        auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, page));
        auto& list = content->GetOperatorList();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it && (*it)->IsTextShowingOperator())
                tokens.push_back(std::make_shared<CheckedTextToken>(core, content, it));
        return tokens;
    }

    // Reads the output line by line and files words under the page element seen last. Pages count
    // from 1, and `heights` is filled on the way. A page without words gets a height but no entry
    // in the returned map.
    static std::map<int, std::vector<Word>> WordBoxes(const std::string& html, std::map<int, double>& heights)
    {
        std::map<int, std::vector<Word>> pages;
        std::istringstream lines(html);
        const std::regex pageLine(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
        const std::regex wordLine(
            R"re(<word xMin="([0-9.-]+)" yMin="([0-9.-]+)" xMax="([0-9.-]+)" yMax="([0-9.-]+)">)re");
        int page = 0;
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, pageLine)) {
                heights[++page] = std::stod(m[2]);
            } else if (std::regex_search(line, m, wordLine)) {
                pages[page].push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
            }
        }
        return pages;
    }
};

// Whether the text of the token at `key` follows straight on from the
// string shown before it, with no move in between: pdftotext may then take
// both into one word.
bool ContinuesTheLine(const DAL::Content::OperatorList& list, DAL::Content::OperatorList::const_iterator key)
{
    using namespace ADP::Content;
    // The quote operators move to the next line before they show their text, so they start a line
    // whatever came before.
    const std::int32_t type = (*key)->GetTypeId();
    if (type != OP_Tj && type != OP_TJ)
        return false;
    // Walks back from the operator before `key` to the nearest one that decides. In "(A) Tj (B)
    // Tj" the walk from B meets a string and returns true; in "(A) Tj 0 -14 Td (B) Tj" it meets
    // the Td first and returns false. Operators such as Tf or Tc are passed over, as they do not
    // move the text position.
    while (key != list.begin()) {
        --key;
        if (!*key)
            continue;
        const std::int32_t t = (*key)->GetTypeId();
        if ((*key)->IsTextShowingOperator())
            return true;
        if (t == OP_BT || t == OP_Td || t == OP_TD || t == OP_Tm || t == OP_T_star)
            return false;
    }
    return false;
}

// Also true when the first string is empty. In both cases no word need start at the token's
// placement, so the caller skips it.
bool StartsWithSpace(const ADP::Content::Operator& op)
{
    using namespace ADP::Content;
    std::string first;
    switch (op.GetTypeId()) {
    case OP_Tj:
        first = static_cast<const Operator_Tj&>(op).text;
        break;
    case OP_SingleQuote:
        first = static_cast<const Operator_SingleQuote&>(op).text;
        break;
    case OP_DoubleQuote:
        first = static_cast<const Operator_DoubleQuote&>(op).text;
        break;
    default:
        // The cast relies on the caller passing text-showing operators, which leaves TJ as the
        // remaining type. Numbers in front are passed over: [-100 (A)] gives "A".
        for (const auto& item : static_cast<const Operator_TJ&>(op).items)
            if (!item.isNumber) {
                first = item.text;
                break;
            }
    }
    return first.empty() || first[0] == ' ';
}

TEST_P(TextTokenRealFiles, RedTextSavesRendersReadsBackAndUndoes)
{
    const std::string original = Make(kTextProgram);
    const std::string bytes = Corvanta::TestSupport::ReadFile(original);
    const std::vector<unsigned> pages = Pages(original);
    ASSERT_FALSE(pages.empty());
    const std::vector<double> red{1, 0, 0};

    // Red text, saved; the same edits undone, saved; every string erased.
    std::string& edited = NewFile();
    // These references are written to after further NewFile calls in the loop, so the strings must
    // stay where they are when more files are added.
    std::string& undone = NewFile();
    std::string& erased = NewFile();
    std::size_t count = 0;
    try {
        for (int pass = 0; pass < 3; ++pass) {
            // Each pass opens a fresh copy of the same bytes, so no edit carries over from one
            // pass to the next.
            DAL::Document document(Over(NewFile(bytes)), nullptr, DAL::DocumentOptions{10, false});
            auto core = document.GetCore();
            // The state that Undo returns to in the second pass; it has to be taken before the
            // first edit.
            core->TakeSnapshot();
            for (unsigned page : pages) {
                auto tokens = Tokens(core, page);
                if (pass == 0)
                    count += tokens.size();
                for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
                    if (pass == 2)
                        (*it)->GetContent()->EraseOperator((*it)->GetKeyOperator());
                    else
                        (*it)->SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, red);
                }
            }
            if (pass == 1)
                core->Undo(false);
            document.SaveTo(Over(pass == 0 ? edited : pass == 1 ? undone : erased));
        }
    } catch (const Error& e) {
        FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
    }
    // Without a few tokens the comparisons below would pass with nothing tested.
    ASSERT_GT(count, 3u);
    const std::string editedPath = Path("edited.pdf"), undonePath = Path("undone.pdf"), erasedPath = Path("erased.pdf");
    WriteFile(editedPath, edited);
    WriteFile(undonePath, undone);
    WriteFile(erasedPath, erased);
    EXPECT_TRUE(Run({"qpdf", "--check", editedPath}));

    bool changed = false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        // `pages` holds the references used to open page objects, while the rendering tools take
        // page numbers counted from 1.
        const unsigned number = static_cast<unsigned>(i + 1);
        const std::string before = Render(original, number);
        // Within this loop `red` is the rendering of the edited file and hides the colour vector
        // of the same name.
        const std::string red = Render(editedPath, number);
        const std::string noText = Render(erasedPath, number);
        // The loop below compares three bytes at the same offset as one pixel, which needs
        // renderings of equal size.
        ASSERT_EQ(before.size(), red.size());
        ASSERT_EQ(before.size(), noText.size());
        std::size_t outside = 0;
        for (std::size_t p = 0; p + 2 < before.size(); p += 3) {
            const bool differs = before.compare(p, 3, red, p, 3) != 0;
            const bool text = before.compare(p, 3, noText, p, 3) != 0;
            changed = changed || differs;
            // Counts a pixel when the red edit changed it but erasing the text does not. A glyph
            // pixel turned red differs in both comparisons and adds 0; a background pixel that
            // changed adds 1.
            outside += differs && !text;
        }
        EXPECT_EQ(outside, 0u) << "pixels changed where no text is drawn";
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both images on failure.
        EXPECT_TRUE(Render(undonePath, number) == before) << "undone edits render unlike the original";
    }
    // Checked once over all pages, since a page without text may rightly stay the same.
    EXPECT_TRUE(changed);

    // Read back after reopening.
    try {
        DAL::Document document(Over(NewFile(edited)), nullptr, DAL::DocumentOptions{10, false});
        std::size_t read = 0;
        // Page references are looked up again in the edited file, so nothing depends on their
        // surviving the save.
        for (unsigned page : Pages(editedPath))
            for (const auto& token : Tokens(document.GetCore(), page)) {
                std::vector<double> colour;
                token->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, colour);
                ASSERT_EQ(colour.size(), 3u);
                EXPECT_NEAR(colour[0], 1, 0.01);
                EXPECT_NEAR(colour[1], 0, 0.01);
                EXPECT_NEAR(colour[2], 0, 0.01);
                ++read;
            }
        // Equal counts show that saving neither lost nor added a text-showing operator.
        EXPECT_EQ(read, count);
    } catch (const Error& e) {
        FAIL() << "reading back failed with " << e.Code() << " raised in " << e.entries[0].function;
    }
}

TEST_P(TextTokenRealFiles, PlacementsStartWhereTheWordsStart)
{
    const std::string original = Make(kTextProgram);
    const std::string html = Path("words.html");
    ASSERT_TRUE(Run({"pdftotext", "-bbox", original, html}));
    std::map<int, double> heights;
    const auto words = WordBoxes(Corvanta::TestSupport::ReadFile(html), heights);
    const std::vector<unsigned> pages = Pages(original);
    std::size_t checked = 0;
    try {
        auto core = OpenCore(Corvanta::TestSupport::ReadFile(original));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const int number = static_cast<int>(i + 1);
            for (const auto& token : Tokens(core, pages[i])) {
                if (StartsWithSpace(**token->GetKeyOperator()))
                    continue;
                const Matrix placement = token->GetTMCTMCacheRef().GetMatrix();
                // The placement measures y up from the bottom of the page, pdftotext down from the
                // top. On a page 300 high, a baseline at 266 becomes 34.
                const double x = placement.e, y = heights[number] - placement.f;
                const bool continues =
                    ContinuesTheLine(token->GetContent()->GetOperatorList(), token->GetKeyOperator());
                bool found = false;
                for (const Word& w : words.at(number)) {
                    const bool onLine = y >= w.yMin - 0.5 && y <= w.yMax + 0.5;
                    const bool starts = std::fabs(w.xMin - x) <= 0.5;
                    // A string that continues the line may begin in the middle of a word. With a
                    // word from 20 to 60 and x at 35, `starts` fails, and the match counts only if
                    // `continues` is true.
                    const bool inside = continues && x >= w.xMin - 0.5 && x <= w.xMax + 0.5;
                    found = found || (onLine && (starts || inside));
                }
                EXPECT_TRUE(found) << "page " << number << ": no word starts at " << x << ", " << y;
                ++checked;
            }
        }
    } catch (const Error& e) {
        FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
    }
    // Skipped tokens are not counted, so this fails if too few placements were really compared.
    EXPECT_GT(checked, 3u);
}

INSTANTIATE_TEST_SUITE_P(Corpus, TextTokenRealFiles, ::testing::Values(false, true), TokenRealFilesName);

} // namespace
