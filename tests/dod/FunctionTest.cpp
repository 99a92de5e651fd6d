// Typed functions: the four types read, checked, completed with their
// defaults and written back; malformed and hostile functions (short sample
// tables, sizes that would wrap, stitching that leads back to itself) end in
// clean errors.

#include "DOD/ADP/Function.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using ADP::Function;

// The rows and cases below go through two loaders: LoadCode yields the error code of a
// construction that should fail, while Load returns the function and lets an error escape into the
// test. Both treat a null data pointer as a plain dictionary and anything else as stream contents.
class FunctionTest : public DocumentTest {
protected:
    // A function from its dictionary text, a stream when `data` is given.
    ErrorCode LoadCode(const std::string& dictionary, const char* data = nullptr)
    {
        // Built before CodeOf runs, so a failure while preparing the input is not mistaken for the
        // constructor's own error code.
        const COS::ObjectPtr raw = data ? Stream(dictionary, data) : Parse(dictionary);
        return CodeOf([&] { Function(Doc(), raw); });
    }
    Function Load(const std::string& dictionary, const char* data = nullptr)
    {
        return Function(Doc(), data ? Stream(dictionary, data) : Parse(dictionary));
    }
    // Gives the keys in stored order, so comparing the result checks the order of writing as well
    // as which keys are present.
    static std::vector<std::string> Keys(const COS::Object& object)
    {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < object.dictionary.Size(); ++i)
            keys.push_back(object.dictionary[i].key);
        return keys;
    }
};

