/*
 * Pins down what an error value carries and how library start-up is counted. An error holds
 * entries, a count of those in use and a flag for completeness, and the success code in an entry
 * does not make it a failure. The start-up count belongs to the process, so the library test
 * depends on running before anything else starts the library.
 */
#include "textlayer/Error.h"
#include "textlayer/Library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Corvanta {
namespace TDL {
namespace {

TEST(TdlError, CodeNamesCoverTheTableAndNothingElse)
{
    EXPECT_STREQ(GetErrorCodeName(ERR_SUCCESS), "ERR_SUCCESS");
    EXPECT_STREQ(GetErrorCodeName(ERR_FILE_IO), "ERR_FILE_IO");
    EXPECT_STREQ(GetErrorCodeName(ERR_TEXT_UNSUPPORTED_ENCODING), "ERR_TEXT_UNSUPPORTED_ENCODING");
    EXPECT_STREQ(GetErrorCodeName(ERR_FILE_NOT_OPEN), "ERR_FILE_NOT_OPEN");
    EXPECT_STREQ(GetErrorCodeName(ErrorCode(23)), "");
    EXPECT_STREQ(GetErrorCodeName(ErrorCode(-1)), "");
}

TEST(TdlError, NullFunctionTextGivesEmptyTextAndLineZero)
{
    // Without a function name the line number is dropped as well: 77 goes in and 0 comes out,
    // while code, sec and description are kept.
    const Error error(ERR_FILE_OPEN, nullptr, 77, 2, "path");
    ASSERT_EQ(error.count, 1);
    EXPECT_STREQ(error.entries[0].function, "");
    EXPECT_EQ(error.entries[0].line, 0u);
    EXPECT_EQ(error.entries[0].code, ERR_FILE_OPEN);
    EXPECT_EQ(error.entries[0].sec, 2);
    EXPECT_EQ(error.entries[0].description, "path");
}

TEST(TdlError, CopyAndAssignment)
{
    const Error one(ERR_WRONG_PARAM, "f", 12, 5, "m");
    Error copy(one);
    EXPECT_EQ(copy.count, 1);
    EXPECT_EQ(copy.entries[0].code, ERR_WRONG_PARAM);
    EXPECT_STREQ(copy.entries[0].function, "f");
    EXPECT_EQ(copy.entries[0].line, 12u);
    EXPECT_EQ(copy.entries[0].description, "m");

    // Assigning an object to itself must keep its entry; clearing the target before reading the
    // source would lose it.
    Error& self = copy;
    copy = self;
    EXPECT_EQ(copy.count, 1);
    EXPECT_EQ(copy.entries[0].description, "m");

    copy = Error();
    EXPECT_EQ(copy.count, 0);
    EXPECT_TRUE(copy.complete);
    for (const auto& entry : copy.entries) {
        EXPECT_EQ(entry.code, ERR_SUCCESS);
        EXPECT_STREQ(entry.function, "");
        EXPECT_EQ(entry.line, 0u);
        EXPECT_EQ(entry.sec, 0);
        EXPECT_TRUE(entry.description.empty());
    }
    // An entry with the success code is no failure.
    EXPECT_FALSE(Error(ERR_SUCCESS, "f", 1).Failed());
}

TEST(TdlLibrary, InitializationIsCounted)
{
    // No start-up yet in this process.
    Error error = UnInitialize();
    ASSERT_EQ(error.count, 1);
    EXPECT_EQ(error.entries[0].code, ERR_NOT_INITIALIZED);
    EXPECT_NE(std::strstr(error.entries[0].function, "UnInitialize"), nullptr);
    EXPECT_FALSE(IsInitialized());

    // Two starts need two stops: the count goes 1, 2, 1, 0, so the library is still up after the
    // first stop. One stop more is refused and leaves it down.
    EXPECT_EQ(Initialize().count, 0);
    EXPECT_EQ(Initialize().count, 0);
    EXPECT_EQ(UnInitialize().count, 0);
    EXPECT_TRUE(IsInitialized());
    EXPECT_EQ(UnInitialize().count, 0);
    EXPECT_FALSE(IsInitialized());
    EXPECT_EQ(UnInitialize().Code(), ERR_NOT_INITIALIZED);
    EXPECT_FALSE(IsInitialized());
}

TEST(TdlLibrary, Version)
{
    // Starting from 9 shows that all three outputs are written.
    uint32 major = 9, minor = 9, build = 9;
    GetLibraryVersionNums(major, minor, build);
    EXPECT_EQ(major, 1u);
    EXPECT_EQ(minor, 0u);
    EXPECT_EQ(build, 19u);
    EXPECT_EQ(GetLibraryNameVersionString(), "Corvanta Software Zozo Dazaraza Ruravor 1.0.19");
}

} // namespace
} // namespace TDL
} // namespace Corvanta
