#include "ObjectTestEnv.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using CorvantaTest::ExpectDODError;

namespace {

// A reader over bytes held by the fixture itself.
class Source {
public:
    explicit Source(std::string bytes, bool strict = false, PDFVersion version = PDF_VERSION_1_7,
                    const IndirectObjectSource* doc = nullptr)
        : m_bytes(std::move(bytes)), m_stream(std::make_shared<IO::ConstStringBuffer>(m_bytes)),
          rw(m_stream, doc, version, strict)
    {
    }
    std::int64_t Length() const { return static_cast<std::int64_t>(m_bytes.size()); }

private:
    std::string m_bytes;
    IO::Stream::Ptr m_stream;

public:
    ReaderWriter rw;
};

ObjectPtr Read(const std::string& bytes, bool strict = false, bool references = true,
               PDFVersion version = PDF_VERSION_1_7)
{
    Source s(bytes, strict, version);
    return s.rw.ReadObject(false, references);
}

Error ReadError(const std::string& bytes, bool strict = false, PDFVersion version = PDF_VERSION_1_7)
{
    try {
        Read(bytes, strict, true, version);
    } catch (const Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error for: " << bytes;
    return Error();
}

// Hands out objects from a table, as the document does for indirect lengths.
class FakeDocument : public IndirectObjectSource {
public:
    std::map<ObjectNumber, ObjectPtr> objects;
    mutable int reads = 0;
    bool strict = false;
    // Reads an indirect object the way the file engine would: through a
    // reader over the object's bytes.
    std::map<ObjectNumber, std::string> sources;

    ObjectPtr ReadIndirectObject(ObjectNumber objNum, GenerationNumber) const override
    {
        ++reads;
        const auto src = sources.find(objNum);
        if (src != sources.end()) {
            Source s(src->second, strict, PDF_VERSION_1_7, this);
            return s.rw.ReadObject(false, true);
        }
        const auto it = objects.find(objNum);
        if (it == objects.end())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        return it->second;
    }
};

class ReaderTest : public CorvantaTest::StdLocaleTest {};

} // namespace

TEST_F(ReaderTest, TokensAndKeywords)
{
    struct Case {
        const char* input;
        ObjectType type;
        const char* value;
    };
    const Case cases[] = {
        {"true", OBJ_BOOLEAN, "true"},
        {"false ", OBJ_BOOLEAN, "false"},
        {"-12.5", OBJ_NUMERIC, "-12.5"},
        {"1.2.3", OBJ_NUMERIC, "1.2.3"},
        {"null", OBJ_NULL, ""},
        {"BT", OBJ_UNSET, "BT"},
        {"obj", OBJ_UNSET, "obj"},
        {"1e5", OBJ_UNSET, "1e5"},
        {"]", OBJ_UNSET, "]"},
        {">>", OBJ_UNSET, ">>"},
        {") 5", OBJ_NUMERIC, "5"},
        {"{ } 5", OBJ_NUMERIC, "5"},
        {"%comment\ntrue", OBJ_BOOLEAN, "true"},
        {"  %a\r%b\n\t 7", OBJ_NUMERIC, "7"},
        {"/Name", OBJ_NAME, "Name"},
        {"/", OBJ_NAME, ""},
        {"/A/B", OBJ_NAME, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const ObjectPtr o = Read(c.input);
        EXPECT_EQ(o->type, c.type);
        EXPECT_EQ(o->value, c.value);
    }
    // A token stops before the white-space or delimiter that ends it.
    Source s("ID \x01\x02");
    EXPECT_EQ(s.rw.ReadObject(false, false)->value, "ID");
    EXPECT_EQ(s.rw.GetReadPos(), 2);

    ExpectDODError([] { Read("> 1"); }, ERR_PDF_SYNTAX);
}

// The kind of a token does not depend on where the reader's byte windows
// (256 bytes from where reading starts, then 512) cut it: each token is read
// after white space that puts it on and around such an edge, then the token
// after it, and once more under a read limit that ends right after it.
TEST_F(ReaderTest, TokensAcrossWindowEdgesKeepTheirKinds)
{
    struct Case {
        const char* token;
        ObjectType type;
    };
    const Case cases[] = {
        {"-.5", OBJ_NUMERIC},    {"+3", OBJ_NUMERIC},          {"1.", OBJ_NUMERIC},    {"--2", OBJ_NUMERIC},
        {"1.2.3", OBJ_NUMERIC},  {"1e5", OBJ_UNSET},           {"12a", OBJ_UNSET},     {"a12", OBJ_UNSET},
        {"true", OBJ_BOOLEAN},   {"false", OBJ_BOOLEAN},       {"truex", OBJ_UNSET},   {"tru", OBJ_UNSET},
        {"null", OBJ_NULL},      {"nulls", OBJ_UNSET},         {"f*", OBJ_UNSET},      {"'", OBJ_UNSET},
        {"123456789012345678901234567890", OBJ_NUMERIC},       {"-0", OBJ_NUMERIC},
    };
    for (const Case& c : cases) {
        const std::string token = c.token;
        for (const std::size_t edge : {std::size_t(256), std::size_t(768)}) {
            for (std::size_t pad = edge - token.size() - 1; pad <= edge + 1; ++pad) {
                SCOPED_TRACE(testing::Message() << token << " at " << pad);
                const std::string bytes = std::string(pad, pad % 2 ? ' ' : '\n') + token + "\t7 ";
                for (const bool limited : {false, true}) {
                    Source s(bytes);
                    if (limited)
                        s.rw.SetReadLimit(static_cast<std::int64_t>(pad + token.size()));
                    const ObjectPtr o = s.rw.ReadObject(false, true);
                    EXPECT_EQ(o->type, c.type);
                    EXPECT_EQ(o->value, c.type == OBJ_NULL ? "" : token);
                    EXPECT_EQ(s.rw.GetReadPos(), static_cast<std::int64_t>(pad + token.size()));
                    if (limited) {
                        EXPECT_FALSE(s.rw.ReadObjectTry(false, true));
                    } else {
                        const ObjectPtr next = s.rw.ReadObject(false, true);
                        EXPECT_EQ(next->type, OBJ_NUMERIC);
                        EXPECT_EQ(next->value, "7");
                    }
                }
            }
        }
    }
    // A read limit inside a token ends it there: its kind is that of the
    // bytes before the limit, whatever follows them, also when an earlier
    // read without the limit already fetched those bytes.
    struct Cut {
        const char* bytes;
        std::size_t limit;
        ObjectType type;
        const char* value;
    };
    const Cut cuts[] = {{"12a ", 2, OBJ_NUMERIC, "12"},   {"1e5 ", 1, OBJ_NUMERIC, "1"},
                        {"truex ", 4, OBJ_BOOLEAN, "true"}, {"nulls ", 4, OBJ_NULL, ""},
                        {"-.5x ", 3, OBJ_NUMERIC, "-.5"},  {"5true ", 1, OBJ_NUMERIC, "5"}};
    for (const Cut& c : cuts) {
        for (const std::size_t pad : {std::size_t(0), std::size_t(254), std::size_t(255), std::size_t(256)}) {
            SCOPED_TRACE(testing::Message() << c.bytes << " cut at " << c.limit << " after " << pad);
            Source s("7 " + std::string(pad, ' ') + c.bytes);
            EXPECT_EQ(s.rw.ReadObject(false, true)->value, "7");
            s.rw.SetReadLimit(static_cast<std::int64_t>(2 + pad + c.limit));
            const ObjectPtr o = s.rw.ReadObject(false, true);
            EXPECT_EQ(o->type, c.type);
            EXPECT_EQ(o->value, c.value);
        }
    }
    // A reference whose numbers the edge cuts, and a number that only looks
    // like the start of one.
    for (std::size_t pad = 250; pad <= 257; ++pad) {
        SCOPED_TRACE(pad);
        Source ref(std::string(pad, ' ') + "12 0 R 7");
        const ObjectPtr r = ref.rw.ReadObject(false, true);
        EXPECT_EQ(r->type, OBJ_REFERENCE);
        EXPECT_EQ(r->objNum, 12u);
        Source number(std::string(pad, ' ') + "1.2 0 R 7");
        EXPECT_EQ(number.rw.ReadObject(false, true)->type, OBJ_NUMERIC);
        EXPECT_EQ(number.rw.ReadObject(false, true)->value, "0");
    }
}

TEST_F(ReaderTest, EndOfDataAndPositions)
{
    Source s(" %only a comment\n \r\n");
    EXPECT_FALSE(s.rw.ReadObjectTry(false, true));
    ExpectDODError(
        [&] {
            s.rw.SetReadPos(0);
            s.rw.ReadObject(false, true);
        },
        ERR_OBJECT_NOT_FOUND);

    Source t("1 2 3");
    EXPECT_EQ(t.rw.ReadObject(false, false)->value, "1");
    EXPECT_EQ(t.rw.ReadObject(false, false)->value, "2");
    EXPECT_EQ(t.rw.ReadObject(false, false)->value, "3");
    EXPECT_FALSE(t.rw.ReadObjectTry(false, false));
    t.rw.SetReadPos(2);
    EXPECT_EQ(t.rw.ReadObject(false, false)->value, "2");
    ExpectDODError([&] { t.rw.SetReadPos(5); }, ERR_OUT_OF_RANGE);
    ExpectDODError([&] { t.rw.SetReadPos(-1); }, ERR_OUT_OF_RANGE);
    EXPECT_EQ(t.rw.GetReadPos(), 3);

    ExpectDODError([] { ReaderWriter rw(nullptr, nullptr, PDF_VERSION_1_7, false); }, ERR_WRONG_PARAM);
}

TEST_F(ReaderTest, DataCutInsideAnObjectClosesWhatIsOpenWhenAsked)
{
    // The tolerant reads of a document ask the reader to end, at the data's
    // end, whatever is open there (a cut file or object stream), and learn
    // that it did. What was read before the cut is kept as it was read.
    const auto written = [](const Object& o) {
        std::string bytes;
        ReaderWriter writer(std::make_shared<IO::StringBuffer>(bytes), nullptr, PDF_VERSION_1_7, false);
        writer.WriteObject(o);
        return bytes;
    };
    const struct {
        std::string input;
        std::string read; // as written back
        bool closed;
    } cases[] = {
        {"(abc", "(abc) ", true},
        {"(", "() ", true},
        {"(a(b)c", "(a\\(b\\)c) ", true},
        {"(abc\\", "(abc) ", true},
        {"(ab\\10", "(ab\b) ", true},
        {"<41", "(A) ", true},
        {"<414", "(A@) ", true},
        {"[1 (x", "[ 1 (x) ] ", true},
        {"[1 2", "[ 1 2 ] ", true},
        {"<< /A 1 /B (x", "<< /A 1 /B (x) >> ", true},
        {"<< /A 1 /B", "<< /A 1 >> ", true},
        {"<< /A [1 << /C (x", "<< /A [ 1 << /C (x) >> ] >> ", true},
        {"<< /A 1 >", "<< /A 1 >> ", true},
        // Whole objects are not touched.
        {"(abc) 1", "(abc) ", false},
        {"<< /A 1 >>", "<< /A 1 >> ", false},
        {"/Name", "/Name ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Source s(c.input);
        s.rw.CloseAtDataEnd(true);
        const ObjectPtr o = s.rw.ReadObject(false, true);
        EXPECT_EQ(s.rw.ClosedAtDataEnd(), c.closed);
        EXPECT_EQ(written(*o), c.read);
        // Not asked, a cut object keeps its error.
        if (c.closed) {
            EXPECT_NE(ReadError(c.input).Code(), ERR_SUCCESS);
        }
    }
    // The mark is the last read's.
    Source s("(a) (b");
    s.rw.CloseAtDataEnd(true);
    s.rw.ReadObject(false, true);
    EXPECT_FALSE(s.rw.ClosedAtDataEnd());
    s.rw.ReadObject(false, true);
    EXPECT_TRUE(s.rw.ClosedAtDataEnd());
    // A read limit (the next object's header in a repaired file) is not the
    // data's end: an object left open there stays damage.
    Source limited("(abc (def) 1 0 obj");
    limited.rw.CloseAtDataEnd(true);
    limited.rw.SetReadLimit(10);
    ExpectDODError([&] { limited.rw.ReadObject(false, true); }, ERR_WRONG_PARAM);
}

TEST_F(ReaderTest, References)
{
    const ObjectPtr arr = Read("[1 0 R 2 0 R]");
    ASSERT_EQ(arr->type, OBJ_ARRAY);
    ASSERT_EQ(arr->array.Size(), 2u);
    EXPECT_EQ(*arr->array[0], Object(1, 0));
    EXPECT_EQ(*arr->array[1], Object(2, 0));

    struct Case {
        const char* input;
        bool reference;
        std::int64_t readPosAfter;
    };
    const Case cases[] = {
        {"12 0 R ", true, 6},     {"12  0 R ", true, 7},                             // two spaces before the generation
        {"12 0 R/Font", true, 6}, {"12 0  R ", false, 2},                            // two spaces before R
        {"12 0 RG ", false, 2},   {"12 0 R", false, 2},                              // R is the last byte
        {"12/0 R ", false, 2},                                                       // ended by a delimiter
        {"12 0 R", false, 2},     {"1.5 0 R ", false, 3}, {"12 99999 R ", false, 2}, // no generation beyond 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Source s(c.input);
        const ObjectPtr o = s.rw.ReadObject(false, true);
        EXPECT_EQ(o->type == OBJ_REFERENCE, c.reference);
        EXPECT_EQ(s.rw.GetReadPos(), c.readPosAfter);
        if (!c.reference) {
            EXPECT_EQ(o->type, OBJ_NUMERIC);
        }
    }
    const ObjectPtr ref = Read("12345678901 65534 R ");
    EXPECT_EQ(ref->objNum, 12345678901u);
    EXPECT_EQ(ref->genNum, 65534);

    // Without recognition at the top level the number comes alone.
    Source s("7 0 R ");
    EXPECT_EQ(s.rw.ReadObject(false, false)->type, OBJ_NUMERIC);
}

TEST_F(ReaderTest, Names)
{
    struct Case {
        const char* input;
        PDFVersion version;
        bool strict;
        const char* name; // null: ERR_PDF_SYNTAX
    };
    const Case cases[] = {
        {"/A#20B", PDF_VERSION_1_2, false, "A B"},  {"/A#20B", PDF_VERSION_1_1, true, "A#20B"},
        {"/A#2fB", PDF_VERSION_1_7, true, "A/B"},   {"/A#zzB", PDF_VERSION_1_7, false, "A#zzB"},
        {"/A#zzB", PDF_VERSION_1_7, true, nullptr}, {"/A#00", PDF_VERSION_1_7, false, "A#00"},
        {"/A#00", PDF_VERSION_1_7, true, nullptr},  {"/A#2", PDF_VERSION_1_7, false, "A#2"},
        {"/A#", PDF_VERSION_1_7, false, "A#"},      {"/A#", PDF_VERSION_1_7, true, nullptr},
        {"/A##41", PDF_VERSION_1_7, false, "A#A"}, // the second # starts a new escape
        {"/A#4 ", PDF_VERSION_1_7, false, "A#4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        if (c.name) {
            EXPECT_EQ(Read(c.input, c.strict, true, c.version)->value, c.name);
        } else {
            EXPECT_EQ(ReadError(c.input, c.strict, c.version).Code(), ERR_PDF_SYNTAX);
        }
    }
}

TEST_F(ReaderTest, LiteralStrings)
{
    struct Case {
        std::string input;
        std::string value;
    };
    const Case cases[] = {
        {"(a(b)c)", "a(b)c"},
        {"(x\\qy)", "xqy"},
        {"(\\0533)", "+3"},
        {"(\\101)", "A"},
        {"(\\7)", "\x07"},
        {"(\\777)", "\xff"},
        {"(\\1012)", "A2"},
        {"(a\r\nb\rc\nd)", "a\nb\nc\nd"},
        {"(a\\\r\nb\\\nc\\\rd)", "abcd"},
        {"(\\n\\r\\t\\b\\f\\(\\)\\\\)", "\n\r\t\b\f()\\"},
        {std::string("(a\0b)", 5), std::string("a\0b", 3)},
        {"()", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const ObjectPtr o = Read(c.input);
        EXPECT_EQ(o->type, OBJ_STRING);
        EXPECT_EQ(o->value, c.value);
    }
    EXPECT_EQ(ReadError("(abc").Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(ReadError("(abc\\").Code(), ERR_WRONG_PARAM);

    Source s("(abc) 1");
    const ObjectPtr skel = s.rw.ReadObject(true, false);
    EXPECT_EQ(skel->type, OBJ_STRING);
    EXPECT_TRUE(skel->value.empty());
    EXPECT_EQ(s.rw.ReadObject(true, false)->value, "1");
}

TEST_F(ReaderTest, HexStrings)
{
    EXPECT_EQ(Read("<48 65 6C6C 6F>")->value, "Hello");
    EXPECT_EQ(Read("<ABC>")->value, "\xAB\xC0");
    EXPECT_EQ(Read("<>")->value, "");
    EXPECT_EQ(Read("< a\nb >")->value, "\xAB");
    EXPECT_EQ(ReadError("<4G>").Code(), ERR_WRONG_FORMAT);
    EXPECT_EQ(ReadError("<-F>").Code(), ERR_WRONG_FORMAT);
    EXPECT_EQ(ReadError("<41").Code(), ERR_WRONG_PARAM);
    Source s("<4142>");
    EXPECT_TRUE(s.rw.ReadObject(true, false)->value.empty());
    EXPECT_EQ(s.rw.GetReadPos(), 6);
}

TEST_F(ReaderTest, LongHexStringsAcrossWindowsAndLimits)
{
    // Strings longer than the reader's first window of bytes, with blanks
    // between some digits and an odd last digit, read alone, after an
    // earlier read that already fetched their bytes, and cut by a read limit.
    std::string digits, bytes;
    for (int i = 0; i < 700; ++i) {
        const char* hex = "0123456789ABCDEF";
        digits += hex[i % 16];
        digits += hex[(i * 7) % 16];
        bytes += static_cast<char>((i % 16) * 16 + (i * 7) % 16);
        if (i % 97 == 96)
            digits += i % 2 ? " " : "\n";
    }
    EXPECT_EQ(Read("<" + digits + ">")->value, bytes);
    EXPECT_EQ(Read("<" + digits + "A>")->value, bytes + "\xA0");
    EXPECT_EQ(ReadError("<" + digits + "G0>").Code(), ERR_WRONG_FORMAT);
    EXPECT_EQ(ReadError("<" + digits).Code(), ERR_WRONG_PARAM);

    const std::string text = "/Alpha <" + digits + "> /Beta";
    const std::int64_t start = 7;
    for (const std::int64_t limit : {std::int64_t(-1), start + 300, start + 1 + std::int64_t(digits.size()),
                                     start + 2 + std::int64_t(digits.size())}) {
        SCOPED_TRACE(limit);
        Source kept(text);
        EXPECT_EQ(kept.rw.ReadObject(false, false)->value, "Alpha");
        ASSERT_EQ(kept.rw.ReadObject(false, false)->value, bytes); // every byte now fetched
        kept.rw.SetReadPos(start);
        kept.rw.SetReadLimit(limit);
        Source fresh(text);
        fresh.rw.SetReadPos(start);
        fresh.rw.SetReadLimit(limit);
        const auto read = [](Source& s) -> std::pair<ErrorCode, std::string> {
            try {
                return {ERR_SUCCESS, s.rw.ReadObject(false, false)->value};
            } catch (const Error& e) {
                return {e.Code(), std::string()};
            }
        };
        const auto a = read(kept);
        const auto b = read(fresh);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.first, limit < 0 || limit > start + 1 + std::int64_t(digits.size()) ? ERR_SUCCESS
                                                                                            : ERR_WRONG_PARAM);
        EXPECT_EQ(kept.rw.GetReadPos(), fresh.rw.GetReadPos());
    }
}

TEST_F(ReaderTest, ArraysAndDictionaries)
{
    const ObjectPtr a = Read("[1 /N (s) [true] << /K 2 >> null BT]");
    ASSERT_EQ(a->type, OBJ_ARRAY);
    ASSERT_EQ(a->array.Size(), 7u);
    EXPECT_EQ(a->array[3]->array[0]->type, OBJ_BOOLEAN);
    EXPECT_EQ(a->array[4]->dictionary.Get("K")->value, "2");
    EXPECT_EQ(a->array[5]->type, OBJ_NULL); // nulls stay in arrays
    EXPECT_EQ(a->array[6]->value, "BT");
    EXPECT_EQ(Read("[]")->array.Size(), 0u);

    const ObjectPtr d = Read("<< /A 1 def /B 2 >>");
    EXPECT_EQ(d->dictionary.Size(), 2u);
    EXPECT_EQ(d->dictionary.Get("B")->value, "2");
    EXPECT_TRUE(Read("<< /A null >>")->dictionary.Empty());
    const ObjectPtr dropped = Read("<< 1 2 /A 3 >>");
    ASSERT_EQ(dropped->dictionary.Size(), 1u);
    EXPECT_EQ(dropped->dictionary.Get("A")->value, "3");
    // A repeated key keeps its first place and takes the last value.
    const ObjectPtr repeated = Read("<< /A 1 /B 2 /A 3 >>");
    EXPECT_EQ(repeated->dictionary[0].key, "A");
    EXPECT_EQ(repeated->dictionary[0].object->value, "3");
    // Values recognise references, keys do not.
    EXPECT_EQ(Read("<< /P 4 0 R >>", false, false)->dictionary.Get("P")->type, OBJ_REFERENCE);

    for (const char* bad : {"[1 2", "<< /A 1", "<< /A", "<< /A 1 def", "[ << /A 1 ]"})
        EXPECT_EQ(ReadError(bad).Code(), ERR_PDF_SYNTAX) << bad;

    // A dictionary ends right after its ">>" unless "stream" follows.
    Source s("<< /A 1 >>streamx");
    s.rw.ReadObject(false, true);
    EXPECT_EQ(s.rw.GetReadPos(), 10);
}

// One reader reads many arrays: nested, long, recycled, and after an array
// that failed part way; each holds its own members and no other's.
TEST_F(ReaderTest, ArraysOfOneReaderHoldOnlyTheirOwnMembers)
{
    std::string longArray = "[";
    for (int i = 0; i < 10000; ++i)
        longArray += std::to_string(i) + " ";
    longArray += "]";
    const std::string good = "[4 5] [[6] << /A [7 8] >> 9]";
    Source s("[1 [2 [3] 4] 5] " + longArray + " [10 (x) [11 12 <4G> ] ] " + good);
    // Members as text, a nested array as its size.
    const auto texts = [](const ObjectPtr& array) {
        std::string all;
        for (const ObjectPtr& m : array->array.items)
            all += m->type == OBJ_ARRAY ? "[" + std::to_string(m->array.Size()) + "]" : m->value + ",";
        return all;
    };
    ObjectPtr nested = s.rw.ReadObject(false, true);
    EXPECT_EQ(texts(nested), "1,[3]5,");
    EXPECT_EQ(texts(nested->array[1]), "2,[1]4,");
    s.rw.Recycle(std::move(nested));
    ObjectPtr longOne = s.rw.ReadObject(false, true);
    ASSERT_EQ(longOne->array.Size(), 10000u);
    EXPECT_EQ(longOne->array[0]->value, "0");
    EXPECT_EQ(longOne->array[9999]->value, "9999");
    s.rw.Recycle(std::move(longOne));
    ExpectDODError([&] { s.rw.ReadObject(false, true); }, ERR_WRONG_FORMAT);
    s.rw.SetReadPos(static_cast<std::int64_t>(s.Length() - good.size()));
    EXPECT_EQ(texts(s.rw.ReadObject(false, true)), "4,5,");
    const ObjectPtr last = s.rw.ReadObject(false, true);
    EXPECT_EQ(texts(last), "[1],9,");
    EXPECT_EQ(texts(last->array[1]->dictionary.Get("A")), "7,8,");
}

// A key whose value is missing must not swallow the rest of the file.
TEST_F(ReaderTest, KeyWithoutValueEndsTheDictionary)
{
    Source s("<< /A >> 5");
    const ObjectPtr d = s.rw.ReadObject(false, true);
    EXPECT_TRUE(d->dictionary.Empty());
    EXPECT_EQ(s.rw.ReadObject(false, true)->value, "5");

    Source t("<< /Outer << /Inner >> /Next 1 >> 5");
    const ObjectPtr outer = t.rw.ReadObject(false, true);
    EXPECT_EQ(outer->dictionary.Size(), 2u);
    EXPECT_EQ(outer->dictionary.Get("Next")->value, "1");

    Source u("<< 1 >> 5");
    EXPECT_TRUE(u.rw.ReadObject(false, true)->dictionary.Empty());
    EXPECT_EQ(u.rw.ReadObject(false, true)->value, "5");
}

TEST_F(ReaderTest, NestingIsBounded)
{
    const int ok = ReaderWriter::kMaxNestingDepth;
    const ObjectPtr deep = Read(std::string(ok, '[') + std::string(ok, ']'));
    EXPECT_EQ(deep->type, OBJ_ARRAY);

    EXPECT_EQ(ReadError(std::string(ok + 1, '[') + std::string(ok + 1, ']')).Code(), ERR_PDF_STRUCTURE);
    std::string dicts;
    for (int i = 0; i < 100000; ++i)
        dicts += "<</A ";
    EXPECT_EQ(ReadError(dicts).Code(), ERR_PDF_STRUCTURE);
    EXPECT_EQ(ReadError(std::string(1000000, '[')).Code(), ERR_PDF_STRUCTURE);

    // The depth is per object: many shallow objects in a row are fine.
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "[[1]] ";
    Source s(many);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(s.rw.ReadObject(false, true)->type, OBJ_ARRAY);
}

TEST_F(ReaderTest, StreamsWithGoodLengths)
{
    Source s("<< /Length 5 >>stream\r\nhello\r\nendstream 7");
    const ObjectPtr o = s.rw.ReadObject(false, true);
    EXPECT_EQ(o->type, OBJ_STREAM);
    EXPECT_EQ(o->value, "hello");
    EXPECT_EQ(o->dictionary.Get("Length")->value, "5");
    EXPECT_EQ(s.rw.GetReadPos(), 39);
    EXPECT_EQ(s.rw.ReadObject(false, true)->value, "7");

    // The data may hold "endstream" itself when the length is right.
    const std::string tricky = "x\nendstream\ny";
    const ObjectPtr t = Read("<< /Length 13 >> stream\n" + tricky + "\nendstream", true);
    EXPECT_EQ(t->value, tricky);

    const ObjectPtr empty = Read("<</Length 0>>stream\nendstream", true);
    EXPECT_EQ(empty->type, OBJ_STREAM);
    EXPECT_EQ(empty->value, "");
    EXPECT_EQ(Read("<</Length 3>>stream\nabcendstream", true)->value, "abc");
}

TEST_F(ReaderTest, StreamsRepairedWhenTolerant)
{
    struct Case {
        std::string input;
        std::string data;      // tolerant result
        ErrorCode strictError; // ERR_SUCCESS: strict gives the same data
    };
    const Case cases[] = {
        {"<< /Length 9 >>stream\r\nhello\r\nendstream", "hello", ERR_PDF_OBJECT_DAMAGED},
        {"<< /Length 2 >>stream\nhello\nendstream", "hello", ERR_PDF_OBJECT_DAMAGED},
        {"<< >>stream\nhello\nendstream", "hello", ERR_PDF_STRUCTURE},
        {"<< /Length /X >>stream\nhello\nendstream", "hello", ERR_PDF_SYNTAX},
        {"<< /Length -5 >>stream\nhello\nendstream", "hello", ERR_PDF_SYNTAX},
        {"<< /Length 4294967301 >>stream\nhello\nendstream", "hello", ERR_PDF_SYNTAX},
        {"<< /Length 5 >>stream\rhello\nendstream", "hello", ERR_PDF_SYNTAX},
        {"<< /Length 5 >>stream \nhello\nendstream", "hello", ERR_PDF_SYNTAX},
        {"<< /Length 5 >>stream \r\nhello\nendstream", "hello", ERR_PDF_SYNTAX},
        {"<< /Length 5 >>stream\thello\nendstream", "\thello", ERR_PDF_SYNTAX}, // the tab is data
        {"<< /Length 0 >>stream\n\r\nendstream", "", ERR_SUCCESS},
        {"<< /Length 7 0 R >>stream\nhello\nendstream", "hello", ERR_INCONSISTENCY},
        // Only one end-of-line marker goes: data may end in CR or LF.
        {"<< /Length 3 >>stream\nhello\n\nendstream", "hello\n", ERR_PDF_OBJECT_DAMAGED},
        {"<< /Length 3 >>stream\nhello\n\r\nendstream", "hello\n", ERR_PDF_OBJECT_DAMAGED},
        {"<< >>stream\nhello\r\rendstream", "hello\r", ERR_PDF_STRUCTURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const ObjectPtr o = Read(c.input, false);
        EXPECT_EQ(o->type, OBJ_STREAM);
        EXPECT_EQ(o->value, c.data);
        if (c.strictError == ERR_SUCCESS)
            EXPECT_EQ(Read(c.input, true)->value, c.data);
        else
            EXPECT_EQ(ReadError(c.input, true).Code(), c.strictError);
    }
    // No "endstream" anywhere fails either way, unless, tolerantly, the
    // length runs past the end of the data: a file cut off in the stream
    // keeps what there is of it.
    EXPECT_EQ(ReadError("<< >>stream\nhello").Code(), ERR_PDF_STRUCTURE);
    EXPECT_EQ(ReadError("<< /Length 5 >>stream\nhello", true).Code(), ERR_PDF_OBJECT_DAMAGED);
    EXPECT_EQ(ReadError("<< /Length 5 >>stream\nhello").Code(), ERR_PDF_STRUCTURE);
    EXPECT_EQ(Read("<< /Length 9 >>stream\nhello", false)->value, "hello");
    EXPECT_EQ(ReadError("<< /Length 9 >>stream\nhello", true).Code(), ERR_PDF_OBJECT_DAMAGED);
}

TEST_F(ReaderTest, SkeletonStream)
{
    Source s("<< /Length 5 /F 1 >>stream\nhello\nendstream");
    const ObjectPtr o = s.rw.ReadObject(true, true);
    EXPECT_EQ(o->type, OBJ_STREAM);
    EXPECT_TRUE(o->value.empty());
    EXPECT_EQ(o->dictionary.Size(), 2u);
    EXPECT_EQ(s.rw.GetReadPos(), 26); // the byte after "stream"
}

TEST_F(ReaderTest, IndirectLength)
{
    FakeDocument doc;
    doc.objects[7] = std::make_shared<Object>(5LL);
    const std::string bytes = "<< /Length 7 0 R >>stream\nhello\nendstream";
    Source s(bytes, true, PDF_VERSION_1_7, &doc);
    EXPECT_EQ(s.rw.ReadObject(false, true)->value, "hello");
    EXPECT_EQ(doc.reads, 1);

    // A length object that cannot be read: strict passes the failure on,
    // tolerant reading searches.
    Source missing("<< /Length 8 0 R >>stream\nhello\nendstream", true, PDF_VERSION_1_7, &doc);
    ExpectDODError([&] { missing.rw.ReadObject(false, true); }, ERR_PDF_STRUCTURE);
    Source tolerant("<< /Length 8 0 R >>stream\nhello\nendstream", false, PDF_VERSION_1_7, &doc);
    EXPECT_EQ(tolerant.rw.ReadObject(false, true)->value, "hello");

    doc.objects[9] = std::make_shared<Object>("5", true);
    Source wrongType("<< /Length 9 0 R >>stream\nhello\nendstream", true, PDF_VERSION_1_7, &doc);
    ExpectDODError([&] { wrongType.rw.ReadObject(false, true); }, ERR_PDF_SYNTAX);
}

// A stream whose /Length refers to itself must end in an error, not in
// endless recursion through the document.
TEST_F(ReaderTest, SelfReferentialLengthIsDamage)
{
    FakeDocument doc;
    doc.sources[3] = "<< /Length 3 0 R >>stream\nabc\nendstream";
    doc.sources[4] = "<< /Length 5 0 R >>stream\nabc\nendstream";
    doc.sources[5] = "<< /Length 4 0 R >>stream\nabc\nendstream";
    doc.strict = true;
    Source strictSrc(doc.sources[3], true, PDF_VERSION_1_7, &doc);
    ExpectDODError([&] { strictSrc.rw.ReadObject(false, true); }, ERR_PDF_STRUCTURE);
    Source strictLoop(doc.sources[4], true, PDF_VERSION_1_7, &doc);
    ExpectDODError([&] { strictLoop.rw.ReadObject(false, true); }, ERR_PDF_STRUCTURE);
    doc.strict = false;
    // Tolerant: the inner reads fall back to the search and so does the outer.
    Source tolerant(doc.sources[4], false, PDF_VERSION_1_7, &doc);
    const ObjectPtr o = tolerant.rw.ReadObject(false, true);
    EXPECT_EQ(o->value, "abc");
}

// Reads of a stream that cannot change share the bytes one call fetched with
// the next; each call still ends where its own limit puts the end, exactly as
// a reader that starts with that limit does. A stream that can change is read
// afresh by every call.
TEST_F(ReaderTest, CallsSharingBytesKeepToTheirOwnEnd)
{
    const std::string bytes = "/Alpha (a long string) 12 /Beta";
    struct Case {
        std::int64_t from;
        std::int64_t limit;
    };
    const Case cases[] = {{0, 4}, {0, 6}, {7, 12}, {7, 22}, {23, 24}, {23, 26}, {26, 29}, {26, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.limit);
        // The first read fetches the bytes around the start.
        Source kept(bytes);
        EXPECT_EQ(kept.rw.ReadObject(false, false)->value, "Alpha");
        kept.rw.SetReadPos(c.from);
        kept.rw.SetReadLimit(c.limit);
        Source fresh(bytes);
        fresh.rw.SetReadPos(c.from);
        fresh.rw.SetReadLimit(c.limit);
        ObjectPtr a, b;
        ErrorCode aCode = ERR_SUCCESS, bCode = ERR_SUCCESS;
        try {
            a = kept.rw.ReadObjectTry(false, false);
        } catch (const Error& e) {
            aCode = e.Code();
        }
        try {
            b = fresh.rw.ReadObjectTry(false, false);
        } catch (const Error& e) {
            bCode = e.Code();
        }
        EXPECT_EQ(aCode, bCode);
        ASSERT_EQ(!a, !b);
        if (a) {
            EXPECT_EQ(a->type, b->type);
            EXPECT_EQ(a->value, b->value);
            EXPECT_EQ(kept.rw.GetReadPos(), fresh.rw.GetReadPos());
        }
    }

    std::string changing = "/Alpha /Beta";
    ReaderWriter rw(std::make_shared<IO::StringBuffer>(changing), nullptr, PDF_VERSION_1_7, false);
    EXPECT_EQ(rw.ReadObject(false, false)->value, "Alpha");
    changing.replace(7, 5, "/Zeta");
    EXPECT_EQ(rw.ReadObject(false, false)->value, "Zeta");
}
