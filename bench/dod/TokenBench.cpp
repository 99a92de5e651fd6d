// Token edits on a page of 100,000 operators. Every edit finds the operator
// that sets a parameter for its token by walking back (skipping the q ... Q
// pairs closed before it) and tells whether a change would reach another
// drawing by walking forward to the end of the token's scope, so its cost
// grows with the distance to the page's ends. The argument is where the
// edited token stands, in per cent of the page: the numbers tell whether an
// index of q/Q pairs would be worth having. Each edit is undone outside the
// timing, so every iteration edits the same page.

#include "BenchLayer.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/VectorToken.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

constexpr std::size_t kOperators = 100000;

// The document access layer, started once for every benchmark here.
void StartLayer()
{
    static CorvantaBench::DALLayer layer;
}

// A page as drawing programs write one: blocks of q, cm, colour, a path of
// five operators and its painting operator, Q (10 operators), alternating
// with paths drawn at the top level with a colour of their own (8
// operators), so the walks meet many closed pairs and many drawings.
class TokenSetting {
public:
    TokenSetting()
    {
        StartLayer();
        DAL::Document document(DAL::DocumentOptions{});
        auto core = document.GetCore();
        ADP::Dictionary_PagePtr page = core->Catalog->m_Pages->m_Kids[0].Value2;
        std::string text;
        std::size_t operators = 0;
        for (std::size_t i = 0; operators < kOperators; ++i) {
            const std::string x = std::to_string(i % 500), y = std::to_string(i % 700);
            text += "q 1 0 0 1 " + x + " " + y + " cm 0 0 1 rg 0 0 m 10 0 l 10 10 l 0 10 l h f Q\n";
            text += "1 0 0 RG 2 w " + x + " " + y + " m 5 5 l 8 1 l h S\n";
            operators += 18;
        }
        page->m_ContentsStream.MarkModified();
        page->m_ContentsStream->Data = text;
        document.SaveTo(std::make_shared<IO::StringBuffer>(m_file));
    }
    const std::string& File() const { return m_file; }

private:
    std::string m_file;
};

// The page opened with its vector tokens at the top level (the stroked
// paths), in page order.
struct OpenPage {
    explicit OpenPage(std::string file)
        : bytes(std::move(file)),
          document(std::make_shared<IO::StringBuffer>(bytes), nullptr, DAL::DocumentOptions{10, false})
    {
        core = document.GetCore();
        content = core->GetContent(core->Catalog->m_Pages->m_Kids[0].Value2);
        auto& list = content->GetOperatorList();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it && (*it)->GetTypeId() == ADP::Content::OP_S)
                strokes.push_back(it);
    }
    // The stroked path at `percent` of the page.
    DAL::VectorToken Token(std::int64_t percent)
    {
        const std::size_t at = std::min(strokes.size() - 1, strokes.size() * static_cast<std::size_t>(percent) / 100);
        return DAL::VectorToken(core, content, strokes[at]);
    }

    std::string bytes;
    DAL::Document document;
    DAL::Core::Ptr core;
    DAL::Content::Ptr content;
    std::vector<DAL::Token::OpIt> strokes;
};

const std::string& PageFile()
{
    static TokenSetting setting;
    return setting.File();
}

template <typename Edit> void EditAndUndo(benchmark::State& state, Edit edit)
{
    OpenPage page(PageFile());
    DAL::VectorToken token = page.Token(state.range(0));
    for (auto _ : state) {
        page.core->TakeSnapshot();
        edit(token);
        state.PauseTiming();
        page.core->Undo(false);
        state.ResumeTiming();
    }
    // Undone insertions leave placeholders, so the list grows a little
    // while the operators drawn stay the same.
    std::size_t drawn = 0;
    for (const auto* op : page.content->GetOperatorList())
        drawn += op && op->GetTypeId() != ADP::Content::OP_NULL ? 1 : 0;
    state.counters["operators"] = static_cast<double>(drawn);
}

// A move: the backward search for the cm in force and the forward walk for
// the CTM's users, then a q, a cm and a Q inserted around the path.
void BM_TokenTranslate(benchmark::State& state)
{
    EditAndUndo(state, [](DAL::VectorToken& token) { token.Translate(3, 4); });
}
BENCHMARK(BM_TokenTranslate)->Arg(1)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);

// A colour: the backward searches for the colour space and the colour, and
// the forward walk from the operator found.
void BM_TokenStrokeColor(benchmark::State& state)
{
    EditAndUndo(state, [](DAL::VectorToken& token) { token.SetStrokeColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 1, 0}); });
}
BENCHMARK(BM_TokenStrokeColor)->Arg(1)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);

// A line width set inside the q/Q pair an earlier edit made: the searches
// stop at the pair.
void BM_TokenLineWidthAfterMove(benchmark::State& state)
{
    EditAndUndo(state, [](DAL::VectorToken& token) {
        token.Translate(3, 4);
        token.SetLineWidth(5);
    });
}
BENCHMARK(BM_TokenLineWidthAfterMove)->Arg(1)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);

// The searches alone, without an edit: what an index would replace. The
// backward search for the cm in force walks to the page's start (the
// paths at the top level have none), skipping every closed pair.
void BM_TokenBackwardSearch(benchmark::State& state)
{
    OpenPage page(PageFile());
    DAL::VectorToken token = page.Token(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(token.GetParamChangingOp(token.GetKeyOperator(), DAL::Token::GSP_CTM));
}
BENCHMARK(BM_TokenBackwardSearch)->Arg(1)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);

// The forward walk from the page's first operator up to the token, for a
// parameter that no operator of the page uses or sets: every operator in
// between is tested, every pair entered and left.
void BM_TokenForwardWalk(benchmark::State& state)
{
    OpenPage page(PageFile());
    DAL::VectorToken token = page.Token(state.range(0));
    const DAL::Token::OpIt first = page.content->GetOperatorList().begin();
    for (auto _ : state)
        benchmark::DoNotOptimize(token.IsGSParmSafeToChange(first, DAL::Token::GSP_TEXT_RISE, true));
}
BENCHMARK(BM_TokenForwardWalk)->Arg(1)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);

// The bounds of one path of many subpaths (triangles, every other one with a
// curved side), as a form's grid of boxes is drawn: the argument is the
// number of subpaths. The path is walked once, so the cost grows with it
// in proportion.
std::string PathFile(std::int64_t subpaths)
{
    StartLayer();
    DAL::Document document(DAL::DocumentOptions{});
    auto core = document.GetCore();
    ADP::Dictionary_PagePtr page = core->Catalog->m_Pages->m_Kids[0].Value2;
    std::string text;
    for (std::int64_t i = 0; i < subpaths; ++i) {
        const std::string x = std::to_string(i % 100 * 6), y = std::to_string(i / 100 % 100 * 6);
        text += x + " " + y + " m ";
        text += i % 2 ? "5 0 5 0 5 0 c " : "5 0 l ";
        text += "0 5 l h\n";
    }
    text += "S\n";
    page->m_ContentsStream.MarkModified();
    page->m_ContentsStream->Data = text;
    std::string file;
    document.SaveTo(std::make_shared<IO::StringBuffer>(file));
    return file;
}

void BM_TokenBoundsOfManySubpaths(benchmark::State& state)
{
    OpenPage page(PathFile(state.range(0)));
    DAL::VectorToken token(page.core, page.content, page.strokes.at(0));
    DAL::RectangleDoubles bounds;
    for (auto _ : state) {
        token.GetBoundingRectangle(bounds);
        benchmark::DoNotOptimize(bounds);
    }
}
BENCHMARK(BM_TokenBoundsOfManySubpaths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
