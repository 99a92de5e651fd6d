// The document core on a page of a million operators: opening the file,
// loading the page's content, editing it (one operator in a thousand
// erased, as many inserted) under an undo step, and saving into a new
// stream, counted in operators per second.

#include "BenchLayer.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

constexpr std::size_t kOperators = 1000000;

class CoreSetting {
public:
    CoreSetting()
    {
        // A new document whose one page draws kOperators / 2 rectangles.
        DAL::Document document(DAL::DocumentOptions{});
        auto core = document.GetCore();
        ADP::Dictionary_PagePtr page = core->Catalog->m_Pages->m_Kids[0].Value2;
        std::string text;
        for (std::size_t i = 0; i < kOperators / 2; ++i)
            text += std::to_string(i % 500) + " 0 1 1 re f\n";
        page->m_ContentsStream.MarkModified();
        page->m_ContentsStream->Data = text;
        document.SaveTo(std::make_shared<IO::StringBuffer>(m_file));
    }
    const std::string& File() const { return m_file; }

private:
    CorvantaBench::DALLayer m_layer;
    std::string m_file;
};

void BM_CoreLoadEditSave(benchmark::State& state)
{
    static CoreSetting setting;
    for (auto _ : state) {
        std::string file = setting.File();
        DAL::Document document(std::make_shared<IO::StringBuffer>(file), nullptr, DAL::DocumentOptions{10, false});
        auto core = document.GetCore();
        ADP::Dictionary_PagePtr page = core->Catalog->m_Pages->m_Kids[0].Value2;
        auto content = core->GetContent(page);
        document.TakeSnapshot();
        auto& list = content->GetOperatorList();
        std::size_t i = 0;
        for (auto it = list.begin(); it != list.end(); ++it, ++i) {
            if (i % 1000 == 0)
                content->EraseOperator(it);
            else if (i % 1000 == 500)
                content->InsertOperator(it, new ADP::Content::Operator_re(1, 1, 1, 1));
        }
        std::string out;
        document.SaveTo(std::make_shared<IO::StringBuffer>(out));
        benchmark::DoNotOptimize(out.size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kOperators));
}
BENCHMARK(BM_CoreLoadEditSave)->Unit(benchmark::kMillisecond);

} // namespace
