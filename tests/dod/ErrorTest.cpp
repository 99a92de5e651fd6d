/*
 * Checks the error record as a bounded stack: the newest entry stands at index 0, five fit, and
 * `complete` turns false once an older one falls off the end. The tests build records, push single
 * codes or whole records onto them and read the entries back by position. They share no state, so
 * their order does not matter. The last test covers code names and rests on the numeric values of
 * the codes.
 */
#include "DOD/Util/Error.h"

#include <gtest/gtest.h>

using namespace Corvanta;

namespace {

DOD::Error Make(DOD::ErrorCode code, unsigned line)
{
    return DOD::Error(code, "f()", line, 7, "d");
}

} // namespace

TEST(ErrorRecord, DefaultAndClearAreEmptyAndComplete)
{
    DOD::Error e;
    EXPECT_EQ(e.count, 0);
    EXPECT_TRUE(e.complete);
    EXPECT_FALSE(e.Failed());
    e = Make(DOD::ERR_FILE_IO, 3);
    // One entry and five pushes make six, one too many, so Clear has a false `complete` to
    // restore. The loop below then looks at all slots, not just the first `count`.
    e.Push(DOD::ERR_UNKNOWN).Push(DOD::ERR_UNKNOWN).Push(DOD::ERR_UNKNOWN).Push(DOD::ERR_UNKNOWN).Push(DOD::ERR_UNKNOWN);
    EXPECT_FALSE(e.complete);
    e.Clear();
    EXPECT_EQ(e.count, 0);
    EXPECT_TRUE(e.complete);
    for (const auto& entry : e.entries) {
        EXPECT_EQ(entry.code, DOD::ERR_SUCCESS);
        EXPECT_STREQ(entry.function, "");
        EXPECT_EQ(entry.line, 0u);
        EXPECT_EQ(entry.sec, 0);
        EXPECT_TRUE(entry.description.empty());
    }
}

TEST(ErrorRecord, NullFunctionForcesLineZero)
{
    DOD::Error e(DOD::ERR_WRONG_PARAM, nullptr, 42);
    EXPECT_EQ(e.count, 1);
    EXPECT_STREQ(e.entries[0].function, "");
    EXPECT_EQ(e.entries[0].line, 0u);
    // CORVANTA_HERE supplies both function and line, so -5 lands in `sec`. TestBody is the method
    // GoogleTest generates for a test.
    DOD::Error here(DOD::ERR_WRONG_PARAM, CORVANTA_HERE, -5);
    EXPECT_NE(std::string(here.entries[0].function).find("TestBody"), std::string::npos);
    EXPECT_GT(here.entries[0].line, 0u);
    EXPECT_EQ(here.entries[0].sec, -5);
}

TEST(ErrorRecord, PushCodeShiftsAndDropsOldest)
{
    DOD::Error e = Make(DOD::ERR_FILE_IO, 1);
    const DOD::ErrorCode pushed[] = {DOD::ERR_PDF_SYNTAX, DOD::ERR_PDF_STRUCTURE, DOD::ERR_ABORTED, DOD::ERR_FILE_OPEN};
    for (auto c : pushed)
        e.Push(c);
    EXPECT_EQ(e.count, 5);
    EXPECT_TRUE(e.complete);
    EXPECT_EQ(e.entries[4].code, DOD::ERR_FILE_IO);
    EXPECT_EQ(e.entries[4].line, 1u);
    EXPECT_EQ(e.entries[0].code, DOD::ERR_FILE_OPEN);
    EXPECT_STREQ(e.entries[0].function, "");

    e.Push(DOD::ERR_FILE_SAVE);
    EXPECT_EQ(e.count, 5);
    EXPECT_FALSE(e.complete);
    EXPECT_EQ(e.entries[0].code, DOD::ERR_FILE_SAVE);
    EXPECT_EQ(e.entries[4].code, DOD::ERR_PDF_SYNTAX); // the first cause is lost
}

TEST(ErrorRecord, PushRecord)
{
    DOD::Error target;
    DOD::Error empty;
    target.Push(empty);
    EXPECT_EQ(target.count, 0);

    // Three onto four: the pushed three, then this record's two newest.
    DOD::Error four = Make(DOD::ERR_UNKNOWN, 1);
    four.Push(DOD::ERR_FILE_IO).Push(DOD::ERR_FILE_OPEN).Push(DOD::ERR_FILE_SAVE);
    DOD::Error three = Make(DOD::ERR_PDF_SYNTAX, 2);
    three.Push(DOD::ERR_PDF_STRUCTURE).Push(DOD::ERR_ABORTED);
    // Three and four make seven, so the two oldest, ERR_FILE_IO and ERR_UNKNOWN, are dropped.
    four.Push(three);
    EXPECT_EQ(four.count, 5);
    EXPECT_FALSE(four.complete);
    const DOD::ErrorCode expected[] = {DOD::ERR_ABORTED, DOD::ERR_PDF_STRUCTURE, DOD::ERR_PDF_SYNTAX, DOD::ERR_FILE_SAVE,
                                       DOD::ERR_FILE_OPEN};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(four.entries[i].code, expected[i]) << i;
    EXPECT_EQ(four.entries[2].line, 2u);

    // Onto itself: the entries repeat in order.
    DOD::Error self = Make(DOD::ERR_PDF_SYNTAX, 9);
    self.Push(DOD::ERR_ABORTED);
    // Source and target are the same object here, so shifting must not overwrite entries still to
    // be copied.
    self.Push(self);
    ASSERT_EQ(self.count, 4);
    EXPECT_TRUE(self.complete);
    EXPECT_EQ(self.entries[0].code, DOD::ERR_ABORTED);
    EXPECT_EQ(self.entries[1].code, DOD::ERR_PDF_SYNTAX);
    EXPECT_EQ(self.entries[2].code, DOD::ERR_ABORTED);
    EXPECT_EQ(self.entries[3].code, DOD::ERR_PDF_SYNTAX);
    EXPECT_EQ(self.entries[3].description, "d");

    // An incomplete record pushed onto an empty one gives a complete record.
    DOD::Error incomplete = four;
    EXPECT_FALSE(incomplete.complete); // copies keep `complete`
    DOD::Error fresh;
    // Completeness tells only whether this record dropped something; five entries fit into an
    // empty one.
    fresh.Push(incomplete);
    EXPECT_EQ(fresh.count, 5);
    EXPECT_TRUE(fresh.complete);
}

TEST(ErrorRecord, CodeNames)
{
    EXPECT_STREQ(DOD::GetErrorCodeName(DOD::ErrorCode(51)), "ERR_MM_OUT_OF_RESOURCES");
    // Numbers outside the range give an empty string and not null, so the result can be printed
    // unchecked.
    EXPECT_STREQ(DOD::GetErrorCodeName(DOD::ErrorCode(52)), "");
    EXPECT_STREQ(DOD::GetErrorCodeName(DOD::ErrorCode(-1)), "");
    EXPECT_STREQ(DOD::GetErrorCodeName(DOD::ERR_WRONG_PARAM), "ERR_WRONG_PARAM");
    EXPECT_EQ(DOD::ERR_WRONG_PARAM, 8);
}
