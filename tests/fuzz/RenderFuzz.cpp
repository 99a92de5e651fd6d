// Renders arbitrary bytes as a page's content stream into a small buffer,
// through the typed operator parser and the page renderer, with resources
// that name a graphics state, colour spaces of several families, tiling
// patterns (uncoloured, one whose cell paints with another, one that paints
// with itself), a shading pattern and shadings of the seven types. The first
// byte chooses the output model and the rotation.
// Every failure must be recorded or a clean DOD::Error; time per input stays
// bounded by the renderer's limits (dash counts, saved states, coordinates
// cut to the device).

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;

namespace {

// Builds a complete PDF file in memory: one 64 by 64 page whose resources give names such as /G0,
// /CS1, /P1 and /S4 to later objects, then the cross-reference table and trailer. Object numbers
// follow the order of the calls to object and stream, while the references inside the strings are
// written by hand. A new object therefore goes after the last one, or the references must be
// renumbered.
std::string Document()
{
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    // The offset is noted before the text is appended, so the list's size is already the object's
    // number: the first call notes 9, the length of the header line, and writes "1 0 obj".
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 64 64] /Contents 4 0 R /Resources "
           "<< /ExtGState << /G0 << /LW 3 /LC 1 /D [[2 1] 0] >> /G1 << /LC 9 /ML 0 >> >> "
           "/ColorSpace << /CS0 [/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] "
           "/C1 [1 0 0] /N 1 >>] /CS1 [/Indexed /DeviceRGB 1 <ff000000ff00>] /CS2 [/Pattern /DeviceGray] >> "
           "/Pattern << /P0 5 0 R /P1 6 0 R /P2 << /PatternType 2 /Shading 8 0 R >> /P3 7 0 R >> "
           "/Shading << /S1 << /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [64 0 0 64 0 0] "
           "/Function [13 0 R 14 0 R 13 0 R] >> "
           "/S2 8 0 R /S3 << /ShadingType 3 /ColorSpace /DeviceGray /Coords [20 20 2 40 40 30] /Extend [true false] "
           "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> "
           "/S4 9 0 R /S5 10 0 R /S6 11 0 R /S7 12 0 R >> >> >>");
    // The page's own content stays empty, because the operators to draw are parsed from the fuzz
    // input and handed to the renderer separately.
    object("<< /Length 0 >>\nstream\n\nendstream");
    // PaintType 2 means the cell sets no colour itself; the colour comes with the scn operand,
    // which is why /CS2 pairs Pattern with DeviceGray.
    object("<< /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8 /Resources << >> "
           "/Length 12 >>\nstream\n0 0 4 4 re f\nendstream");
    // Length is computed from the data, so binary samples may hold zero bytes or text that looks
    // like PDF syntax.
    auto stream = [&](const std::string& dict, const std::string& data) {
        object("<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    };
    auto bytes = [](std::initializer_list<int> values) {
        std::string out;
        for (int v : values)
            out += char(static_cast<unsigned char>(v));
        return out;
    };
    // P1: a cell that paints with P3, whose cell paints with P1 again.
    stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 16 16] /XStep 16 /YStep 16 "
           "/Resources << /Pattern << /P3 7 0 R >> >>",
           "/Pattern cs /P3 scn 0 0 8 16 re f 1 0 0 rg 8 0 8 8 re f");
    // The cell is 6 wide but repeats every 4, so neighbouring cells overlap by 2. Its use of P1
    // closes the loop between objects 6 and 7.
    stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 6 6] /XStep 4 /YStep 4 "
           "/Resources << /Pattern << /P1 6 0 R >> >>",
           "0 0 1 rg 0 0 3 3 re f /Pattern cs /P1 scn 3 3 1 1 re f");
    // The stitching function splits at 0.5 and stretches each half to 0..1: t = 0.25 enters the
    // first part as 0.5 and gives CMYK 0.5 0.5 0 0.
    object("<< /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 64 32] /Extend [true true] /Function "
           "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions "
           "[<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0 0] /C1 [0 1 0 0] /N 1 >> "
           "<< /FunctionType 2 /Domain [0 1] /C0 [0 1 0 0] /C1 [0 0 1 0] /N 1 >>] >> >>");
    // Each vertex takes 6 bytes: a flag, x, y and three colour components. The six flags are 0, 0,
    // 0, 1, 2 and 9, the last one beyond the defined values.
    stream("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
           "/Decode [0 64 0 64 0 1 0 1 0 1]",
           bytes({0, 0,   0,   255, 0,   0, 0, 255, 0,   0, 255, 0,   0, 0, 255, 0, 0, 255,
                  1, 255, 255, 255, 255, 0, 2, 128, 255, 0, 255, 255, 9, 0, 0,   0, 0, 0}));
    // A lattice has no flags, so a vertex is x, y and gray; the 18 bytes make two rows of three
    // vertices.
    stream("/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 3 "
           "/Decode [0 64 0 64 0 1] /BBox [4 4 60 60]",
           bytes({0, 0, 0, 128, 0, 128, 255, 0, 255, 0, 255, 128, 128, 255, 0, 255, 255, 128}));
    // With a Function each corner carries one parameter instead of a colour, so a patch with flag
    // 0 takes 1 + 24 + 4 = 29 bytes. The next, with flag 2, shares an edge and takes 19. The 8
    // bytes left start a patch that ends early.
    stream("/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
           "/Decode [0 64 0 64 0 1] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>",
           bytes({0,   0,  0,   0,  80,  0,  160, 0,  255, 80,  255, 160, 255, 255, 255, 255, 160, 255, 80,
                  255, 0,  160, 0,  80,  0,  0,   85, 170, 255, 2,   255, 200, 255, 150, 255, 100, 255, 50,
                  200, 50, 150, 50, 100, 50, 50,  0,  255, 3,   1,   2,   3,   4,   5,   6,   7,   8}));
    // Coordinates of 16 bits and 16 control points make a full patch 1 + 64 + 12 = 77 bytes.
    stream(
        "/ShadingType 7 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
        "/Decode [0 64 0 64 0 1 0 1 0 1]",
        bytes({0,   0,   0,   0,   0,   0,   0,   80,  0,   0,   0,   160, 0,   0,   0,  255, 255, 80,  0,   255, 255,
               160, 0,   255, 255, 255, 255, 255, 255, 255, 255, 160, 255, 255, 255, 80, 255, 255, 255, 0,   0,   160,
               255, 0,   0,   80,  255, 0,   0,   200, 0,   200, 0,   200, 255, 0,   0,  0,   255, 0,   255, 0,   255,
               0,   255, 0,   0,   0,   255, 255, 0,   0,   0,   255, 0,   255, 0,   0,  0,   255, 255, 0}));
    // Objects 13 and 14 are the component functions of /S1: at (0.5, 0.25) mul gives 0.125 and pop
    // leaves 0.5, so the colour is 0.125 0.5 0.125.
    stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ mul }");
    stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ pop }");
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t at : offsets) {
        char line[24];
        // A cross-reference entry must be exactly 20 bytes, counting the space and newline at its
        // end; with the terminating zero it fits the 24 of the buffer.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The buffer in core reads this string in place, so it must be static and declared before
    // core, which also makes it outlive core.
    static std::string file = Document();
    static const DAL::Core::Ptr core = [] {
        if (DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DAL::CS_GRAY_GAMMA_2_2, DAL::CS_SRGB,
                            DAL::CS_ISO_COATED_V2, true)
                .Failed()) {
            std::fprintf(stderr, "cannot start the document layer\n");
            std::abort();
        }
        return std::make_shared<DAL::Core>(std::make_shared<IO::StringBuffer>(file), nullptr, DAL::DocumentOptions());
    }();
    // Object 3 is the page, by the order of calls in Document.
    static const ADP::Dictionary_ResourcePtr resources = [] {
        ADP::Dictionary_PagePtr page(core->TypedDocument.GetObjectPtr(std::make_shared<COS::Object>(3, 0)));
        return core->GetContent(page)->GetResources();
    }();
    // Without a first byte there is no choice to read, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    // A choice of 7 gives 7 % 3 = 1, gray, and (7 >> 2) & 3 = 1, a rotation of 90 degrees.
    const std::uint8_t choice = data[0];
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    ADP::Content::Operators operators(PDF_VERSION_1_7, COS::Compression(), false);
    try {
        operators.Load(std::make_shared<IO::ConstStringBuffer>(content));
    } catch (const Error&) {
        // What was read before the failure renders.
    }
    const DAL::ColorModel models[] = {DAL::CM_RGB, DAL::CM_GRAY, DAL::CM_CMYK};
    const DAL::ColorSpace spaces[] = {DAL::CS_SRGB, DAL::CS_GRAY_GAMMA_2_2, DAL::CS_ISO_COATED_V2};
    const int k = choice % 3;
    // Four bytes per pixel hold the four components of CMYK, the widest of the three models.
    std::vector<std::uint8_t> pixels(48 * 32 * 4);
    try {
        DAL::Rendering::Renderer renderer(core, resources, operators, DAL::Rendering::RenderingOptions());
        renderer.Render(DAL::Rendering::PixArray(pixels.data(), 48, 32, models[k], spaces[k], {}), 0, 64, 0, 64, 0, 64,
                        0, 64, 90 * ((choice >> 2) & 3), DAL::BA_OUTWARD,
                        static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
    } catch (const Error&) {
    }
    return 0;
}
