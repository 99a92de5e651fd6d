#include "converter/Options.h"

namespace Corvanta {
namespace VUD {

namespace {

// The composition of the record, checked against the table.
enum class Kind { None, Bool, Real, RealFree, Uint8, Uint32, Enum, EnumNoBounds, Props };
#define CORVANTA_OPT_KIND(K) Kind::K,
#define CORVANTA_OPT_K_BOOL(...) CORVANTA_OPT_KIND(Bool)
#define CORVANTA_OPT_K_REAL(...) CORVANTA_OPT_KIND(Real)
#define CORVANTA_OPT_K_REALFREE(...) CORVANTA_OPT_KIND(RealFree)
#define CORVANTA_OPT_K_UINT8(...) CORVANTA_OPT_KIND(Uint8)
#define CORVANTA_OPT_K_UINT32(...) CORVANTA_OPT_KIND(Uint32)
#define CORVANTA_OPT_K_ENUM(...) CORVANTA_OPT_KIND(Enum)
#define CORVANTA_OPT_K_ENUMNB(...) CORVANTA_OPT_KIND(EnumNoBounds)
#define CORVANTA_OPT_K_PROPS(...) CORVANTA_OPT_KIND(Props)
constexpr Kind kKinds[] = {CORVANTA_VUD_OPTIONS_SETTINGS(
    CORVANTA_OPT_K_BOOL, CORVANTA_OPT_K_REAL, CORVANTA_OPT_K_REALFREE, CORVANTA_OPT_K_UINT8, CORVANTA_OPT_K_UINT32,
    CORVANTA_OPT_K_ENUM, CORVANTA_OPT_K_ENUMNB, CORVANTA_OPT_K_PROPS)};
#undef CORVANTA_OPT_KIND
#undef CORVANTA_OPT_K_BOOL
#undef CORVANTA_OPT_K_REAL
#undef CORVANTA_OPT_K_REALFREE
#undef CORVANTA_OPT_K_UINT8
#undef CORVANTA_OPT_K_UINT32
#undef CORVANTA_OPT_K_ENUM
#undef CORVANTA_OPT_K_ENUMNB
#undef CORVANTA_OPT_K_PROPS

constexpr int Count(Kind a, Kind b = Kind::None, Kind c = Kind::None, Kind d = Kind::None, Kind e = Kind::None)
{
    int n = 0;
    for (Kind k : kKinds)
        n += (k == a || k == b || k == c || k == d || k == e) ? 1 : 0;
    return n;
}
static_assert(sizeof kKinds / sizeof kKinds[0] == 139, "139 settings");
static_assert(Count(Kind::Bool) == 94, "94 truth settings");
static_assert(Count(Kind::Real, Kind::RealFree) == 27, "27 real settings");
static_assert(Count(Kind::Uint8) == 2, "2 uint8 settings");
static_assert(Count(Kind::Uint32) == 7, "7 uint32 settings");
static_assert(Count(Kind::Enum, Kind::EnumNoBounds) == 7, "7 enumeration settings");
static_assert(Count(Kind::Props) == 2, "2 page-range settings");
static_assert(Count(Kind::Real, Kind::Uint8, Kind::Uint32, Kind::Enum, Kind::EnumNoBounds) == 42, "42 ranged settings");

} // namespace

Options::Options() : m_DefPageRangePropForDocument(true), m_DefPageRangePropForPage(false)
{
    Reset();
}

Options::Options(const Options& other) : m_DefPageRangePropForDocument(true), m_DefPageRangePropForPage(false)
{
    *this = other;
}

Options::~Options() = default;

Options& Options::operator=(const Options& other)
{
#define CORVANTA_OPT_COPY(N, ...) m_##N = other.m_##N;
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_COPY, CORVANTA_OPT_COPY, CORVANTA_OPT_COPY, CORVANTA_OPT_COPY,
                                  CORVANTA_OPT_COPY, CORVANTA_OPT_COPY, CORVANTA_OPT_COPY, CORVANTA_OPT_COPY)
#undef CORVANTA_OPT_COPY
    return *this;
}

void Options::Reset()
{
#define CORVANTA_OPT_RESET(N, ...) m_##N = m_##N##_Def;
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_RESET, CORVANTA_OPT_RESET, CORVANTA_OPT_RESET, CORVANTA_OPT_RESET,
                                  CORVANTA_OPT_RESET, CORVANTA_OPT_RESET, CORVANTA_OPT_RESET, CORVANTA_OPT_RESET)
#undef CORVANTA_OPT_RESET
}

bool Options::operator==(const Options& other) const
{
#define CORVANTA_OPT_EQ(N, ...)                                                                                        \
    if (!(m_##N == other.m_##N))                                                                                       \
        return false;
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_EQ, CORVANTA_OPT_EQ, CORVANTA_OPT_EQ, CORVANTA_OPT_EQ, CORVANTA_OPT_EQ,
                                  CORVANTA_OPT_EQ, CORVANTA_OPT_EQ, CORVANTA_OPT_EQ)
#undef CORVANTA_OPT_EQ
    return true;
}

} // namespace VUD
} // namespace Corvanta
