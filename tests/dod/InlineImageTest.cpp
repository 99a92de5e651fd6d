// Inline-image data: decoding through the image's filter chain, encoding
// under the write settings, and the round trip through a content stream.

#include "DOD/COS/Content/Operators.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include "dod/FilterTestSupport.h"

using namespace CorvantaTest;
using Corvanta::DOD::ERR_INCONSISTENCY;
using Corvanta::DOD::ERR_OBJ_NOT_SUPPORTED_OPERATION;
using Corvanta::DOD::ERR_PDF_OBJECT_DAMAGED;
using Corvanta::DOD::ERR_PDF_SYNTAX;
using Corvanta::DOD::ERR_PDF_UNSUPPORTED_FEATURE;
using Corvanta::DOD::ERR_WRONG_PARAM;
namespace DOD = Corvanta::DOD;
using COS::Content::Operator;
using COS::Content::Operators;

namespace {

// Puts the dictionary at operand 0 and the data at operand 1. Data, Keys and FilterNames read
// these positions without checking, so an operator that has lost an operand must not be passed to
// them.
Operator Image(COS::ObjectPtr dict, const std::string& data)
{
    Operator op;
    op.name = COS::Content::kInlineImageName;
    op.operands.push_back(dict);
    auto s = std::make_shared<COS::Object>(data, false);
    op.operands.push_back(s);
    return op;
}

COS::ObjectPtr Array(std::initializer_list<COS::ObjectPtr> items)
{
    auto a = std::make_shared<COS::Object>();
    a->MakeArray();
    for (const auto& i : items)
        a->array.PushBack(i);
    return a;
}

COS::ObjectPtr Null()
{
    auto n = std::make_shared<COS::Object>();
    n->MakeNullObject();
    return n;
}

// Gives a reference into the operand itself, so a call after decoding or encoding reads the new
// bytes. Copy the result before changing it on its own.
const std::string& Data(const Operator& op)
{
    return op.operands[1]->value;
}

const COS::Dictionary& Keys(const Operator& op)
{
    return op.operands[0]->dictionary;
}

// Joins the names in stored order, which is the order of decoding: an array of A85 and Fl gives
// "A85 Fl". Only the short key "F" is read, so an image whose filter stands under "Filter" gives
// an empty string.
std::string FilterNames(const Operator& op)
{
    COS::ConstObjectPtr f = Keys(op).Get("F");
    if (!f)
        return "";
    if (f->type == COS::OBJ_NAME)
        return f->value;
    std::string names;
    for (const auto& n : f->array.items)
        names += (names.empty() ? "" : " ") + n->value;
    return names;
}

} // namespace

class InlineImage : public FilterTest {};

TEST_F(InlineImage, DecodesItsFilterChain)
{
    Operators list(DOD::PDF_VERSION_1_7, false);
    // Hex digits may be in either case and split by white space, and ">" ends them: 48 65 6c 6c 6f
    // is "Hello". The width of 2 does not fit five bytes and "H" is absent, yet decoding succeeds,
    // so it does not depend on the image's size.
    Operator hex = Image(Dict({{"F", Name("AHx")}, {"W", Int(2)}}), "48 65\n6c 6C 6f>");
    EXPECT_TRUE(list.DecodeOperator(hex));
    EXPECT_EQ(Data(hex), "Hello");
    // The filter entry has to go together with the coding, or a later reader would decode plain
    // bytes a second time.
    EXPECT_FALSE(Keys(hex).Get("F"));
    EXPECT_TRUE(Keys(hex).Get("W")); // other keys stay as written

    // A85 over Flate, without "DP": undone in that order.
    const std::string samples = CompressibleBytes(5000, 3);
    // Encoding runs in the reverse of the listed order. Flate is applied first and ASCII85 last,
    // so "A85" is named first and undone first.
    std::string coded = samples;
    Filter::FlateEncode(coded);
    Filter::ASCII85Encode(coded);
    Operator chain = Image(Dict({{"Filter", Array({Name("A85"), Name("Fl")})}, {"DecodeParms", Null()}}), coded);
    // A null "DecodeParms" (as the encoder records it) means no parameters.
    EXPECT_TRUE(list.DecodeOperator(chain));
    EXPECT_TRUE(Data(chain) == samples);
    // The long keys "Filter" and "DecodeParms" are removed just as the short ones are, even though
    // the filter names in the array are abbreviated.
    EXPECT_TRUE(Keys(chain).Empty());

    // Nothing to do.
    Operator plain = Image(Dict({{"W", Int(1)}}), "abc");
    // False reports that nothing was decoded and is not an error. Empty data also give false, and
    // then the filter entry stays in place.
    EXPECT_FALSE(list.DecodeOperator(plain));
    Operator empty = Image(Dict({{"F", Name("AHx")}}), "");
    EXPECT_FALSE(list.DecodeOperator(empty));
    EXPECT_TRUE(Keys(empty).Get("F"));
}

