// A value nested deeper than the syntax reader follows costs only what is
// past the limit: a tolerant read passes over the array or dictionary that
// opens there to its closing bracket (strings, hex strings and comments with
// brackets in them passed over whole), reads it as null and the rest of the
// object as written, and notes the object as damaged; a strict read refuses
// the object.

#include "DocumentTestFiles.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

const int kLimit = ReaderWriter::kMaxNestingDepth;

std::string Nested(int depth, const std::string& inside, bool dictionaries)
{
    std::string s;
    for (int k = 0; k < depth; ++k)
        s += dictionaries ? "<< /A " : "[";
    s += inside;
    for (int k = 0; k < depth; ++k)
        s += dictionaries ? " >>" : "]";
    return s;
}

// How deep `value` nests through first members and /A entries, and the
// kind of what it ends in.
std::pair<int, ObjectType> Innermost(ConstObjectPtr value)
{
    int depth = 0;
    while (value && (value->type == OBJ_ARRAY || value->type == OBJ_DICTIONARY)) {
        ++depth;
        value =
            value->type == OBJ_ARRAY ? (value->array.Empty() ? nullptr : value->array[0]) : value->dictionary.Get("A");
    }
    return {depth, value ? value->type : OBJ_UNSET};
}

bool Noted(const Document& doc, ObjectNumber n)
{
    for (const Document::Damage& d : doc.GetDamages())
        if (d.repair == Document::Repair::ValueTooDeep && d.detail == static_cast<std::int64_t>(n))
            return true;
    return false;
}

} // namespace

TEST_F(DocumentTest, AValueNestedTooDeepIsLeftOutOfItsObjectOnly)
{
    // Inside a dictionary or an array of its own: the value's levels count from 2.
    const struct {
        const char* name;
        std::string deep;
        bool dropped;
        // What the value ends in where it is cut: a null, or a dictionary
        // without the entry (an entry whose value is null is dropped).
        ObjectType end = OBJ_NULL;
    } cases[] = {
        {"arrays at the limit", Nested(kLimit - 1, "1", false), false},
        {"arrays past the limit", Nested(kLimit, "1", false), true},
        {"dictionaries past the limit", Nested(kLimit + 50, "(x)", true), true, OBJ_UNSET},
        {"brackets in strings and comments", Nested(kLimit + 1, "(]]>> \\) [[) <5d5d> % ]] >>\n 2", false), true},
        {"a mix far past the limit", Nested(400, Nested(400, "1", true), false), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = "<< /Type /Thing /Before 1 /Deep " + c.deep + " /After (after) >>";
        PdfBuilder b = SimpleDocument();
        b.Object(4, body);
        b.Object(5, "[1 " + c.deep + " 3]");
        b.ClassicXRef("/Root 1 0 R /Info 3 0 R");
        auto doc = Open(b.data);
        const ObjectPtr dict = doc->ReadIndirectObject(4, 0);
        ASSERT_EQ(dict->type, OBJ_DICTIONARY);
        EXPECT_TRUE(dict->dictionary.Get("Before"));
        ASSERT_TRUE(dict->dictionary.Get("After"));
        EXPECT_EQ(dict->dictionary.Get("After")->value, "after");
        const auto inDictionary = Innermost(dict->dictionary.Get("Deep"));
        const ObjectPtr array = doc->ReadIndirectObject(5, 0);
        ASSERT_EQ(array->type, OBJ_ARRAY);
        ASSERT_EQ(array->array.Size(), 3u);
        EXPECT_EQ(array->array[2]->value, "3");
        const auto inArray = Innermost(array->array[1]);
        EXPECT_EQ(Noted(*doc, 4), c.dropped);
        EXPECT_EQ(Noted(*doc, 5), c.dropped);
        if (c.dropped) {
            // Cut where the limit is.
            EXPECT_EQ(inDictionary, std::make_pair(kLimit - 1, c.end));
            EXPECT_EQ(inArray, std::make_pair(kLimit - 1, c.end));
            auto strict = Open(b.data, true);
            ExpectDODError([&] { strict->ReadIndirectObject(4, 0); }, ERR_PDF_STRUCTURE);
        } else {
            EXPECT_EQ(inDictionary, std::make_pair(kLimit - 1, OBJ_NUMERIC));
        }
    }
}

TEST_F(DocumentTest, AValueNestedTooDeepThatNeverClosesIsTheObjectsDamage)
{
    // Unclosed past the limit: the object fails as one cut short does, and
    // its neighbours still read.
    PdfBuilder b = SimpleDocument();
    b.Object(4, "<< /Deep " + std::string(kLimit + 10, '[') + " >>");
    b.Object(5, "(five)");
    b.ClassicXRef("/Root 1 0 R /Info 3 0 R");
    auto doc = Open(b.data);
    EXPECT_THROW(doc->ReadIndirectObject(4, 0), Error);
    EXPECT_EQ(doc->ReadIndirectObject(5, 0)->value, "five");
}
