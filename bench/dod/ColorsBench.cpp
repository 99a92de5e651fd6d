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

#include <algorithm>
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
        // The document is made once the layer runs, and the colour object last, since it takes
        // both the document and m_functions.
        m_document = std::make_unique<ADP::Document>(nullptr, 0);
        m_colors = std::make_unique<DAL::Colors>(*m_document, m_functions);
    }
    ~Setting()
    {
        // Undoes the constructor in reverse: the colour object before the document it was given,
        // both before the layer stops, and the folder last. Left to the members' own destruction,
        // the first two would go after UnInitialize.
        m_colors.reset();
        m_document.reset();
        DAL::UnInitialize();
        std::error_code ignored;
        std::filesystem::remove_all(m_temp, ignored);
    }

    // Parses a colour space written in PDF syntax and wraps it as a typed object of the shared
    // document, so the result must not be used after the Setting is gone.
    ADP::ColorSpacePtr Space(const std::string& text)
    {
        // The added space ends the last token, so that a bare name such as /DeviceRGB is followed
        // by a delimiter and not by the end of the data.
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
    // One layer, document and colour object serve all the benchmarks, so whatever these keep
    // between calls carries over from one benchmark to the next.
    static Setting setting;
    return setting;
}

// Picked by index through range(0), so the argument lists at the BENCHMARK lines must change with
// this table. The spaces have 3, 4, 3 and 1 components. The Separation's tint transform is linear:
// tint 0.5 gives RGB 0.9 0.8 0.5.
const char* const kSpaces[] = {
    "/DeviceRGB",
    "/DeviceCMYK",
    "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] >>]",
    "[/Separation /Gold /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0.8 0.6 0] /N 1 >>]",
};

// Picked by index through range(1), under the same rule as kSpaces. The gray and RGB outputs
// differ from the spaces the layer was started with; the CMYK one is the same.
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
        // A new colour for each call, so that a result remembered from the call before cannot
        // answer it. The value climbs by 0.01 and returns to 0 once past 0.99, so it stays within
        // 0 to 1.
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
    // Components run from 0 to 0.999 and start over. With three components a colour first repeats
    // after 1000 colours, with four after 250.
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = double(i % 1000) / 1000;
    for (auto _ : state) {
        // Both lengths count components, not colours: RGB to CMYK passes 3072 and 4096.
        setting.Colors().ConvertColor(space, in.data(), static_cast<std::uint32_t>(in.size()), output.first,
                                      output.second, out.data(), static_cast<std::uint32_t>(out.size()), {}, {});
        benchmark::DoNotOptimize(out.data());
    }
    // Each call converts the whole array, so the rate is per colour and can be set beside that of
    // SingleColours.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * colours));
    state.SetLabel(kSpaces[state.range(0)]);
}

BENCHMARK(SingleColours)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}});
BENCHMARK(ColourArrays)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}});

// A 4000 x 3000 image converted in megapixels per second, by each route:
// 8-bit RGB into CMYK and into Adobe RGB (row by row), into its own space
// (depth change only), an 8-bit Indexed image (palette) and a 1-bit gray
// image into RGB (colour table); whole, in bands of 64 rows sharing one
// colour table, and row by row as the converter reads rectangles.
void ImageConversion(benchmark::State& state)
{
    Setting& setting = Shared();
    const struct {
        const char* space;
        std::uint8_t bits;
        DAL::ColorModel model;
        DAL::ColorSpace output;
        const char* label;
    } kCases[] = {
        {"/DeviceRGB", 8, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, "RGB to CMYK"},
        {"/DeviceRGB", 8, DAL::CM_RGB, DAL::CS_ADOBE_RGB_1998, "RGB to Adobe RGB"},
        {"/DeviceRGB", 8, DAL::CM_RGB, DAL::CS_SRGB, "RGB direct"},
        {"[/Indexed /DeviceRGB 255 <>]", 8, DAL::CM_RGB, DAL::CS_ADOBE_RGB_1998, "Indexed to Adobe RGB"},
        {"/DeviceGray", 1, DAL::CM_RGB, DAL::CS_SRGB, "1-bit gray to RGB"},
    };
    const auto& c = kCases[state.range(0)];
    std::string text = c.space;
    // Fills in the palette that the table leaves empty: 256 entries of 3 bytes are 768 bytes, or
    // 1536 hexadecimal digits. Every byte is AA, so all entries are the same gray and any index is
    // valid.
    if (text.find("Indexed") != std::string::npos)
        text = "[/Indexed /DeviceRGB 255 <" + std::string(1536, 'A') + ">]";
    const ADP::ColorSpacePtr space = setting.Space(text);
    const std::uint32_t width = 4000, height = 3000;
    const std::uint8_t n = DAL::Colors::GetNumberOfComponents(space);
    const std::uint8_t m = DAL::Colors::GetNumberOfComponents(c.model);
    // Rows of 4000 pixels need 12000 bytes for 8-bit RGB, 4000 for Indexed, which has one
    // component, and 500 for 1-bit gray.
    const std::uint32_t stride = DAL::Colors::CalcMinStride(width, n, c.bits);
    const std::uint32_t rowLength = DAL::Colors::CalcMinStride(width, m, 8);
    std::vector<std::uint8_t> source(std::size_t(stride) * height), out(std::size_t(rowLength) * height);
    // i * 7 alone would repeat every 256 bytes; the quotient shifts the pattern by one after each
    // 4001 bytes. Byte 4000 is 96 and byte 4001 is 104, not 103.
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i * 7 + i / 4001);
    const int route = static_cast<int>(state.range(1));
    for (auto _ : state) {
        // Lives for one iteration: the bands of one image share it, while the next iteration
        // starts with an empty one. Declared outside the loop, it would carry over and hide the
        // cost of filling it.
        DAL::Colors::ColorTable table;
        const std::uint32_t band = route == 0 ? height : route == 1 ? 64 : 1;
        for (std::uint32_t y = 0; y < height; y += band) {
            // The last band may be short: 3000 rows make 46 bands of 64 and one of 56.
            const std::uint32_t rows = std::min(band, height - y);
            // The source is passed whole with y choosing the rows, but the output pointer and size
            // cover the band alone. For CMYK, with 16000 bytes a row, the band at y = 64 is
            // written from byte 1,024,000.
            setting.Colors().ConvertImage(width, height, 0, width, y, rows, space, {}, c.bits, stride, source.data(),
                                          source.size(), c.model, c.output, DAL::BPC_8, rowLength,
                                          out.data() + std::size_t(y) * rowLength, std::size_t(rows) * rowLength, {},
                                          {}, table);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Items are pixels, 12 million an iteration, so a rate in millions is megapixels per second.
    // The cast comes first so that the product is worked out in 64 bits.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * width * height);
    state.SetLabel(std::string(c.label) + (route == 0 ? ", whole" : route == 1 ? ", bands" : ", rows"));
}

BENCHMARK(ImageConversion)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

} // namespace
