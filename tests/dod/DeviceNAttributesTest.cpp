// The attributes dictionary of a DeviceN space, with its process and
// mixing-hints dictionaries: read, kept and written back.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary_CS_DeviceN_Attributes.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using ADP::ColorSpace;
using ADP::Dictionary_CS_DeviceN_Attributes;
using ADP::Dictionary_CS_DeviceN_MixingHints;
using ADP::Dictionary_CS_DeviceN_Process;

class DeviceNAttributesTest : public DocumentTest {};

// Objects 12 and 13 are put first because the attributes refer to them. The large dictionary mixes
// direct values, references and a key without a member, and each must come back in the form it
// had.
TEST_F(DeviceNAttributesTest, AttributesRoundTrip)
{
    Put(12, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 1 0] /N 1 >>");
    Put(13, "<< /ColorSpace /DeviceCMYK /Components [/Cyan /Magenta /Yellow /Black] >>");

    // Entries that were absent stay absent: no empty dictionaries are added on writing.
    Dictionary_CS_DeviceN_Attributes subtypeOnly(Doc(), Parse("<< /Subtype /DeviceN >>"));
    EXPECT_EQ(subtypeOnly.subtype->Value, "DeviceN");
    EXPECT_EQ(Text(subtypeOnly.SaveSerialize()), "<</Subtype/DeviceN>>");

    const std::string text = "<< /Subtype /NChannel /Colorants << /Spot1 [/Separation /Spot1 /DeviceCMYK 12 0 R] >>"
                             " /Process 13 0 R /MixingHints << /Solidities << /Spot1 0.5 /Cyan 0 >>"
                             " /PrintingOrder [/Cyan /Spot1] /DotGain << /Spot1 12 0 R >> /Private 1 >> >>";
    Dictionary_CS_DeviceN_Attributes attributes(Doc(), Parse(text));
    const ADP::ColorSpacePtr spot = attributes.colorants->Entries.at("Spot1");
    EXPECT_EQ(spot->type, ColorSpace::TYPE_SEPARATION);
    EXPECT_EQ(spot->separation.name, "Spot1");
    EXPECT_TRUE(attributes.process.IsIndirect());
    // The arrow follows the reference to object 13; the save below must still write 13 0 R and not
    // the loaded contents.
    EXPECT_EQ(attributes.process->colorSpace->type, ColorSpace::TYPE_DEVICE_CMYK);
    EXPECT_EQ(attributes.process->components->size(), 4u);
    EXPECT_EQ(attributes.mixingHints->solidities->Entries.size(), 2u);
    EXPECT_EQ(attributes.mixingHints->printingOrder->size(), 2u);
    EXPECT_TRUE(attributes.mixingHints->dotGain->Entries.at("Spot1").IsIndirect());

    const std::string written = Text(attributes.SaveSerialize());
    // The comparison is by exact text, so key order counts. Solidities was read as Spot1, Cyan and
    // is written as Cyan, Spot1, while the unmodelled Private follows the known entries.
    EXPECT_EQ(written, "<</Subtype/NChannel/Colorants<</Spot1[/Separation/Spot1/DeviceCMYK 12 0 R]>>/Process 13 0 R"
                       "/MixingHints<</Solidities<</Cyan 0/Spot1 0.5>>/PrintingOrder[/Cyan/Spot1]"
                       "/DotGain<</Spot1 12 0 R>>/Private 1>>>>");
    // Reading the written text and saving again must change nothing, so repeated saves do not
    // drift.
    EXPECT_EQ(Text(Dictionary_CS_DeviceN_Attributes(Doc(), Parse(written)).SaveSerialize()), written);
}

TEST_F(DeviceNAttributesTest, ProcessSpaceAndFaults)
{
    Put(20, "<< /Not /ASpace >>");
    Put(21, "[/DeviceN [/a] /DeviceGray 22 0 R]");
    // A colour space reference is tested while the dictionary is read: object 20 is none, so the
    // member is empty at once, yet the reference is not lost on saving.
    Dictionary_CS_DeviceN_Process unresolved(Doc(), Parse("<< /ColorSpace 20 0 R >>"));
    EXPECT_TRUE(unresolved.colorSpace.IsEmpty());
    EXPECT_EQ(Text(unresolved.SaveSerialize()), "<</ColorSpace 20 0 R>>") << "kept as the file had it";
    Dictionary_CS_DeviceN_Process byName(Doc(), Parse("<< /ColorSpace /DeviceCMYK >>"));
    EXPECT_EQ(byName.colorSpace->type, ColorSpace::TYPE_DEVICE_CMYK);

    // A malformed direct colorant space and a wrong kind are both kept.
    Dictionary_CS_DeviceN_Attributes malformed(Doc(), Parse("<< /Colorants << /S [/Bad] /C /DeviceGray >> >>"));
    ASSERT_FALSE(malformed.colorants.IsEmpty());
    // The bad entry costs only itself. S is missing from the map, but its raw value is written
    // back beside C.
    EXPECT_EQ(malformed.colorants->Entries.count("S"), 0u);
    EXPECT_EQ(Text(malformed.SaveSerialize()), "<</Colorants<</C/DeviceGray/S[/Bad]>>>>");
    Dictionary_CS_DeviceN_Attributes number(Doc(), Parse("<< /Colorants 5 >>"));
    EXPECT_TRUE(number.colorants.IsEmpty());
    EXPECT_EQ(Text(number.SaveSerialize()), "<</Colorants 5>>");
    // A reference to something else fails when it is reached.
    Dictionary_CS_DeviceN_Attributes lazy(Doc(), Parse("<< /MixingHints 21 0 R >>"));
    // Unlike the colour space above, this reference is bound without a look at its target; object
    // 21 is an array, which only the access below finds out.
    ASSERT_FALSE(lazy.mixingHints.IsEmpty());
    EXPECT_EQ(CodeOf([&] { lazy.mixingHints->dotGain; }), ERR_PDF_SYNTAX);

    EXPECT_TRUE(Dictionary_CS_DeviceN_Attributes::Create(Doc(), Parse("21 0 R"), true).IsEmpty());
    // A direct array is refused even unchecked, since its kind is already known without following
    // a reference.
    EXPECT_TRUE(Dictionary_CS_DeviceN_MixingHints::Create(Doc(), Parse("[1]"), false).IsEmpty());
}

// The attributes are the fifth element of the space, and a reference stays a reference while a
// direct dictionary is written nested.
TEST_F(DeviceNAttributesTest, DirectAndIndirectInTheSpace)
{
    Put(9, "<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    Put(30, "<< /Subtype /DeviceN /Colorants << >> >>");
    ColorSpace indirect(Doc(), Parse("[/DeviceN [/a /b] /DeviceRGB 9 0 R 30 0 R]"));
    EXPECT_EQ(Text(indirect.SaveSerialize()), "[/DeviceN[/a/b]/DeviceRGB 9 0 R 30 0 R]");
    // An empty Colorants dictionary is a member that is set and has no entries, which differs from
    // a missing one: the direct form below writes it back as an empty dictionary.
    EXPECT_TRUE(indirect.deviceN.attributes->colorants->Entries.empty());
    ColorSpace direct(Doc(), Parse("[/DeviceN [/a /b] /DeviceRGB 9 0 R << /Subtype /DeviceN /Colorants << >> >>]"));
    EXPECT_EQ(Text(direct.SaveSerialize()), "[/DeviceN[/a/b]/DeviceRGB 9 0 R<</Subtype/DeviceN/Colorants<<>>>>]");
}

} // namespace
} // namespace TypedValuesTest
