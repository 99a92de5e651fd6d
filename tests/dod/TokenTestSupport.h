#pragma once
// Contents for token tests: a one-page document whose content the test
// writes, with resources every token test can name, and helpers to reach the
// n-th operator, to write the list back as text and to check the CTM caches.
//
// Resources of the page:
//   /XObject /Im   a 2 x 2 gray image (object 6), /Fm a form (object 18);
//            object 17, a 1 x 1 red image, is in no resources
//   /ExtGState /GSW << /LW 3 >>, /GSF << /Font [font 12] >>, /GSA << /CA 0.5 >>,
//              /GSD << /D [[3 2] 1] >>, /GSL << /LC 2 /LJ 1.0 /ML 4 >>
//   /ColorSpace /Cal (CalRGB), /Idx (Indexed over DeviceRGB, red and blue)
//   /Font /F1      Helvetica (object 10), /F2 Courier (object 11),
//         /F3      a simple font with widths: space 250, A 500, B 600, others 0
//         /T0, /TV Type0 over Identity-H and Identity-V, default widths 500
//                  across and 1000 down
//   /ExtGState /GSF3 << /Font [F3 20] >>

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/DAL/Token.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace CorvantaTest {

inline std::string OnePageWithContent(const std::string& content)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Object(
        4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R /Resources "
           "<< /XObject << /Im 6 0 R /Fm 18 0 R >> /Font << /F1 10 0 R /F2 11 0 R /F3 12 0 R /T0 13 0 R /TV 16 0 R >> "
           "/ExtGState << /GSW << /LW 3 >> /GSF << /Font [10 0 R 12] >> /GSA << /CA 0.5 >> "
           "/GSD << /D [[3 2] 1] >> /GSL << /LC 2 /LJ 1.0 /ML 4 >> /GSF3 << /Font [12 0 R 20] >> >> "
           "/ColorSpace << /Cal [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] "
           "/Idx [/Indexed /DeviceRGB 1 <FF00000000FF>] >> >> >>");
    b.Stream(5, "", content);
    b.Stream(6, "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
             std::string("\x00\x80\xff\x40", 4));
    b.Object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.Object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    std::string widths = "250";
    for (int code = 33; code <= 64; ++code)
        widths += " 0";
    widths += " 500 600";
    b.Object(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 66 /Widths [" + widths +
                     "] /FontDescriptor 15 0 R >>");
    b.Object(13, "<< /Type /Font /Subtype /Type0 /BaseFont /Arial /Encoding /Identity-H /DescendantFonts [14 0 R] >>");
    b.Object(14, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Arial /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 15 0 R /DW 500 /DW2 [880 -1000] >>");
    b.Object(15, "<< /Type /FontDescriptor /FontName /Arial /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
                 "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    b.Object(16, "<< /Type /Font /Subtype /Type0 /BaseFont /Arial /Encoding /Identity-V /DescendantFonts [14 0 R] >>");
    b.Stream(17, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
             std::string("\xff\x00\x00", 3));
    b.Stream(18, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "0 0 1 1 re f");
    b.ClassicXRef("/Size 19 /Root 1 0 R /Info 3 0 R");
    return b.data;
}

// The code of the error `f` throws; 0 when it throws none.
template <typename F> Corvanta::DOD::ErrorCode CodeOf(F&& f)
{
    try {
        f();
    } catch (const Corvanta::DOD::Error& e) {
        return e.Code();
    }
    return Corvanta::DOD::ErrorCode(0);
}

inline void ExpectNear(const Corvanta::DOD::Matrix& a, const Corvanta::DOD::Matrix& b, const std::string& what,
                       double tolerance = 1e-6)
{
    const double x[6] = {a.a, a.b, a.c, a.d, a.e, a.f};
    const double y[6] = {b.a, b.b, b.c, b.d, b.e, b.f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(x[i], y[i], tolerance) << what << ", coefficient " << i;
}

// Every cached CTM of `content` equals what the operators above it give.
inline void ExpectCachesConsistent(Corvanta::DOD::DAL::Content& content)
{
    auto& list = content.GetOperatorList();
    std::size_t index = 0;
    for (auto it = list.begin(); it != list.end(); ++it, ++index) {
        if (!*it || !(*it)->GetCTM())
            continue;
        const Corvanta::DOD::DecomposedMatrix kept = *(*it)->GetCTM();
        content.GetOperators().CalcCTMCache(it);
        ExpectNear((*it)->GetCTM()->GetMatrix(), kept.GetMatrix(), "operator " + std::to_string(index));
        *(*it)->GetCTM() = kept;
    }
}

class TokenTest : public DALCoreTest {
protected:
    using Ops = Corvanta::DOD::DAL::Content::OperatorList;

    // Documents go before the layer shuts down.
    void TearDown() override
    {
        m_content.reset();
        m_core.reset();
        DALCoreTest::TearDown();
    }

    // Opens a document whose page holds `content`; sets m_core and m_content.
    void Open(const std::string& content)
    {
        m_core = OpenCore(OnePageWithContent(content));
        m_content = m_core->GetContent(Ref<Corvanta::DOD::ADP::Dictionary_PagePtr>(*m_core, 4));
        ASSERT_TRUE(m_content);
    }

    // A new token of class T over the n-th operator that `kind` takes.
    template <typename T, typename Kind> std::shared_ptr<T> NthToken(Kind kind, std::size_t n)
    {
        Ops& list = m_content->GetOperatorList();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it && kind(**it) && n-- == 0)
                return std::make_shared<T>(m_core, m_content, it);
        ADD_FAILURE() << "no such token";
        return nullptr;
    }

    Ops::iterator Nth(std::size_t n)
    {
        return std::next(m_content->GetOperatorList().begin(), static_cast<std::ptrdiff_t>(n));
    }
    std::ptrdiff_t IndexOf(Ops::const_iterator it)
    {
        const Ops& list = m_content->GetOperatorList();
        if (it == list.end())
            return -1;
        return std::distance(list.begin(), it);
    }
    // The position of the n-th operator (0-based) of the given type.
    Ops::iterator NthOfType(std::int32_t type, std::size_t n = 0)
    {
        Ops& list = m_content->GetOperatorList();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it && (*it)->GetTypeId() == type && n-- == 0)
                return it;
        ADD_FAILURE() << "no operator of type " << type;
        return list.end();
    }

    std::string Text() const { return Written(*m_content); }
    // The operator names in order, placeholders left out: "q cm Do Q".
    std::string Names() const
    {
        std::string out;
        for (const auto* op : m_content->GetOperatorList()) {
            if (!op || op->GetTypeId() == Corvanta::DOD::ADP::Content::OP_NULL)
                continue;
            if (!out.empty())
                out += ' ';
            out += Corvanta::DOD::ADP::Content::GetOperatorText(op->GetTypeId());
        }
        return out;
    }

    void ExpectCachesConsistent() { CorvantaTest::ExpectCachesConsistent(*m_content); }
    static void ExpectNear(const Corvanta::DOD::Matrix& a, const Corvanta::DOD::Matrix& b, const std::string& what,
                           double tolerance = 1e-6)
    {
        CorvantaTest::ExpectNear(a, b, what, tolerance);
    }

    Corvanta::DOD::DAL::Core::Ptr m_core;
    Corvanta::DOD::DAL::Content::Ptr m_content;
};

} // namespace CorvantaTest
