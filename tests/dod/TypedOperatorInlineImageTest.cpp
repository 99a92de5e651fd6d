// The inline-image operator: its dictionary in full or abbreviated keys,
// the colour spaces an inline image can name, the sizes checked against the
// data, the written form, and the stored form kept for unchanged images.

#include "TypedOperatorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using Corvanta::DOD::ADP::ColorSpace;
using namespace CorvantaTest;

namespace {

class TypedInlineImage : public StdLocaleTest {};

// An inline image with dictionary entries `dict` and data `data`.
std::unique_ptr<Operator_BI_ID_EI> Image(const std::string& dict, const std::string& data)
{
    return CreateAs<Operator_BI_ID_EI>("BI " + dict + " ID " + data + "\nEI");
}

ErrorCode ImageError(const std::string& dict, const std::string& data)
{
    return CreateError("BI " + dict + " ID " + data + "\nEI");
}

TEST_F(TypedInlineImage, ReadsTheDictionaryAndWritesAbbreviatedKeys)
{
    auto gray = Image("/W 4 /H 2 /BPC 8 /CS /G", "01234567");
    EXPECT_EQ(gray->width, 4u);
    EXPECT_EQ(gray->height, 2u);
    EXPECT_EQ(gray->bitsPerComponent, 8);
    ASSERT_FALSE(gray->colorSpace.IsEmpty());
    EXPECT_EQ(gray->colorSpace->type, ColorSpace::TYPE_DEVICE_GRAY);
    EXPECT_TRUE(gray->colorSpaceName.empty());
    EXPECT_EQ(gray->data, "01234567");
    EXPECT_EQ(Written(*gray), "BI /BPC 8 /CS /G /H 2 /W 4 ID 01234567\r\nEI");

    auto full = Image("/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Decode [1 0 1 0 1 0] "
                      "/Intent /Perceptual /Interpolate true /Foo 5",
                      "abcdef");
    EXPECT_EQ(full->decode, (std::vector<double>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(full->intent, "Perceptual");
    EXPECT_TRUE(full->interpolate);
    EXPECT_EQ(Written(*full),
              "BI /BPC 8 /CS /RGB /H 1 /W 2 /D [ 1. 0. 1. 0. 1. 0. ] /Intent /Perceptual /I true ID abcdef\r\nEI");

    // The first of the two spellings present wins.
    EXPECT_EQ(Image("/Width 4 /W 9 /H 1 /BPC 8 /CS /G", "0123")->width, 4u);
    EXPECT_EQ(Image("/W 4 /Width 9 /H 1 /BPC 8 /CS /G", "0123")->width, 4u);
}

TEST_F(TypedInlineImage, ColorSpaces)
{
    auto cmyk = Image("/W 1 /H 1 /BPC 8 /CS /CalCMYK", "abcd");
    ASSERT_FALSE(cmyk->colorSpace.IsEmpty());
    EXPECT_EQ(cmyk->colorSpace->type, ColorSpace::TYPE_DEVICE_CMYK);
    EXPECT_NE(Written(*cmyk).find("/CS /CMYK"), std::string::npos);

    auto named = Image("/W 1 /H 1 /BPC 8 /CS /Cs1", "x");
    EXPECT_TRUE(named->colorSpace.IsEmpty());
    EXPECT_EQ(named->colorSpaceName, "Cs1");
    EXPECT_NE(Written(*named).find("/CS /Cs1"), std::string::npos);

    for (const char* indexed : {"[/Indexed /DeviceRGB 1 <FF000000FF00>]", "[/I /RGB 1 (abcdef)]"}) {
        SCOPED_TRACE(indexed);
        auto image = Image(std::string("/W 2 /H 1 /BPC 8 /CS ") + indexed, "\x01\x00");
        ASSERT_FALSE(image->colorSpace.IsEmpty());
        EXPECT_EQ(image->colorSpace->type, ColorSpace::TYPE_INDEXED);
        EXPECT_EQ(image->colorSpace->indexed.base->type, ColorSpace::TYPE_DEVICE_RGB);
        EXPECT_EQ(image->colorSpace->indexed.hival, 1);
        EXPECT_EQ(image->colorSpace->indexed.lookupString.size(), 6u);
        // Written back as the stream gave it, abbreviations included.
        RawContent::Operator out;
        image->SaveSerialize(out);
        EXPECT_TRUE(
            out.operands[0]->dictionary.Get("CS")->IsEqual(*RawOperator(std::string(indexed) + " x").operands[0]));
    }

    // Device arrays such as [/DeviceRGB] are colour spaces elsewhere, never
    // in an inline image; a colour table shorter than its entries is damage.
    for (const char* refused : {"[/DeviceRGB]", "[/ICCBased << /N 3 >>]", "[/Pattern]", "[/Indexed /RGB 1]", "5", "(G)",
                                "[/I /RGB 1 <FF0000>]", "[/I /Cs1 1 <00>]"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(ImageError(std::string("/W 1 /H 1 /BPC 8 /CS ") + refused, "x"), ERR_PDF_SYNTAX);
    }
}

TEST_F(TypedInlineImage, ImageMaskWithoutColorSpace)
{
    auto mask = Image("/W 8 /H 2 /IM true", "ab");
    EXPECT_TRUE(mask->imageMask);
    EXPECT_EQ(mask->bitsPerComponent, 1);
    EXPECT_TRUE(mask->colorSpace.IsEmpty());
    EXPECT_EQ(Written(*mask), "BI /BPC 1 /H 2 /W 8 /IM true ID ab\r\nEI");
}

TEST_F(TypedInlineImage, EntryKindsAndOperands)
{
    const struct {
        const char* dict;
        ErrorCode code;
    } cases[] = {
        {"/W (4) /H 1 /BPC 8 /CS /G", ERR_PDF_SYNTAX},
        {"/W 1 /H 1 /BPC /x /CS /G", ERR_PDF_SYNTAX},
        {"/W 1 /H 1 /BPC 8 /CS /G /D 5", ERR_PDF_SYNTAX},
        {"/W 1 /H 1 /BPC 8 /CS /G /D [/a 0]", ERR_INCONSISTENCY},
        {"/W 1 /H 1 /BPC 8 /CS /G /IM 1", ERR_PDF_SYNTAX},
        {"/W 1 /H 1 /BPC 8 /CS /G /Intent (x)", ERR_PDF_SYNTAX},
        {"/W 1 /H 1 /BPC 8 /CS /G /I /true", ERR_PDF_SYNTAX},
        // Sizes a renderer could not use.
        {"/W -1 /H 1 /BPC 8 /CS /G", ERR_PDF_SYNTAX},
        {"/W 2147483648 /H 1 /BPC 8 /CS /G", ERR_PDF_SYNTAX},
        {"/W 1 /H 1 /BPC 3 /CS /G", ERR_PDF_SYNTAX},
        {"/W 1 /H 1 /BPC 264 /CS /G", ERR_PDF_SYNTAX},
        // Data short of what the sizes ask for, with arithmetic that must
        // not wrap.
        {"/W 2 /H 2 /BPC 8 /CS /G", ERR_PDF_OBJECT_DAMAGED},
        {"/W 1 /H 1 /BPC 16 /CS /RGB", ERR_PDF_OBJECT_DAMAGED},
        {"/W 2147483647 /H 2147483647 /BPC 16 /CS /CMYK", ERR_PDF_OBJECT_DAMAGED},
        {"/W 17 /H 1 /IM true", ERR_PDF_OBJECT_DAMAGED},
        // An Indexed sample is one component, whatever the base.
        {"/W 9 /H 1 /BPC 8 /CS [/I /RGB 0 <000000>]", ERR_PDF_OBJECT_DAMAGED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageError(c.dict, "x"), c.code) << c.dict;

    // The sizes may be written as integral reals; a named colour space
    // cannot tell the size of the data, so it is not checked.
    EXPECT_EQ(Image("/W 1.0 /H 1 /BPC 8.0 /CS /G", "x")->width, 1u);
    EXPECT_EQ(Image("/W 100 /H 100 /BPC 8 /CS /Cs1", "x")->data, "x");

    RawContent::Operator raw = RawOperator("BI /W 1 /H 1 /BPC 8 /CS /G ID x\nEI");
    raw.operands.push_back(std::make_shared<COS::Object>(1LL));
    ExpectDODError([&] { Operator_BI_ID_EI(raw, PDF_VERSION_1_7, false); }, ERR_PDF_SYNTAX);
    raw.operands.pop_back();
    raw.operands[1] = std::make_shared<COS::Object>(1LL);
    ExpectDODError([&] { Operator_BI_ID_EI(raw, PDF_VERSION_1_7, false); }, ERR_PDF_SYNTAX);
    raw.operands[0] = std::make_shared<COS::Object>(1LL);
    ExpectDODError([&] { Operator_BI_ID_EI(raw, PDF_VERSION_1_7, false); }, ERR_PDF_SYNTAX);
}

TEST_F(TypedInlineImage, SampleBytesFollowTheColorSpace)
{
    // 9 samples a row: 9 bytes for Indexed at 8 bits, 5 at 4 bits; 27 for RGB.
    EXPECT_EQ(Image("/W 9 /H 1 /BPC 8 /CS [/I /RGB 0 <000000>]", std::string(9, 'x'))->GetSampleBytes(), 9);
    EXPECT_EQ(Image("/W 9 /H 2 /BPC 4 /CS [/I /RGB 0 <000000>]", std::string(10, 'x'))->GetSampleBytes(), 10);
    EXPECT_EQ(Image("/W 9 /H 1 /BPC 8 /CS /RGB", std::string(27, 'x'))->GetSampleBytes(), 27);
    EXPECT_EQ(Image("/W 9 /H 1 /BPC 8 /CS /Cs1", "x")->GetSampleBytes(), -1);

    // A space an editor assigned that does not tell its components.
    Operator_BI_ID_EI made;
    made.width = 9;
    made.height = 1;
    made.bitsPerComponent = 8;
    made.colorSpace = ColorSpace::Ptr(new ColorSpace(ColorSpace::TYPE_PATTERN));
    EXPECT_EQ(made.GetSampleBytes(), -1);
    made.colorSpace = ColorSpace::Ptr(new ColorSpace(ColorSpace::TYPE_DEVICE_CMYK));
    EXPECT_EQ(made.GetSampleBytes(), 36);
}

// The CS entry `image` writes.
COS::ConstObjectPtr WrittenColorSpace(const Operator_BI_ID_EI& image)
{
    RawContent::Operator out;
    image.SaveSerialize(out);
    return out.operands.at(0)->dictionary.Get("CS");
}

bool WritesColorSpace(const Operator_BI_ID_EI& image, const std::string& expected)
{
    const COS::ConstObjectPtr written = WrittenColorSpace(image);
    return written && written->IsEqual(*RawOperator(expected + " x").operands[0]);
}

TEST_F(TypedInlineImage, IndexedArrayWrittenAsReadUntilTheSpaceChanges)
{
    const std::string array = "[/I /RGB 1 <FF000000FF00>]";
    auto stored =
        std::make_shared<RawContent::Operator>(RawOperator("BI /W 2 /H 1 /BPC 8 /CS " + array + " ID ab\nEI"));
    auto image = std::make_unique<Operator_BI_ID_EI>(*stored, PDF_VERSION_1_7, false);
    image->KeepStoredForm(stored);
    EXPECT_TRUE(WritesColorSpace(*image, array));

    // A change of another field still writes the array as it was read.
    image->data = "ba";
    EXPECT_EQ(image->GetUnchangedStoredForm(), nullptr);
    EXPECT_TRUE(WritesColorSpace(*image, array));
    image->data = "ab";
    ASSERT_EQ(image->GetUnchangedStoredForm(), stored.get());

    // Copies share the space: an edit through one is an edit of all.
    Operator::Ptr copy = image->Clone();
    auto& copied = static_cast<Operator_BI_ID_EI&>(*copy);
    copied.colorSpace->indexed.lookupString[0] = '\x7f';
    for (const Operator_BI_ID_EI* i : {image.get(), &copied}) {
        EXPECT_EQ(i->GetUnchangedStoredForm(), nullptr);
        EXPECT_TRUE(WritesColorSpace(*i, "[/Indexed /DeviceRGB 1 <7F000000FF00>]"));
    }
    // Back to what was read, it is the array as read again.
    copied.colorSpace->indexed.lookupString[0] = '\xff';
    EXPECT_EQ(image->GetUnchangedStoredForm(), stored.get());
    EXPECT_TRUE(WritesColorSpace(*image, array));

    // Another space object, built from the very same array, is written as
    // itself.
    image->colorSpace = ColorSpace::Ptr(new ColorSpace(RawOperator(array + " x").operands[0]));
    EXPECT_EQ(image->GetUnchangedStoredForm(), nullptr);
    EXPECT_TRUE(WritesColorSpace(*image, "[/Indexed /DeviceRGB 1 <FF000000FF00>]"));

    // A family an inline image cannot hold is refused when written.
    image->colorSpace = ColorSpace::Ptr(new ColorSpace(ColorSpace::TYPE_LAB));
    EXPECT_EQ(image->GetUnchangedStoredForm(), nullptr);
    RawContent::Operator out;
    ExpectDODError([&] { image->SaveSerialize(out); }, ERR_INCONSISTENCY);
}

TEST_F(TypedInlineImage, CopiesShareTheColorSpace)
{
    auto image = Image("/W 2 /H 1 /BPC 8 /CS [/I /G 1 <00FF>]", "\x01\x00");
    Operator::Ptr copy = image->Clone();
    const auto& copied = static_cast<const Operator_BI_ID_EI&>(*copy);
    EXPECT_EQ(copied.colorSpace.GetRef(), image->colorSpace.GetRef());
    EXPECT_EQ(copied.data, image->data);
}

TEST_F(TypedInlineImage, StoredFormHoldsOnlyWhileNothingChanged)
{
    auto stored = std::make_shared<RawContent::Operator>(RawOperator("BI /W 2 /H 1 /BPC 8 /CS /G ID ab\nEI"));
    auto image = std::make_unique<Operator_BI_ID_EI>(*stored, PDF_VERSION_1_7, false);
    EXPECT_EQ(image->GetUnchangedStoredForm(), nullptr);
    image->KeepStoredForm(stored);
    EXPECT_EQ(image->GetUnchangedStoredForm(), stored.get());
    Operator::Ptr copy = image->Clone();
    EXPECT_EQ(static_cast<Operator_BI_ID_EI&>(*copy).GetUnchangedStoredForm(), stored.get());

    const std::vector<std::function<void(Operator_BI_ID_EI&)>> edits = {
        [](Operator_BI_ID_EI& i) { i.data[0] = 'z'; },
        [](Operator_BI_ID_EI& i) { i.width = 1; },
        [](Operator_BI_ID_EI& i) {
            i.decode = {1, 0};
        },
        [](Operator_BI_ID_EI& i) { i.colorSpace = ColorSpace::Ptr(); },
        // Another space object, even of the same family.
        [](Operator_BI_ID_EI& i) { i.colorSpace = ColorSpace::Ptr(new ColorSpace(ColorSpace::TYPE_DEVICE_GRAY)); },
        [](Operator_BI_ID_EI& i) { i.colorSpaceName = "Cs0"; },
        [](Operator_BI_ID_EI& i) { i.interpolate = true; },
    };
    for (const auto& edit : edits) {
        Operator::Ptr edited = image->Clone();
        auto& e = static_cast<Operator_BI_ID_EI&>(*edited);
        edit(e);
        EXPECT_EQ(e.GetUnchangedStoredForm(), nullptr);
    }
    EXPECT_EQ(image->GetUnchangedStoredForm(), stored.get()) << "edits of copies leave the source alone";
}

} // namespace
