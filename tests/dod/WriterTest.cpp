/*
 * Checks the exact bytes that ReaderWriter turns COS objects into, and that parsing those bytes
 * gives equal objects back. Write serialises an object into a string held in memory, and ReadBack
 * parses such a string, so results can be compared as plain text. The expected strings include the
 * space that ends a written object, so changes in spacing, escaping or key order fail here. Some
 * tests drive one ReaderWriter through several calls, because the write position and the buffer
 * carry over from one call to the next.
 */
#include "ObjectTestEnv.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include <memory>
#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using CorvantaTest::ExpectDODError;

namespace {

class WriterTest : public CorvantaTest::StdLocaleTest {};

std::string Write(const Object& o, PDFVersion version = PDF_VERSION_1_7)
{
    std::string out;
    ReaderWriter rw(std::make_shared<IO::StringBuffer>(out), nullptr, version, false);
    rw.WriteObject(o);
    // Holds because the buffer starts empty, so the position equals the number of bytes written.
    EXPECT_EQ(rw.GetWritePos(), static_cast<std::int64_t>(out.size()));
    return out;
}

ObjectPtr ReadBack(const std::string& bytes, bool strict)
{
    ReaderWriter rw(std::make_shared<IO::ConstStringBuffer>(bytes), nullptr, PDF_VERSION_1_7, strict);
    ObjectPtr o = rw.ReadObject(false, true);
    // A second read must find no object, which catches output that parses as more than one. The
    // space the writer leaves at the end does not count as an object.
    EXPECT_FALSE(rw.ReadObjectTry(false, true)) << "trailing bytes in: " << bytes;
    return o;
}

template <std::size_t N> std::string Bytes(const char (&literal)[N])
{
    // N counts the terminator, so Bytes("a\0b") has N = 4 and yields 3 bytes. Building from a
    // plain char pointer would stop at the first NUL.
    return std::string(literal, N - 1); // NUL bytes included
}

ObjectPtr Name(const std::string& n)
{
    // The flag chooses the kind: true makes a name, false a string as in Str.
    return std::make_shared<Object>(n, true);
}

ObjectPtr Str(const std::string& s)
{
    return std::make_shared<Object>(s, false);
}

} // namespace

TEST_F(WriterTest, EachKind)
{
    // A default-constructed object whose value is set is written as a bare keyword.
    Object keyword;
    keyword.value = "BT";
    EXPECT_EQ(Write(keyword), "BT ");
    EXPECT_EQ(Write(Object(true)), "true ");
    EXPECT_EQ(Write(Object(2.5)), "2.5 ");
    EXPECT_EQ(Write(Object(12, 0)), "12 0 R ");
    // 12345678901 exceeds the 32-bit range, so a narrowed object number would show.
    EXPECT_EQ(Write(Object(12345678901ULL, 7)), "12345678901 7 R ");
    Object null;
    null.MakeNullObject();
    EXPECT_EQ(Write(null), "null ");

    EXPECT_EQ(Write(Object("a(b)\r\n", false)), "(a\\(b\\)\\r\\n) ");
    // The explicit length 4 keeps the NUL in the input. The backslash is doubled, while tab, NUL
    // and 0xff go out raw, giving 8 bytes with the parentheses and final space.
    EXPECT_EQ(Write(Object(std::string("\\\t\0\xff", 4), false)), std::string("(\\\\\t\0\xff) ", 8));

    // '#' must itself be escaped, as #23, or a reader would take it for the start of an escape.
    EXPECT_EQ(Write(Object("A B#", true)), "/A#20B#23 ");
    EXPECT_EQ(Write(Object("a/b[c]", true)), "/a#2fb#5bc#5d ");
    EXPECT_EQ(Write(Object("\xe9t\xe9", true)), "/#e9t#e9 ");
    // At 1.1 '#' is an ordinary character and goes out unescaped. Without escapes a space cannot
    // be expressed, so the next case is refused.
    EXPECT_EQ(Write(Object("A#B", true), PDF_VERSION_1_1), "/A#B ");
    ExpectDODError([] { Write(Object("A B", true), PDF_VERSION_1_0); }, ERR_PDF_SYNTAX);
    // NUL has no escaped form in a name, so it is refused even at the default version.
    Object nulName("x", true);
    nulName.value.push_back('\0');
    ExpectDODError([&] { Write(nulName); }, ERR_PDF_SYNTAX);

    Object arr;
    arr.MakeArray();
    EXPECT_EQ(Write(arr), "[ ] ");
    arr.array.PushBack(std::make_shared<Object>(1LL));
    arr.array.items.push_back(nullptr); // an empty slot is written as null
    EXPECT_EQ(Write(arr), "[ 1 null ] ");

    Object dict;
    dict.MakeDictionary();
    dict.dictionary.Set("Type", Name("Page"));
    dict.dictionary.Set("Count", std::make_shared<Object>(3LL));
    dict.dictionary["Gone"]; // null-valued entries are left out
    EXPECT_EQ(Write(dict), "<< /Type /Page /Count 3 >> ");
    // A null pointer differs from a null object here: the dictionary refuses it, whereas the array
    // above writes it as null.
    dict.dictionary["Bad"] = nullptr;
    ExpectDODError([&] { Write(dict); }, ERR_INCONSISTENCY);

    Object weird;
    weird.type = static_cast<ObjectType>(10);
    ExpectDODError([&] { Write(weird); }, ERR_INCONSISTENCY);
}

