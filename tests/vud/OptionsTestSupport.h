#pragma once
// Shared by the conversion options tests: the engine's "C" locale for the
// number readers, a switch of the process to a user locale with a decimal
// comma, and random records whose values lie within their ranges.

#include "converter/Options.h"
#include "converter/Util/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define OPTIONS_TEST_IGNORE_LIBC_LEAKS __lsan::ScopedDisabler lsanDisabler
#else
#define OPTIONS_TEST_IGNORE_LIBC_LEAKS
#endif

extern char** environ;

namespace OptionsTest {

using Corvanta::VUD::Options;
using Corvanta::VUD::PageRangeProps;

// The number readers need the engine's "C" locale, which its start-up makes.
class EngineLocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Corvanta::VUD::AcquireStdLocale(); }
    void TearDown() override { Corvanta::VUD::ReleaseStdLocale(); }
};

inline void RegisterEngineLocale()
{
    static bool done = false;
    if (!done) {
        ::testing::AddGlobalTestEnvironment(new EngineLocaleEnvironment);
        done = true;
    }
}

// What `f` throws as the engine's error; an empty error when nothing.
template <typename F> Corvanta::VUD::Error ErrorOf(F&& f)
{
    try {
        f();
    } catch (const Corvanta::VUD::Error& e) {
        return e;
    }
    return Corvanta::VUD::Error();
}

// The code of what `f` throws; ERR_SUCCESS when nothing.
template <typename F> Corvanta::VUD::ErrorCode CodeOf(F&& f)
{
    return ErrorOf(std::forward<F>(f)).Code();
}

// Makes a glibc locale with localedef into the build tree when the system has
// none of that name, and points LOCPATH there. Safe against parallel tests:
// each builds into its own folder and renames it into place.
inline bool MakeLocale(const std::string& name, const std::string& source)
{
    const std::string root = std::string(CORVANTA_BINARY_DIR) + "/test-locales";
    const std::string target = root + "/" + name;
    struct stat st;
    if (stat((target + "/LC_NUMERIC").c_str(), &st) != 0) {
        mkdir(root.c_str(), 0755);
        const std::string work = root + "/tmp-" + std::to_string(getpid());
        std::string charmap = "UTF-8";
        const char* argv[] = {"localedef", "-i", source.c_str(), "-f", charmap.c_str(), work.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            return false;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return false;
        if (rename(work.c_str(), target.c_str()) != 0) {
            // Another test put it in place first.
            std::string cleanup = work;
            const char* rmArgv[] = {"rm", "-rf", cleanup.c_str(), nullptr};
            if (posix_spawnp(&pid, "rm", nullptr, nullptr, const_cast<char* const*>(rmArgv), environ) == 0)
                waitpid(pid, &status, 0);
        }
        if (stat((target + "/LC_NUMERIC").c_str(), &st) != 0)
            return false;
    }
    setenv("LOCPATH", root.c_str(), 1);
    return true;
}

// Switches the C library's and the C++ library's global locale for the life
// of the object. `Active()` is false when the locale cannot be had.
class ScopedUserLocale {
public:
    explicit ScopedUserLocale(const std::string& name)
    {
        // glibc keeps the LOCPATH search list of a loaded locale for good.
        OPTIONS_TEST_IGNORE_LIBC_LEAKS;
        if (name == "C") {
            m_Active = true;
            return;
        }
        m_OldC = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, name.c_str())) {
            const std::string source = name.substr(0, name.find('.'));
            if (!MakeLocale(name, source) || !std::setlocale(LC_ALL, name.c_str()))
                return;
        }
        try {
            m_OldCpp = std::locale::global(std::locale(name.c_str()));
        } catch (const std::exception&) {
            std::setlocale(LC_ALL, m_OldC.c_str());
            return;
        }
        m_Active = true;
        m_Switched = true;
    }
    ~ScopedUserLocale()
    {
        if (m_Switched) {
            std::locale::global(m_OldCpp);
            std::setlocale(LC_ALL, m_OldC.c_str());
        }
    }
    bool Active() const { return m_Active; }

private:
    bool m_Active = false;
    bool m_Switched = false;
    std::string m_OldC;
    std::locale m_OldCpp;
};

// The locales the round-trip tests run under: the classic one and a user
// locale that writes 1.234,5.
inline const char* const kLocales[] = {"C", "de_DE.UTF-8"};