TEST_F(InlineImage, DecodingFailures)
{
    Operators list(DOD::PDF_VERSION_1_7, false);
    // The first row pairs two filters with a single parameter dictionary. Its data would fail too,
    // since the decoded byte 00 asks RunLength for one more byte, but the expected code is the
    // syntax error of the dictionary. In the last row "02 41 42" decodes to a length byte 2, which
    // asks for three literal bytes where only two follow, so the second filter fails after the
    // first has succeeded.
    struct Case {
        COS::ObjectPtr dict;
        std::string data;
        DOD::ErrorCode code;
    } cases[] = {
        {Dict({{"F", Array({Name("AHx"), Name("RL")})}, {"DP", Dict({})}}), "00>", ERR_PDF_SYNTAX},
        {Dict({{"F", Name("JBIG2Decode")}}), "x", ERR_PDF_SYNTAX},
        {Dict({{"F", Name("JPX")}}), "x", ERR_PDF_SYNTAX},
        {Dict({{"F", Array({Int(3)})}}), "x", ERR_PDF_SYNTAX},
        // The second filter fails: the first one's work is not kept.
        {Dict({{"F", Array({Name("AHx"), Name("RL")})}}), "02 41 42>", DOD::ERR_PDF_STREAM_CORRUPTED},
    };
    for (Case& c : cases) {
        Operator op = Image(c.dict, c.data);
        // Taken before the call, for comparing the dictionary afterwards. A failed decode must
        // leave both data and dictionary as they were, so a caller can still keep or write the
        // image.
        const Operator before = op;
        ExpectDODError([&] { list.DecodeOperator(op); }, c.code);
        EXPECT_EQ(Data(op), c.data);
        EXPECT_TRUE(*op.operands[0] == *before.operands[0]);
    }
    // Flate came with PDF 1.2: a strict PDF 1.1 list refuses it.
    Operators old(DOD::PDF_VERSION_1_1, true);
    std::string z = "abc";
    Filter::FlateEncode(z);
    Operator flate = Image(Dict({{"F", Name("Fl")}}), z);
    ExpectDODError([&] { old.DecodeOperator(flate); }, ERR_PDF_OBJECT_DAMAGED);
    Operators tolerant(DOD::PDF_VERSION_1_1, false);
    // Decodes the same operator that the strict list has just refused, so this also depends on the
    // refusal having left it usable.
    EXPECT_TRUE(tolerant.DecodeOperator(flate));

    Operator wrongName = Image(Dict({}), "x");
    wrongName.name = "Do";
    ExpectDODError([&] { list.DecodeOperator(wrongName); }, ERR_OBJ_NOT_SUPPORTED_OPERATION);
    Operator wrongOperands = Image(Dict({}), "x");
    // Leaves the dictionary as the only operand. The name is still right, so the operand check is
    // the one that reports.
    wrongOperands.operands.pop_back();
    ExpectDODError([&] { list.DecodeOperator(wrongOperands); }, ERR_WRONG_PARAM);
}

