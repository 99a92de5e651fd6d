/*
 * Runs a statement inside a try block, catches the one error type named and compares what it
 * carries, so a test can state the expected failure in one line. The two general macros take the
 * error type as an argument, and the two short forms at the end fix it to the engine's own.
 * Failures are reported through EXPECT checks, so the calling test carries on after a mismatch.
 */
#pragma once
// Checks that a statement throws an engine error record with a given code
// (and, optionally, a given secondary value).

#include <gtest/gtest.h>

// The flag tells a wrong code from no throw at all: if the statement returns normally, the code is
// never compared and only the "did not throw" check fails. An exception of another type is not
// caught here and leaves the macro. The do/while (0) makes the whole a single statement, so it can
// be the body of a loop without braces.
#define EXPECT_ENGINE_ERROR(ErrorType, statement, expectedCode)                                                    \
    do {                                                                                                           \
        bool thrown_ = false;                                                                                      \
        try {                                                                                                      \
            statement;                                                                                             \
        } catch (const ErrorType& e_) {                                                                            \
            thrown_ = true;                                                                                        \
            EXPECT_EQ(e_.Code(), expectedCode) << #statement;                                                      \
        }                                                                                                          \
        EXPECT_TRUE(thrown_) << #statement << " did not throw";                                                   \
    } while (0)

// Only the first entry's secondary value is compared, so the error caught must hold at least one
// entry.
#define EXPECT_ENGINE_ERROR_SEC(ErrorType, statement, expectedCode, expectedSec)                                   \
    do {                                                                                                           \
        bool thrown_ = false;                                                                                      \
        try {                                                                                                      \
            statement;                                                                                             \
        } catch (const ErrorType& e_) {                                                                            \
            thrown_ = true;                                                                                        \
            EXPECT_EQ(e_.Code(), expectedCode) << #statement;                                                      \
            EXPECT_EQ(e_.entries[0].sec, expectedSec) << #statement;                                               \
        }                                                                                                          \
        EXPECT_TRUE(thrown_) << #statement << " did not throw";                                                   \
    } while (0)

// The type is fully qualified, so callers need no using directive for it.
#define EXPECT_VUD_ERROR(statement, code) EXPECT_ENGINE_ERROR(Corvanta::VUD::Error, statement, code)
#define EXPECT_VUD_ERROR_SEC(statement, code, sec) EXPECT_ENGINE_ERROR_SEC(Corvanta::VUD::Error, statement, code, sec)
