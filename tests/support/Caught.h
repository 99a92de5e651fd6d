#pragma once
// What an action throws, for tests that check error records.

#include <gtest/gtest.h>

#include <functional>

namespace Corvanta {
namespace TestSupport {

// The record `action` throws as `ErrorT`; an empty record when it throws
// nothing.
template <typename ErrorT> ErrorT ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ErrorT& error) {
        return error;
    }
    return ErrorT();
}

// The code of the record `action` throws as `ErrorT`; the success code when
// it throws nothing.
template <typename ErrorT> auto CodeOf(const std::function<void()>& action) -> decltype(ErrorT().Code())
{
    return ErrorOf<ErrorT>(action).Code();
}

// Expects `action` to throw `ErrorT` with `code`.
template <typename ErrorT, typename Action> void ExpectErrorCode(Action action, decltype(ErrorT().Code()) code)
{
    try {
        action();
        ADD_FAILURE() << "no error thrown";
    } catch (const ErrorT& e) {
        EXPECT_EQ(e.Code(), code);
    }
}

} // namespace TestSupport
} // namespace Corvanta
