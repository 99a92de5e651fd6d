// Opens arbitrary bytes as a document, binds the form fields of its first
// page through the page's field list and renders each widget into a small
// buffer, with form values pending as the application keeps them. Every
// failure must be a clean DOD::Error; loops in /Parent and /Kids, damaged
// /DA, /MK and /AP entries end there too.

#include "DOD/DAL/Core.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/DAL/Page.h"
#include "DOD/IO/StringBuffer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        if (DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DAL::CS_GRAY_GAMMA_2_2, DAL::CS_SRGB,
                            DAL::CS_ISO_COATED_V2, true)
                .Failed()) {
            std::fprintf(stderr, "cannot start the document layer\n");
            std::abort();
        }
        return true;
    }();
    (void)started;
    std::string file(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> pixels(16 * 16 * 3);
    try {
        const auto core =
            std::make_shared<DAL::Core>(std::make_shared<IO::StringBuffer>(file), nullptr, DAL::DocumentOptions());
        DAL::Page page(core, core->FindPage(1));
        for (const DAL::FormField::Ptr& field : page.EnumerateFormFields()) {
            try {
                field->Render(DAL::FormField::AppearanceNormal,
                              DAL::Rendering::PixArray(pixels.data(), 16, 16, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1}), 0,
                              16, 0, 16, 0, DAL::Rendering::RenderingOptions());
            } catch (const Error&) {
            }
        }
    } catch (const Error&) {
    }
    return 0;
}
