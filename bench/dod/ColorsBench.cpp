// Colour conversion of a document: single colours (what a page's colour
// operators cost) and arrays of colours (shading ramps, rows of colours),
// counted in colours converted per second, from the device families, a
// calibrated space, and a Separation colour through its tint transform.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Document.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

// The layer started over the build's data directory, one document, its
// colour object.
class Setting {
public:
    Setting()
    {
        char pattern[] = "/tmp/colors-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_temp = pattern;
        if (DAL::Initialize({CORVANTA_DATA_DIR}, m_temp, nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                            DAL::CS_ISO_COATED_V2, true)
                .Failed())
            throw std::runtime_error("the document access layer does not start");
        m_document = std::make_unique<ADP::Document>(nullptr, 0);
        m_colors = std::make_unique<DAL::Colors>(*m_document, m_functions);
    }
    ~Setting()
    {
        m_colors.reset();
        m_document.reset();
        DAL::UnInitialize();
        std::error_code ignored;
        std::filesystem::remove_all(m_temp, ignored);
    }

    ADP::ColorSpacePtr Space(const std::string& text)
    {
        std::string bytes = text + " ";
        COS::ReaderWriter reader(std::make_shared<IO::StringBuffer>(bytes), nullptr, PDF_VERSION_1_7, true);
        return ADP::ColorSpacePtr(new ADP::ColorSpace(*m_document, reader.ReadObject(false, true)));
    }
    DAL::Colors& Colors() { return *m_colors; }

private:
    std::string m_temp;
    DAL::Functions m_functions;
    std::unique_ptr<ADP::Document> m_document;
    std::unique_ptr<DAL::Colors> m_colors;
};

Setting& Shared()
{
    static Setting setting;
    return setting;
}

const char* const kSpaces[] = {
    "/DeviceRGB",
    "/DeviceCMYK",
    "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] >>]",
    "[/Separation /Gold /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0.8 0.6 0] /N 1 >>]",
};

const std::pair<DAL::ColorModel, DAL::ColorSpace> kOutputs[] = {{DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2},
                                                                {DAL::CM_RGB, DAL::CS_ADOBE_RGB_1998},
                                                                {DAL::CM_CMYK, DAL::CS_ISO_COATED_V2}};

// range(0): the source space; range(1): the output.
void SingleColours(benchmark::State& state)
{
    Setting& setting = Shared();
    const ADP::ColorSpacePtr space = setting.Space(kSpaces[state.range(0)]);
    const auto output = kOutputs[state.range(1)];
    const std::size_t n = DAL::Colors::GetNumberOfComponents(space);
    std::vector<double> colour(n), out;
    double step = 0;
    for (auto _ : state) {
        step = step > 0.99 ? 0 : step + 0.01;
        for (double& c : colour)
            c = step;
        setting.Colors().ConvertColor(space, colour, output.first, output.second, out, {}, {});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(kSpaces[state.range(0)]);
}

// 1024 colours per call, as a shading ramp converts them.
void ColourArrays(benchmark::State& state)
{
    Setting& setting = Shared();
    const ADP::ColorSpacePtr space = setting.Space(kSpaces[state.range(0)]);
    const auto output = kOutputs[state.range(1)];
    const std::size_t n = DAL::Colors::GetNumberOfComponents(space);
    const std::size_t m = DAL::Colors::GetNumberOfComponents(output.first);
    const std::size_t colours = 1024;
    std::vector<double> in(colours * n), out(colours * m);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = double(i % 1000) / 1000;
    for (auto _ : state) {
        setting.Colors().ConvertColor(space, in.data(), static_cast<std::uint32_t>(in.size()), output.first,
                                      output.second, out.data(), static_cast<std::uint32_t>(out.size()), {}, {});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * colours));
    state.SetLabel(kSpaces[state.range(0)]);
}

BENCHMARK(SingleColours)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}});
BENCHMARK(ColourArrays)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}});

} // namespace
