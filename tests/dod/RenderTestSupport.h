#pragma once
// Rendering content streams written by a test: a one-page PDF made of the
// content, its resources and further objects, opened through the document
// core, and rendered into a buffer of the test's own.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/DAL/Rendering/Renderer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace CorvantaTest {

// A render's monitor that lets every operator through and answers its
// abort question true from the second call on: what stops a render inside
// one long operator, past its first check.
class AbortingMonitor : public Corvanta::DOD::DAL::Rendering::Monitor {
public:
    int calls = 0;
    bool BeforeOperatorProcessing(const Corvanta::DOD::ADP::Content::Operator&) override { return true; }
    void EnteringXObjectForm(const std::string&) override {}
    void ExitingXObjectForm(const std::string&) override {}
    bool Abort() override { return ++calls >= 2; }
};

// Renders `array` (100 x 100) under an AbortingMonitor: the render must end
// with ERR_ABORTED at the monitor's second question.
inline void RenderExpectingAbort(Corvanta::DOD::DAL::Rendering::Renderer& renderer,
                                 Corvanta::DOD::DAL::Rendering::PixArray& array)
{
    AbortingMonitor monitor;
    try {
        renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, Corvanta::DOD::DAL::BA_NONE, &monitor, 1);
        ADD_FAILURE() << "not aborted";
    } catch (const Corvanta::DOD::Error& e) {
        EXPECT_EQ(e.Code(), Corvanta::DOD::ERR_ABORTED);
    }
    EXPECT_EQ(monitor.calls, 2);
}

// A rendered page: its pixels (top row first, rows packed) and errors.
struct Rendered {
    unsigned width = 0, height = 0, components = 3;
    std::vector<std::uint8_t> pixels;
    std::vector<Corvanta::DOD::DAL::Rendering::RenderError> errors;
    std::size_t errorCount = 0;

    // Pixel (x, y) with y counted from the top, channel c.
    std::uint8_t At(unsigned x, unsigned y, unsigned c = 0) const
    {
        return pixels[(std::size_t(y) * width + x) * components + c];
    }
    // Pixel at page point (x, y) of a page rendered at 72 dpi from (0, 0).
    std::uint8_t AtPage(double x, double y, unsigned c = 0) const
    {
        return At(unsigned(x), unsigned(height - 1 - unsigned(y)), c);
    }
    bool HasError(Corvanta::DOD::ErrorCode code, std::int32_t type) const
    {
        for (const auto& e : errors)
            if (e.code == code && e.operatorType == type)
                return true;
        return false;
    }
};

// A one-page document: page 4 with a MediaBox of width x height, content
// stream 5, `resources` (a dictionary's text) and objects numbered from 6.
inline std::string OnePagePdf(const std::string& content, const std::string& resources = "<< >>",
                              const std::vector<std::string>& objects = {}, double width = 100, double height = 100,
                              const std::string& pageExtra = std::string())
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
                    "] /Contents 5 0 R /Resources " + resources + pageExtra + " >>");
    b.Stream(5, "", content);
    unsigned n = 6;
    for (const std::string& object : objects) {
        if (object.rfind("stream:", 0) == 0) {
            const std::size_t split = object.find('|');
            b.Stream(n++, object.substr(7, split - 7), object.substr(split + 1));
        } else {
            b.Object(n++, object);
        }
    }
    b.ClassicXRef("/Size " + std::to_string(n) + " /Root 1 0 R /Info 3 0 R");
    return b.data;
}

// Renders the page box (0, 0, pageW, pageH) into a w x h array.
inline Rendered RenderPageBox(Corvanta::DOD::DAL::Rendering::Renderer& renderer, unsigned w, unsigned h, double pageW,
                              double pageH, Corvanta::DOD::DAL::ColorModel model = Corvanta::DOD::DAL::CM_RGB,
                              std::int32_t rotation = 0)
{
    using namespace Corvanta::DOD;
    Rendered out;
    out.width = w;
    out.height = h;
    out.components = model == DAL::CM_GRAY ? 1 : model == DAL::CM_CMYK ? 4 : 3;
    out.pixels.assign(std::size_t(w) * h * out.components, 0xAB);
    const DAL::ColorSpace space = model == DAL::CM_GRAY   ? DAL::CS_GRAY_GAMMA_2_2
                                  : model == DAL::CM_CMYK ? DAL::CS_ISO_COATED_V2
                                                          : DAL::CS_SRGB;
    DAL::Rendering::PixArray array(out.pixels.data(), w, h, model, space, {});
    renderer.Render(array, 0, pageW, 0, pageH, 0, pageW, 0, pageH, rotation, DAL::BA_OUTWARD,
                    static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
    out.errors = renderer.GetErrors();
    out.errorCount = renderer.GetErrorCount();
    return out;
}

class RenderTest : public DALCoreTest {
protected:
    using ColorModel = Corvanta::DOD::DAL::ColorModel;

    // The renderer of page 4 of `pdf`; the core and content stay alive
    // with the fixture.
    Corvanta::DOD::DAL::Rendering::Renderer&
    RendererFor(const std::string& pdf, const Corvanta::DOD::DAL::Rendering::RenderingOptions& options =
                                            Corvanta::DOD::DAL::Rendering::RenderingOptions())
    {
        using namespace Corvanta::DOD;
        m_core = OpenCore(pdf);
        auto page = Ref<ADP::Dictionary_PagePtr>(*m_core, 4);
        m_content = m_core->GetContent(page);
        m_renderer = std::make_unique<DAL::Rendering::Renderer>(m_core, m_content->GetResources(),
                                                                m_content->GetOperators(), options);
        return *m_renderer;
    }

    // Renders the page box (0, 0, pageW, pageH) into a w x h array.
    Rendered Render(Corvanta::DOD::DAL::Rendering::Renderer& renderer, unsigned w, unsigned h, double pageW,
                    double pageH, ColorModel model = Corvanta::DOD::DAL::CM_RGB, std::int32_t rotation = 0)
    {
        return RenderPageBox(renderer, w, h, pageW, pageH, model, rotation);
    }

    // The page of `content` (100 x 100 points) rendered at 72 dpi.
    Rendered RenderContent(const std::string& content, const std::string& resources = "<< >>",
                           const std::vector<std::string>& objects = {}, ColorModel model = Corvanta::DOD::DAL::CM_RGB)
    {
        auto& renderer = RendererFor(OnePagePdf(content, resources, objects));
        return Render(renderer, 100, 100, 100, 100, model);
    }

    void TearDown() override
    {
        m_renderer.reset();
        m_content.reset();
        m_core.reset();
        DALCoreTest::TearDown();
    }

    Corvanta::DOD::DAL::Core::Ptr m_core;
    Corvanta::DOD::DAL::Content::Ptr m_content;
    std::unique_ptr<Corvanta::DOD::DAL::Rendering::Renderer> m_renderer;
};

} // namespace CorvantaTest