TEST_F(InlineImage, EncodingChoosesTheFilter)
{
    const COS::Compression defaults;
    Operators v17(DOD::PDF_VERSION_1_7, false);
    Operators v14(DOD::PDF_VERSION_1_4, false);
    Operators v11(DOD::PDF_VERSION_1_1, false);

    // 1-bit DeviceGray: CCITT Group 4 with its parameters.
    Operator bilevel =
        Image(Dict({{"W", Int(16)}, {"H", Int(4)}, {"BPC", Int(1)}, {"CS", Name("G")}}), std::string(8, '\x0F'));
    // A row of 16 one-bit samples takes 2 bytes, so 4 rows take the 8 bytes given.
    EXPECT_TRUE(v17.EncodeOperator(bilevel, defaults));
    EXPECT_EQ(FilterNames(bilevel), "CCF");
    // Stops the test here if the parameters are missing, because the next line dereferences them.
    // A negative "K" selects pure two-dimensional coding, which is Group 4.
    ASSERT_TRUE(Keys(bilevel).Get("DP") && Keys(bilevel).Get("DP")->type == COS::OBJ_DICTIONARY);
    EXPECT_EQ(Keys(bilevel).Get("DP")->dictionary.Get("K")->ToInt(), -1);
    EXPECT_TRUE(v17.DecodeOperator(bilevel));
    EXPECT_EQ(Data(bilevel), std::string(8, '\x0F'));

    // 8-bit RGB: DCT by default, lossless with image compression 0.
    const std::string rgb = CompressibleBytes(8 * 8 * 3, 4);
    // Builds a new dictionary and operator on each call, because encoding changes the operator in
    // place and each setting needs an untouched image.
    auto rgbImage = [&] {
        return Image(Dict({{"Width", Int(8)},
                           {"Height", Int(8)},
                           {"BitsPerComponent", Int(8)},
                           {"ColorSpace", Name("DeviceRGB")}}),
                     rgb);
    };
    Operator dct = rgbImage();
    EXPECT_TRUE(v17.EncodeOperator(dct, defaults));
    EXPECT_EQ(FilterNames(dct), "DCT");
    // The entry is present and holds a null object. It is not left out, and the decoder has to
    // accept it in that form.
    EXPECT_EQ(Keys(dct).Get("DP")->type, COS::OBJ_NULL);
    COS::Compression lossless;
    lossless.imageCompression = 0;
    Operator fl = rgbImage();
    // With the same lossless setting the list's version picks the filter: Flate for 1.4, and LZW
    // for 1.1, which predates Flate.
    EXPECT_TRUE(v14.EncodeOperator(fl, lossless));
    EXPECT_EQ(FilterNames(fl), "Fl");
    Operator lzw = rgbImage();
    EXPECT_TRUE(v11.EncodeOperator(lzw, lossless));
    EXPECT_EQ(FilterNames(lzw), "LZW");
    EXPECT_TRUE(v11.DecodeOperator(lzw));
    EXPECT_EQ(Data(lzw), rgb);

    // 4-bit Indexed, image masks and named colour-space resources: lossless.
    Operator indexed = Image(Dict({{"W", Int(4)},
                                   {"H", Int(2)},
                                   {"BPC", Int(4)},
                                   {"CS", Array({Name("I"), Name("RGB"), Int(1),
                                                 std::make_shared<COS::Object>(std::string(6, 'x'), false)})}}),
                             "\x01\x23\x45\x67");
    // Four 4-bit samples fill 2 bytes a row, so two rows take 4 bytes. The highest index 1 means
    // two palette entries of three bytes each, hence the 6-byte lookup string.
    EXPECT_TRUE(v17.EncodeOperator(indexed, defaults));
    EXPECT_EQ(FilterNames(indexed), "Fl");
    Operator mask = Image(Dict({{"W", Int(8)}, {"H", Int(2)}, {"IM", Bool(true)}}), "\xF0\x0F");
    // A mask has one bit per sample and needs neither "BPC" nor "CS", so 8 by 2 takes 2 bytes.
    // Version 1.1 again leads to LZW.
    EXPECT_TRUE(v11.EncodeOperator(mask, defaults));
    EXPECT_EQ(FilterNames(mask), "LZW");
    Operator named = Image(Dict({{"W", Int(2)}, {"H", Int(1)}, {"BPC", Int(8)}, {"CS", Name("CS0")}}), "ab");
    // "CS0" is only a resource name, so the dictionary does not tell how many components a sample
    // has. The encoder has to manage without checking the data size against it.
    EXPECT_TRUE(v17.EncodeOperator(named, defaults));
    EXPECT_EQ(FilterNames(named), "Fl");
    EXPECT_TRUE(v17.DecodeOperator(named));
    EXPECT_EQ(Data(named), "ab");

    // ASCII85 alone (no main step): false, but the data are wrapped.
    COS::Compression asciiOnly;
    asciiOnly.imageCompression = 2;
    asciiOnly.asciiEncoding = true;
    Operator wrapped = rgbImage();
    // The result speaks only of the main compression step. False therefore does not mean that the
    // operator is unchanged, and a caller must not skip saving it on that ground.
    EXPECT_FALSE(v17.EncodeOperator(wrapped, asciiOnly));
    EXPECT_EQ(FilterNames(wrapped), "A85");
    // Flate then ASCII85: "A85" first, two null parameters.
    asciiOnly.imageCompression = 0;
    Operator both = rgbImage();
    EXPECT_TRUE(v17.EncodeOperator(both, asciiOnly));
    EXPECT_EQ(FilterNames(both), "A85 Fl");
    // "DP" must have one entry for each filter in "F", in the same order, even when neither filter
    // takes parameters.
    ASSERT_EQ(Keys(both).Get("DP")->array.Size(), 2u);
    EXPECT_TRUE(v17.DecodeOperator(both));
    EXPECT_EQ(Data(both), rgb);

    // An image with a "Filter" entry counts as compressed.
    Operator compressed = rgbImage();
    compressed.operands[0]->dictionary.Set("Filter", Name("AHx"));
    const Operator before = compressed;
    EXPECT_FALSE(v17.EncodeOperator(compressed, defaults));
    EXPECT_EQ(Data(compressed), rgb);
    EXPECT_TRUE(*compressed.operands[0] == *before.operands[0]);
}

