// The temporary object store: objects kept in temporary files by number,
// parsed back equal, space reused first fit, one entry per object number.

#include "DOD/COS/Object.h"
#include "DOD/COS/TempStore.h"

#include "TypedTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace TypedTest;
using COS::TempStore;

namespace {

// Each test starts with a fresh store of its own; CodeOf, from the shared support, turns a thrown
// error into its code so that it can be compared.
class SwapStoreTest : public LayerTest {};

// Builds a string object, the kind stored between parentheses. Most tests use it because its
// stored size is easy to count: two parentheses, one space and the bytes, as long as nothing needs
// escaping.
COS::Object Text(const std::string& bytes)
{
    return COS::Object(bytes, false);
}

TEST_F(SwapStoreTest, ObjectsComeBackEqualAndRemoveForgetsThem)
{
    TempStore store;
    COS::Object stream;
    // The explicit length keeps the embedded zero byte, which would otherwise end the string after
    // "data". The literal has 32 characters, so 33 also takes in its terminating zero as the last
    // byte. The "endstream" inside the data must not end the stream early when it is parsed back.
    stream.MakeStream(std::string("data\0with zero\r\nendstream inside", 33));
    stream.dictionary.Set("Kind", std::make_shared<COS::Object>(std::string("Test"), true));
    COS::Object dict;
    dict.MakeDictionary();
    dict.dictionary.Set("A", std::make_shared<COS::Object>(12, 0));
    // A zero byte, a byte above 127, both parentheses and a backslash: the bytes that a
    // parenthesised string is most likely to lose or misread unless the writer escapes them.
    dict.dictionary.Set("B", std::make_shared<COS::Object>(std::string("\x00\xff()\\", 5), false));

    store.WriteIndirectObject(7, 0, stream);
    store.WriteIndirectObject(8, 2, dict);
    EXPECT_TRUE(store.CheckIfIndirectObjectExists(8, 2));
    // The generation has to match as well: object 8 was stored with generation 2, so asking for
    // generation 0 finds nothing.
    EXPECT_FALSE(store.CheckIfIndirectObjectExists(8, 0));

    COS::ObjectPtr back = store.ReadIndirectObject(7, 0, false);
    ASSERT_EQ(back->type, COS::OBJ_STREAM);
    EXPECT_EQ(back->value, stream.value);
    EXPECT_EQ(back->dictionary.Get("Kind")->value, "Test");
    // The skeleton tells the type of a stream without its data. The read above passed false, so
    // the object is still in the store here.
    COS::ObjectPtr skeleton = store.ReadIndirectObjectSkeleton(7, 0);
    EXPECT_EQ(skeleton->type, COS::OBJ_STREAM);
    EXPECT_TRUE(skeleton->value.empty());
    // The last argument removes the object once it is read. The returned object stays usable, and
    // the next read of the same number fails.
    EXPECT_TRUE(*store.ReadIndirectObject(8, 2, true) == dict);
    EXPECT_EQ(CodeOf([&] { store.ReadIndirectObject(8, 2, false); }), ERR_OBJECT_NOT_FOUND);
    // Removing object 8 must leave its neighbour in the store untouched.
    EXPECT_TRUE(store.CheckIfIndirectObjectExists(7, 0));
}

TEST_F(SwapStoreTest, AnObjectReadsAsItselfWhateverFollowsItInTheFile)
{
    // "<< /Length 4 >> " and "<< /V (m216) >> " are both 16 bytes: the
    // dictionary lands where the stream's dictionary stood, and the stale
    // "stream ... endstream" after it is not part of it.
    TempStore store;
    COS::Object stream;
    stream.MakeStream("m213");
    store.WriteIndirectObject(5, 0, stream);
    // Deleting frees the stream's place but leaves its bytes in the file, which is what puts the
    // stale text behind the dictionary written next.
    store.DeleteIndirectObject(5, 0);
    COS::Object dict;
    dict.MakeDictionary();
    dict.dictionary.Set("V", std::make_shared<COS::Object>(std::string("m216"), false));
    store.WriteIndirectObject(6, 0, dict);
    COS::ObjectPtr back = store.ReadIndirectObject(6, 0, false);
    EXPECT_EQ(back->type, COS::OBJ_DICTIONARY);
    EXPECT_TRUE(*back == dict);
    // The skeleton read must also stop at the end of the dictionary, or the old "stream" keyword
    // would make it report a stream.
    EXPECT_EQ(store.ReadIndirectObjectSkeleton(6, 0)->type, COS::OBJ_DICTIONARY);
}

TEST_F(SwapStoreTest, OneEntryPerNumberWhateverTheGeneration)
{
    TempStore store;
    store.WriteIndirectObject(12, 0, Text("first"));
    // Writing a number again replaces its entry, so the size stays at 1 and the first text can no
    // longer be read.
    store.WriteIndirectObject(12, 0, Text("second"));
    EXPECT_EQ(store.Size(), 1u);
    EXPECT_EQ(store.ReadIndirectObject(12, 0, false)->value, "second");
    // A new generation replaces the old one too: 12 0 is gone as soon as 12 1 is written.
    store.WriteIndirectObject(12, 1, Text("third"));
    EXPECT_EQ(store.Size(), 1u);
    EXPECT_EQ(CodeOf([&] { store.ReadIndirectObject(12, 0, false); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(store.ReadIndirectObject(12, 1, false)->value, "third");
}

TEST_F(SwapStoreTest, RefusedArguments)
{
    TempStore store;
    COS::Object unset;
    // Each case pairs a call with the code it must fail with. Bad arguments and missing objects
    // give different codes, and the arguments are checked first: deleting object 3 with generation
    // 65535 reports the parameter, although object 3 is not there either.
    struct Case {
        const char* what;
        std::function<void()> action;
        ErrorCode code;
    } cases[] = {
        {"write 0", [&] { store.WriteIndirectObject(0, 0, Text("x")); }, ERR_WRONG_PARAM},
        {"write gen 65535", [&] { store.WriteIndirectObject(1, 0xFFFF, Text("x")); }, ERR_WRONG_PARAM},
        {"write unset", [&] { store.WriteIndirectObject(1, 0, unset); }, ERR_WRONG_PARAM},
        {"read 0", [&] { store.ReadIndirectObject(0, 0, false); }, ERR_WRONG_PARAM},
        {"read missing", [&] { store.ReadIndirectObject(3, 0, true); }, ERR_OBJECT_NOT_FOUND},
        {"delete missing", [&] { store.DeleteIndirectObject(3, 0); }, ERR_OBJECT_NOT_FOUND},
        {"delete gen 65535", [&] { store.DeleteIndirectObject(3, 0xFFFF); }, ERR_WRONG_PARAM},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeOf(c.action), c.code) << c.what;
    // A refused write must not leave a half-made entry behind.
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(SwapStoreTest, FreedSpaceIsReusedFirstFit)
{
    TempStore store;
    // Strings whose stored form is exactly 100 bytes: "(" 97 bytes ") ".
    const std::string hundred(97, 'a');
    store.WriteIndirectObject(1, 0, Text(hundred));
    store.WriteIndirectObject(2, 0, Text(hundred));
    store.WriteIndirectObject(3, 0, Text(hundred));
    // Counted from the first object, the three strings fill bytes 0 to 99, 100 to 199 and 200 to
    // 299, so this opens a gap of 100 bytes in the middle.
    store.DeleteIndirectObject(2, 0);
    // Takes 93 bytes with its parentheses and space, so it fits the gap and leaves 7 bytes over.
    // The next string needs 101 bytes and has to go to the end.
    store.WriteIndirectObject(4, 0, Text(std::string(90, 'b')));
    store.WriteIndirectObject(5, 0, Text(std::string(98, 'c')));

    TempStore::References order;
    // The list comes in the order of the objects' places in the file, not of their numbers, which
    // makes it show where each one landed. A start and a count of 0 ask for the whole list.
    store.GetExistingIndirectObjects(order, 0, 0);
    // The small one went into the gap, the larger one after the third.
    TempStore::References expected = {{1, 0}, {4, 0}, {3, 0}, {5, 0}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(store.ReadIndirectObject(4, 0, false)->value, std::string(90, 'b'));
    EXPECT_EQ(store.ReadIndirectObject(5, 0, false)->value, std::string(98, 'c'));

    // Skips one entry and takes at most two. The result replaces what the vector held before.
    store.GetExistingIndirectObjects(order, 1, 2);
    expected = {{4, 0}, {3, 0}};
    EXPECT_EQ(order, expected);
    // A start equal to the number of entries is allowed and gives an empty list.
    store.GetExistingIndirectObjects(order, 4, 0);
    EXPECT_TRUE(order.empty());

    store.Clear();
    store.GetExistingIndirectObjects(order, 0, 0);
    EXPECT_TRUE(order.empty());
    // A cleared store can be written to again without being set up anew.
    store.WriteIndirectObject(9, 0, Text("again"));
    EXPECT_EQ(store.ReadIndirectObject(9, 0, true)->value, "again");
}

TEST_F(SwapStoreTest, TransferCopiesBytesAndLeavesBothWhenMissing)
{
    TempStore a, b;
    a.WriteIndirectObject(5, 0, Text("five"));
    b.WriteIndirectObject(5, 0, Text("old five"));
    b.WriteIndirectObject(6, 0, Text("six"));

    // The receiver is the object the call is made on and the source is the first argument. Object
    // 7 is in neither store, and the failure must leave both sizes as they were.
    EXPECT_EQ(CodeOf([&] { b.TransferObject(a, 7, 0, true); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(a.Size(), 1u);
    EXPECT_EQ(b.Size(), 2u);

    // Replaces the receiver's own object 5. With false the source keeps its copy; with true, as in
    // the transfer of object 6 below, the source loses it.
    b.TransferObject(a, 5, 0, false);
    EXPECT_EQ(b.ReadIndirectObject(5, 0, false)->value, "five");
    EXPECT_TRUE(a.CheckIfIndirectObjectExists(5, 0));
    a.TransferObject(b, 6, 0, true);
    EXPECT_FALSE(b.CheckIfIndirectObjectExists(6, 0));
    EXPECT_EQ(a.ReadIndirectObject(6, 0, false)->value, "six");
}

} // namespace

namespace {

// Random writes, replacements, transfers, reads with removal and deletes
// against a map: every stored object reads back as last stored.
TEST_F(SwapStoreTest, RandomUseKeepsEveryObjectIntact)
{
    TempStore a, b;
    std::map<ObjectNumber, std::string> ma, mb;
    // The fixed seed makes each run repeat the same steps, so the step number in a failure message
    // is enough to find it again.
    std::mt19937 rng(5);
    for (int step = 0; step < 3000; ++step) {
        // Only forty numbers for 3000 steps, so replacements, gaps and transfers onto existing
        // objects come up often.
        const ObjectNumber n = 1 + rng() % 40;
        const bool onA = rng() % 2;
        TempStore& s = onA ? a : b;
        TempStore& other = onA ? b : a;
        // The maps are picked by the same flag as the stores, so m describes s and mo describes
        // other.
        auto& m = onA ? ma : mb;
        auto& mo = onA ? mb : ma;
        switch (rng() % 5) {
        case 0:
        case 1: {
            // The step number at the front makes each text unique, so a stale copy cannot pass for
            // the current one. The changing length forces gaps of many sizes.
            const std::string text = std::to_string(step) + std::string(rng() % 200, 'v');
            s.WriteIndirectObject(n, 0, Text(text));
            m[n] = text;
            break;
        }
        case 2:
            if (mo.count(n)) {
                const bool remove = rng() % 2;
                s.TransferObject(other, n, 0, remove);
                // The expected text has to be copied before the source's entry is erased below.
                m[n] = mo[n];
                if (remove)
                    mo.erase(n);
            }
            break;
        case 3:
            if (m.count(n)) {
                ASSERT_EQ(s.ReadIndirectObject(n, 0, true)->value, m[n]) << step;
                m.erase(n);
            }
            break;
        default:
            if (m.count(n)) {
                s.DeleteIndirectObject(n, 0);
                m.erase(n);
            }
            break;
        }
        // Reads back both stores in full after each step, not just the object that changed, since
        // a misplaced write would damage a neighbour.
        for (const auto& e : ma)
            ASSERT_EQ(a.ReadIndirectObject(e.first, 0, false)->value, e.second) << "step " << step;
        for (const auto& e : mb)
            ASSERT_EQ(b.ReadIndirectObject(e.first, 0, false)->value, e.second) << "step " << step;
        // The loops above see only objects that the maps know; the sizes reveal an entry that
        // should have gone.
        ASSERT_EQ(a.Size(), ma.size());
        ASSERT_EQ(b.Size(), mb.size());
    }
}

} // namespace
