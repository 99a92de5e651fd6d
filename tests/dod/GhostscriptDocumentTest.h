#pragma once
// A typed-document test over files that Ghostscript makes from PostScript
// programs (pdfwrite); skipped when Ghostscript is missing.

#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {

class GhostscriptDocumentTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (!TestTools::HaveProgram("gs"))
            GTEST_SKIP() << "Ghostscript is not installed";
    }

    // The PDF file Ghostscript makes of `program` (empty when it fails).
    std::string Ghostscript(const std::string& program)
    {
        const std::string ps = m_dir / "program.ps";
        const std::string pdf = m_dir / "program.pdf";
        Corvanta::TestSupport::WriteFile(ps, program);
        const TestTools::Result r = TestTools::PdfFromPostScript(ps, pdf);
        EXPECT_TRUE(r.started && r.status == 0) << r.output;
        return Corvanta::TestSupport::ReadFile(pdf);
    }
};

} // namespace TypedValuesTest