TEST_F(InlineImage, EncodingFailures)
{
    const COS::Compression defaults;
    Operators v17(DOD::PDF_VERSION_1_7, false);
    Operators v14(DOD::PDF_VERSION_1_4, false);
    // The rows are, in order: no width, a negative width, a depth of 3, no depth, no colour space,
    // a mask with a colour space, a mask flag that is not a boolean, a Pattern space, an empty
    // colour-space array, and a colour space that is neither name nor array.
    struct Case {
        COS::ObjectPtr dict;
        DOD::ErrorCode code;
    } cases[] = {
        {Dict({{"H", Int(1)}, {"BPC", Int(8)}, {"CS", Name("G")}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"W", Int(-2)}, {"H", Int(1)}, {"BPC", Int(8)}, {"CS", Name("G")}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"W", Int(2)}, {"H", Int(1)}, {"BPC", Int(3)}, {"CS", Name("G")}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"W", Int(2)}, {"H", Int(1)}, {"CS", Name("G")}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"W", Int(2)}, {"H", Int(1)}, {"BPC", Int(8)}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"W", Int(2)}, {"H", Int(1)}, {"IM", Bool(true)}, {"CS", Name("G")}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"W", Int(2)}, {"H", Int(1)}, {"IM", Int(1)}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"W", Int(2)}, {"H", Int(1)}, {"BPC", Int(8)}, {"CS", Name("Pattern")}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"W", Int(2)}, {"H", Int(1)}, {"BPC", Int(8)}, {"CS", Array({})}}), ERR_PDF_OBJECT_DAMAGED},
        {Dict({{"W", Int(2)}, {"H", Int(1)}, {"BPC", Int(8)}, {"CS", Int(4)}}), ERR_PDF_OBJECT_DAMAGED},
    };
    for (Case& c : cases) {
        Operator op = Image(c.dict, "abcdefgh");
        ExpectDODError([&] { v17.EncodeOperator(op, defaults); }, c.code);
        EXPECT_EQ(Data(op), "abcdefgh");
    }
    Operator deep = Image(Dict({{"W", Int(2)}, {"H", Int(1)}, {"BPC", Int(16)}, {"CS", Name("G")}}), "abcd");
    // Two 16-bit gray samples take exactly the 4 bytes given, so the size is right and the version
    // is what refuses: 16-bit components came with PDF 1.5.
    ExpectDODError([&] { v14.EncodeOperator(deep, defaults); }, ERR_PDF_UNSUPPORTED_FEATURE);

    Operators v11(DOD::PDF_VERSION_1_1, false);
    Operator op = Image(Dict({}), "abc");
    // This list is tolerant, and a tolerant 1.1 list does decode Flate. Tolerance covers reading
    // only: the encoder still refuses to produce a filter the version lacks.
    ExpectDODError([&] { v11.EncodeOperatorInternal(op, Operators::FILTER_FLATE, defaults, false, 0, 0, 0, ""); },
                   ERR_PDF_UNSUPPORTED_FEATURE);
    ExpectDODError([&] { v17.EncodeOperatorInternal(op, Operators::FILTER_DCT, defaults, false, 1, 1, 8, "G"); },
                   ERR_INCONSISTENCY);
    // "DP" without a filter entry, or one that does not fit the filters.
    Operator stray = Image(Dict({{"DP", Dict({})}}), "abc");
    ExpectDODError(
        [&] { v17.EncodeOperatorInternal(stray, Operators::FILTER_RUN_LENGTH, defaults, false, 0, 0, 0, ""); },
        ERR_PDF_OBJECT_DAMAGED);
    // One filter but no parameter entries: the lengths 1 and 0 differ, so a new stage could not be
    // added to both arrays in step.
    Operator misfit = Image(Dict({{"F", Array({Name("AHx")})}, {"DP", Array({})}}), "abc");
    ExpectDODError(
        [&] { v17.EncodeOperatorInternal(misfit, Operators::FILTER_RUN_LENGTH, defaults, false, 0, 0, 0, ""); },
        ERR_PDF_OBJECT_DAMAGED);
    EXPECT_EQ(Data(misfit), "abc");
    Operator none = Image(Dict({}), "");
    // Empty data are no error here: the call returns false, as decoding does for empty data.
    EXPECT_FALSE(v17.EncodeOperatorInternal(none, Operators::FILTER_RUN_LENGTH, defaults, false, 0, 0, 0, ""));
}