// What a real number becomes after being written with six significant digits.
inline double SixDigits(double v)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << v;
    std::istringstream in(out.str());
    in.imbue(std::locale::classic());
    double back = 0;
    in >> back;
    return back;
}

class RandomRecord {
public:
    explicit RandomRecord(unsigned seed) : m_Rng(seed) {}

    // A real within [min, max] that survives six-digit rounding.
    double Real(double min, double max)
    {
        double v;
        std::uniform_int_distribution<int> pick(0, 3);
        const double lo = min, hi = max;
        switch (pick(m_Rng)) {
        case 0:
            v = lo;
            break;
        case 1:
            v = hi;
            break;
        default: {
            // Spread over the magnitudes the range holds, the largest
            // finite ones included.
            double span = hi - lo;
            if (!std::isfinite(span))
                span = std::numeric_limits<double>::max();
            const int top = int(std::floor(std::log10(span)));
            const int exponent = std::uniform_int_distribution<int>(std::min(-7, top), top)(m_Rng);
            const double magnitude =
                std::min(span, std::uniform_real_distribution<double>(1, 9.99)(m_Rng) * std::pow(10.0, exponent));
            v = Flag() ? lo + magnitude : hi - magnitude;
            break;
        }
        }
        v = SixDigits(v);
        return std::min(std::max(v, min), max);
    }
    template <typename T> T Int(T min, T max)
    {
        return static_cast<T>(std::uniform_int_distribution<unsigned long long>(min, max)(m_Rng));
    }
    bool Flag() { return std::uniform_int_distribution<int>(0, 1)(m_Rng) != 0; }

    PageRangeProps Props()
    {
        PageRangeProps p(Flag());
        p.UseHeader = Flag();
        p.UseFooter = Flag();
        p.ShowFirstHeader = Flag();
        p.ShowLastFooter = Flag();
        p.HeaderPos = std::uniform_int_distribution<int>(-1000, 1000)(m_Rng);
        p.FooterPos = std::uniform_int_distribution<int>(-1000, 1000)(m_Rng);
        // What the XML reader accepts back: a footer below its header.
        if (p.UseHeader && p.UseFooter && p.FooterPos <= p.HeaderPos)
            p.FooterPos = p.HeaderPos + 1 + std::uniform_int_distribution<int>(0, 50)(m_Rng);
        p.ShiftEvenPages = std::uniform_int_distribution<int>(-500, PageRangeProps::kMaxShiftEvenPages)(m_Rng);
        p.SplitKind = std::uniform_int_distribution<int>(0, 2)(m_Rng);
        p.NumOfSpacesToCutTokens = std::uniform_int_distribution<int>(0, 2)(m_Rng);
        return p;
    }

    // Every setting set to a random value within its range. The name/value
    // form shows ligature expansion as a switch, so there it is 0 or 1.
    Options Make(bool switchLikeLigatures)
    {
        Options o;
#define RR_BOOL(N, D, C) o.Set##N(Flag());
#define RR_REAL(N, D, MN, MX, C) o.Set##N(Real(Options::m_##N##_Min, Options::m_##N##_Max));
#define RR_REALFREE(N, D, C) o.Set##N(switchLikeLigatures ? (Flag() ? 1.0 : 0.0) : Real(-1e6, 1e6));
#define RR_INT(N, D, MN, MX, C) o.Set##N(Int(Options::m_##N##_Min, Options::m_##N##_Max));
#define RR_ENUM(N, T, D, MN, MX, C) o.Set##N(Int(Options::m_##N##_Min, Options::m_##N##_Max));
#define RR_PROPS(N, D) o.Set##N(Props());
        CORVANTA_VUD_OPTIONS_SETTINGS(RR_BOOL, RR_REAL, RR_REALFREE, RR_INT, RR_INT, RR_ENUM, RR_ENUM, RR_PROPS)
#undef RR_BOOL
#undef RR_REAL
#undef RR_REALFREE
#undef RR_INT
#undef RR_ENUM
#undef RR_PROPS
        return o;
    }

private:
    std::mt19937 m_Rng;
};

// The first setting that differs, for a readable failure message.
inline std::string FirstDifference(const Options& a, const Options& b)
{
#define FD(N, ...)                                                                                                     \
    if (!(a.Get##N() == b.Get##N()))                                                                                   \
        return #N;
    CORVANTA_VUD_OPTIONS_SETTINGS(FD, FD, FD, FD, FD, FD, FD, FD)
#undef FD
    return "";
}

} // namespace OptionsTest
