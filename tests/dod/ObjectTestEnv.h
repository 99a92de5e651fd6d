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

// Stops a layer of the library as many times as it was started, so that the
// next test in the process starts it afresh (with its own temporary folder and
// scratch buffer). A stop the layer refuses, most often because a document of
// the test is still alive, is reported as a failure of this test: the next
// test would otherwise run on this one's layer.
template <typename IsUp, typename Stop> void StopLayerFully(const char* layer, IsUp&& isUp, Stop&& stop)
{
    while (isUp()) {
        const auto error = stop();
        if (error.Failed()) {
            ADD_FAILURE() << layer << " still in use when the test ended (error " << error.Code() << ")";
            return;
        }
    }
}

} // namespace CorvantaTest