TEST_F(InlineImage, RoundTripThroughAContentStream)
{
    // A gray image stored as hex, decoded to samples, compressed again and
    // written; the written stream loads and decodes to the same samples.
    const std::string samples = CompressibleBytes(12 * 5, 8);
    std::string hex = samples;
    Filter::ASCIIHexEncode(hex);
    // Hex digits never include "I", so the data cannot hold an "EI" of their own and the one after
    // ">" ends the image.
    const std::string content = "q 12 0 0 5 0 0 cm BI /W 12 /H 5 /BPC 8 /CS /G /F /AHx ID " + hex + "> EI Q";
    Operators list(DOD::PDF_VERSION_1_7, false);
    list.Load(std::make_shared<DOD::IO::ConstStringBuffer>(content));
    // The four operators are q, cm, the image and Q, which puts the image at index 2.
    ASSERT_EQ(list.operators.size(), 4u);
    // Held by reference so that decoding and encoding change the operator inside the list, which
    // is what Save writes later.
    Operator& image = list.operators[2];
    ASSERT_TRUE(image.IsInlineImage());
    EXPECT_TRUE(list.DecodeOperator(image));
    EXPECT_EQ(Data(image), samples);
    COS::Compression settings;
    settings.imageCompression = 0;
    settings.asciiEncoding = true;
    // Works only after the decoding above has removed the filter entry. With the entry still there
    // the image would count as compressed and the call would return false.
    EXPECT_TRUE(list.EncodeOperator(image, settings));

    std::string written;
    list.Save(std::make_shared<DOD::IO::StringBuffer>(written));
    Operators again(DOD::PDF_VERSION_1_7, false);
    again.Load(std::make_shared<DOD::IO::ConstStringBuffer>(written));
    ASSERT_EQ(again.operators.size(), 4u);
    EXPECT_TRUE(again.DecodeOperator(again.operators[2]));
    EXPECT_EQ(Data(again.operators[2]), samples);
}

