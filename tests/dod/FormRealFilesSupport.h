#pragma once
// The fixture of the form-field tests on files Ghostscript writes: the
// programs they compare with, the form made from a PostScript program, the
// document opened with values written at once or kept pending, and the
// fields of a page.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"
#include "support/Ghostscript.h"
#include "support/ImageCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CorvantaTest {

// One widget in the page images pdftoppm and mutool drew (`scale` pixels
// per point, the page `pageHeight` points high) and as the field's Render
// draws it at its box's size: each the widget's box less an inset on every
// side, since the outermost pixels hold half of a frame stroked on the box
// edge, which each renderer puts on the grid its own way. With the
// tolerances of comparing them: regions up to 0.1% of the box or 16
// pixels, a share of differing pixels of 1% (never below 16 pixels), as
// anti-aliased glyph edges alone differ by more than 0.5% between the two
// reference programs in a small box; and whether the widget's background is
// CMYK, which the two convert to RGB differently.
struct WidgetImages {
    Corvanta::TestSupport::Image ours, poppler, mupdf;
    double region = 0;
    double share = 0;
    bool cmyk = false;
};

inline WidgetImages CropWidget(const Corvanta::DOD::DAL::FormField& field, double scale, double pageHeight,
                               const Corvanta::TestSupport::Image& pImage, const Corvanta::TestSupport::Image& mImage)
{
    using namespace Corvanta::DOD;
    using Corvanta::TestSupport::Image;
    const DAL::RectangleDoubles r = field.GetCoordinates();
    const unsigned x0 = unsigned(std::lround(std::min(r.x1, r.x2) * scale));
    const unsigned y0 = unsigned(std::lround((pageHeight - std::max(r.y1, r.y2)) * scale));
    const unsigned w = unsigned(std::lround(std::fabs(r.x2 - r.x1) * scale));
    const unsigned h = unsigned(std::lround(std::fabs(r.y2 - r.y1) * scale));
    const unsigned inset = unsigned(std::ceil(scale));
    const auto crop = [&](const Image& image, unsigned left, unsigned top) {
        Image out;
        out.width = w - 2 * inset, out.height = h - 2 * inset, out.channels = 3;
        for (unsigned y = inset; y + inset < h; ++y)
            for (unsigned x = inset; x + inset < w; ++x)
                for (unsigned c = 0; c < 3; ++c)
                    out.pixels.push_back(image.At(left + x, top + y, c));
        return out;
    };
    WidgetImages images;
    Image ours;
    ours.width = w, ours.height = h, ours.channels = 3;
    ours.pixels.assign(std::size_t(w) * h * 3, 0);
    DAL::Rendering::PixArray pixels(ours.pixels.data(), w, h, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
    field.Render(DAL::FormField::AppearanceNormal, pixels, 0, std::fabs(r.x2 - r.x1), 0, std::fabs(r.y2 - r.y1), 0,
                 DAL::Rendering::RenderingOptions());
    images.ours = crop(ours, 0, 0);
    images.poppler = crop(pImage, x0, y0);
    images.mupdf = crop(mImage, x0, y0);
    const double area = double(w - 2 * inset) * (h - 2 * inset);
    images.region = std::max(0.001, 16.0 / area);
    images.share = std::max(0.01, 16.0 / area);
    const auto& mk = field.GetWidgetDictionary()->m_MK;
    images.cmyk = !mk.IsEmpty() && mk->m_BG.size() == 4;
    return images;
}

class FormRealFilesTest : public DALCoreTest {
protected:
    void SetUp() override
    {
        for (const char* program : {"gs", "qpdf", "pdftoppm", "pdftotext", "mutool"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        DALCoreTest::SetUp();
    }
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }

    std::string Path(const std::string& name) const { return m_temp.Path() + name; }

    // UTF-8 of a library text (characters of the basic plane).
    static std::string Utf8(const std::u16string& text)
    {
        std::string out;
        for (char16_t c : text) {
            if (c < 0x80) {
                out += char(c);
            } else if (c < 0x800) {
                out += char(0xC0 | (c >> 6));
                out += char(0x80 | (c & 0x3F));
            } else {
                out += char(0xE0 | (c >> 12));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

    // Runs a program; qpdf's exit status 3 (warnings) counts as success.
    static ::testing::AssertionResult Run(const std::vector<std::string>& args, std::string* output = nullptr)
    {
        const TestTools::Result r = TestTools::Run(args);
        if (output)
            *output = r.output;
        if (!r.started || (r.status != 0 && !(args[0] == "qpdf" && r.status == 3)))
            return ::testing::AssertionFailure() << args[0] << " failed (" << r.status << "): " << r.output;
        return ::testing::AssertionSuccess();
    }

    // The PDF Ghostscript writes from the PostScript `program`.
    std::string MakeForm(const char* program)
    {
        const std::string ps = Path("form.ps"), pdf = Path("form.pdf");
        Corvanta::TestSupport::WriteFile(ps, program);
        EXPECT_TRUE(Run(TestTools::PdfWriteCommand(ps, pdf)));
        return Corvanta::TestSupport::ReadFile(pdf);
    }

    void Open(const std::string& bytes, bool direct)
    {
        using namespace Corvanta::DOD;
        m_core.reset();
        DAL::DocumentOptions options;
        options.MaxUndoSteps = 10;
        options.DirectFieldValues = direct;
        m_core = std::make_shared<DAL::Core>(Over(NewFile(bytes)), nullptr, options);
    }

    std::vector<Corvanta::DOD::DAL::FormField::Ptr> Fields(std::uint32_t page = 1)
    {
        return Corvanta::DOD::DAL::Page(m_core, m_core->FindPage(page)).EnumerateFormFields();
    }

    Corvanta::DOD::DAL::Core::Ptr m_core;
};

} // namespace CorvantaTest
