/*
 * Exercises the PDF object model: how numbers become text and are read back, how objects are
 * reset, compared and copied, and how arrays and dictionaries guard their slots. Small helpers
 * build shared objects, which the tests read directly or place in containers, sometimes through
 * unchecked slots to reach states the checked methods refuse. Refusals are matched by error code,
 * often followed by a check that the target kept its old content. Copies are tested by changing
 * one side and looking at the other.
 */
#include "ObjectTestEnv.h"

#include "DOD/COS/Object.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using CorvantaTest::ExpectDODError;

namespace {

// Tests that write or read reals use this fixture; the plain TEST cases further down build
// integers, booleans, nulls and streams, but no reals.
class ObjectTest : public CorvantaTest::StdLocaleTest {};

// Sets the type and text directly, with no check on the way in, so malformed text such as "12a"
// can be stored and the error comes from the reader under test.
ObjectPtr Num(const char* text)
{
    auto o = std::make_shared<Object>();
    o->type = OBJ_NUMERIC;
    o->value = text;
    return o;
}

// The second constructor argument chooses the kind: true makes a name, false a string with the
// same text.
ObjectPtr Name(const char* text)
{
    return std::make_shared<Object>(text, true);
}

} // namespace

TEST_F(ObjectTest, NumberTexts)
{
    struct Case {
        double value;
        const char* text;
    };
    // Reals are written with at most ten decimals and without trailing zeros, but the point stays:
    // 3.0 gives "3." and 1.0 / 3 gives ten threes. The sign survives even when the digits round
    // away, so -1e-11 gives "-0.".
    const Case reals[] = {
        {0.5, "0.5"},      {2.25, "2.25"},   {1.0 / 3, "0.3333333333"}, {3.0, "3."},
        {612.0, "612."},   {100.0, "100."},  {1e20, "100000000000000000000."},
        {1e-11, "0."},     {-1e-11, "-0."},  {-0.0, "-0."},
        {0.1, "0.1"},      {-2.5, "-2.5"},   {0.00000000005, "0.0000000001"}, // rounds up in the tenth decimal
    };
    for (const Case& c : reals) {
        // The constructor and MakeNumeric must produce the same text, so both are held to one
        // table.
        EXPECT_EQ(Object(c.value).value, c.text) << c.value;
        Object o;
        o.MakeNumeric(c.value);
        EXPECT_EQ(o.type, OBJ_NUMERIC);
        EXPECT_EQ(o.value, c.text);
    }
    // Non-finite reals have no PDF syntax and are written as zero.
    EXPECT_EQ(Object(std::numeric_limits<double>::infinity()).value, "0");
    EXPECT_EQ(Object(std::nan("")).value, "0");
    // The largest double still comes out in fixed notation.
    const std::string big = Object(std::numeric_limits<double>::max()).value;
    // The largest double has 309 digits before the point, and the point itself makes 310.
    EXPECT_EQ(big.size(), 310u);
    EXPECT_EQ(big.back(), '.');

    // The LL suffix selects the whole-number constructor, whose text carries no point. The
    // smallest long long is included because its magnitude does not fit the type, so negating it
    // before printing would overflow.
    EXPECT_EQ(Object(0LL).value, "0");
    EXPECT_EQ(Object(-17LL).value, "-17");
    EXPECT_EQ(Object(std::numeric_limits<long long>::min()).value, "-9223372036854775808");
    Object o;
    o.MakeNumeric(-42);
    EXPECT_EQ(o.value, "-42");
}

TEST_F(ObjectTest, ToIntIsStrictForShortTextsAndTruncatesLongOnes)
{
    struct Case {
        const char* text;
        long long value;
    };
    // A fraction is dropped from a long text but refused in a short one: "1234567890.9" gives
    // 1234567890, while "1.5" in the list below is an error.
    const Case good[] = {
        {"0", 0},
        {"-0012", -12},
        {"+7", 7},
        {"123456789", 123456789},
        {"1234567890.9", 1234567890},
        {"12345678901.75", 12345678901},
        {"-12345678901", -12345678901},
        {"9223372036854775807", std::numeric_limits<long long>::max()},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        // Beyond 64 bits the value saturates instead of wrapping around.
        {"99999999999999999999", std::numeric_limits<long long>::max()},
        {"-99999999999999999999999.5", std::numeric_limits<long long>::min()},
        {"9223372036854775808", std::numeric_limits<long long>::max()},
    };
    for (const Case& c : good)
        EXPECT_EQ(Num(c.text)->ToInt(), c.value) << c.text;

    // "3." is refused although 3.0 is written that way, so a real with a whole value does not read
    // back through ToInt. The last two texts show that long input is cut at a point, not at a
    // stray letter or sign.
    for (const char* bad : {"1.5", "3.", "12a", "", "1-2", "123456789a0", "12345-67890"})
        ExpectDODError([&] { Num(bad)->ToInt(); }, ERR_WRONG_FORMAT);
    ExpectDODError([] { Object("5", true).ToInt(); }, ERR_WRONG_FORMAT);
}

