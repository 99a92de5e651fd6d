// The nesting guard of forms, glyph procedures and pattern cells: a content
// cannot be entered while it runs, nesting stops at the depth limit, and a
// scope leaves however its run ends.

#include "DOD/DAL/Rendering/NestingGuard.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

using Corvanta::DOD::DAL::Rendering::NestingGuard;

namespace {

TEST(NestingGuardTest, RefusesReentryAndExcessDepthAndLeavesOnEveryExit)
{
    NestingGuard guard;
    int a = 0, b = 0;
    {
        NestingGuard::Scope outer(guard, &a);
        ASSERT_TRUE(outer.Entered());
        NestingGuard::Scope inner(guard, &b);
        EXPECT_TRUE(inner.Entered());
        NestingGuard::Scope again(guard, &a); // a form that calls itself through another
        EXPECT_FALSE(again.Entered());
        EXPECT_EQ(guard.Depth(), 2u);
    }
    EXPECT_EQ(guard.Depth(), 0u);
    EXPECT_FALSE(NestingGuard::Scope(guard, nullptr).Entered());

    // A run that fails leaves the set too.
    try {
        NestingGuard::Scope scope(guard, &a);
        throw std::runtime_error("content failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(guard.IsRunning(&a));

    // Distinct contents nest up to the limit, not beyond.
    std::vector<int> contents(NestingGuard::kMaxDepth + 1);
    std::vector<std::unique_ptr<NestingGuard::Scope>> scopes;
    for (int& c : contents)
        scopes.push_back(std::make_unique<NestingGuard::Scope>(guard, &c));
    for (std::size_t i = 0; i < scopes.size(); ++i)
        EXPECT_EQ(scopes[i]->Entered(), i < NestingGuard::kMaxDepth) << i;
    scopes.clear();
    EXPECT_EQ(guard.Depth(), 0u);
}

} // namespace
