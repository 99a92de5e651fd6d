#pragma once
// Object-layer tests read numbers, which needs the object layer's "C" locale.

#include "DOD/Util/Error.h"
#include "DOD/Util/Locale.h"

#include <gtest/gtest.h>

namespace CorvantaTest {

class StdLocaleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Corvanta::DOD::Util::AcquireStdLocale(); }
    static void TearDownTestSuite() { Corvanta::DOD::Util::ReleaseStdLocale(); }
};

// Runs `f` and expects it to throw a DOD::Error with `code`.
template <typename F>
void ExpectDODError(F&& f, Corvanta::DOD::ErrorCode code)
{
    try {
        f();
        ADD_FAILURE() << "no error thrown, expected code " << code;
    } catch (const Corvanta::DOD::Error& e) {
        EXPECT_EQ(e.Code(), code);
    }
}

} // namespace CorvantaTest
