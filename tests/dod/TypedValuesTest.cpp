// Typed values: the readers and makers, serialising references, numbers,
// rectangles, strings and text strings, text streams, stubs, the
// PDFDocEncoding helpers and the two special arrays.

#include "DOD/ADP/Array_CorvSysFonts.h"
#include "DOD/ADP/Array_Font_Encoding_Differences.h"
#include "DOD/ADP/Helpers.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/String.h"
#include "DOD/ADP/Stub.h"
#include "DOD/ADP/TextStream.h"
#include "DOD/ADP/Values.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace TypedValuesTest {
namespace {

using namespace ADP;

class ValuesTest : public DocumentTest {};

// --- Readers ---------------------------------------------------------------------

TEST_F(ValuesTest, IntegersReadWithIntegralRealsAndNarrowing)
{
    // Reals are cut toward zero: -7.5 gives -7, where rounding down would give -8, and -0.9 gives
    // 0.
    const struct {
        const char* text;
        long long asInt64;
    } cases[] = {
        {"7", 7}, {"7.5", 7}, {"-7.5", -7}, {"90.0", 90}, {"90.", 90}, {"-0.9", 0}, {"1e400", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A start value that no case expects, so a destination left alone can be told from one
        // that was written.
        int64 v = 12345;
        if (std::string(c.text) == "1e400") {
            // Not a number text at all: a damaged value, refused without
            // the flag and the destination left alone.
            auto object = std::make_shared<COS::Object>();
            // Built by hand rather than parsed, so that the damaged text reaches the reader
            // exactly as it stands.
            object->type = COS::OBJ_NUMERIC;
            object->value = "1..2";
            EXPECT_FALSE(GetInteger(Doc(), object, v, false));
            EXPECT_EQ(v, 12345);
            EXPECT_NE(CodeOf([&] { GetInteger(Doc(), object, v, true); }), ERR_SUCCESS);
            continue;
        }
        ASSERT_TRUE(GetInteger(Doc(), Parse(c.text), v, true));
        EXPECT_EQ(v, c.asInt64);
    }
    // Narrowing keeps the low bits and is no error: 300 is 256 + 44, so 44 remains in eight bits.
    // Below, -1 becomes 65535 in sixteen bits and 128 becomes -128 in a signed char.
    unsigned char uc = 0;
    ASSERT_TRUE(GetInteger(Doc(), Parse("300"), uc, false));
    EXPECT_EQ(uc, 44);
    unsigned short us = 0;
    ASSERT_TRUE(GetInteger(Doc(), Parse("-1"), us, false));
    EXPECT_EQ(us, 65535);
    char c = 0;
    ASSERT_TRUE(GetInteger(Doc(), Parse("128"), c, false));
    EXPECT_EQ(c, -128);
    // The input is 2 to the power of 32, whose low 32 bits are all zero. Starting at 1 shows that
    // the 0 was really stored.
    int i = 1;
    ASSERT_TRUE(GetInteger(Doc(), Parse("4294967296"), i, false));
    EXPECT_EQ(i, 0);
    uint64 u = 0;
    // The maker stores the largest unsigned value as -1; converting back to uint64 restores it.
    ASSERT_TRUE(GetInteger(Doc(), MakeInteger(std::numeric_limits<uint64>::max()), u, false));
    EXPECT_EQ(u, std::numeric_limits<uint64>::max());
}

TEST_F(ValuesTest, ScalarReadersCheckTheKindAndFollowOneReference)
{
    // 20 holds a number, 21 holds nothing but a reference to 20, and 22 holds a name. Reading
    // through 20 takes one step, through 21 it would take two and is refused.
    Put(20, "3");
    Put(21, "20 0 R");
    Put(22, "/Border");
    bool b = false;
    EXPECT_TRUE(GetBoolean(Doc(), Parse("true"), b, false));
    EXPECT_TRUE(b);
    // A number does not pass for a boolean. The value true left by the read above makes an
    // unwanted write visible.
    EXPECT_FALSE(GetBoolean(Doc(), Parse("1"), b, false));
    EXPECT_TRUE(b) << "a failed read leaves the destination alone";

    double d = 0;
    ASSERT_TRUE(GetDouble(Doc(), Parse("20 0 R"), d, true));
    EXPECT_EQ(d, 3.0);
    // A reference to a reference is the wrong kind; a missing object fails.
    EXPECT_FALSE(GetDouble(Doc(), Parse("21 0 R"), d, false));
    // The wrong kind has a definite code, ERR_PDF_SYNTAX; for the missing object below the test
    // asks for an error but does not fix which.
    EXPECT_EQ(CodeOf([&] { GetDouble(Doc(), Parse("21 0 R"), d, true); }), ERR_PDF_SYNTAX);
    EXPECT_FALSE(GetDouble(Doc(), Parse("99 0 R"), d, false));
    EXPECT_NE(CodeOf([&] { GetDouble(Doc(), Parse("99 0 R"), d, true); }), ERR_SUCCESS);

    float f = 0;
    // The same reader fills a float, and the result is the float nearest to 0.1.
    ASSERT_TRUE(GetDouble(Doc(), Parse("0.1"), f, true));
    EXPECT_EQ(f, 0.1f);

    // Names are not strings and strings are not names.
    Std::String s = "keep";
    EXPECT_FALSE(GetString(Doc(), Parse("22 0 R"), s, false));
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(CodeOf([&] { GetString(Doc(), Parse("/Border"), s, true); }), ERR_PDF_SYNTAX);
    ASSERT_TRUE(GetName(Doc(), Parse("22 0 R"), s, true));
    EXPECT_EQ(s, "Border");
    // The octal escape puts a zero byte inside the string. The expected value is built with its
    // length, 3, because a plain literal would end at that byte.
    ASSERT_TRUE(GetString(Doc(), Parse("(a\\000b)"), s, true));
    EXPECT_EQ(s, std::string("a\0b", 3));
}

TEST_F(ValuesTest, ArrayReaders)
{
    Put(30, "4");
    // Two old elements make the clearing visible: the read of 5 fails, and yet the vector comes
    // back empty.
    std::vector<int> ints{9, 9};
    EXPECT_FALSE(GetArrayOfInteger(Doc(), Parse("5"), ints, false));
    EXPECT_TRUE(ints.empty()) << "a vector is cleared before anything is read";

    // Elements may be references, and 30 0 R supplies the 4. Reals are cut as in the scalar
    // reader, so 2.7 gives 2.
    ASSERT_TRUE(GetArrayOfInteger(Doc(), Parse("[1 30 0 R 2.7]"), ints, true));
    EXPECT_EQ(ints, (std::vector<int>{1, 4, 2}));
    // Reading stops at the first bad element and what came before stays: 1 is kept, null ends the
    // read and 3 is not reached. After a failure a caller must not take the vector for the full
    // array.
    EXPECT_FALSE(GetArrayOfInteger(Doc(), Parse("[1 null 3]"), ints, false));
    EXPECT_EQ(ints, std::vector<int>{1});

    // The markers of -1 show which elements were written. A fixed array is treated differently
    // from a vector: its length must match before the first element is stored.
    double fixed[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(GetArrayOfDouble(Doc(), Parse("[1 2 3]"), fixed, 4, false));
    EXPECT_EQ(fixed[0], -1) << "a wrong length writes nothing";
    EXPECT_EQ(CodeOf([&] { GetArrayOfDouble(Doc(), Parse("[1 2 3]"), fixed, 4, true); }), ERR_PDF_SYNTAX);
    // Here the length is right, so the read begins; 1 and 2 are stored, the name stops it, and the
    // rest keeps its markers.
    EXPECT_FALSE(GetArrayOfDouble(Doc(), Parse("[1 2 /x 4]"), fixed, 4, false));
    EXPECT_EQ(fixed[0], 1);
    EXPECT_EQ(fixed[1], 2);
    EXPECT_EQ(fixed[2], -1);

    std::vector<double> empty{1};
    EXPECT_TRUE(GetArrayOfDouble(Doc(), Parse("[]"), empty, true));
    EXPECT_TRUE(empty.empty());
    // A wanted length of 0 matches an empty array, so this succeeds and writes nothing.
    EXPECT_TRUE(GetArrayOfDouble(Doc(), Parse("[]"), fixed, 0, true));

    ArrayOfName names;
    ASSERT_TRUE(GetArrayOfName(Doc(), Parse("[/A /B]"), names, true));
    EXPECT_EQ(names, (ArrayOfName{"A", "B"}));
    ArrayOfBoolean flags;
    ASSERT_TRUE(GetArrayOfBoolean(Doc(), Parse("[true false]"), flags, true));
    EXPECT_EQ(flags, (ArrayOfBoolean{true, false}));
    ArrayOfString strings;
    // Strings follow the same rule as integers: (a) is kept and the name ends the read.
    EXPECT_FALSE(GetArrayOfString(Doc(), Parse("[(a) /b]"), strings, false));
    EXPECT_EQ(strings, ArrayOfString{"a"});
}

// --- Makers and Serialize ---------------------------------------------------------------

TEST_F(ValuesTest, MakersWriteWhatTheReadersReadBack)
{
    // The value is written as a number, not as a character, and the sign follows the type: the
    // same byte gives -56 as char and 200 as unsigned char.
    EXPECT_EQ(Text(MakeInteger(static_cast<char>(-56))), "-56");
    EXPECT_EQ(Text(MakeInteger(static_cast<unsigned char>(200))), "200");
    // Integers are written as signed 64-bit values, so the largest unsigned one appears as -1.
    // GetInteger into a uint64 turns it back.
    EXPECT_EQ(Text(MakeInteger(std::numeric_limits<uint64>::max())), "-1");
    // The bare point keeps the value a real; written as 5 it would be read back as an integer.
    EXPECT_EQ(Text(MakeDouble(5.0)), "5.");
    EXPECT_EQ(Text(MakeDouble(0.1)), "0.1");
    // Ten decimals are written, so 1e-11 vanishes. The float 0.1f two lines on shows its own
    // inexactness in the tenth decimal, where the double 0.1 does not.
    EXPECT_EQ(Text(MakeDouble(1e-11)), "0.");
    EXPECT_EQ(Text(MakeDouble(0.1f)), "0.1000000015");
    EXPECT_EQ(Text(MakeBoolean(false)), "false");
    EXPECT_EQ(Text(MakeArrayOfInteger(std::vector<short>{1, -2})), "[1 -2]");
    EXPECT_EQ(Text(MakeArrayOfName(ArrayOfName{"A", "B"})), "[/A/B]");
    // An empty list of doubles gives a null pointer and not an empty array, so a caller must test
    // the result before using it.
    EXPECT_EQ(MakeArrayOfDouble(std::vector<double>{}), nullptr);
    EXPECT_EQ(MakeArrayOfDouble(static_cast<const double*>(nullptr), 0), nullptr);
    // A name cannot hold a zero byte, and the maker refuses one instead of cutting the name short.
    EXPECT_EQ(CodeOf([] { MakeName(std::string("a\0b", 3)); }), ERR_WRONG_PARAM);
    EXPECT_EQ(MakeNullObject()->type, COS::OBJ_NULL);

    // Round trip through the text form.
    std::vector<unsigned int> in{0, 7, 4294967295u};
    // The last value does not fit a signed 32-bit integer, so the trip fails if the maker or the
    // reader goes through int.
    std::vector<unsigned int> out;
    ASSERT_TRUE(GetArrayOfInteger(Doc(), Parse(Text(MakeArrayOfInteger(in))), out, true));
    EXPECT_EQ(out, in);
}

TEST_F(ValuesTest, SerializeOfReferences)
{
    Put(12, "/Named");
    Name::Ptr empty;
    // Created from a reference without a check, so the object stays unloaded; the test below
    // relies on that.
    Name::Ptr indirect = Name::Create(Doc(), Parse("12 0 R"), false);
    Name::Ptr direct(new Name("Direct"));
    EXPECT_EQ(Serialize(empty)->type, COS::OBJ_NULL);
    EXPECT_EQ(Text(Serialize(indirect)), "12 0 R");
    EXPECT_EQ(indirect.GetRef()->object, nullptr) << "an indirect object is not loaded to be written";
    EXPECT_EQ(Text(Serialize(direct)), "/Direct");

    COS::ObjectPtr dictionary = Parse("<< /A 1 /B 2 >>");
    // An empty reference leaves the dictionary alone: the old /A 1 is still there at the end,
    // neither erased nor set to null. /B is replaced by the reference and /C is added with its
    // direct value.
    Serialize(*dictionary, "A", empty);
    Serialize(*dictionary, "B", indirect);
    Serialize(*dictionary, "C", direct);
    EXPECT_EQ(Text(dictionary), "<</A 1/B 12 0 R/C/Direct>>");
}

// --- Scalars -------------------------------------------------------------------------------

TEST_F(ValuesTest, NumbersKeepTheirKind)
{
    for (const char* text : {"12", "12.0", "12."}) {
        SCOPED_TRACE(text);
        Number n(Doc(), Parse(text));
        EXPECT_EQ(n.IsReal, std::string(text) != "12");
        // Writing and reading again must keep the kind. Comparing the value alone would not notice
        // a real that came back as an integer, since both are 12.
        Number again(Doc(), Parse(Text(n.SaveSerialize())));
        EXPECT_EQ(again.IsReal, n.IsReal);
        EXPECT_EQ(again.GetAsDouble(), 12.0);
    }
    // The constructor throws on a wrong kind, while Create on the next line answers the same input
    // with an empty reference.
    EXPECT_EQ(CodeOf([&] { Number(Doc(), Parse("/N")); }), ERR_PDF_SYNTAX);
    EXPECT_TRUE(Integer::Create(Doc(), Parse("/N"), false).IsEmpty());
    EXPECT_EQ(Integer(Doc(), Parse("90.0")).Value, 90);
    // Object 77 does not exist. With the flag false the reference is accepted without a look at
    // its target; with true the target is sought and the result is empty.
    EXPECT_FALSE(Number::Create(Doc(), Parse("77 0 R"), false).IsEmpty());
    EXPECT_TRUE(Number::Create(Doc(), Parse("77 0 R"), true).IsEmpty());
}

TEST_F(ValuesTest, NumberArithmetic)
{
    const Number seven(7LL), two(2LL), twoReal(2.0);
    // The result is an integer when both operands are: 7 / 2 gives 3, but 7 / 2.0 gives the real
    // 3.5. Integer division cuts toward zero, so -7 / 2 is -3 and not -4.
    EXPECT_FALSE((seven / two).IsReal);
    EXPECT_EQ((seven / two).GetAsInt(), 3);
    EXPECT_TRUE((seven / twoReal).IsReal);
    EXPECT_EQ((seven / twoReal).GetAsDouble(), 3.5);
    EXPECT_EQ((Number(-7LL) / two).GetAsInt(), -3);

    Number a(2LL);
    // Adding a real turns the left side into a real; otherwise the half would be lost and 2 would
    // remain.
    a += Number(0.5);
    EXPECT_TRUE(a.IsReal);
    EXPECT_EQ(a.GetAsDouble(), 2.5);

    const Number negZero = -Number(0.0);
    // Negation has to keep the sign of zero. Computing 0.0 - 0.0 would give a positive zero and
    // fail here.
    EXPECT_TRUE(std::signbit(negZero.GetAsDouble()));
    EXPECT_EQ((-Number(0LL)).GetAsInt(), 0);
    EXPECT_EQ(Number(-2.7).GetAsInt(), -2);

    // Overflow wraps; the two undefined divisions are errors.
    const long long min = std::numeric_limits<long long>::min();
    const long long max = std::numeric_limits<long long>::max();
    EXPECT_EQ((Number(max) + Number(1LL)).GetAsInt(), min);
    // The smallest value has no positive counterpart in 64 bits, so negating it gives the same
    // value again.
    EXPECT_EQ((-Number(min)).GetAsInt(), min);
    EXPECT_EQ(CodeOf([&] { seven / Number(0LL); }), ERR_OUT_OF_RANGE);
    // The quotient would be one above the largest 64-bit value. Division by an integer zero is
    // refused likewise, while a real zero gives infinity.
    EXPECT_EQ(CodeOf([&] { Number(min) / Number(-1LL); }), ERR_OUT_OF_RANGE);
    EXPECT_TRUE(std::isinf((seven / Number(0.0)).GetAsDouble()));

    // Reals beyond 64 bits saturate.
    EXPECT_EQ(Number(1e30).GetAsInt(), max);
    EXPECT_EQ(Number(-1e30).GetAsInt(), min);
    // NaN has no nearest end of the range to be held to, and becomes 0.
    EXPECT_EQ(Number(std::nan("")).GetAsInt(), 0);
}

TEST_F(ValuesTest, Rectangles)
{
    // Reading puts the corners in order, each axis on its own: 10 and 0 become 0 and 10, 20 and 5
    // become 5 and 20.
    Rectangle r(Doc(), Parse("[10 20 0 5]"));
    EXPECT_EQ(Text(r.SaveSerialize()), "[0 5 10 20]");
    // The kind moves along with its value. After the swap the lower x is the integer 3 and the
    // upper x is the real 10.5.
    Rectangle mixed(Doc(), Parse("[10.5 0 3 1]"));
    EXPECT_FALSE(mixed.LowerLeftX.IsReal);
    EXPECT_TRUE(mixed.UpperRightX.IsReal);
    EXPECT_EQ(Text(Rectangle(Doc(), Parse("[0.5 0 10 3]")).SaveSerialize()), "[0.5 0 10 3]");
    // Corners given as numbers are kept in the order they came; ordering is part of reading, not
    // of this constructor or of writing.
    EXPECT_EQ(Text(Rectangle(10.0, 20.0, 0.0, 5.0).SaveSerialize()), "[10. 20. 0. 5.]");

    // The first two texts have the wrong length. The third has four elements, since 4 0 R is one
    // reference, and fails because of that element and not because of the count.
    for (const char* bad : {"[1 2 3]", "[1 2 3 4 5]", "[1 2 3 4 0 R]"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CodeOf([&] { Rectangle(Doc(), Parse(bad)); }), ERR_PDF_SYNTAX);
    }
    EXPECT_TRUE(Rectangle::Create(Doc(), Parse("[1 2 3]"), false).IsEmpty());
    // Something that is not an array at all gives a different code from an array with bad
    // contents.
    EXPECT_EQ(CodeOf([&] { Rectangle(Doc(), Parse("<< >>")); }), ERR_WRONG_PARAM);

    // Reading is lenient and raises negative values to an integer 0, so -3.5 comes out as 0 and
    // not as 0. with a point. The constructor below refuses the negative -3 instead.
    RectangleDiff diff(Doc(), Parse("[-1 2 -3.5 4]"));
    EXPECT_EQ(Text(diff.SaveSerialize()), "[0 2 0 4]");
    EXPECT_EQ(CodeOf([] { RectangleDiff(1LL, 2LL, -3LL, 4LL); }), ERR_WRONG_PARAM);
    // Negative zero is not less than zero, so it passes the check for negative values.
    EXPECT_EQ(CodeOf([] { RectangleDiff(0.0, -0.0, 0.0, 0.0); }), ERR_SUCCESS);
}

// --- Strings -----------------------------------------------------------------------------

COS::ObjectPtr Bytes(const std::string& bytes)
{
    // Makes a string object without going through the parser, so zero bytes and byte order marks
    // arrive unescaped.
    return std::make_shared<COS::Object>(bytes, false);
}

TEST_F(ValuesTest, TextStringsDecodeAndEncode)
{
    // Text is written with one byte per character when PDFDocEncoding covers all of it, and as
    // UTF-16 behind FE FF otherwise; the form it was read in does not matter. A lone FE is an
    // ordinary character, and the undefined byte 7F is read as a space. Literals with zero bytes
    // carry their length, and some are split so that a hex escape does not swallow the letter
    // after it.
    const struct {
        std::string in;
        std::u16string text;
        std::string out;
    } cases[] = {
        {"Hi", u"Hi", "Hi"},
        {std::string("\xFE\xFF\x00H\x00i", 6), u"Hi", "Hi"},
        {"\xFE\xFF", u"", ""},
        {"\xFE", u"\u00FE", "\xFE"},
        {"A\x7F"
         "B",
         u"A B", "A B"},
        {std::string("\xFE\xFF\x4E\x2D", 4), u"\u4E2D", std::string("\xFE\xFF\x4E\x2D", 4)},
        {"\xA0\x80", u"\u20AC\u2022", "\xA0\x80"},
        // Language escapes are dropped, with or without a country code.
        {std::string("\xFE\xFF\x00\x1B"
                     "en\x00\x1B\x00H\x00i",
                     12),
         u"Hi", "Hi"},
        {std::string("\xFE\xFF\x00\x1B"
                     "enUS\x00\x1B\x00H\x00i",
                     14),
         u"Hi", "Hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        TextString text(Doc(), Bytes(c.in));
        EXPECT_EQ(text.Value, c.text);
        EXPECT_EQ(text.SaveSerialize()->value, c.out);
    }
    // The zero character has no one-byte form, so the whole text, the A included, is written as
    // UTF-16: FE FF 00 41 00 00.
    EXPECT_EQ(TextString(std::u16string(u"A\0", 2)).SaveSerialize()->value, std::string("\xFE\xFF\x00"
                                                                                        "A\x00\x00",
                                                                                        6));
    // Byte AD is undefined in PDFDocEncoding, so this character needs UTF-16 although its number
    // is below 256.
    EXPECT_EQ(TextString(u"\u00AD").SaveSerialize()->value, std::string("\xFE\xFF\x00\xAD", 4));
}

TEST_F(ValuesTest, MalformedTextStringsAreRefused)
{
    Put(40, "(text)");
    // The first text has three bytes after the mark, which leaves half a character. The second
    // opens a language escape and runs on after the country code without closing it.
    for (const std::string& bad : {std::string("\xFE\xFF\x00\x41\x00", 5), std::string("\xFE\xFF\x00\x1B"
                                                                                       "enUSxx\x00H",
                                                                                       12)}) {
        EXPECT_EQ(CodeOf([&] { TextString(Doc(), Bytes(bad)); }), ERR_PDF_SYNTAX);
        TextString t;
        // With the flag false the same fault is reported by the return value, and Value holds no
        // half-decoded text.
        EXPECT_FALSE(t.Fill(Doc(), Bytes(bad), false));
        EXPECT_TRUE(t.Value.empty());
        // A direct malformed text is an empty reference, so the object
        // holding it stays readable.
        EXPECT_TRUE(TextString::Create(Doc(), Bytes(bad), false).IsEmpty());
    }
    TextString viaReference;
    // Fill follows a reference to the string. For the missing object 99 below it returns false
    // instead of throwing.
    EXPECT_TRUE(viaReference.Fill(Doc(), Parse("40 0 R"), false));
    EXPECT_EQ(viaReference.Value, u"text");
    TextString missing;
    EXPECT_FALSE(missing.Fill(Doc(), Parse("99 0 R"), false));
}

TEST_F(ValuesTest, ByteStringsKeepEveryByte)
{
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    String s(Doc(), Bytes(all));
    EXPECT_EQ(s.Value, all);
    // The trip through text form tests the escaping: parentheses, backslashes and line ends would
    // change the string if they were written bare.
    EXPECT_EQ(String(Doc(), Parse(Text(s.SaveSerialize()))).Value, all);
}

TEST(PDFDocEncoding, TableAndReverse)
{
    // Starts at 1 so that the 0 stored by the failing decode below is seen to be written.
    unsigned short unit = 1;
    EXPECT_TRUE(Helpers::PDFDocEncodingDecode(0x80, unit));
    EXPECT_EQ(unit, 0x2022);
    EXPECT_FALSE(Helpers::PDFDocEncodingDecode(0xAD, unit));
    EXPECT_EQ(unit, 0);
    unsigned char byte = 7;
    EXPECT_TRUE(Helpers::PDFDocEncodingEncode(0x20AC, byte));
    EXPECT_EQ(byte, 0xA0);
    // The two failures leave different traces: character 0 sets the byte to 0, while 0x0100 leaves
    // the 7 in place. The return value has to be tested, as the byte alone does not tell.
    EXPECT_FALSE(Helpers::PDFDocEncodingEncode(0, byte));
    EXPECT_EQ(byte, 0);
    byte = 7;
    EXPECT_FALSE(Helpers::PDFDocEncodingEncode(0x0100, byte));
    EXPECT_EQ(byte, 7);
    // Every defined byte maps back to itself.
    for (int b = 0; b < 256; ++b) {
        // Undefined bytes such as AD have no character to map back from and are skipped.
        if (!Helpers::PDFDocEncodingDecode(static_cast<unsigned char>(b), unit))
            continue;
        ASSERT_TRUE(Helpers::PDFDocEncodingEncode(unit, byte)) << b;
        EXPECT_EQ(byte, b);
    }
}

// --- Text streams and stubs ---------------------------------------------------------------

TEST_F(ValuesTest, TextStreams)
{
    TextStream t(Doc(), Stream("<< /Length 2 /Filter /FlateDecode /Private (kept) >>", "Hi"));
    EXPECT_EQ(t.Text, u"Hi");
    // The new text has no one-byte form and takes four bytes, which no longer agrees with the
    // /Length 2 that was read.
    t.Text = u"\u4E2D";
    COS::ObjectPtr written = t.SaveSerialize();
    EXPECT_EQ(written->value, std::string("\xFE\xFF\x4E\x2D", 4));
    // Entries the class does not interpret survive a save. Length and Filter are left out, because
    // they describe the old bytes.
    EXPECT_EQ(Text(written->dictionary.Get("Private")), "(kept)");
    EXPECT_EQ(written->dictionary.Get("Length"), nullptr);
    EXPECT_EQ(written->dictionary.Get("Filter"), nullptr);
    t.Text = u"A";
    // The form is chosen afresh on each save, so the stream returns to one byte per character once
    // the text allows it.
    EXPECT_EQ(t.SaveSerialize()->value, "A");

    TextStream utf16(Doc(), Stream("<< >>", std::string("\xFE\xFF\x00H", 4)));
    EXPECT_EQ(utf16.SaveSerialize()->value, "H");
    TextStream empty(Doc(), Stream("<< >>", ""));
    EXPECT_TRUE(empty.Text.empty());
    EXPECT_EQ(empty.SaveSerialize()->value, "");
    // One byte after the mark is half a character. The constructor throws rather than dropping it.
    EXPECT_EQ(CodeOf([&] { TextStream(Doc(), Stream("<< >>", std::string("\xFE\xFF\x00", 3))); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { TextStream(Doc(), Parse("(x)")); }), ERR_PDF_SYNTAX);
}

TEST_F(ValuesTest, StubsCopyAnyValue)
{
    for (const char* text : {"[1 (a) /b]", "<< /Title (x) /R 3 0 R >>", "/Name", "12.5", "(s)"}) {
        SCOPED_TRACE(text);
        const COS::ObjectPtr raw = Parse(text);
        Stub::Ptr stub = Stub::Create(Doc(), raw, true);
        ASSERT_FALSE(stub.IsEmpty());
        // Compared before raw is changed, since raw is the expected value here.
        EXPECT_TRUE(stub->SaveSerialize()->IsEqual(*raw));
        // Overwrites the source object in place; a stub that merely pointed to it would now write
        // null.
        raw->MakeNullObject();
        EXPECT_NE(stub->SaveSerialize()->type, COS::OBJ_NULL) << "the stub keeps its own copy";
    }
    for (bool check : {false, true}) {
        // A stub stays a reference to the missing object 99 even when checked, whereas
        // Number::Create gives an empty reference for a missing object.
        Stub::Ptr reference = Stub::Create(Doc(), Parse("99 0 R"), check);
        EXPECT_TRUE(reference.IsIndirect());
    }
    // A stub made without a value has nothing to write, and saving it is an error rather than a
    // null object.
    EXPECT_EQ(CodeOf([] { Stub().SaveSerialize(); }), ERR_INCONSISTENCY);
}

// --- Special arrays ----------------------------------------------------------------------

TEST_F(ValuesTest, EncodingDifferences)
{
    // A number sets the code and each name takes the current code and moves it on: 32 /space
    // /exclam fills 32 and 33. Without a number the count starts at 0, and a later name for the
    // same code wins. In [255 /y /z] the second name would fall on 256 and is dropped; after -1
    // neither name is stored, not even at 0. Writing gives a number once for each run of
    // neighbouring codes.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"[32 /space /exclam 65 /A]", "[32/space/exclam 65/A]"},
        {"[/a /b]", "[0/a/b]"},
        {"[65 /A 65 /B]", "[65/B]"},
        // Codes outside 0 - 255 name no character: nothing is stored.
        {"[300 /x 1 /one]", "[1/one]"},
        {"[-1 /x /y]", "[]"},
        {"[255 /y /z]", "[255/y]"},
        {"[32.0 /space]", "[32/space]"},
        {"[]", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Array_Font_Encoding_Differences d(Doc(), Parse(c.in));
        EXPECT_EQ(Text(d.SaveSerialize()), c.out);
    }
    // A string is not taken for a name, and the whole array is refused rather than the one element
    // skipped.
    EXPECT_EQ(CodeOf([&] { Array_Font_Encoding_Differences(Doc(), Parse("[32 (space)]")); }), ERR_PDF_SYNTAX);
    Put(50, "/fromReference");
    Array_Font_Encoding_Differences viaReference(Doc(), Parse("[7 50 0 R]"));
    // Differences is indexed by character code. The name was reached through object 50, so
    // elements may be references.
    EXPECT_EQ(viaReference.Differences[7], "fromReference");
}

TEST_F(ValuesTest, SystemFontsList)
{
    // 60 is a complete font dictionary, while 61 lacks /Type and so does not qualify as a font.
    Put(60, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial >>");
    Put(61, "<< /Subtype /TrueType >>");
    // One good element and four bad ones: a font given directly instead of by reference, an empty
    // font name, a font without /Type, and a number where an array belongs.
    Array_CorvSysFonts fonts(Doc(), Parse("[[(Arial)true 60 0 R] [(Arial)false << /Type /Font >>]"
                                          " [()true 60 0 R] [(NoType)false 61 0 R] 5]"));
    ASSERT_EQ(fonts.Items.size(), 1u);
    EXPECT_EQ(fonts.Items[0].FontName, "Arial");
    EXPECT_TRUE(fonts.Items[0].Embedded);
    EXPECT_EQ(fonts.Items[0].Font.GetObjNum(), 60u);
    // Malformed elements are not items, and are written back as they were.
    EXPECT_EQ(fonts.Unclassified.size(), 4u);
    EXPECT_EQ(Text(fonts.SaveSerialize()), "[[(Arial)true 60 0 R][(Arial)false<</Type/Font>>][()true 60 0 R]"
                                           "[(NoType)false 61 0 R]5]");
    Array_CorvSysFonts made;
    made.Items.push_back(Array_CorvSysFonts::Item{"X", false, fonts.Items[0].Font});
    // An item without a font name is left out when saving. Written out, it would be read back as a
    // malformed element, like the one with the empty name above.
    made.Items.push_back(Array_CorvSysFonts::Item{"", false, fonts.Items[0].Font});
    EXPECT_EQ(Text(made.SaveSerialize()), "[[(X)false 60 0 R]]");
}

} // namespace
} // namespace TypedValuesTest
