// The page tree of a document of 10,000 pages, flat (one node) and as a
// balanced tree (nodes of ten kids): the page count from a fresh walk, every
// page by number, every page's number, and an insertion, a deletion and a
// move in the middle.

#include "BenchLayer.h"

#include "DOD/DAL/Document.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

// Builds one PDF file in memory for each tree shape and times page lookups and edits on documents
// opened from them. GetSetting makes both files once, for the first benchmark that asks, and each
// benchmark opens its own document before its timed loop, so neither building nor opening is
// measured. Setting keeps a single working copy of the bytes, which the next Open overwrites, so
// one document may be open at a time.
constexpr std::uint32_t kPages = 10000;

// A classic file of kPages pages; balanced: nodes of ten kids, else one node.
std::string TreeFile(bool balanced)
{
    std::string data = "%PDF-1.4\n";
    std::vector<std::size_t> offsets(1, 0);
    const auto object = [&](int n, const std::string& body) {
        // Numbers do not arrive in order, as a parent takes its number before its kids and is
        // written after them; the table grows to n and the lower slots are filled later.
        if (offsets.size() <= static_cast<std::size_t>(n))
            offsets.resize(n + 1, 0);
        offsets[n] = data.size();
        data += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(3, "<< /Length 0 >>\nstream\n\nendstream");
    int next = 4;
    const int levels = balanced ? 4 : 1;
    const int fanout = balanced ? 10 : static_cast<int>(kPages);
    // A node's object is written after its kids, once the list of their numbers is complete. The
    // recursion goes through a std::function because a lambda cannot name itself.
    std::function<void(int, int, int)> node = [&](int self, int parent, int level) {
        std::string kids;
        for (int i = 0; i < fanout; ++i) {
            const int kid = next++;
            kids += std::to_string(kid) + " 0 R ";
            if (level + 1 == levels)
                object(kid, "<< /Type /Page /Parent " + std::to_string(self) + " 0 R /Contents 3 0 R >>");
            else
                node(kid, self, level + 1);
        }
        // Pages below this node: the fanout to the power of the levels left, so 10 * 10 * 10 * 10
        // = 10,000 at the balanced root and 10 at level 3.
        int count = 1;
        for (int l = level; l < levels; ++l)
            count *= fanout;
        object(self, "<< /Type /Pages " + (parent ? "/Parent " + std::to_string(parent) + " 0 R " : std::string()) +
                         "/Kids [" + kids + "] /Count " + std::to_string(count) + " /MediaBox [0 0 612 792] >>");
    };
    node(2, 0, 0);
    const std::size_t xref = data.size();
    data += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    char line[32];
    for (std::size_t n = 1; n < offsets.size(); ++n) {
        // An entry of a classic table must be exactly 20 bytes long; the space before the newline
        // makes up the count.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n]);
        data += line;
    }
    data += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return data;
}

class Setting {
public:
    Setting() : m_flat(TreeFile(false)), m_balanced(TreeFile(true)) {}
    std::shared_ptr<DAL::Document> Open(bool balanced)
    {
        // A fresh copy for each document, so that changes made through one cannot reach the next.
        // It is a member because it must outlive the document reading it.
        m_copy = balanced ? m_balanced : m_flat;
        return std::make_shared<DAL::Document>(std::make_shared<IO::StringBuffer>(m_copy), nullptr,
                                               DAL::DocumentOptions{0, false});
    }

private:
    CorvantaBench::DALLayer m_layer;
    std::string m_flat;
    std::string m_balanced;
    std::string m_copy;
};

Setting& GetSetting()
{
    static Setting setting;
    return setting;
}

void BM_PageCount(benchmark::State& state)
{
    auto doc = GetSetting().Open(state.range(0) != 0);
    for (auto _ : state) {
        doc->GetCore()->DropPageIndex();
        benchmark::DoNotOptimize(doc->GetPageCount());
    }
}

void BM_EveryPageByNumber(benchmark::State& state)
{
    auto doc = GetSetting().Open(state.range(0) != 0);
    for (auto _ : state)
        for (std::uint32_t n = 1; n <= kPages; ++n)
            benchmark::DoNotOptimize(doc->GetPage(n));
    state.SetItemsProcessed(state.iterations() * kPages);
}

void BM_EveryPageNumber(benchmark::State& state)
{
    auto doc = GetSetting().Open(state.range(0) != 0);
    const std::vector<DAL::Page::Ptr> pages = doc->GetPages();
    for (auto _ : state)
        for (const DAL::Page::Ptr& page : pages)
            benchmark::DoNotOptimize(page->GetPageNo());
    state.SetItemsProcessed(state.iterations() * kPages);
}

void BM_InsertDeleteMoveInTheMiddle(benchmark::State& state)
{
    auto doc = GetSetting().Open(state.range(0) != 0);
    for (auto _ : state) {
        // One page comes in and one goes out, so the count is 10,000 again after each pass, though
        // the order of the pages keeps changing. With integer division the move is from 3333 to
        // 6666.
        doc->AddPage(kPages / 2);
        doc->MovePage(kPages / 3, 2 * kPages / 3);
        doc->DeletePage(kPages / 2 + 1);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}

BENCHMARK(BM_PageCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryPageByNumber)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryPageNumber)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertDeleteMoveInTheMiddle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