TEST_F(ObjectTest, ToDoubleAndToBoolean)
{
    EXPECT_EQ(Num("7")->ToDouble(), 7.0);
    EXPECT_EQ(Num("-.5")->ToDouble(), -0.5);
    EXPECT_EQ(Num("612.")->ToDouble(), 612.0);
    EXPECT_EQ(Num("12345678901")->ToDouble(), 12345678901.0);
    ExpectDODError([] { Object("x", true).ToDouble(); }, ERR_INCONSISTENCY);
    ExpectDODError([] { Num("1.2.3")->ToDouble(); }, ERR_WRONG_FORMAT);

    EXPECT_TRUE(Object(true).ToBoolean());
    EXPECT_FALSE(Object(false).ToBoolean());
    // There is no conversion from number to boolean, not even for 1.
    ExpectDODError([] { Num("1")->ToBoolean(); }, ERR_INCONSISTENCY);
}

// Sign, digits and point as pages write them, read as the C library reads
// them: a real correctly rounded (its sign kept, a negative zero too), a
// whole number exactly and never as a negative zero.
TEST_F(ObjectTest, PlainNumbersReadAsTheCLibraryReadsThem)
{
    // The fixed seed makes the generated texts the same on each run, so a failure can be repeated.
    std::mt19937 random(20261220);
    const auto texts = [&] {
        std::vector<std::string> all = {"0", "-0", "+0", "-0.0", "-.0", "0.", ".5", "-.5", "+7.", "999999999",
                                        "-999999999", "1000000000", "999999999999999", "-999999999999999",
                                        "0.000000000000001", "12345678.9012345", "-0000000000000001"};
        for (int i = 0; i < 20000; ++i) {
            std::string text;
            const int sign = static_cast<int>(random() % 3);
            if (sign)
                text += sign == 1 ? '-' : '+';
            // One to fifteen digits: a whole number of that length stays below 2^53, so a double
            // holds it exactly and the comparisons need no tolerance.
            const int digits = 1 + static_cast<int>(random() % 15);
            // The result runs from -1 to digits. With three digits, 0 gives a form like ".123", 3
            // gives "123." and -1 leaves the point out.
            const int point = static_cast<int>(random() % (digits + 2)) - 1; // -1: none
            for (int d = 0; d < digits; ++d) {
                if (d == point)
                    text += '.';
                text += static_cast<char>('0' + random() % 10);
            }
            // The loop stops at digits - 1, so a point after the last digit has to be added here.
            if (point == digits)
                text += '.';
            all.push_back(text);
        }
        return all;
    }();
    for (const std::string& text : texts) {
        const double value = Num(text.c_str())->ToDouble();
        const double expected = std::strtod(text.c_str(), nullptr);
        // EXPECT_EQ treats 0.0 and -0.0 as equal, hence the separate sign checks. "-0.0" must keep
        // its sign as strtod does, but "-0" must come back as a plain zero although strtod returns
        // a negative one.
        if (text.find('.') != std::string::npos) {
            EXPECT_EQ(value, expected) << text;
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << text;
        } else {
            EXPECT_EQ(value, expected) << text;
            EXPECT_EQ(value, static_cast<double>(std::strtoll(text.c_str(), nullptr, 10))) << text;
            EXPECT_FALSE(value == 0 && std::signbit(value)) << text;
        }
    }
    // Forms outside the plain one are the general readers': an exponent,
    // a second point or a sign inside are format errors.
    for (const char* text : {"1e5", "1.2.3", "1-2", "--1", "+", "-", ".", "1+"})
        ExpectDODError([&] { Num(text)->ToDouble(); }, ERR_WRONG_FORMAT);
    // These two have more digits than the generated texts, and must still give the same double as
    // the literal in the source.
    EXPECT_EQ(Num("1234567890123456789")->ToDouble(), 1234567890123456789.0);
    EXPECT_EQ(Num("0.12345678901234567")->ToDouble(), 0.12345678901234567);
}

