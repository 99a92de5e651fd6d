// Push buttons made by the class on a new page ("OK", "Cancel" with a
// line feed in its caption, each with an action, and one whose caption
// holds a lone surrogate), saved: the file passes
// qpdf --check; in a copy whose /NeedAppearances is cleared (so that no
// reader rebuilds the appearances) pdftotext and mutool show both captions,
// and pdftoppm, mutool and Render of the normal appearance agree inside each
// button; in a copy whose buttons show their down stream as /N, pdftoppm
// agrees with Render of the down appearance. Skipped when qpdf, pdftoppm,
// pdftotext or mutool is missing.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PushButton.h"
#include "DOD/Util/StringConv.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using Corvanta::TestSupport::CompareImages;
using Corvanta::TestSupport::Image;

namespace {

constexpr double kPageHeight = 792;

class PushButtonRealFiles : public DALCoreTest {
protected:
    void SetUp() override
    {
        for (const char* program : {"qpdf", "pdftoppm", "pdftotext", "mutool"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        DALCoreTest::SetUp();
    }
    std::string Path(const std::string& name) { return m_temp.Path() + name; }
    bool Run(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args);
        EXPECT_TRUE(r.started && r.status == 0) << args[0] << ": " << r.output;
        return r.started && r.status == 0;
    }
    // The buttons of page 1 of `bytes`, over a core of their own.
    std::vector<DAL::PushButton::Ptr> Buttons(std::string& bytes, DAL::Core::Ptr& core)
    {
        core = std::make_shared<DAL::Core>(Over(bytes), nullptr, DAL::DocumentOptions{10, false});
        DAL::Page page(core, core->FindPage(1));
        std::vector<DAL::PushButton::Ptr> out;
        for (const auto& field : page.EnumerateFormFields())
            if (auto button = std::dynamic_pointer_cast<DAL::PushButton>(field))
                out.push_back(button);
        return out;
    }
    // A copy of `saved` that no reader redraws, each button showing its
    // down stream as its normal one when `down`.
    std::string Copy(const std::string& saved, bool down, const std::string& name)
    {
        std::string source = saved;
        DAL::Core::Ptr core;
        for (const auto& button : Buttons(source, core)) {
            if (!down)
                continue;
            auto widget = button->GetWidgetDictionary();
            widget.MarkModified();
            widget->m_AP->m_N = ADP::Stream_XObject_FormPtr(widget->m_AP->m_D);
        }
        ADP::Dictionary_InteractiveFormPtr form = core->Catalog->m_AcroForm;
        if (form.IsIndirect())
            form.MarkModified();
        else
            core->Catalog.MarkModified();
        form->m_NeedAppearances = false;
        std::string& copy = NewFile();
        core->SaveTo(Over(copy));
        WriteFile(Path(name), copy);
        return Path(name);
    }
};

TEST_F(PushButtonRealFiles, ButtonsShowTheirCaptionsAndLookAlikeInEveryReader)
{
    std::string& saved = NewFile();
    {
        DAL::Document doc(DAL::DocumentOptions{10, false});
        const DAL::Core::Ptr core = doc.GetCore();
        DAL::Page page(core, core->FindPage(1));
        const auto ok = page.AddPushButton(u"ok", {100, 600, 200, 630});
        ok->SetNormalCaption(u"OK");
        ok->SetDownCaption(u"OK");
        ok->SetAction(std::make_shared<DAL::SubmitFormAction>("http://example.com/send"));
        const auto cancel = page.AddPushButton(u"cancel", {250, 590, 370, 640});
        cancel->SetNormalCaption(u"Cancel\nnow");
        cancel->SetDownCaption(u"Cancel\nnow");
        cancel->SetAction(std::make_shared<DAL::ResetFormAction>());
        // A caption holding a lone surrogate, as damaged text does: it
        // draws nothing for it and keeps the letters around it.
        const auto mended = page.AddPushButton(u"mended", {400, 600, 500, 630});
        mended->SetNormalCaption(u"S\xD800" u"ed");
        mended->SetDownCaption(u"S\xD800" u"ed");
        doc.SaveTo(Over(saved));
    }
    ExpectQpdfClean(saved, m_temp);

    const std::string up = Copy(saved, false, "up.pdf");
    for (const bool poppler : {true, false}) {
        SCOPED_TRACE(poppler ? "pdftotext" : "mutool");
        const std::string out = Path("text.txt");
        ASSERT_TRUE(poppler ? Run({"pdftotext", "-layout", up, out})
                            : Run({"mutool", "draw", "-q", "-F", "txt", "-o", out, up}));
        const std::string text = Corvanta::TestSupport::ReadFile(out);
        for (const char* caption : {"OK", "Cancel", "now", "Sed"})
            EXPECT_NE(text.find(caption), std::string::npos) << caption << " in\n" << text;
        EXPECT_EQ(text.find('?'), std::string::npos) << text;
    }

    const std::string down = Copy(saved, true, "down.pdf");
    for (int dpi : {72, 144}) {
        SCOPED_TRACE(dpi);
        const double scale = dpi / 72.0;
        Image pUp, mUp, pDown;
        const std::string r = std::to_string(dpi);
        ASSERT_TRUE(Run({"pdftoppm", "-r", r, "-png", "-singlefile", up, Path("p-up")}));
        ASSERT_TRUE(Run({"mutool", "draw", "-q", "-r", r, "-o", Path("m-up.png"), up}));
        ASSERT_TRUE(Run({"pdftoppm", "-r", r, "-png", "-singlefile", down, Path("p-down")}));
        ASSERT_TRUE(Corvanta::TestSupport::ReadPng(Path("p-up.png"), pUp));
        ASSERT_TRUE(Corvanta::TestSupport::ReadPng(Path("m-up.png"), mUp));
        ASSERT_TRUE(Corvanta::TestSupport::ReadPng(Path("p-down.png"), pDown));

        DAL::Core::Ptr core;
        std::string bytes = saved;
        const auto buttons = Buttons(bytes, core);
        ASSERT_EQ(buttons.size(), 3u);
        for (const auto& button : buttons) {
            SCOPED_TRACE(Corvanta::DOD::Util::ToU8(button->GetName()));
            const DAL::RectangleDoubles box = button->GetCoordinates();
            const unsigned x0 = unsigned(std::lround(box.x1 * scale));
            const unsigned y0 = unsigned(std::lround((kPageHeight - box.y2) * scale));
            const unsigned w = unsigned(std::lround((box.x2 - box.x1) * scale));
            const unsigned h = unsigned(std::lround((box.y2 - box.y1) * scale));
            const auto crop = [&](const Image& image, unsigned left, unsigned top) {
                Image out;
                out.width = w, out.height = h, out.channels = 3;
                for (unsigned y = 0; y < h; ++y)
                    for (unsigned x = 0; x < w; ++x)
                        for (unsigned c = 0; c < 3; ++c)
                            out.pixels.push_back(image.At(left + x, top + y, c));
                return out;
            };
            const auto render = [&](DAL::FormField::Appearance appearance) {
                Image ours;
                ours.width = w, ours.height = h, ours.channels = 3;
                ours.pixels.assign(std::size_t(w) * h * 3, 0);
                DAL::Rendering::PixArray pixels(ours.pixels.data(), w, h, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
                button->Render(appearance, pixels, 0, box.x2 - box.x1, 0, box.y2 - box.y1, 0,
                               DAL::Rendering::RenderingOptions());
                return ours;
            };
            // The limits of the widget comparisons: no region of differing
            // pixels above 0.1% of the box or 16 pixels; 1% of differing
            // pixels at most (anti-aliased glyph edges).
            const double area = double(w) * h;
            const double region = std::max(0.001, 16.0 / area), share = std::max(0.01, 16.0 / area);
            const Image p = crop(pUp, x0, y0), m = crop(mUp, x0, y0), pd = crop(pDown, x0, y0);
            const auto pm = CompareImages(p, m, 48, share, region);
            EXPECT_TRUE(pm.agrees) << "pdftoppm/mutool: " << pm.Describe();
            const auto op = CompareImages(render(DAL::FormField::AppearanceNormal), p, 48, share, region);
            EXPECT_TRUE(op.agrees) << "Render/pdftoppm, normal: " << op.Describe();
            const Image ourDown = render(DAL::FormField::AppearanceDown);
            const auto od = CompareImages(ourDown, pd, 48, share, region);
            EXPECT_TRUE(od.agrees) << "Render/pdftoppm, down: " << od.Describe();
            // Pressed, the band top left is dark and the one bottom right
            // white; the two appearances differ there.
            const unsigned in = unsigned(1.5 * scale);
            EXPECT_LT(ourDown.At(in, in, 0), 150);
            EXPECT_GT(ourDown.At(w - 1 - in, h - 1 - in, 0), 230);
            EXPECT_FALSE(CompareImages(ourDown, p, 48, share, region).agrees);
        }
    }
}

} // namespace