namespace {

// Whether `data` hold an "EI" with white space on both sides, which ends
// inline-image data of unknown length wherever it stands.
bool HoldsFramedEI(const std::string& data)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    // Starting at 1 keeps data[i - 1] in range, and an "EI" that ends the data counts as followed
    // by white space. In "ab EI cd" the match is at 3, with blanks at 2 and 5, so the result is
    // true.
    for (std::size_t i = data.find("EI", 1); i != std::string::npos; i = data.find("EI", i + 1))
        if (blank(data[i - 1]) && (i + 2 == data.size() || blank(data[i + 2])))
            return true;
    return false;
}

// Writes `image` followed by "Q" and reads it back.
std::unique_ptr<Operators> SaveAndLoad(const Operator& image)
{
    Operators list(DOD::PDF_VERSION_1_7, false);
    Operator q;
    q.Make_Q();
    list.operators = {image, q};
    std::string written;
    // An image that cannot be written makes this throw, and the error passes through to the
    // caller, which one of the tests expects.
    list.Save(std::make_shared<DOD::IO::StringBuffer>(written));
    auto back = std::make_unique<Operators>(DOD::PDF_VERSION_1_7, false);
    back->Load(std::make_shared<DOD::IO::ConstStringBuffer>(written));
    return back;
}

} // namespace

