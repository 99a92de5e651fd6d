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
    ASSERT_TRUE(gray->colorSpace);
    EXPECT_EQ(gray->colorSpace->GetType(), InlineColorSpace::DeviceGray);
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
    ASSERT_TRUE(cmyk->colorSpace);
    EXPECT_EQ(cmyk->colorSpace->GetType(), InlineColorSpace::DeviceCMYK);
    EXPECT_NE(Written(*cmyk).find("/CS /CMYK"), std::string::npos);

    auto named = Image("/W 1 /H 1 /BPC 8 /CS /Cs1", "x");
    EXPECT_FALSE(named->colorSpace);
    EXPECT_EQ(named->colorSpaceName, "Cs1");
    EXPECT_NE(Written(*named).find("/CS /Cs1"), std::string::npos);

    for (const char* indexed : {"[/Indexed /DeviceRGB 1 <FF000000FF00>]", "[/I /RGB 1 (abcdef)]"}) {
        SCOPED_TRACE(indexed);
        auto image = Image(std::string("/W 2 /H 1 /BPC 8 /CS ") + indexed, "\x01\x00");
        ASSERT_TRUE(image->colorSpace);
        EXPECT_EQ(image->colorSpace->GetType(), InlineColorSpace::Indexed);
        RawContent::Operator out;
        image->SaveSerialize(out);
        EXPECT_TRUE(out.operands[0]->dictionary.Get("CS")->IsEqual(*RawOperator(std::string(indexed) + " x").operands[0]));
    }

    for (const char* refused : {"[/DeviceRGB]", "[/ICCBased << /N 3 >>]", "[/Pattern]", "[/Indexed /RGB 1]", "5",
                                "(G)"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(ImageError(std::string("/W 1 /H 1 /BPC 8 /CS ") + refused, "x"), ERR_PDF_SYNTAX);
    }
}

TEST_F(TypedInlineImage, ImageMaskWithoutColorSpace)
{
    auto mask = Image("/W 8 /H 2 /IM true", "ab");
    EXPECT_TRUE(mask->imageMask);
    EXPECT_EQ(mask->bitsPerComponent, 1);
    EXPECT_FALSE(mask->colorSpace);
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

TEST_F(TypedInlineImage, CopiesShareTheColorSpace)
{
    auto image = Image("/W 2 /H 1 /BPC 8 /CS [/I /G 1 <00FF>]", "\x01\x00");
    Operator::Ptr copy = image->Clone();
    const auto& copied = static_cast<const Operator_BI_ID_EI&>(*copy);
    EXPECT_EQ(copied.colorSpace, image->colorSpace);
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
        [](Operator_BI_ID_EI& i) { i.decode = {1, 0}; },
        [](Operator_BI_ID_EI& i) { i.colorSpace.reset(); },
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
