// Soft masks: what reading requires and refuses, the two forms of "TR", and
// a mask its class refuses inside a direct graphics state, which the state,
// its resources and its page keep as read.

#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Dictionary_SoftMask.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

class SoftMaskTest : public DocumentTest {};

TEST_F(SoftMaskTest, ReadingRequiresASubtypeAndAGroup)
{
    Put(5, "<< /Type /XObject /Subtype /Form /Group << /S /Transparency >> /Length 0 >>");
    Put(6, "<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    struct Case {
        const char* mask;
        ErrorCode code;
    } cases[] = {
        {"<< /Type /Mask /S /Luminosity /G 5 0 R /BC [0 0 0] /TR /Identity >>", ERR_SUCCESS},
        {"<< /S /Alpha /G 5 0 R /TR 6 0 R >>", ERR_SUCCESS},
        {"<< /S /Alpha /G 5 0 R /TR << /FunctionType 2 /Domain [0 1] /N 2 >> >>", ERR_SUCCESS},
        // A "G" or "TR" no member takes is kept as read.
        {"<< /S /Alpha /G 7 /TR 3 >>", ERR_SUCCESS},
        {"<< /S /alpha /G 5 0 R >>", ERR_PDF_SYNTAX},
        {"<< /S (Alpha) /G 5 0 R >>", ERR_PDF_SYNTAX},
        {"<< /G 5 0 R >>", ERR_PDF_SYNTAX},
        {"<< /S /Luminosity >>", ERR_PDF_SYNTAX},
        {"<< /Type /Other /S /Alpha /G 5 0 R >>", ERR_PDF_SYNTAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const COS::ObjectPtr raw = Parse(c.mask);
        EXPECT_EQ(CodeOf([&] { Dictionary_SoftMask(Doc(), raw); }), c.code);
        // Create tests only /Type; the reading it starts fails as above.
        Dictionary_SoftMaskPtr created;
        const ErrorCode code = CodeOf([&] { created = Dictionary_SoftMask::Create(Doc(), raw, false); });
        EXPECT_TRUE(code == c.code || (code == ERR_SUCCESS && created.IsEmpty())) << code;
        if (c.code == ERR_SUCCESS) {
            EXPECT_TRUE(RoundTrips<Dictionary_SoftMask>(Doc(), raw));
        }
    }

    Dictionary_SoftMask mask(Doc(), Parse("<< /S /Luminosity /G 5 0 R /TR /Identity >>"));
    EXPECT_EQ(mask.m_S, SOFT_MASK_LUMINOSITY);
    EXPECT_TRUE(mask.m_TR.IsEmpty());
    EXPECT_FALSE(mask.m_TRName.IsEmpty());
    EXPECT_EQ(Text(mask.SaveSerialize()), "<</Type/Mask/S/Luminosity/G 5 0 R/TR/Identity>>");
    EXPECT_EQ(Text(Dictionary_SoftMask().SaveSerialize()), "<</Type/Mask/S/Alpha>>");
}

TEST_F(SoftMaskTest, ARefusedMaskInsideAGraphicsStateIsKept)
{
    Put(5, "<< /Type /XObject /Subtype /Form /Length 0 >>");
    const char* states[] = {
        "<< /Type /ExtGState /CA 0.5 /SMask << /S /alpha /G 5 0 R >> >>",
        "<< /Type /ExtGState /SMask << /Type /Mask /S /Alpha >> /ca 1 >>",
        "<< /SMask /None >>",
    };
    for (const char* text : states) {
        SCOPED_TRACE(text);
        const COS::ObjectPtr raw = Parse(text);
        ASSERT_FALSE(Dictionary_GraphicsStateParameter::Create(Doc(), raw, true).IsEmpty());
        Dictionary_GraphicsStateParameter state(Doc(), raw);
        EXPECT_TRUE(state.softMask.IsEmpty());
        EXPECT_TRUE(TypedRoundTrip::NothingLost(*raw, *state.SaveSerialize()));
    }
}

} // namespace
} // namespace TypedValuesTest
