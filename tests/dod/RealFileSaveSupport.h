#pragma once
// Shared pieces of the tests that load real files made by Ghostscript (and
// rewritten by qpdf) through the typed classes and save them: the fixture
// that skips without both programs, and raw objects looked up by number.

#include "DOD/ADP/Document.h"
#include "DOD/COS/Object.h"

#include "TypedTestSupport.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TypedValuesTest {

// A reference to object `n`, generation 0.
inline Corvanta::DOD::COS::ObjectPtr RefTo(Corvanta::DOD::COS::ObjectNumber n)
{
    return std::make_shared<Corvanta::DOD::COS::Object>(n, Corvanta::DOD::COS::GenerationNumber(0));
}

// A copy of `value`, or of the object a reference leads to; null when
// there is none.
inline Corvanta::DOD::COS::ObjectPtr ResolvedCopy(Corvanta::DOD::ADP::Document& document,
                                                  const Corvanta::DOD::COS::ConstObjectPtr& value)
{
    using namespace Corvanta::DOD;
    if (!value)
        return COS::ObjectPtr();
    if (value->type != COS::OBJ_REFERENCE)
        return std::make_shared<COS::Object>(*value);
    COS::ObjectPtr raw;
    if (document.GetCOSObject(*value, raw).Failed())
        return COS::ObjectPtr();
    return raw;
}

class GhostscriptQpdfTest : public TypedTest::LayerTest {
protected:
    void SetUp() override
    {
        TypedTest::LayerTest::SetUp();
        for (const char* program : {"gs", "qpdf"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
    }

    std::string Path(const std::string& name) const { return m_dir / name; }

    // The PDF file `name` that Ghostscript makes of `program`.
    ::testing::AssertionResult MakeWithGhostscript(const std::string& program, const std::string& name)
    {
        const std::string ps = Path(name + ".ps");
        Corvanta::TestSupport::WriteFile(ps, program);
        const TestTools::Result gs =
            TestTools::Run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite", "-o", Path(name), ps});
        if (!gs.started || gs.status != 0)
            return ::testing::AssertionFailure() << gs.output;
        return ::testing::AssertionSuccess();
    }

    // Whether qpdf --check passes `path` (a failure is reported).
    bool Clean(const std::string& path)
    {
        const TestTools::Result r = TestTools::Run({"qpdf", "--check", path});
        EXPECT_EQ(r.status, 0) << path << "\n" << r.output;
        return r.status == 0;
    }
};

} // namespace TypedValuesTest
