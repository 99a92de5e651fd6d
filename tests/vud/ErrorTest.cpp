/*
 * Pins error code numbers and names, and the order in which one error record is pushed into
 * another.
 */
#include "converter/Error.h"
#include "pdfcreator/Error.h"
#include "DOD/Util/Error.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Corvanta;

TEST(EngineErrors, CodeListsAndNames)
{
    EXPECT_STREQ(VUD::GetErrorCodeName(VUD::ErrorCode(50)), "ERR_MS_OFFICE_OLD");
    EXPECT_STREQ(VUD::GetErrorCodeName(VUD::ErrorCode(51)), "");
    // 42 lies below the named 50 yet has no name, so the lookup must cover gaps too, returning an
    // empty string rather than null.
    EXPECT_STREQ(VUD::GetErrorCodeName(VUD::ErrorCode(42)), "");
    EXPECT_STREQ(VUD::GetErrorCodeName(VUD::ERR_ABORTED), "ERR_ABORTED");
    // The same name is 9 here and 3 in PCR, so a raw number means nothing without its engine.
    EXPECT_EQ(VUD::ERR_WRONG_PARAM, 9);
    EXPECT_EQ(PCR::ERR_WRONG_PARAM, 3);
    EXPECT_EQ(PCR::ERR_PRNINST_DELETE_PORT_MON, 73);
    static_assert(!std::is_same<DOD::Error, VUD::Error>::value, "each engine has its own record type");
    static_assert(!std::is_same<VUD::Error, PCR::Error>::value, "each engine has its own record type");
}

TEST(EngineErrors, PushRecordWorksForEngines)
{
    VUD::Error outer(VUD::ERR_FILE_SAVE, CORVANTA_HERE);
    VUD::Error inner(VUD::ERR_FILE_IO, CORVANTA_HERE, 28);
    outer.Push(inner);
    ASSERT_EQ(outer.count, 2);
    // The pushed entry goes in front, moving outer's own to index 1.
    EXPECT_EQ(outer.entries[0].code, VUD::ERR_FILE_IO);
    EXPECT_EQ(outer.entries[0].sec, 28);
    EXPECT_EQ(outer.entries[1].code, VUD::ERR_FILE_SAVE);
    PCR::Error p(PCR::ERR_NO_GS, CORVANTA_HERE);
    p.Push(PCR::Error(PCR::ERR_PROC_CREATE, nullptr, 0));
    // Code() now gives the pushed code, not the one p was built with.
    EXPECT_EQ(p.Code(), PCR::ERR_PROC_CREATE);
}
