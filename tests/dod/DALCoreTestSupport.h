#pragma once
// Documents of the document access layer for tests: the layer started over
// the build's data directory, small PDF files written here, and reading back
// what a save wrote.

#include "DocumentTestFiles.h"

#include "DOD/DAL/Core.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

namespace CorvantaTest {

class DALCoreTest : public ::testing::Test {
protected:
    using Error = Corvanta::DOD::Error;

    void SetUp() override
    {
        using namespace Corvanta::DOD;
        const Error error = DAL::Initialize({CORVANTA_DATA_DIR}, m_temp.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8,
                                            DAL::CS_SRGB, DAL::CS_ISO_COATED_V2, true);
        ASSERT_FALSE(error.Failed()) << error.Code();
    }
    void TearDown() override
    {
        while (Corvanta::DOD::DAL::IsInitialized())
            ASSERT_FALSE(Corvanta::DOD::DAL::UnInitialize().Failed());
    }
    // What TearDown could not stop while a derived fixture still held a
    // document stops once the fixture's members are gone.
    ~DALCoreTest() override
    {
        StopLayerFully("document access layer", [] { return Corvanta::DOD::DAL::IsInitialized(); },
                       [] { return Corvanta::DOD::DAL::UnInitialize(); });
    }

    // A string that lives as long as the test, and a read-write stream over it.
    std::string& NewFile(const std::string& bytes = std::string())
    {
        m_files.push_back(bytes);
        return m_files.back();
    }
    static Corvanta::DOD::IO::Stream::Ptr Over(std::string& file)
    {
        return std::make_shared<Corvanta::DOD::IO::StringBuffer>(file);
    }

    Corvanta::DOD::DAL::Core::Ptr OpenCore(const std::string& bytes, std::uint32_t undo = 10)
    {
        Corvanta::DOD::DAL::DocumentOptions options;
        options.MaxUndoSteps = undo;
        return std::make_shared<Corvanta::DOD::DAL::Core>(Over(NewFile(bytes)), nullptr, options);
    }

    // The typed reference of object `n` of the core's document.
    template <typename T> static T Ref(Corvanta::DOD::DAL::Core& core, unsigned n)
    {
        return T(core.TypedDocument.GetObjectPtr(std::make_shared<Corvanta::DOD::COS::Object>(n, 0)));
    }

    // The current raw form of object `n` (a stream decoded).
    static Corvanta::DOD::COS::ObjectPtr Raw(Corvanta::DOD::DAL::Core& core, unsigned n)
    {
        Corvanta::DOD::COS::ObjectPtr result;
        const Error error = core.TypedDocument.GetCOSObject(Corvanta::DOD::COS::Object(n, 0), result);
        EXPECT_FALSE(error.Failed()) << error.Code();
        return result;
    }
    // What an entry holds, a reference followed.
    static Corvanta::DOD::COS::ObjectPtr Follow(Corvanta::DOD::DAL::Core& core, const Corvanta::DOD::COS::ObjectPtr& o)
    {
        if (!o || o->type != Corvanta::DOD::COS::OBJ_REFERENCE)
            return o;
        return Raw(core, o->objNum);
    }

    static std::string Written(const Corvanta::DOD::DAL::Content& content)
    {
        std::string out;
        const_cast<Corvanta::DOD::DAL::Content&>(content).GetOperators().Save(
            std::make_shared<Corvanta::DOD::IO::StringBuffer>(out));
        return out;
    }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        FILE* f = ::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        ASSERT_EQ(::fclose(f), 0);
    }

    static void ExpectQpdfClean(const std::string& pdf, Corvanta::TestSupport::ScratchDir& dir)
    {
        if (!TestTools::HaveProgram("qpdf"))
            return;
        const std::string path = dir.Path() + "check.pdf";
        WriteFile(path, pdf);
        const TestTools::Result r = TestTools::Run({"qpdf", "--check", path});
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.status, 0) << r.output;
    }

    Corvanta::TestSupport::ScratchDir m_temp;
    std::list<std::string> m_files;
};

// Three pages under one node (the node's resources inherited by the second
// and third), a form XObject drawn on the first, and a font.
//   4: page "q 1 0 0 rg 0 0 50 50 re f Q /Fm0 Do", own resources
//   5: page with "Contents" [11 12] ("q" and "0 0 1 1 re f Q")
//   6: page without "Contents"
//   9: form "0 0 5 5 re f" with its own font RES1
inline std::string ThreePages()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 /Resources 7 0 R >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 8 0 R "
                "/Resources << /XObject << /Fm0 9 0 R >> /Font << /F1 10 0 R /RES0 10 0 R >> >> >>");
    b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [11 0 R 12 0 R] >>");
    b.Object(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Object(7, "<< /Font << /F1 10 0 R >> >>");
    b.Stream(8, "", "q 1 0 0 rg 0 0 50 50 re f Q /Fm0 Do");
    b.Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /RES1 10 0 R >> >>",
             "0 0 5 5 re f");
    b.Object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.Stream(11, "", "q");
    b.Stream(12, "", "0 0 1 1 re f Q");
    b.ClassicXRef("/Size 13 /Root 1 0 R /Info 3 0 R");
    return b.data;
}

} // namespace CorvantaTest