TEST_F(FunctionTest, MalformedFunctionsAreRefused)
{
    // Several numbers here would look valid if cut to a narrower type. 4294967298 is 2^32 + 2,
    // which 32 bits would turn into 2: a known function type, and a Size that the two bytes "ab"
    // fill exactly. Likewise 264 is 256 + 8 and would pass as 8 bits per sample if held in one
    // byte.
    const struct {
        const char* dictionary;
        const char* data; // null: a dictionary
    } cases[] = {
        {"<< /FunctionType 1 /Domain [0 1] /N 1 >>", nullptr},
        {"<< /FunctionType 5 /Domain [0 1] /N 1 >>", nullptr},
        {"<< /FunctionType -1 /Domain [0 1] /N 1 >>", nullptr},
        {"<< /FunctionType 4294967298 /Domain [0 1] /N 1 >>", nullptr},
        {"<< /FunctionType /Two /Domain [0 1] /N 1 >>", nullptr},
        {"<< /Domain [0 1] /N 1 >>", nullptr},
        {"<< /FunctionType 2 /Domain [] /N 1 >>", nullptr},
        {"<< /FunctionType 2 /Domain [0 1 2] /N 1 >>", nullptr},
        {"<< /FunctionType 2 /N 1 >>", nullptr},
        {"<< /FunctionType 2 /Domain [0 /a] /N 1 >>", nullptr},
        {"<< /FunctionType 2 /Domain [0 1] /Range [0] /N 1 >>", nullptr},
        {"<< /FunctionType 2 /Domain [0 1] >>", nullptr},
        {"<< /FunctionType 2 /Domain [0 1] /N 1 >>", "x"},
        // Sampled.
        {"<< /FunctionType 0 /Domain [0 1] /Size [2] /BitsPerSample 8 >>", "ab"},
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 >>", nullptr},
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 3 >>", "ab"},
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 0 >>", "ab"},
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 264 >>", "ab"},
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] >>", "ab"},
        {"<< /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2] /BitsPerSample 8 >>", "abcd"},
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [0] /BitsPerSample 8 >>", "ab"},
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [-2] /BitsPerSample 8 >>", "ab"},
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4294967298] /BitsPerSample 8 >>", "ab"},
        // Sample tables shorter than the sizes say, and sizes whose product
        // overflows 64 bits.
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [4] /BitsPerSample 8 >>", "0123456789a"},
        {"<< /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [3 3] /BitsPerSample 12 >>", "0123456789abc"},
        {"<< /FunctionType 0 /Domain [0 1 0 1 0 1] /Range [0 1] /Size [4294967295 4294967295 4294967295]"
         " /BitsPerSample 32 >>",
         "ab"},
        // PostScript calculator.
        {"<< /FunctionType 4 /Domain [0 1] >>", "{ }"},
        {"<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>", nullptr},
        // Stitching.
        {"<< /FunctionType 3 /Domain [0 1] /Functions [1 0 R 2 0 R] /Bounds [0.3 0.6] /Encode [0 1 0 1] >>", nullptr},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [1 0 R 2 0 R] /Bounds [0.3] /Encode [0 1 0] >>", nullptr},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [] /Bounds [] /Encode [] >>", nullptr},
        {"<< /FunctionType 3 /Domain [0 1] /Functions 5 /Bounds [] /Encode [0 1] >>", nullptr},
        {"<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] >>", nullptr},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [1 0 R] /Encode [0 1] >>", nullptr},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [1 0 R] /Bounds [] >>", nullptr},
    };
    // The short tables lack a single byte. Four samples of three 8-bit outputs need 12 bytes and
    // get 11. A 3 x 3 table of 12-bit samples takes 108 bits, which is 13.5 bytes and so 14, and
    // gets 13; rounding down would let it through. A stitching row with two functions needs one
    // bound and four Encode numbers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        EXPECT_EQ(LoadCode(c.dictionary, c.data), ERR_PDF_SYNTAX);
    }
    // A null pointer is the caller's mistake and gets the parameter error; an object of the wrong
    // kind is a damaged file and gets the syntax error.
    EXPECT_EQ(CodeOf([&] { Function(Doc(), COS::ConstObjectPtr()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { Function(Doc(), Parse("[/FunctionType 2]")); }), ERR_PDF_SYNTAX);
    // The same type 1 is a syntax error when read from a dictionary above, but a wrong parameter
    // here, where the caller passes it directly.
    EXPECT_EQ(CodeOf([] { Function(static_cast<Function::FunctionType>(1)); }), ERR_WRONG_PARAM);
}

TEST_F(FunctionTest, SampledFunctionDefaultsAndChecks)
{
    // 2 x 3 samples of one 16-bit output: 12 bytes exactly.
    Function f = Load("<< /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 3] /BitsPerSample 16 /Order 2 >>",
                      "0123456789ab");
    EXPECT_EQ(f.type, Function::FUNCTION_SAMPLED);
    EXPECT_EQ(f.Size, (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(f.BitsPerSample, 16);
    EXPECT_EQ(f.Order, 1) << "an Order other than 1 or 3 reads as 1";
    // Without an Encode key each input maps onto its sample indexes, 0 to Size - 1, so sizes 2 and
    // 3 give 0 1 and 0 2.
    EXPECT_EQ(f.Encode, (std::vector<double>{0, 1, 0, 2}));
    EXPECT_EQ(f.Decode, f.Range);
    EXPECT_EQ(f.data, "0123456789ab");

    // The defaults completed on loading are written out here, although the input had neither
    // Encode nor Decode. The exponential function below treats its C0 and C1 defaults differently.
    const COS::ObjectPtr saved = f.SaveSerialize();
    ASSERT_EQ(saved->type, COS::OBJ_STREAM);
    EXPECT_EQ(saved->value, "0123456789ab");
    EXPECT_EQ(Text(saved->dictionary.Get("Encode")), "[0. 1. 0. 2.]");
    EXPECT_EQ(Text(saved->dictionary.Get("Decode")), "[0. 1.]");
    // The refused Order is kept as the file had it.
    EXPECT_EQ(Text(saved->dictionary.Get("Order")), "2");
    EXPECT_EQ(Keys(*saved), (std::vector<std::string>{"FunctionType", "Domain", "Range", "Size", "BitsPerSample",
                                                      "Encode", "Decode", "Order"}));

    // Every width is accepted; a sample table longer than needed is fine.
    for (int bits : {1, 2, 4, 8, 12, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        const std::string dict = "<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1] /Size [3] /BitsPerSample " +
                                 std::to_string(bits) + " /Order 3 >>";
        // Three samples of two outputs, rounded up to whole bytes: 1 bit gives 6 bits and 1 byte,
        // 12 bits give 72 bits and 9 bytes. The filler must not be a zero byte, because Load takes
        // the data as a C string.
        const std::string data((3 * 2 * bits + 7) / 8, 'x');
        Function ok = Load(dict, data.c_str());
        EXPECT_EQ(ok.Order, 3);
        EXPECT_EQ(ok.BitsPerSample, bits);
        // At 1 bit the table is a single byte, and cutting it would leave no data at all rather
        // than a table that is merely short.
        if (data.size() > 1) {
            EXPECT_EQ(LoadCode(dict, data.substr(1).c_str()), ERR_PDF_SYNTAX) << "one byte short";
        }
    }

    // Encode and Decode of the wrong length are left empty and kept raw.
    Function odd = Load("<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8"
                        " /Encode [0 1 2] /Decode [0 (x)] >>",
                        "ab");
    // One input needs two Encode numbers and the file has three. Decode has the right count, but
    // one element is a string. Neither stops the function from loading, unlike a bad Size or a
    // short table.
    EXPECT_TRUE(odd.Encode.empty());
    EXPECT_TRUE(odd.Decode.empty());
    const COS::ObjectPtr oddSaved = odd.SaveSerialize();
    // Numbers written from the typed fields carry a point, as in "0.", so the plain "[0 1 2]"
    // shows that the file's array was written back and not rebuilt.
    EXPECT_EQ(Text(oddSaved->dictionary.Get("Encode")), "[0 1 2]");
    EXPECT_EQ(Text(oddSaved->dictionary.Get("Decode")), "[0(x)]");
}

TEST_F(FunctionTest, ExponentialFunction)
{
    Function plain = Load("<< /N 2 /Domain [0 1] /FunctionType 2 >>");
    EXPECT_EQ(plain.C0, std::vector<double>{0.0});
    EXPECT_EQ(plain.C1, std::vector<double>{1.0});
    EXPECT_EQ(plain.N, 2.0);
    // Range may be left out for this type, whereas sampled and calculator functions without one
    // are refused.
    EXPECT_TRUE(plain.Range.empty());
    // C0 and C1 hold their defaults in memory but are not written, so loading and saving adds no
    // keys here.
    EXPECT_EQ(Text(plain.SaveSerialize()), "<</FunctionType 2/Domain[0. 1.]/N 2.>>");

    // C0 of three numbers against two outputs is refused; C1 is then not
    // measured against it.
    Function wrong = Load("<< /FunctionType 2 /Domain [0 1] /Range [0 1 0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>");
    EXPECT_TRUE(wrong.C0.empty());
    EXPECT_EQ(wrong.C1, (std::vector<double>{1, 1, 1}));

    Function mismatch = Load("<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1 1 1] /N 1 >>");
    // With no Range to fix the number of outputs, C0 sets it: two numbers are accepted, and the
    // three in C1 no longer fit and are dropped.
    EXPECT_EQ(mismatch.C0.size(), 2u);
    EXPECT_TRUE(mismatch.C1.empty());

    // Keys are written in their own order, whatever the file's.
    Function rgb = Load("<< /N 1 /C1 [0 0 1] /C0 [1 0 0] /Range [0 1 0 1 0 1] /Domain [0 1] /FunctionType 2"
                        " /Private /Kept >>");
    const COS::ObjectPtr saved = rgb.SaveSerialize();
    // A key the type does not know, such as Private, is kept and follows the typed ones.
    EXPECT_EQ(Keys(*saved), (std::vector<std::string>{"FunctionType", "Domain", "Range", "C0", "C1", "N", "Private"}));
    // Saving must be stable: loading the saved object and saving it again gives the same text.
    EXPECT_EQ(Text(Function(Doc(), saved).SaveSerialize()), Text(saved));
}

TEST_F(FunctionTest, StitchingAndCalculatorFunctions)
{
    Put(20, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>");
    Function stitched = Load("<< /FunctionType 3 /Domain [0 1] /Functions [20 0 R << /FunctionType 2 /Domain [0 1]"
                             " /N 3 >> 7] /Bounds [0.25 0.5] /Encode [0 1 1 0 0 1] >>");
    // The number 7 counts as an element, so two bounds and six Encode numbers are the right
    // amounts for three. The check must stop the test on failure, because the lines below index
    // the list.
    ASSERT_EQ(stitched.stitching.Functions.size(), 3u);
    // The element remembers that it was a reference, which lets the save below write 20 0 R
    // instead of a copy of that object.
    EXPECT_TRUE(stitched.stitching.Functions[0].IsIndirect());
    EXPECT_EQ(stitched.stitching.Functions[0]->C0, std::vector<double>{1.0});
    EXPECT_EQ(stitched.stitching.Functions[1]->N, 3.0);
    EXPECT_TRUE(stitched.stitching.Functions[2].IsEmpty()) << "an element that is no function stays, empty";
    // The 7 comes back in its place even though its typed slot is empty, so Bounds and Encode
    // still match the list when this is loaded again.
    EXPECT_EQ(Text(stitched.SaveSerialize()),
              "<</FunctionType 3/Domain[0. 1.]/Functions[20 0 R<</FunctionType 2/Domain[0. 1.]/N 3.>>7]"
              "/Bounds[0.25 0.5]/Encode[0. 1. 1. 0. 0. 1.]>>");

    // One function: no bounds, and the empty array is still written.
    Function single = Load("<< /FunctionType 3 /Domain [0 1] /Functions [20 0 R] /Bounds [] /Encode [0 1] >>");
    const COS::ObjectPtr saved = single.SaveSerialize();
    // An empty C0 leaves its key out, but an empty Bounds must be written: a stitching function
    // without that key is refused, and the reload on the next line would fail.
    EXPECT_EQ(Text(saved->dictionary.Get("Bounds")), "[]");
    EXPECT_NO_THROW(Function(Doc(), saved));

    // Loading does not judge the program text. The tab, the parentheses and the bytes 01 and ff
    // must all come back unchanged.
    const std::string program = "{ 2 copy\t(not a string) pop\n}\x01\xff";
    Function calculator = Load("<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1] /Length 99 >>", program.c_str());
    const COS::ObjectPtr written = calculator.SaveSerialize();
    EXPECT_EQ(written->value, program);
    // Length is dropped, although other unknown keys survive, so the false 99 from the input does
    // not reach the saved stream.
    EXPECT_EQ(Keys(*written), (std::vector<std::string>{"FunctionType", "Domain", "Range"}));
}

TEST_F(FunctionTest, StitchingThatLeadsBackToItselfIsDamage)
{
    Put(30, "<< /FunctionType 3 /Domain [0 1] /Functions [30 0 R] /Bounds [] /Encode [0 1] >>");
    Put(31, "<< /FunctionType 3 /Domain [0 1] /Functions [32 0 R] /Bounds [] /Encode [0 1] >>");
    // The way back runs through an array that is an object of its own: 31 leads to 32, whose
    // Functions is object 33, which lists 31.
    Put(32, "<< /FunctionType 3 /Domain [0 1] /Functions 33 0 R /Bounds [] /Encode [0 1] >>");
    Put(33, "[31 0 R]");
    // Direct nesting with the cycle one level down.
    Put(34, "<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 3 /Domain [0 1] /Functions [34 0 R]"
            " /Bounds [] /Encode [0 1] >>] /Bounds [] /Encode [0 1] >>");
    // A type given through a reference does not hide the cycle.
    Put(35, "3");
    Put(36, "<< /FunctionType 35 0 R /Domain [0 1] /Functions [36 0 R] /Bounds [] /Encode [0 1] >>");
    for (int n : {30, 31, 32, 34, 36}) {
        SCOPED_TRACE(n);
        // With false, Create returns a handle without loading the function, so the cycle goes
        // unnoticed here and the handle is not empty.
        ADP::FunctionPtr f = Function::Create(Doc(), Parse(std::to_string(n) + " 0 R"), false);
        ASSERT_FALSE(f.IsEmpty());
        // The arrow is what loads the function and raises the error; the value of Domain does not
        // matter.
        EXPECT_EQ(CodeOf([&] { f->Domain; }), ERR_PDF_STRUCTURE);
    }

    // One function reached along many paths is no cycle: a diamond of
    // depth 12 loads (and is walked once per object, not per path).
    Put(40, "<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    // Each level names the one below twice, so 2^12 = 4096 paths lead from 52 to 40 through only
    // 13 objects.
    for (int n = 41; n <= 52; ++n)
        Put(n, "<< /FunctionType 3 /Domain [0 1] /Functions [" + std::to_string(n - 1) + " 0 R " +
                   std::to_string(n - 1) + " 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>");
    ADP::FunctionPtr diamond = Function::Create(Doc(), Parse("52 0 R"), false);
    EXPECT_EQ(diamond->stitching.Functions.size(), 2u);

    // A chain deeper than any real file.
    for (int n = 60; n < 100; ++n)
        Put(n, "<< /FunctionType 3 /Domain [0 1] /Functions [" + std::to_string(n + 1) +
                   " 0 R] /Bounds [] /Encode [0 1] >>");
    // The chain ends properly here, so the error for 60 comes from its depth alone: 40 stitching
    // functions above this one. Starting at 95 leaves five, which load. The diamond above, 12
    // stitching levels deep, must stay within the limit too.
    Put(100, "<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    ADP::FunctionPtr deep = Function::Create(Doc(), Parse("60 0 R"), false);
    EXPECT_EQ(CodeOf([&] { deep->Domain; }), ERR_PDF_STRUCTURE);
    ADP::FunctionPtr shallow = Function::Create(Doc(), Parse("95 0 R"), false);
    EXPECT_EQ(shallow->stitching.Functions.size(), 1u);
}

TEST_F(FunctionTest, CreateTakesDictionariesAndStreams)
{
    Put(10, "<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    Put(11, "[1 2]");
    Put(12, Stream("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>", "{}"));
    EXPECT_TRUE(Function::Create(Doc(), COS::ConstObjectPtr(), false).IsEmpty());
    // A direct number is refused even with false, since its kind shows without following a
    // reference.
    EXPECT_TRUE(Function::Create(Doc(), Parse("5"), false).IsEmpty());
    EXPECT_TRUE(Function::Create(Doc(), Parse("null"), true).IsEmpty());
    EXPECT_FALSE(Function::Create(Doc(), Parse("<< /FunctionType 2 /Domain [0 1] /N 1 >>"), false).IsEmpty());
    EXPECT_FALSE(Function::Create(Doc(), Parse("10 0 R"), true).IsEmpty());
    EXPECT_FALSE(Function::Create(Doc(), Parse("12 0 R"), true).IsEmpty());
    // With true the reference is followed at once, so an array, or a number with no object behind
    // it, gives an empty handle. With false the same reference to 11 is accepted below and fails
    // only when it is used.
    EXPECT_TRUE(Function::Create(Doc(), Parse("11 0 R"), true).IsEmpty());
    EXPECT_TRUE(Function::Create(Doc(), Parse("99 0 R"), true).IsEmpty());
    ADP::FunctionPtr unchecked = Function::Create(Doc(), Parse("11 0 R"), false);
    ASSERT_FALSE(unchecked.IsEmpty());
    EXPECT_EQ(CodeOf([&] { unchecked->N; }), ERR_PDF_SYNTAX);
    // One record per object.
    ADP::FunctionPtr a = Function::Create(Doc(), Parse("10 0 R"), false);
    ADP::FunctionPtr b = Function::Create(Doc(), Parse("10 0 R"), true);
    a->N = 7;
    // Both handles share one record whatever flag they were created with, so a change made through
    // one is seen through the other, even though b was created before the change.
    EXPECT_EQ(b->N, 7.0);

    // A function made from its type alone starts with an empty Domain, which is not written
    // either. The caller must fill it in before the saved dictionary can be loaded again.
    Function made(Function::FUNCTION_EXPONENTIAL);
    // Empty C0 and C1 write no keys.
    EXPECT_EQ(Text(made.SaveSerialize()), "<</FunctionType 2/N 0.>>");
}

} // namespace
} // namespace TypedValuesTest
