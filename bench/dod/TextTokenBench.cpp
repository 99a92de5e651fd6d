// Finding text tokens (at a point, inside a rectangle) and grouping them
// into paragraphs on a page of many text-showing operators in one text
// object, the case where a search back from each token to its font would
// make the work grow with the square of the page.
//
// "Warm" runs find the text placements already cached in the operators (as
// on every call after the first); "cold" runs clear them first, so that the
// walk computes them too.
//
// The bounds of every text token, asked token by token as a caller goes
// through them, on a page just loaded and after an edit: one walk of the
// list serves all tokens, so the time grows linearly with their number
// (the complexity line of the report), where a search back from each token
// made it grow with its square.

#include "BenchLayer.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Core.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;

namespace {

// `count` text-showing operators: rows of ten words, each word a Tj of its
// own, every tenth word a TJ with kerning; one font set once.
std::string ManyStrings(int count)
{
    std::string c = "q 0 g BT /F1 10 Tf 12 TL 72 " + std::to_string(12 * (count / 10) + 72) + " Td\n";
    c.reserve(static_cast<std::size_t>(count) * 24);
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0)
            c += "T* ";
        if (i % 10 == 9)
            c += "[(wo) -20 (rd)] TJ\n";
        else
            c += "(word ) Tj ";
    }
    c += "ET Q\n";
    return c;
}

struct Page {
    DAL::Core::Ptr core;
    DAL::Content::Ptr content;
    std::string file;
};

std::unique_ptr<Page> OpenPage(int count)
{
    static CorvantaBench::DALLayer layer;
    const std::string content = ManyStrings(count);
    auto page = std::make_unique<Page>();
    page->file = CorvantaBench::ClassicFile(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
         ">> >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
    page->core =
        std::make_shared<DAL::Core>(std::make_shared<IO::StringBuffer>(page->file), nullptr, DAL::DocumentOptions());
    ADP::Dictionary_PagePtr dictionary(page->core->TypedDocument.GetObjectPtr(std::make_shared<COS::Object>(3, 0)));
    page->content = page->core->GetContent(dictionary);
    return page;
}

void ClearPlacements(DAL::Content& content)
{
    for (auto* op : content.GetOperatorList())
        if (op && op->IsTextShowingOperator())
            static_cast<ADP::Content::TextShowingOperator*>(op)->tmCtmValid = false;
}

template <typename Run> void Measure(benchmark::State& state, bool cold, Run run)
{
    auto page = OpenPage(static_cast<int>(state.range(0)));
    DAL::ContentEditor editor(page->core, page->content);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            ClearPlacements(*page->content);
            state.ResumeTiming();
        }
        run(editor);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void AtPoint(benchmark::State& state, bool cold)
{
    std::vector<DAL::TextToken::Ptr> texts;
    std::vector<DAL::VectorToken::Ptr> vectors;
    std::vector<DAL::ImageToken::Ptr> images;
    Measure(state, cold, [&](DAL::ContentEditor& editor) {
        editor.GetAllTokens(80, 80, texts, vectors, images);
        benchmark::DoNotOptimize(texts.data());
    });
}

void BM_GetAllTokensAtPointWarm(benchmark::State& state)
{
    AtPoint(state, false);
}
void BM_GetAllTokensAtPointCold(benchmark::State& state)
{
    AtPoint(state, true);
}

// For comparison: each token's own hit test, which searches back from the
// token for its font and text state.
void BM_EachTokensOwnHitTest(benchmark::State& state)
{
    Measure(state, false, [&](DAL::ContentEditor& editor) {
        const std::uint32_t count = editor.GetNumberOfTextTokens();
        std::uint32_t hits = 0;
        for (std::uint32_t i = 0; i < count; ++i)
            hits += editor.GetTextToken(i)->IsInside(80, 80);
        benchmark::DoNotOptimize(hits);
    });
}

void BM_GetAllTokensInRectangle(benchmark::State& state)
{
    std::vector<DAL::TextToken::Ptr> texts;
    std::vector<DAL::VectorToken::Ptr> vectors;
    std::vector<DAL::ImageToken::Ptr> images;
    Measure(state, false, [&](DAL::ContentEditor& editor) {
        editor.GetAllTokens(DAL::Point{0, 0}, DAL::Point{612, 792}, texts, vectors, images);
        benchmark::DoNotOptimize(texts.data());
    });
}

void Paragraphs(benchmark::State& state, bool cold)
{
    std::vector<DAL::Paragraph::Ptr> paragraphs;
    DAL::RecognizingParams params;
    Measure(state, cold, [&](DAL::ContentEditor& editor) {
        editor.GetParagraphs(params, paragraphs);
        benchmark::DoNotOptimize(paragraphs.data());
    });
}

void BM_GetParagraphsWarm(benchmark::State& state)
{
    Paragraphs(state, false);
}
void BM_GetParagraphsCold(benchmark::State& state)
{
    Paragraphs(state, true);
}

// Every text token's bounds through GetTextToken(i), on a page just opened
// (placements, states and the token index not yet cached).
void BM_BoundsOfEveryTextToken(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<Page> page;
    for (auto _ : state) {
        state.PauseTiming();
        page.reset();
        page = OpenPage(count);
        state.ResumeTiming();
        DAL::ContentEditor editor(page->core, page->content);
        double right = 0;
        const std::uint32_t tokens = editor.GetNumberOfTextTokens();
        for (std::uint32_t i = 0; i < tokens; ++i) {
            DAL::RectangleDoubles r;
            editor.GetTextToken(i)->GetBoundingRectangle(r);
            right += r.x2;
        }
        benchmark::DoNotOptimize(right);
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// The same after each edit of the list: the font size of the first token
// set (a Tf before it and one restoring the size after it), then every
// bound again.
void BM_BoundsOfEveryTextTokenAfterAnEdit(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto page = OpenPage(count);
    DAL::ContentEditor editor(page->core, page->content);
    double size = 10;
    for (auto _ : state) {
        size = size == 10 ? 11 : 10;
        editor.GetTextToken(0)->SetFontSize(size);
        double right = 0;
        const std::uint32_t tokens = editor.GetNumberOfTextTokens();
        for (std::uint32_t i = 0; i < tokens; ++i) {
            DAL::RectangleDoubles r;
            editor.GetTextToken(i)->GetBoundingRectangle(r);
            right += r.x2;
        }
        benchmark::DoNotOptimize(right);
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

} // namespace

BENCHMARK(BM_GetAllTokensAtPointWarm)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetAllTokensAtPointCold)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EachTokensOwnHitTest)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetAllTokensInRectangle)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetParagraphsWarm)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetParagraphsCold)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundsOfEveryTextToken)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundsOfEveryTextTokenAfterAnEdit)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