TEST_F(ObjectTest, MakeResetsAndRefusalsLeaveObjectUntouched)
{
    Object o;
    o.MakeDictionary();
    o.dictionary.Set("A", Num("1"));
    // Changing the kind must drop the content of the old one, here the dictionary entry set just
    // above.
    o.MakeName("N");
    EXPECT_EQ(o.type, OBJ_NAME);
    EXPECT_TRUE(o.dictionary.Empty());

    // A snapshot to compare with after the refused calls: a method that reset the object before
    // checking its arguments would fail the comparison.
    const Object before(o);
    // The explicit length is needed, since a string built from the bare literal would end at the
    // NUL and become the valid name "a".
    ExpectDODError([&] { o.MakeName(std::string("a\0b", 3)); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { o.MakeReference(0, 0); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { o.MakeReference(5, 65535); }, ERR_WRONG_PARAM);
    EXPECT_EQ(o, before);
    EXPECT_EQ(o.value, "N");

    ExpectDODError([] { Object(std::string("a\0", 2), true); }, ERR_WRONG_PARAM);
    EXPECT_EQ(Object(std::string("a\0", 2), false).value.size(), 2u); // strings may hold NUL

    // The constructor accepts object number 0, which MakeReference refuses, so a reference object
    // is not proof of a usable number.
    const Object unchecked(0, 0);
    EXPECT_EQ(unchecked.type, OBJ_REFERENCE);
    o.MakeReference(12, 3);
    EXPECT_EQ(o.objNum, 12u);
    EXPECT_EQ(o.genNum, 3);
    EXPECT_TRUE(o.value.empty());

    // The earlier reference to object 12 must not linger: objNum goes back to 0 when the object
    // becomes a stream.
    o.MakeStream("data");
    EXPECT_EQ(o.type, OBJ_STREAM);
    EXPECT_EQ(o.objNum, 0u);
    EXPECT_EQ(o.value, "data");
    o.Clear();
    EXPECT_EQ(o.type, OBJ_UNSET);
    EXPECT_TRUE(o.value.empty());

    // An empty name is valid; a NUL byte is what makes a name invalid here.
    EXPECT_TRUE(Object::IsValidName(""));
    EXPECT_FALSE(Object::IsValidName(std::string(1, '\0')));
}

TEST_F(ObjectTest, EqualityByKind)
{
    // Numbers compare by value, not by text.
    EXPECT_EQ(*Num("1"), *Num("1."));
    EXPECT_EQ(*Num("1"), *Num("1.0"));
    EXPECT_EQ(*Num("+1"), *Num("1"));
    // Comparison has no tolerance: a difference in the tenth decimal is enough to make two numbers
    // unequal.
    EXPECT_NE(*Num("1"), *Num("1.0000000001"));
    EXPECT_NE(*Num("0.5"), *Num("-0.5"));
    // The fraction counts in long texts too. Comparing through ToInt would cut .5 and .25 to the
    // same 12345678901.
    EXPECT_EQ(*Num("12345678901.5"), *Num("12345678901.50"));
    EXPECT_NE(*Num("12345678901.5"), *Num("12345678901.25"));

    // Objects whose type was never set still compare by their text.
    Object bt1, bt2;
    bt1.value = "BT";
    bt2.value = "BT";
    EXPECT_EQ(bt1, bt2);
    bt2.value = "ET";
    EXPECT_NE(bt1, bt2);

    EXPECT_NE(Object("a", true), Object("a", false)); // name vs string
    EXPECT_EQ(Object(3, 0), Object(3, 0));
    EXPECT_NE(Object(3, 0), Object(3, 1));
    Object n1, n2;
    n1.MakeNullObject();
    n2.MakeNullObject();
    EXPECT_EQ(n1, n2);

    Object s1, s2;
    s1.MakeStream("abc");
    s2.MakeStream("abc");
    // Stream equality covers both dictionary and data. "3" and "3." are equal as numbers, so the
    // streams differ only once the data is changed below.
    s1.dictionary.Set("Length", Num("3"));
    s2.dictionary.Set("Length", Num("3."));
    EXPECT_EQ(s1, s2);
    s2.value = "abd";
    EXPECT_NE(s1, s2);

    Object weird;
    weird.type = static_cast<ObjectType>(12);
    Object weird2(weird);
    // Written as a try block because the error's entries are inspected as well as its code: sec of
    // the first entry carries the unknown type number, 12.
    try {
        (void)(weird == weird2);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_INCONSISTENCY);
        EXPECT_EQ(e.entries[0].sec, 12);
    }
}

TEST_F(ObjectTest, ContainerEquality)
{
    Object d1, d2;
    d1.MakeDictionary();
    d2.MakeDictionary();
    d1.dictionary.Set("A", Num("1"));
    d1.dictionary.Set("B", Name("X"));
    d2.dictionary.Set("B", Name("X"));
    d2.dictionary.Set("A", Num("1.0"));
    EXPECT_EQ(d1, d2); // order does not matter

    // Indexing a writable dictionary with a missing key adds that key with a null object, so this
    // bare expression alone makes d2 larger than d1.
    d2.dictionary["C"]; // an extra null entry
    EXPECT_NE(d1, d2);

    Object a1, a2;
    a1.MakeArray();
    a2.MakeArray();
    a1.array.PushBack(Num("1"));
    a1.array.PushBack(Name("X"));
    a2.array.PushBack(Name("X"));
    a2.array.PushBack(Num("1"));
    EXPECT_NE(a1, a2); // order matters in arrays
    // Erasing X leaves [1], and adding X again gives [1, X], the order of a1.
    a2.array.Erase(0);
    a2.array.PushBack(Name("X"));
    EXPECT_EQ(a1, a2);

    // Assigning through the slot avoids the check in PushBack. An empty pointer then makes the
    // comparison fail with an error instead of counting as unequal.
    a2.array[0] = nullptr;
    ExpectDODError([&] { (void)(a1 == a2); }, ERR_INCONSISTENCY);
}

TEST_F(ObjectTest, CopiesAreDeep)
{
    Object src;
    src.MakeDictionary();
    auto inner = std::make_shared<Object>();
    inner->MakeArray();
    inner->array.PushBack(Num("1"));
    src.dictionary.Set("Kids", inner);

    Object copy(src);
    EXPECT_EQ(copy, src);
    // Equal content is not enough; the nested array must be a different object. The push below
    // therefore shows up in src, while the copy's Kids stays at one item.
    EXPECT_NE(copy.dictionary.Get("Kids").get(), inner.get());
    inner->array.PushBack(Num("2"));
    EXPECT_NE(copy, src);
    EXPECT_EQ(copy.dictionary.Get("Kids")->array.Size(), 1u);

    Object assigned;
    assigned.MakeName("old");
    assigned = src;
    EXPECT_EQ(assigned, src);
    // Clearing the target before copying would empty the source here, since both are the same
    // object.
    assigned = assigned; // self-assignment keeps everything
    EXPECT_EQ(assigned, src);

    // A source with an empty slot cannot be copied, and the failure leaks nothing.
    src.dictionary["Bad"] = nullptr;
    ExpectDODError([&] { Object c(src); }, ERR_INCONSISTENCY);
}

TEST_F(ObjectTest, WellConstructedFindsCyclesAndSharing)
{
    auto root = std::make_shared<Object>();
    root->MakeDictionary();
    auto kids = std::make_shared<Object>();
    kids->MakeArray();
    auto leaf = Num("1");
    kids->array.PushBack(leaf);
    root->dictionary.Set("Kids", kids);
    root->dictionary.Set("Count", Num("1"));

    // The walk records objects depth first in dictionary order: root, Kids, the leaf inside Kids,
    // then Count, which makes four.
    std::vector<const Object*> visited;
    EXPECT_TRUE(root->IsWellConstructed(visited));
    ASSERT_EQ(visited.size(), 4u);
    EXPECT_EQ(visited[0], root.get());
    EXPECT_EQ(visited[1], kids.get());
    EXPECT_EQ(visited[2], leaf.get());

    // Two entries sharing one object.
    root->dictionary.Set("Same", leaf);
    // The list is emptied so that the walk starts with no objects from the last one. The result is
    // false without any cycle, because leaf is reached through both Kids and Same.
    visited.clear();
    EXPECT_FALSE(root->IsWellConstructed(visited));
    root->dictionary.Erase("Same");

    // An array that holds itself (through the unchecked slot).
    kids->array.Reserve(2);
    kids->array.items.push_back(kids);
    visited.clear();
    EXPECT_FALSE(root->IsWellConstructed(visited));
    kids->array.items.pop_back(); // break the cycle so the objects can be freed

    // Pushed straight into items because PushBack refuses an empty pointer. The walk throws for
    // such a slot, unlike sharing and cycles, which give false.
    kids->array.items.push_back(nullptr);
    visited.clear();
    ExpectDODError([&] { root->IsWellConstructed(visited); }, ERR_INCONSISTENCY);
}

TEST(ArrayTest, ChecksItsArguments)
{
    Array a;
    auto one = std::make_shared<Object>(1LL);
    auto two = std::make_shared<Object>(2LL);
    a.PushBack(one);
    a.Insert(a.Size(), two); // appends
    // The array is now [2, 1, 2] with one object in two places. Insert does not look for sharing;
    // IsWellConstructed is the check that finds it.
    a.Insert(0, two);
    ASSERT_EQ(a.Size(), 3u);
    // This compares pointers: the array keeps the object it was given, not a copy.
    EXPECT_EQ(a[0], two);
    EXPECT_EQ(a[1], one);

    auto stream = std::make_shared<Object>();
    // In PDF a stream must be an indirect object, so an array may hold a reference to one but not
    // the stream itself.
    stream->MakeStream("x");
    ExpectDODError([&] { a.PushBack(stream); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { a.PushBack(nullptr); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { a.Insert(a.Size() + 1, one); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { a.Insert(0, stream); }, ERR_WRONG_PARAM);
    // Index 3 equals the size: Insert takes that position as an append, but Erase has nothing
    // there to remove.
    ExpectDODError([&] { a.Erase(3); }, ERR_WRONG_PARAM);
    EXPECT_EQ(a.Size(), 3u);
    a.Erase(0);
    EXPECT_EQ(a[0], one);
    a.Clear();
    EXPECT_TRUE(a.Empty());
}

TEST(DictionaryTest, KeepsInsertionOrderAndGrowsByThree)
{
    Dictionary d;
    auto v = [](long long n) { return std::make_shared<Object>(n); };
    d.Set("A", v(1));
    d.Set("B", v(2));
    d.Set("C", v(3));
    // Room is added three entries at a time: the fourth key raises the capacity to 6 and the
    // seventh to 9. Replacing A in between uses no new place.
    EXPECT_EQ(d.Capacity(), 3u);
    d.Set("A", v(10)); // replaced in place
    EXPECT_EQ(d[0].key, "A");
    EXPECT_EQ(d[0].object->value, "10");
    d.Set("D", v(4));
    EXPECT_EQ(d.Capacity(), 6u);
    d.Set("E", v(5));
    d.Set("F", v(6));
    d.Set("G", v(7));
    EXPECT_EQ(d.Capacity(), 9u);

    d.Erase("B");
    EXPECT_EQ(d.Size(), 6u);
    const char* order[] = {"A", "C", "D", "E", "F", "G"};
    for (std::size_t i = 0; i < d.Size(); ++i)
        EXPECT_EQ(d[i].key, order[i]);
    d.Erase("missing");
    d.Set("C", nullptr); // an empty pointer removes the key
    EXPECT_FALSE(d.Get("C"));
    EXPECT_EQ(d.Size(), 5u);

    // Five entries are left, so 4 is the last valid index. Unlike a missing key, an index past the
    // end does not create an entry.
    ExpectDODError([&] { d[5]; }, ERR_WRONG_PARAM);
    auto stream = std::make_shared<Object>();
    stream->MakeStream("x");
    ExpectDODError([&] { d.Set("S", stream); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { d.Set(std::string("K\0", 2), v(1)); }, ERR_WRONG_PARAM);
    EXPECT_EQ(d.Size(), 5u);

    // Reserve raises the capacity to exactly the requested number, and a smaller request leaves it
    // alone.
    d.Reserve(20);
    EXPECT_EQ(d.Capacity(), 20u);
    EXPECT_EQ(d[4].key, "G");
    d.Reserve(2);
    EXPECT_EQ(d.Capacity(), 20u);

    Dictionary copy(d);
    // A copy takes room for its five entries, not the reserved 20, and holds objects of its own.
    EXPECT_EQ(copy.Capacity(), 5u);
    EXPECT_NE(copy.Get("A").get(), d.Get("A").get());
    d.Clear();
    // Clear gives up the reserved room along with the entries.
    EXPECT_EQ(d.Capacity(), 0u);
    EXPECT_TRUE(d.Empty());
    EXPECT_EQ(copy.Size(), 5u);
}

TEST(DictionaryTest, LookupsAndWritableSlots)
{
    Dictionary d;
    d.Set("W", std::make_shared<Object>(1LL));
    d.Set("Width", std::make_shared<Object>(2LL));
    // The dictionary's order decides, not the order of the arguments: W was set first, so it is
    // returned although Width is asked for first.
    EXPECT_EQ(d.GetAny("Width", "W", "")->value, "1");
    EXPECT_EQ(d.GetAny("Width")->value, "2");
    EXPECT_FALSE(d.GetAny("Height", "H"));
    const Dictionary& cd = d;
    EXPECT_EQ(cd.GetAny("Width", "W")->value, "1");
    EXPECT_EQ(cd["Width"]->value, "2");
    // Through a const dictionary a missing key gives an empty pointer and adds nothing. The
    // writable access below creates the entry instead.
    EXPECT_FALSE(cd["X"]);

    // The reference is the entry's own slot: assigning to it replaces the null object inside the
    // dictionary, as the Get below confirms.
    ObjectPtr& slot = d["X"];
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->type, OBJ_NULL);
    EXPECT_EQ(d[2].key, "X");
    slot = std::make_shared<Object>(true);
    EXPECT_TRUE(d.Get("X")->ToBoolean());

    // Set with an empty pointer would remove the key, but a write through the slot leaves the key
    // in place with nothing behind it. Lookups and copying then report ERR_INCONSISTENCY.
    d["Y"] = nullptr;
    ExpectDODError([&] { d.Get("Y"); }, ERR_INCONSISTENCY);
    ExpectDODError([&] { d["Y"]; }, ERR_INCONSISTENCY);
    ExpectDODError([&] { d.GetAny("Y"); }, ERR_INCONSISTENCY);
    ExpectDODError([&] { Dictionary copy(d); }, ERR_INCONSISTENCY);
}

TEST(DictionaryTest, LargeDictionariesKeepOrderAndFirstMatchThroughTheirIndex)
{
    Dictionary d;
    auto v = [](long long n) { return std::make_shared<Object>(n); };
    const int n = 5000;
    for (int i = 0; i < n; ++i)
        d.Set("K" + std::to_string(i), v(i));
    ASSERT_EQ(d.Size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; i += 97) {
        EXPECT_EQ(d[i].key, "K" + std::to_string(i));
        ASSERT_TRUE(d.Get("K" + std::to_string(i)));
        EXPECT_EQ(d.Get("K" + std::to_string(i))->value, std::to_string(i));
    }
    EXPECT_FALSE(d.Get("K5000"));
    // Replacing keeps the position; erasing moves the later entries up and
    // the index follows them.
    d.Set("K10", v(-1));
    EXPECT_EQ(d[10].object->value, "-1");
    // Removing the first entry shifts the rest, so K4999 moves from position 4999 to 4998. An
    // index that kept the old positions would return the wrong entry or none.
    d.Erase("K0");
    EXPECT_EQ(d[0].key, "K1");
    EXPECT_EQ(d.Get("K4999")->value, "4999");
    EXPECT_FALSE(d.Get("K0"));
    // The first key in dictionary order wins, as for small dictionaries.
    EXPECT_EQ(d.GetAny("K200", "K100", "K300")->value, "100");
    EXPECT_EQ(d.GetAny("missing", "", "K7")->value, "7");
    // A copy has its own index; erasing below the index threshold returns
    // to the ordered search.
    Dictionary copy;
    for (int i = 0; i < 40; ++i)
        copy.Set("C" + std::to_string(i), v(i));
    Dictionary again(copy);
    EXPECT_EQ(again.Get("C25")->value, "25");
    // Thirty-seven erasures from the front leave C37, C38 and C39, so C39 must still be found and
    // C25 must not.
    while (again.Size() > 3)
        again.Erase(again[0].key);
    EXPECT_EQ(again.Size(), 3u);
    EXPECT_EQ(again.Get("C39")->value, "39");
    EXPECT_FALSE(again.Get("C25"));
    // C25 is added again to the copy alone. The source still answers 25, so the two share neither
    // objects nor index.
    again["C25"] = v(1);
    EXPECT_EQ(again.Get("C25")->value, "1");
    EXPECT_EQ(copy.Get("C25")->value, "25");
}
