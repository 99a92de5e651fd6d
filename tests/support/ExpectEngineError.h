/*
 * Runs a statement once and reports through non-fatal GoogleTest expectations, so a test goes on
 * after a mismatch. The public macros share one try block and differ in the extra check they hand
 * to it; the last two fix the error type. An exception of another type is not caught and leaves
 * the macro.
 */
#pragma once
// Checks that a statement throws an engine error record with a given code
// (and, optionally, a given secondary value).

#include <gtest/gtest.h>

// `check` runs on the caught record `e_`.
#define CORVANTA_EXPECT_ENGINE_ERROR_(ErrorType, statement, expectedCode, check)                                       \
    do {                                                                                                               \
        bool thrown_ = false;                                                                                          \
        try {                                                                                                          \
            statement;                                                                                                 \
        } catch (const ErrorType& e_) {                                                                                \
            thrown_ = true;                                                                                            \
            EXPECT_EQ(e_.Code(), expectedCode) << #statement;                                                          \
            check;                                                                                                     \
        }                                                                                                              \
        EXPECT_TRUE(thrown_) << #statement << " did not throw";                                                        \
    } while (0)

// The `(void)0` fills the place of the extra check with a statement that does nothing. A comma in
// `statement` outside parentheses, as in a braced list, would split it into two macro arguments,
// so such a statement needs parentheses around it.
#define EXPECT_ENGINE_ERROR(ErrorType, statement, expectedCode)                                                        \
    CORVANTA_EXPECT_ENGINE_ERROR_(ErrorType, statement, expectedCode, (void)0)

// The secondary value is read from the first entry, so the caught record must have at least one.
#define EXPECT_ENGINE_ERROR_SEC(ErrorType, statement, expectedCode, expectedSec)                                       \
    CORVANTA_EXPECT_ENGINE_ERROR_(ErrorType, statement, expectedCode,                                                  \
                                  EXPECT_EQ(e_.entries[0].sec, expectedSec) << #statement)

// The error type is looked up where the macro is used, so the using file must have its
// declaration.
#define EXPECT_VUD_ERROR(statement, code) EXPECT_ENGINE_ERROR(Corvanta::VUD::Error, statement, code)
#define EXPECT_VUD_ERROR_SEC(statement, code, sec) EXPECT_ENGINE_ERROR_SEC(Corvanta::VUD::Error, statement, code, sec)
