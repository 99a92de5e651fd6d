#pragma once
// The fixture of the form-field tests on files Ghostscript writes: the
// programs they compare with, the form made from a PostScript program, the
// document opened with values written at once or kept pending, and the
// fields of a page.

#include "DALCoreTestSupport.h"

#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CorvantaTest {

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
        EXPECT_TRUE(Run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite", "-o", pdf, ps}));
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