TEST_F(InlineImage, EncodedDataThatWouldEndEarlyGetAnASCII85Stage)
{
    // Gray samples whose Flate output holds " EI ": a search over small
    // random blocks with a fixed seed (incompressible bytes pass through
    // deflate nearly as they are, so a planted " EI " usually survives).
    const std::uint32_t width = 16;
    const std::uint32_t height = 4;
    std::string samples;
    for (std::uint32_t seed = 1; seed < 200 && samples.empty(); ++seed) {
        std::string block = RandomBytes(width * height, seed);
        // The seed also moves the planted text. A block has 64 bytes, so the position is seed %
        // 60, from 0 to 59, and four bytes always fit: seed 61 plants at 1. Replacing four bytes
        // by four keeps the size equal to width times height.
        block.replace(seed % (block.size() - 4), 4, " EI ");
        std::string deflated = block;
        Filter::FlateEncode(deflated);
        // The test is made on the deflated bytes, since those are what the writer sees, but the
        // raw block is kept, because the encoder has to produce the same output from it.
        if (HoldsFramedEI(deflated))
            samples = block;
    }
    ASSERT_FALSE(samples.empty()) << "no sample block found whose deflate output holds \" EI \"";
    auto makeImage = [&] {
        return Image(Dict({{"W", Int(width)}, {"H", Int(height)}, {"BPC", Int(8)}, {"CS", Name("G")}}), samples);
    };
    Operators list(DOD::PDF_VERSION_1_7, false);
    COS::Compression lossless;
    lossless.imageCompression = 0;

    // Flate alone cannot be written: the writer refuses it.
    Operator flateOnly = makeImage();
    // Asks for the Flate stage directly. This path adds no ASCII85 stage, so the result still
    // holds the framed "EI"; the wrapping comes from EncodeOperator.
    ASSERT_TRUE(list.EncodeOperatorInternal(flateOnly, Operators::FILTER_FLATE, lossless, true, width, height, 8,
                                            "G"));
    ASSERT_TRUE(HoldsFramedEI(Data(flateOnly)));
    ExpectDODError([&] { SaveAndLoad(flateOnly); }, ERR_PDF_OBJECT_DAMAGED);

    // The encoder wraps it in ASCII85; the page saves and reads back to the
    // same samples.
    Operator image = makeImage();
    EXPECT_TRUE(list.EncodeOperator(image, lossless));
    EXPECT_EQ(FilterNames(image), "A85 Fl");
    EXPECT_FALSE(HoldsFramedEI(Data(image)));
    auto back = SaveAndLoad(image);
    // Two operators, the image and Q, show that the reader did not stop inside the data and take
    // the rest for further operators.
    ASSERT_EQ(back->operators.size(), 2u);
    Operator& read = back->operators[0];
    ASSERT_TRUE(read.IsInlineImage());
    EXPECT_EQ(FilterNames(read), "A85 Fl");
    EXPECT_TRUE(back->DecodeOperator(read));
    EXPECT_EQ(Data(read), samples);
    EXPECT_EQ(back->operators[1].name, "Q");

    // The ASCII85 stage asked for by the settings already frames: no second one.
    COS::Compression ascii = lossless;
    ascii.asciiEncoding = true;
    Operator wrapped = makeImage();
    EXPECT_TRUE(list.EncodeOperator(wrapped, ascii));
    EXPECT_EQ(FilterNames(wrapped), "A85 Fl");
}

TEST_F(InlineImage, DataLeftUncompressedThatWouldEndEarlyGetAnASCII85Stage)
{
    // Data the encoder does not compress but that cannot be written as they
    // stand: samples in a colour space of unknown size with no compression,
    // and data whose "Filter" entry keeps them as they are.
    const std::string samples = "ab EI cd";
    COS::Compression none;
    // The value 2 turns the main step off, so any stage found afterwards was added only to make
    // the data writable.
    none.imageCompression = 2;
    struct Case {
        const char* what;
        Operator image;
        const char* filters;
    };
    Case cases[] = {
        {"unknown colour space", Image(Dict({{"W", Int(8)}, {"H", Int(1)}, {"BPC", Int(8)}, {"CS", Name("CS0")}}),
                                       samples),
         "A85"},
        {"kept filter", Image(Dict({{"W", Int(8)}, {"H", Int(1)}, {"Filter", Name("RL")}}), samples), "A85 RL"},
    };
    Operators list(DOD::PDF_VERSION_1_7, false);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // False again, because no main compression took place, although the ASCII85 stage has been
        // added.
        EXPECT_FALSE(list.EncodeOperator(c.image, none));
        // The second image named its filter under "Filter", and FilterNames reads only "F", so
        // this also shows that the encoder writes the extended list under the short key.
        EXPECT_EQ(FilterNames(c.image), c.filters);
        auto back = SaveAndLoad(c.image);
        ASSERT_EQ(back->operators.size(), 2u);
        Operator& read = back->operators[0];
        EXPECT_EQ(FilterNames(read), c.filters);
        // Undoing the ASCII85 stage gives what the image held.
        std::string held = Data(read);
        // Only the outer stage is undone. DecodeOperator would go on to RunLength, where the
        // samples are not valid input: the first byte "a" is 97 and asks for 98 literal bytes, but
        // 7 follow.
        Filter::ASCII85Decode(held);
        EXPECT_EQ(held, samples);
    }
}
