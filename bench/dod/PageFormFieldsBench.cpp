// A page's form fields in a large form: 5,000 merged text fields spread over
// 100 pages. Each iteration builds the field-and-widget pairs of every page,
// as the application does when it shows a page's fields; pages per second
// are reported (items_per_second).

#include "BenchLayer.h"

#include "DOD/DAL/Core.h"
#include "DOD/DAL/Page.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

constexpr int kPages = 100;
constexpr int kFieldsPerPage = 50;

// 1 catalog, 2 page tree, pages from 3, fields after the pages.
std::string LargeForm()
{
    // Fields start at object 103. Field 7 of page 2 (both counted from 0) is object 103 + 2 * 50 +
    // 7 = 210, is named f107 and points back to its page, object 5.
    const int firstField = 3 + kPages;
    std::string fields, kids;
    // Holds the places of objects 1 and 2, whose real bodies need the finished reference lists and
    // are filled in at the end. Without these two entries every later body would get the wrong
    // object number.
    std::vector<std::string> bodies = {"", "<< /Type /Pages /Kids [] /Count 0 >>"};
    for (int p = 0; p < kPages; ++p) {
        std::string annots;
        for (int f = 0; f < kFieldsPerPage; ++f) {
            const std::string ref = std::to_string(firstField + p * kFieldsPerPage + f) + " 0 R ";
            // The same reference goes into the page's annotations and the form's field list,
            // because one object is both field and widget.
            annots += ref;
            fields += ref;
        }
        kids += std::to_string(3 + p) + " 0 R ";
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
    }
    // Runs in the same page and field order as the loop above, since the references already
    // written count on it.
    for (int p = 0; p < kPages; ++p)
        for (int f = 0; f < kFieldsPerPage; ++f)
            bodies.push_back("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f" + std::to_string(p * kFieldsPerPage + f) +
                             ") /Rect [0 0 100 20] /P " + std::to_string(3 + p) + " 0 R >>");
    bodies[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] >> >>";
    bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>";
    return CorvantaBench::ClassicFile(bodies);
}

void BM_PagePairsOfALargeForm(benchmark::State& state)
{
    CorvantaBench::DALLayer layer;
    std::string bytes = LargeForm();
    {
        auto core = std::make_shared<DAL::Core>(std::make_shared<IO::StringBuffer>(bytes), nullptr,
                                                DAL::DocumentOptions());
        // The pages are made once, before timing starts, so the loop measures the enumeration and
        // not the loading of page objects.
        std::vector<DAL::Page> pages;
        for (int p = 0; p < kPages; ++p)
            pages.emplace_back(core, ADP::Dictionary_PagePtr(core->TypedDocument.GetObjectPtr(
                                         std::make_shared<COS::Object>(static_cast<COS::ObjectNumber>(3 + p), 0))));
        // One vector serves all pages. The total only comes to 5,000 if each call replaces the
        // previous page's pairs, so the check below catches leftover pairs as well as missing
        // ones.
        std::vector<DAL::Page::FieldWidgetPair> pairs;
        for (auto _ : state) {
            std::size_t total = 0;
            for (const DAL::Page& page : pages) {
                page.EnumTerminalFormFields(pairs);
                total += pairs.size();
            }
            if (total != static_cast<std::size_t>(kPages * kFieldsPerPage))
                state.SkipWithError("pairs lost");
            benchmark::DoNotOptimize(total);
        }
        state.SetItemsProcessed(state.iterations() * kPages);
    }
}
BENCHMARK(BM_PagePairsOfALargeForm)->Unit(benchmark::kMillisecond);

} // namespace
