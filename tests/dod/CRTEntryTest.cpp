// Cross-reference entries and the write settings' defaults.

#include "DOD/COS/CRTEntry.h"
#include "DOD/COS/Compression.h"

#include "ObjectTestEnv.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace Corvanta::DOD::COS;

namespace {

// Adding this leaves the low 32 bits of a number unchanged, so 5 and k2To32 + 5 differ as 64-bit
// offsets but agree once cut to 32 bits.
constexpr long long k2To32 = 1LL << 32;

TEST(CRTEntry, EqualityLooksAtNumbersContainerAndPositionOnly)
{
    const CRTEntry used(12, 3, 0, 4711, true, true);
    const CRTEntry freeUnchanged(12, 3, 0, 4711, false, false);
    EXPECT_TRUE(used == freeUnchanged);
    EXPECT_FALSE(used != freeUnchanged);

    // Each case differs from `used` in one of the four compared values and shares both flags, so a
    // failure points at that value alone.
    struct Case {
        CRTEntry other;
        const char* what;
    } cases[] = {
        {CRTEntry(13, 3, 0, 4711, true, true), "object number"},
        {CRTEntry(12, 4, 0, 4711, true, true), "generation"},
        {CRTEntry(12, 3, 9, 4711, true, true), "container"},
        {CRTEntry(12, 3, 0, 4712, true, true), "offset"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(used == c.other) << c.what;
        EXPECT_TRUE(used != c.other) << c.what;
    }
}

TEST(CRTEntry, IndexInsideAnObjectStreamKeepsOnlyItsLow32Bits)
{
    // A container other than 0 makes the fourth argument an index inside that object stream; with
    // container 0 it is a byte offset.
    const CRTEntry a(5, 0, 7, 5, true, false);
    const CRTEntry b(5, 0, 7, k2To32 + 5, true, false);
    EXPECT_EQ(b.Index(), 5u);
    EXPECT_TRUE(a == b);

    // A byte offset in the file keeps all its bits.
    const CRTEntry c(5, 0, 0, 5, true, false);
    const CRTEntry d(5, 0, 0, k2To32 + 5, true, false);
    EXPECT_EQ(d.Offset(), k2To32 + 5);
    EXPECT_FALSE(c == d);

    // The target starts with another number, container and in-use flag. Equality ignores the
    // flags, so IsInUse() needs its own check after the assignment.
    CRTEntry copy(1, 0, 0, 0, false, false);
    copy = b;
    EXPECT_TRUE(copy == a);
    EXPECT_EQ(copy.container, 7u);
    EXPECT_TRUE(copy.IsInUse());
}

TEST(CRTEntry, FlagOperationsChainAndAssignmentToItselfKeepsTheEntry)
{
    CRTEntry e(2, 0, 0, 100, false, false);
    EXPECT_TRUE(e.NotInUse());
    EXPECT_TRUE(e.NotModified());
    // The setters return the entry itself, not a copy; otherwise the second call of the chain
    // would be lost on `e`.
    e.SetInUse().SetModified();
    EXPECT_TRUE(e.IsInUse());
    EXPECT_TRUE(e.IsModified());
    e.ClearModified().ClearInUse();
    EXPECT_FALSE(e.IsInUse());
    EXPECT_FALSE(e.IsModified());

    e.SetModified();
    CRTEntry& self = e;
    e = self;
    EXPECT_EQ(e.objNum, 2u);
    EXPECT_EQ(e.Offset(), 100);
    EXPECT_TRUE(e.IsModified());
}

TEST(CRTEntry, CompareOrdersByObjectNumberAlone)
{
    const CRTEntry a3(3, 0, 0, 10, true, false);
    // Differs from a3 in everything but the object number, yet neither may sort before the other:
    // std::sort needs a strict weak ordering, in which such entries count as equivalent.
    const CRTEntry b3(3, 1, 4, 0, false, true);
    // Higher generation and offset than a3, but 2 < 3 decides.
    const CRTEntry two(2, 9, 0, 99, true, false);
    EXPECT_FALSE(CRTEntry::Compare(a3, b3));
    EXPECT_FALSE(CRTEntry::Compare(b3, a3));
    EXPECT_TRUE(CRTEntry::Compare(two, a3));
    EXPECT_FALSE(CRTEntry::Compare(a3, two));

    std::vector<CRTEntry> table{a3, CRTEntry(7, 0, 0, 1, true, false), two, CRTEntry(1, 0, 0, 2, true, false)};
    std::sort(table.begin(), table.end(), CRTEntry::Compare);
    std::vector<ObjectNumber> order;
    for (const CRTEntry& e : table)
        order.push_back(e.objNum);
    EXPECT_EQ(order, (std::vector<ObjectNumber>{1, 2, 3, 7}));
}

TEST(Compression, DefaultsAndCopies)
{
    Compression c;
    EXPECT_EQ(c.imageCompression, 1);
    EXPECT_EQ(c.imageQuality, 100);
    EXPECT_EQ(c.noBilevelCompression, 0);
    EXPECT_EQ(c.noStreamCompression, 0);
    EXPECT_FALSE(c.asciiEncoding);

    c.imageCompression = 0;
    c.imageQuality = 42;
    c.asciiEncoding = true;
    // Copied after the defaults were changed, so a copy that merely default-constructed itself
    // would show 1 and 100 here.
    Compression copy(c);
    EXPECT_EQ(copy.imageCompression, 0);
    EXPECT_EQ(copy.imageQuality, 42);
    EXPECT_TRUE(copy.asciiEncoding);
    Compression other;
    other = c;
    EXPECT_EQ(other.imageQuality, 42);
}

} // namespace
