// The typed ICC profile stream: the component count (required, 0 to 255),
// the alternate space, the range completed or refused against the count, and
// the metadata; refused values are kept as the file had them.

#include "DOD/ADP/Stream_ICC_Profile.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using ADP::ColorSpace;
using ADP::Stream_ICC_Profile;

class ICCProfileTest : public DocumentTest {
protected:
    Stream_ICC_Profile Load(const std::string& dictionary)
    {
        return Stream_ICC_Profile(Doc(), Stream(dictionary, "icc"));
    }
};

TEST_F(ICCProfileTest, CountAndRange)
{
    const struct {
        const char* dictionary;
        std::vector<double> range;
        const char* written; // the saved dictionary
    } cases[] = {
        {"<< /N 3 >>", {0, 1, 0, 1, 0, 1}, "<</N 3/Range[0. 1. 0. 1. 0. 1.]>>"},
        {"<< /N 1 /Range [0 100] >>", {0, 100}, "<</N 1/Range[0. 100.]>>"},
        {"<< /N 0 >>", {}, "<</N 0>>"},
        {"<< /N 3.0 >>", {0, 1, 0, 1, 0, 1}, "<</N 3/Range[0. 1. 0. 1. 0. 1.]>>"},
        // A range that does not fit the count is not used, and written back
        // as the file had it.
        {"<< /N 4 /Range [0 1 0 1 0 1] >>", {}, "<</N 4/Range[0 1 0 1 0 1]>>"},
        {"<< /N 1 /Range [0 /x] >>", {}, "<</N 1/Range[0/x]>>"},
        {"<< /N 1 /Range 5 >>", {}, "<</N 1/Range 5>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        Stream_ICC_Profile profile = Load(c.dictionary);
        EXPECT_EQ(profile.range, c.range);
        const COS::ObjectPtr saved = profile.SaveSerialize();
        EXPECT_EQ(saved->value, "icc");
        const std::string written = DictText(saved);
        EXPECT_EQ(written, c.written);
        // Saved, read and saved again: the same.
        EXPECT_EQ(DictText(Stream_ICC_Profile(Doc(), saved).SaveSerialize()), written);
    }
    // Modelled keys in their order, then the kept ones.
    Stream_ICC_Profile mixed = Load("<< /Range [0 1] /N 1 /Alternate /G /Private 1 /Length 3 >>");
    EXPECT_EQ(DictText(mixed.SaveSerialize()), "<</N 1/Alternate/DeviceGray/Range[0. 1.]/Private 1>>");
}

TEST_F(ICCProfileTest, RefusedProfiles)
{
    EXPECT_EQ(CodeOf([&] { Load("<< /Alternate /DeviceRGB >>"); }), ERR_PDF_STRUCTURE);
    for (const char* dictionary : {"<< /N /Three >>", "<< /N 259 >>", "<< /N -1 >>", "<< /N (3) >>"}) {
        SCOPED_TRACE(dictionary);
        EXPECT_EQ(CodeOf([&] { Load(dictionary); }), ERR_PDF_SYNTAX);
    }
    EXPECT_EQ(CodeOf([&] { Stream_ICC_Profile(Doc(), Parse("<< /N 3 >>")); }), ERR_PDF_SYNTAX);
    // A damaged alternate space does not sink the profile: it is kept as read.
    Stream_ICC_Profile damagedAlternate = Load("<< /N 3 /Alternate [/Indexed] >>");
    EXPECT_TRUE(damagedAlternate.alternate.IsEmpty());
    EXPECT_EQ(DictText(damagedAlternate.SaveSerialize()), "<</N 3/Range[0. 1. 0. 1. 0. 1.]/Alternate[/Indexed]>>");

    // Unchecked, a missing count shows when the profile is first reached.
    Put(10, Stream("<< /Alternate /DeviceRGB >>", "icc"));
    Put(11, "<< /N 3 >>");
    Stream_ICC_Profile::Ptr lazy = Stream_ICC_Profile::Create(Doc(), Parse("10 0 R"), false);
    ASSERT_FALSE(lazy.IsEmpty());
    EXPECT_EQ(CodeOf([&] { lazy->n; }), ERR_PDF_STRUCTURE);
    EXPECT_FALSE(Stream_ICC_Profile::Create(Doc(), Parse("10 0 R"), true).IsEmpty());
    EXPECT_TRUE(Stream_ICC_Profile::Create(Doc(), Parse("11 0 R"), true).IsEmpty());
    EXPECT_TRUE(Stream_ICC_Profile::Create(Doc(), Parse("<< /N 3 >>"), false).IsEmpty());
}

TEST_F(ICCProfileTest, AlternateMetadataAndNewProfiles)
{
    Put(20, "[/CalRGB << /WhitePoint [1 1 1] >>]");
    Put(21, Stream("<< /Type /Metadata /Subtype /XML >>", "<x/>"));
    Stream_ICC_Profile profile = Load("<< /N 3 /Alternate 20 0 R /Metadata 21 0 R >>");
    EXPECT_TRUE(profile.alternate.IsIndirect());
    EXPECT_EQ(profile.alternate->type, ColorSpace::TYPE_CAL_RGB);
    EXPECT_EQ(profile.metadata->Data, "<x/>");
    EXPECT_EQ(DictText(profile.SaveSerialize()), "<</N 3/Alternate 20 0 R/Range[0. 1. 0. 1. 0. 1.]/Metadata 21 0 R>>");

    // A new CMYK profile as the colour layer makes one.
    Stream_ICC_Profile made;
    EXPECT_EQ(made.n, 0);
    made.Data = "profile bytes";
    made.n = 4;
    made.alternate = ADP::ColorSpacePtr(new ColorSpace(ColorSpace::TYPE_DEVICE_CMYK));
    const COS::ObjectPtr saved = made.SaveSerialize();
    EXPECT_EQ(DictText(saved), "<</N 4/Alternate/DeviceCMYK>>");
    EXPECT_EQ(saved->value, "profile bytes");
}

} // namespace
} // namespace TypedValuesTest
