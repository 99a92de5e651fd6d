// Rendering the widgets of a form of 1,000 text fields on one page, as the
// application's render thread does for each main-view page: every field of
// the page is made through the page's field list and drawn into a buffer of
// its rectangle's size. Half the fields carry values pending in the core
// (drawn from the value), half keep their stored appearance (drawn as form
// XObjects). Widgets per second are reported (items_per_second).

#include "BenchLayer.h"

#include "DOD/DAL/Core.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Text.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

constexpr int kFields = 1000;

// 1 catalog, 2 page tree, 3 page, 4 font, 5 a stored appearance shared by
// every field, fields from 6.
std::string LargeForm()
{
    std::vector<std::string> bodies(5);
    std::string refs;
    for (int f = 0; f < kFields; ++f) {
        const int x = (f % 20) * 30, y = (f / 20) * 15;
        refs += std::to_string(6 + f) + " 0 R ";
        bodies.push_back("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f" + std::to_string(f) + ") /V (value " +
                         std::to_string(f) + ") /DA (/Helv 8 Tf 0 g) /MK << /BG [1 1 0.8] /BC [0 0 1] >> /Rect [" +
                         std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 28) + " " +
                         std::to_string(y + 13) + "] /P 3 0 R /AP << /N 5 0 R >> >>");
    }
    bodies[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + refs +
                "] /DR << /Font << /Helv 4 0 R >> >> /DA (/Helv 0 Tf 0 g) >> >>";
    bodies[1] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    bodies[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 750] /Annots [" + refs + "] >>";
    bodies[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    bodies[4] = "<< /Type /XObject /Subtype /Form /BBox [0 0 28 13] /Length 34 >>\nstream\n"
                "0.9 g 0 0 28 13 re f BT ET 0 0 m S\nendstream";
    return CorvantaBench::ClassicFile(bodies);
}

void BM_RenderEveryWidgetOfAThousandTextFields(benchmark::State& state)
{
    CorvantaBench::DALLayer layer;
    std::string bytes = LargeForm();
    {
        auto core =
            std::make_shared<DAL::Core>(std::make_shared<IO::StringBuffer>(bytes), nullptr, DAL::DocumentOptions());
        DAL::Page page(core, ADP::Dictionary_PagePtr(core->TypedDocument.GetObjectPtr(
                                 std::make_shared<COS::Object>(static_cast<COS::ObjectNumber>(3), 0))));
        int f = 0;
        for (const DAL::FormField::Ptr& field : page.EnumerateFormFields())
            if (f++ % 2 == 0)
                if (auto text = std::dynamic_pointer_cast<DAL::Text>(field))
                    text->SetText(u"typed");
        // 28 x 13 points at 144 dpi.
        std::vector<std::uint8_t> buffer(56 * 26 * 3);
        for (auto _ : state) {
            std::size_t drawn = 0;
            for (const DAL::FormField::Ptr& field : page.EnumerateFormFields()) {
                DAL::Rendering::PixArray pixels(buffer.data(), 56, 26, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
                field->Render(DAL::FormField::AppearanceNormal, pixels, 0, 28, 0, 13, 0,
                              DAL::Rendering::RenderingOptions());
                ++drawn;
            }
            if (drawn != static_cast<std::size_t>(kFields))
                state.SkipWithError("widgets lost");
            benchmark::DoNotOptimize(buffer.data());
        }
        state.SetItemsProcessed(state.iterations() * kFields);
    }
}
BENCHMARK(BM_RenderEveryWidgetOfAThousandTextFields)->Unit(benchmark::kMillisecond);

} // namespace