TEST_F(WriterTest, StreamLengthIsAlwaysTheDataLength)
{
    Object s;
    s.MakeStream("abc");
    s.dictionary.Set("Filter", Name("FlateDecode"));
    // The stored 999 is replaced by 3, the size of "abc", and /Length moves ahead of /Filter
    // although it was set later. The data is written as it stands, whatever /Filter says.
    s.dictionary.Set("Length", std::make_shared<Object>(999LL));
    EXPECT_EQ(Write(s), "<< /Length 3 /Filter /FlateDecode >> stream\nabc\nendstream ");

    Object empty;
    empty.MakeStream("");
    // Both line breaks around the data stay when it is empty, and reading back must not count them
    // as data.
    EXPECT_EQ(Write(empty), "<< /Length 0 >> stream\n\nendstream ");
    EXPECT_EQ(ReadBack(Write(empty), true)->value, "");
}

TEST_F(WriterTest, ConsecutiveWritesAndPositions)
{
    std::string out = "%PDF-1.7\n";
    ReaderWriter rw(std::make_shared<IO::StringBuffer>(out), nullptr, PDF_VERSION_1_7, false);
    EXPECT_EQ(rw.GetWritePos(), 9); // appends by default
    rw.WriteObject(Object(1LL));
    rw.WriteObject(Object(0LL));
    // Two integers and a keyword written in turn form an object header, since each leaves its own
    // separator.
    Object obj;
    obj.value = "obj";
    rw.WriteObject(obj);
    EXPECT_EQ(out, "%PDF-1.7\n1 0 obj ");
    EXPECT_EQ(rw.GetReadPos(), 0); // writing never moves the read position

    rw.SetWritePos(0);
    rw.WriteObject(Object("X", true));
    // "/X " replaces the three bytes "%PD", so the old 'F' follows directly.
    EXPECT_EQ(out.substr(0, 4), "/X F"); // overwrites in place
    ExpectDODError([&] { rw.SetWritePos(-1); }, ERR_OUT_OF_RANGE);
    rw.SetWritePos(100); // beyond the end is accepted
    EXPECT_EQ(rw.GetWritePos(), 100);
}

// A write that fails part way leaves what it wrote, with the write position
// after it, so the position always matches the stream.
TEST_F(WriterTest, FailedWriteKeepsPositionInStep)
{
    std::string out;
    ReaderWriter rw(std::make_shared<IO::StringBuffer>(out), nullptr, PDF_VERSION_1_7, false);
    Object arr;
    arr.MakeArray();
    arr.array.PushBack(std::make_shared<Object>(1LL));
    auto bad = std::make_shared<Object>("x", true);
    bad->value.push_back('\0');
    arr.array.PushBack(bad);
    ExpectDODError([&] { rw.WriteObject(arr); }, ERR_PDF_SYNTAX);
    // The bytes before the NUL are already out when the error is raised, so the position is 6.
    EXPECT_EQ(out, "[ 1 /x");
    EXPECT_EQ(rw.GetWritePos(), static_cast<std::int64_t>(out.size()));
}

// Read, write, read again gives equal objects, strictly and tolerantly.
TEST_F(WriterTest, RoundTrips)
{
    auto dict = std::make_shared<Object>();
    dict->MakeDictionary();
    dict->dictionary.Set("Type", Name("XObject"));
    // The key and the value both hold characters that need escaping, so both paths are exercised.
    dict->dictionary.Set("Odd Name/#", Name("with (delims) and #"));
    dict->dictionary.Set("Str", Str(Bytes("bin\0\r\n\\()\xff end")));
    dict->dictionary.Set("Ref", std::make_shared<Object>(5, 0));
    dict->dictionary.Set("Real", std::make_shared<Object>(-0.125));
    dict->dictionary.Set("Big", std::make_shared<Object>(12345678901234LL));
    dict->dictionary.Set("Bool", std::make_shared<Object>(false));
    auto arr = std::make_shared<Object>();
    arr->MakeArray();
    arr->array.PushBack(std::make_shared<Object>(1.5));
    // Inside an array a null keeps its slot, so it must survive the trip, unlike a null dictionary
    // entry.
    auto nul = std::make_shared<Object>();
    nul->MakeNullObject();
    arr->array.PushBack(nul);
    arr->array.PushBack(Str(""));
    arr->array.PushBack(Name(""));
    auto inner = std::make_shared<Object>();
    inner->MakeArray();
    inner->array.PushBack(std::make_shared<Object>(7, 2));
    arr->array.PushBack(inner);
    dict->dictionary.Set("Arr", arr);

    // Copying the object and changing its type keeps the dictionary entries for the stream. The
    // data contains "endstream", so a reader that stopped at the first such keyword would cut it
    // short.
    Object stream(*dict);
    stream.type = OBJ_STREAM;
    stream.value = Bytes("stream data\nendstream\r\n\0\x01 with keyword inside\r");

    for (const Object* o : {static_cast<const Object*>(dict.get()), static_cast<const Object*>(&stream)}) {
        const std::string bytes = Write(*o);
        for (bool strict : {false, true}) {
            const ObjectPtr back = ReadBack(bytes, strict);
            // The writer adds /Length to a stream; everything else is as it was.
            if (back->type == OBJ_STREAM) {
                EXPECT_EQ(back->dictionary[0].key, "Length");
                back->dictionary.Erase("Length");
            }
            EXPECT_EQ(*back, *o) << bytes;
            // /Length was erased above, and writing adds it again, so the bytes still match.
            EXPECT_EQ(Write(*back), bytes);
        }
    }

    // Text read from a file goes back out byte for byte once normalised.
    const std::string file = "<< /Type /Page /MediaBox [ 0 0 612. 792 ] /Contents 4 0 R /Name /A#20B >> ";
    // The real keeps its spelling "612." and is not rewritten as 612 or 612.0.
    EXPECT_EQ(Write(*ReadBack(file, true)), file);
}
