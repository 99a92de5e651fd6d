#pragma once
// Compares file contents that may be large or hold NUL bytes, reporting only
// where they part instead of printing both whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Corvanta {
namespace TestSupport {

inline std::string Excerpt(const std::string& text, std::size_t at)
{
    std::string part = text.substr(at, 40);
    for (char& c : part)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '.';
    return "\"" + part + "\"";
}

inline ::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    const auto differ = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const std::size_t at = static_cast<std::size_t>(differ.first - expected.begin());
    return ::testing::AssertionFailure() << "sizes " << expected.size() << " (expected) and " << actual.size()
                                         << " (actual), first difference at byte " << at << ": expected "
                                         << Excerpt(expected, at) << ", actual " << Excerpt(actual, at);
}

} // namespace TestSupport
} // namespace Corvanta
