// Repainting a text field whose pending value the form's font cannot
// encode (Greek in a WinAnsi Helvetica), as the application's view does at
// every repaint while the value is being edited: the same field object
// drawn into a buffer of its rectangle's size again and again. The
// characters are set in a fallback font embedding a subset of an installed
// face. Repaints per second are reported (items_per_second).

#include "BenchLayer.h"

#include "DOD/DAL/Core.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

// 1 catalog, 2 page tree, 3 page, 4 font, 5 the widget's empty appearance,
// 6 the field.
std::string OneFieldForm()
{
    std::vector<std::string> bodies(6);
    bodies[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /DR << /Font << /Helv 4 0 R >> >> "
                "/DA (/Helv 0 Tf 0 g) >> >>";
    bodies[1] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    bodies[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 750] /Annots [6 0 R] >>";
    bodies[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    bodies[4] = "<< /Type /XObject /Subtype /Form /BBox [0 0 240 20] /Length 11 >>\nstream\n/Tx BMC EMC\nendstream";
    bodies[5] = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /DA (/Helv 10 Tf 0 g) /Rect [10 10 250 30] "
                "/P 3 0 R /AP << /N 5 0 R >> >>";
    return CorvantaBench::ClassicFile(bodies);
}

void BM_RepaintAFieldWhosePendingValueNeedsAFallbackFont(benchmark::State& state)
{
    CorvantaBench::DALLayer layer;
    std::string bytes = OneFieldForm();
    auto core = std::make_shared<DAL::Core>(std::make_shared<IO::StringBuffer>(bytes), nullptr, DAL::DocumentOptions());
    DAL::Page page(core, ADP::Dictionary_PagePtr(core->TypedDocument.GetObjectPtr(
                             std::make_shared<COS::Object>(static_cast<COS::ObjectNumber>(3), 0))));
    const std::vector<DAL::FormField::Ptr> fields = page.EnumerateFormFields();
    if (fields.size() != 1) {
        state.SkipWithError("no field");
        return;
    }
    const std::u16string greek = u"\u0391\u03b8\u03ae\u03bd\u03b1 \u03b5\u03af\u03bd\u03b1\u03b9";
    core->GetFormFieldValue(fields[0]->GetFieldDictionary()).Values = {Util::U16String(greek.begin(), greek.end())};
    // 240 x 20 points at 144 dpi.
    std::vector<std::uint8_t> buffer(480 * 40 * 3);
    for (auto _ : state) {
        DAL::Rendering::PixArray pixels(buffer.data(), 480, 40, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
        fields[0]->Render(DAL::FormField::AppearanceNormal, pixels, 0, 240, 0, 20, 0,
                          DAL::Rendering::RenderingOptions());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintAFieldWhosePendingValueNeedsAFallbackFont)->Unit(benchmark::kMillisecond);

} // namespace
