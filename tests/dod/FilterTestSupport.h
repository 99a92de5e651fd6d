#pragma once
// Shared pieces of the stream-filter tests: a started object layer with a
// small scratch buffer (so that growing it is exercised), error checks,
// random data and outside programs that serve as independent codecs.

#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/Util/Error.h"

#include "dod/ObjectTestEnv.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace CorvantaTest {

namespace COS = Corvanta::DOD::COS;
namespace Filter = Corvanta::DOD::COS::Filter;

// Scratch buffer of the tests: small, so that most data outgrow it.
constexpr std::size_t kTestBufferSize = 4096;

class FilterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const Corvanta::DOD::Error e = COS::Initialize("", kTestBufferSize);
        ASSERT_FALSE(e.Failed()) << "object layer start-up failed: " << e.Code();
    }
    static void TearDownTestSuite() { COS::UnInitialize(); }
};

inline std::string RandomBytes(std::size_t n, std::uint32_t seed, int alphabet = 256)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() % static_cast<unsigned>(alphabet));
    return s;
}

// Bytes with long runs and repeats, as images and content streams have.
inline std::string CompressibleBytes(std::size_t n, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::string s;
    s.reserve(n);
    while (s.size() < n) {
        const char c = static_cast<char>(rng() % 6 == 0 ? rng() % 256 : 'a' + rng() % 4);
        s.append(std::min<std::size_t>(1 + rng() % 40, n - s.size()), c);
    }
    return s;
}

inline COS::ObjectPtr Dict(std::initializer_list<std::pair<const char*, COS::ObjectPtr>> entries)
{
    auto d = std::make_shared<COS::Object>();
    d->MakeDictionary();
    for (const auto& e : entries)
        d->dictionary.Set(e.first, e.second);
    return d;
}

inline COS::ObjectPtr Int(long long v)
{
    return std::make_shared<COS::Object>(v);
}

inline COS::ObjectPtr Bool(bool b)
{
    return std::make_shared<COS::Object>(b);
}

inline COS::ObjectPtr Name(const std::string& n)
{
    return std::make_shared<COS::Object>(n, true);
}

inline COS::ObjectPtr Ref(unsigned long long num)
{
    return std::make_shared<COS::Object>(num, static_cast<COS::GenerationNumber>(0));
}

inline std::string Hex(const std::string& s)
{
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
        out += ' ';
    }
    return out;
}

inline bool HaveTools(std::initializer_list<const char*> tools)
{
    for (const char* t : tools)
        if (!TestTools::HaveProgram(t))
            return false;
    return true;
}

#define CORVANTA_REQUIRE_TOOLS(...)                                                                                    \
    do {                                                                                                               \
        if (!::CorvantaTest::HaveTools({__VA_ARGS__}))                                                                 \
            GTEST_SKIP() << "needs the programs " #__VA_ARGS__;                                                        \
    } while (0)

// Runs a program and fails the test when it does not end with status 0.
inline std::string MustRun(const std::vector<std::string>& args)
{
    const TestTools::Result r = TestTools::Run(args);
    EXPECT_TRUE(r.started && r.status == 0) << args[0] << " failed: " << r.output;
    return r.output;
}

} // namespace CorvantaTest
