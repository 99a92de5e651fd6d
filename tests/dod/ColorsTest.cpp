// Colour management of a document: building its profiles from the data
// directory (and failing cleanly without a usable profile file), the colour
// space services, and conversions from every PDF colour family into every
// output space and back, checked against transforms made directly with
// Little CMS from the same profiles. The array form must agree with the
// single-colour form; hostile colours (indices past the table, tint
// transforms of the wrong shape, profiles that lie about their channels)
// end in the layer's own errors.

#include "DOD/DAL/Colors.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Stream_ICC_Profile.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/Initialize.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace TypedValuesTest {
namespace {

using DAL::Colors;
using CS = ADP::ColorSpace;

// Root of the shipped data, set when the tests are built. The layer gets it as a search directory,
// and CMYKFile() reads the ICC file below it directly, so both sides of a CMYK comparison start
// from the same bytes.
const std::string kDataDir = CORVANTA_DATA_DIR;

// Takes over the handle: the profile is closed here, so a caller must not use it again. The first
// save has no buffer and reports just the size, the second fills a string of that size.
std::string ProfileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, &bytes[0], &size);
    cmsCloseProfile(profile);
    return bytes;
}

std::string SRGBBytes()
{
    return ProfileBytes(cmsCreate_sRGBProfile());
}

// The profile of an ICC stream holding SRGBBytes(): stored, the profile's
// numbers are rounded, so it is not quite the built-in one.
cmsHPROFILE EmbeddedSRGB()
{
    // Little CMS copies the block when it opens a profile from memory for reading, so the local
    // string may go away on return.
    const std::string bytes = SRGBBytes();
    return cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
}

// --- The reference: profiles and transforms made here, directly. ---------------------------------

struct Profile {
    // Owns the handle from here on and closes it at the end of the scope. A null handle is
    // accepted. Copying is deleted because two owners would close the same profile twice.
    explicit Profile(cmsHPROFILE h) : handle(h) {}
    ~Profile()
    {
        if (handle)
            cmsCloseProfile(handle);
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
    cmsHPROFILE handle;
};

cmsCIExyY WhiteD65()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    return white;
}

cmsHPROFILE Gray(double gamma, cmsCIExyY white = WhiteD65())
{
    // The profile keeps its own copy of the curve, so the curve is freed here; without that each
    // call would leak one. The caller owns the returned profile.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsHPROFILE profile = cmsCreateGrayProfile(&white, curve);
    cmsFreeToneCurve(curve);
    return profile;
}

cmsHPROFILE RGB(const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries, double g0, double g1, double g2)
{
    // Curves and primaries are matched by position, in the order red, green, blue. As in Gray(),
    // the three curves belong to this function and are freed once the profile has been made.
    cmsToneCurve* curves[3] = {cmsBuildGamma(nullptr, g0), cmsBuildGamma(nullptr, g1), cmsBuildGamma(nullptr, g2)};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    for (cmsToneCurve* c : curves)
        cmsFreeToneCurve(c);
    return profile;
}

// PDF dictionaries give white points and matrix entries as XYZ, while Little CMS builds profiles
// from chromaticities. For the white (0.9505, 1, 1.089) the sum is 3.0395, so the result is x =
// 0.3127, y = 0.3290, Y = 1.
cmsCIExyY xyY(double X, double Y, double Z)
{
    const cmsCIEXYZ point = {X, Y, Z};
    cmsCIExyY result;
    cmsXYZ2xyY(&result, &point);
    return result;
}

cmsHPROFILE CMYKFile()
{
    // Gives null if the file cannot be opened. The handle belongs to the caller, which usually
    // wraps it in Profile.
    return cmsOpenProfileFromFile((kDataDir + "/ICCs/ISOcoated_v2_bas.ICC").c_str(), "r");
}

// The output space's profile, as the layer describes it.
cmsHPROFILE OutputProfile(int space)
{
    // Callers pass DAL::ColorSpace values, so these literals have to keep in step with that
    // enumeration. A number outside 1 to 5 silently gets the CMYK file, so an output space added
    // later needs its own case here.
    switch (space) {
    case 1:
        return Gray(1.8);
    case 2:
        return Gray(2.2);
    case 3:
        return cmsCreate_sRGBProfile();
    case 4:
        // The gamma is 2 + 51/256, not 2.2. The CalRGB space that CreateColorSpace makes for the
        // same output carries 2.2 instead (see NewColourSpacesForOutputSpaces), and with a
        // tolerance of 1e-6 the two are not interchangeable here.
        return RGB(WhiteD65(), {{0.64, 0.33, 0.297361}, {0.21, 0.71, 0.627355}, {0.15, 0.06, 0.075285}}, 2.19921875,
                   2.19921875, 2.19921875);
    case 5:
        return RGB(WhiteD65(), {{0.625, 0.34, 0.244634}, {0.28, 0.595, 0.672034}, {0.155, 0.07, 0.083332}}, 1.8, 1.8,
                   1.8);
    default:
        return CMYKFile();
    }
}

// Picks the format with double components, so that no rounding to 8 or 16 bits hides a difference.
// Lab is the fallback, so a profile of some further kind would be read as three Lab values; it
// needs a case of its own first.
cmsUInt32Number FormatOf(cmsHPROFILE profile)
{
    switch (cmsGetColorSpace(profile)) {
    case cmsSigGrayData:
        return TYPE_GRAY_DBL;
    case cmsSigRgbData:
        return TYPE_RGB_DBL;
    case cmsSigCmykData:
        return TYPE_CMYK_DBL;
    default:
        return TYPE_Lab_DBL;
    }
}

// One colour through a transform made here; device components scaled as
// Little CMS wants them and the results brought into the layer's ranges.
std::vector<double> Direct(cmsHPROFILE input, std::vector<double> values, cmsHPROFILE output)
{
    // The formats follow from the profiles, so the caller must supply as many values as the input
    // profile has channels; Little CMS reads that many doubles without checking. The vector is a
    // copy, so scaling it leaves the caller's colour alone.
    const cmsUInt32Number inFormat = FormatOf(input);
    const cmsUInt32Number outFormat = FormatOf(output);
    if (T_COLORSPACE(inFormat) == PT_CMYK) {
        // Little CMS counts ink in doubles from 0 to 100, the layer from 0 to 1: 0.3 goes in as 30
        // and comes back divided by 100 below. Gray, RGB and Lab need no scaling on the way in.
        for (double& v : values)
            v *= 100;
    }
    // Intent and flags decide the numbers, so they have to agree with what the layer uses or the
    // comparisons fail. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value. Both profiles stay open; the caller closes them.
    cmsHTRANSFORM transform = cmsCreateTransform(input, inFormat, output, outFormat, INTENT_RELATIVE_COLORIMETRIC, 0);
    EXPECT_NE(transform, nullptr);
    // Filled with zeros, so after a failed transform the result still has the right length and the
    // comparison reports wrong values rather than reading past the end.
    std::vector<double> out(T_CHANNELS(outFormat));
    if (transform) {
        cmsDoTransform(transform, values.data(), out.data(), 1);
        cmsDeleteTransform(transform);
    }
    // Ink is scaled back before the clamp; the other way round, 30 would become 1 and then 0.01.
    // Lab is left unclamped, since L* runs to 100 and a*, b* may be negative. On a tie std::max
    // returns its first argument, so a -0 comes out as +0, which matters where
    // DeviceGrayBlackIsWhatItsTransformGives compares sign bits.
    for (double& v : out) {
        if (T_COLORSPACE(outFormat) == PT_CMYK)
            v /= 100;
        if (T_COLORSPACE(outFormat) != PT_Lab)
            v = std::min(1.0, std::max(0.0, v));
    }
    return out;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    // The length check guards the indexing below. An ASSERT in a helper leaves just the helper, so
    // the calling test goes on with its next case; the text in what tells which one failed.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " component " << i;
}

// The output spaces that the conversion tests loop over, each with the model that fits it. The
// pairs matter: ConvertColor refuses a model and a space that do not belong together, as
// RefusedColours shows.
const struct {
    DAL::ColorModel model;
    DAL::ColorSpace space;
} kOutputs[] = {
    {DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8},
    {DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2},
    {DAL::CM_RGB, DAL::CS_SRGB},
    {DAL::CM_RGB, DAL::CS_ADOBE_RGB_1998},
    {DAL::CM_RGB, DAL::CS_APPLE_RGB},
    {DAL::CM_CMYK, DAL::CS_ISO_COATED_V2},
};

// --- Fixture --------------------------------------------------------------------------------------

class ColorsTest : public DocumentTest {
protected:
    // The base class goes first because Start() needs its m_dir. TearDown() runs the other way
    // round: the colour service is dropped while the layer is still initialised and the document
    // exists, then the layer stops, then the base cleans up.
    void SetUp() override
    {
        DocumentTest::SetUp();
        Start({kDataDir});
    }
    void TearDown() override
    {
        m_colors.reset();
        Stop();
        DocumentTest::TearDown();
    }
    // The defaults give the session most tests assume: DeviceGray means gamma 1.8, DeviceRGB means
    // sRGB, DeviceCMYK means the ISO Coated file, and matching is on. The copyFamily rules in the
    // conversion tests rest on these values.
    void Start(const std::vector<std::string>& dirs, DAL::ColorSpace gray = DAL::CS_GRAY_GAMMA_1_8,
               DAL::ColorSpace rgb = DAL::CS_SRGB, bool match = true)
    {
        const Error error = DAL::Initialize(dirs, m_dir.Path(), nullptr, gray, rgb, DAL::CS_ISO_COATED_V2, match);
        ASSERT_TRUE(error.IsEmpty()) << error.Code();
    }
    void Stop()
    {
        // Repeats until the layer reports itself uninitialised, so a following Start() begins from
        // nothing however many initialisations were open. The ASSERT leaves at the first failure,
        // which keeps the loop from spinning forever.
        while (DAL::IsInitialized())
            ASSERT_FALSE(DAL::UnInitialize().Failed());
    }
    // Built on first use, under the settings in force at that moment, and then kept. A test that
    // wants new settings must reset m_colors before Stop() and Start(); otherwise it goes on using
    // the object made under the old ones.
    Colors& Object()
    {
        if (!m_colors)
            m_colors = std::make_unique<Colors>(Doc(), m_functions);
        return *m_colors;
    }
    ADP::ColorSpacePtr Space(const std::string& text) { return ADP::ColorSpacePtr(new CS(Doc(), Parse(text))); }

    // For colours that must convert. A refusal is thrown as an Error and ends the test; tests that
    // expect one go through ConvertCode() instead.
    std::vector<double> Convert(const ADP::ColorSpacePtr& space, const std::vector<double>& components,
                                DAL::ColorModel model, DAL::ColorSpace output)
    {
        std::vector<double> out;
        EXPECT_TRUE(Object().ConvertColor(space, components, model, output, out, {}, {}));
        return out;
    }
    // Turns a thrown Error into its code, and gives ERR_SUCCESS if nothing was thrown; the return
    // value of ConvertColor is not looked at. The extra number comes from entries[0], the newest
    // entry, and is left untouched on success.
    ErrorCode ConvertCode(const ADP::ColorSpacePtr& space, const std::vector<double>& components,
                          DAL::ColorModel model = DAL::CM_RGB, DAL::ColorSpace output = DAL::CS_SRGB,
                          std::int64_t* extra = nullptr)
    {
        try {
            std::vector<double> out;
            Object().ConvertColor(space, components, model, output, out, {}, {});
        } catch (const Error& e) {
            if (extra)
                *extra = e.entries[0].sec;
            return e.Code();
        }
        return ERR_SUCCESS;
    }

    // Declared before m_colors, so it is destroyed after it: the Colors object is constructed with
    // this one and must not outlive it.
    DAL::Functions m_functions;
    std::unique_ptr<Colors> m_colors;
};

// --- Construction -----------------------------------------------------------------------------------

TEST_F(ColorsTest, BuildsOnlyWithAUsableProfileFile)
{
    // Shows first that the good directory works, so that the failures below come from the changed
    // directory alone. The object is then dropped before the layer is restarted.
    EXPECT_NO_THROW(Object());
    m_colors.reset();

    // Four ways to have no usable file: nothing there at all, a directory under the file's name,
    // text that is no profile, and a sound profile of the wrong kind. The last is a valid sRGB
    // profile, so it can be refused just for not being CMYK.
    TestSupport::ScratchDir missing, directory, damaged, wrongKind;
    ::mkdir((directory / "ICCs").c_str(), 0700);
    ::mkdir((directory / "ICCs/ISOcoated_v2_bas.ICC").c_str(), 0700);
    ::mkdir((damaged / "ICCs").c_str(), 0700);
    TestSupport::WriteFile(damaged / "ICCs/ISOcoated_v2_bas.ICC", "no profile at all");
    ::mkdir((wrongKind / "ICCs").c_str(), 0700);
    TestSupport::WriteFile(wrongKind / "ICCs/ISOcoated_v2_bas.ICC", SRGBBytes());
    const struct {
        const TestSupport::ScratchDir* dir;
        std::vector<ErrorCode> codes; // newest first
    } cases[] = {
        {&missing, {ERR_OBJECT_NOT_FOUND}},
        {&directory, {ERR_MISSING_RESOURCE, ERR_FILE_OPEN}},
        {&damaged, {ERR_RESOURCE_DAMAGED}},
        {&wrongKind, {ERR_RESOURCE_DAMAGED}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir->Path());
        Stop();
        Start({c.dir->Path()});
        try {
            Colors colors(Doc(), m_functions);
            ADD_FAILURE() << "built without a profile";
        } catch (const Error& e) {
            // Guards the indexing below. Further, older entries are allowed, so the causes deeper
            // down may change without breaking this test; the newest ones must match in order.
            ASSERT_GE(e.count, c.codes.size());
            for (std::size_t i = 0; i < c.codes.size(); ++i)
                EXPECT_EQ(e.entries[i].code, c.codes[i]) << i;
        }
    }
    // The first directory without the file, the second with it.
    Stop();
    Start({missing.Path(), kDataDir});
    EXPECT_NO_THROW(Colors(Doc(), m_functions));
}

// A profile file with a CMYK header over a damaged body passes construction
// (Little CMS is not loaded until a colour needs it) and fails the first CMYK
// conversion instead.
TEST_F(ColorsTest, AProfileDamagedBeyondItsHeaderFailsTheFirstCMYKConversion)
{
    const std::string real = TestSupport::ReadFile(kDataDir + "/ICCs/ISOcoated_v2_bas.ICC");
    // Makes sure that the file was really read and is longer than the 192 bytes written below, so
    // that the damaged copy has a full header and a cut-off body.
    ASSERT_GT(real.size(), 200u);
    TestSupport::ScratchDir damaged;
    ::mkdir((damaged / "ICCs").c_str(), 0700);
    // An ICC header is 128 bytes long and the number of tags follows it. With 0xFF there the count
    // reads as 4294967295, so the header still says CMYK but the tag table cannot be used.
    TestSupport::WriteFile(damaged / "ICCs/ISOcoated_v2_bas.ICC", real.substr(0, 128) + std::string(64, '\xFF'));
    Stop();
    Start({damaged.Path()});
    ASSERT_NO_THROW(Object());
    // The damage shows up as an Error from the conversion itself, so code that converts colours
    // must expect a resource error even after the service was built without one.
    EXPECT_EQ(ConvertCode(Space("/DeviceCMYK"), {0.1, 0.2, 0.3, 0.4}), ERR_RESOURCE_DAMAGED);
}

namespace {

// Two threads open the CMYK profile at once (what the first CMYK conversion
// of a colour service does) and convert one colour through it to sRGB;
// whether Little CMS was found and both threads got the colour that the same
// conversion gives afterwards on this thread, on stderr.
bool OpenProfilesFromTwoThreadsAtOnce()
{
    // The 16-bit forms of 0.1, 0.2, 0.3 and 0.4: 65535 times each, cut to a whole number, as in
    // 0.1 * 65535 = 6553.5, giving 6553.
    const cmsUInt16Number cmyk[4] = {6553, 13107, 19660, 26214};
    // Makes its own sRGB profile and transform on each call, so two threads running it share no
    // handles. If no transform can be made it returns false and leaves out as it was. The input
    // profile stays with the caller.
    const auto convert = [&](cmsHPROFILE profile, cmsUInt8Number out[3]) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHTRANSFORM t = cmsCreateTransform(profile, TYPE_CMYK_16, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        if (t) {
            cmsDoTransform(t, cmyk, out, 1);
            cmsDeleteTransform(t);
        }
        cmsCloseProfile(srgb);
        return t != nullptr;
    };
    // A small starting gate: each thread takes one off and then waits for zero, so both enter
    // CreateProfile_CMYKISOcoated_v2_bas() at nearly the same time. Without it the first thread
    // could be done before the second has started, and nothing would be tested.
    std::atomic<int> waiting{2};
    bool converted[2] = {false, false};
    cmsUInt8Number out[2][3] = {};
    auto open = [&](int i) {
        waiting.fetch_sub(1);
        while (waiting.load() > 0)
            std::this_thread::yield();
        // An exception leaving a thread's function would end the whole process. Swallowed here, it
        // leaves converted[i] false, which is reported as a mismatch below. Each thread writes
        // just its own element of converted and out, so no lock is needed.
        try {
            cmsHPROFILE profile = DAL::CreateProfile_CMYKISOcoated_v2_bas();
            converted[i] = convert(profile, out[i]);
            cmsCloseProfile(profile);
        } catch (...) {
        }
    };
    std::thread first(open, 0);
    std::thread second(open, 1);
    first.join();
    second.join();
    // The reference is made after both joins, so it cannot do any first-time loading on behalf of
    // the threads, and their results are complete and visible here.
    cmsUInt8Number again[3] = {};
    cmsHPROFILE profile = CMYKFile();
    const bool reference = profile && convert(profile, again);
    if (profile)
        cmsCloseProfile(profile);
    bool same[2];
    // Exact equality is fair because these are 8-bit results of the same conversion. A thread that
    // failed, or a missing reference, counts as different, so zeros on both sides cannot pass for
    // agreement.
    for (int i = 0; i < 2; ++i)
        same[i] = reference && converted[i] && std::equal(again, again + 3, out[i]);
    // Asked at the end on purpose: a question before the threads start could itself be the first
    // search for the library and take away the race.
    const bool found = Corvanta::DOD::Util::FindLiblcms2() != nullptr;
    // The death test below matches this text, so the wording and the order of the numbers must
    // change in both places together.
    std::fprintf(stderr, "found %d, same %d %d\n", found, same[0], same[1]);
    return found && same[0] && same[1];
}

} // namespace

// Little CMS is loaded when a profile is first needed: in a fresh process
// (the death test's child runs this program again) two threads opening the
// CMYK profile at once both convert as a profile opened afterwards does.
TEST_F(ColorsTest, FirstCMYKProfileFromTwoThreadsAtOnce)
{
    // The other style merely forks, so the child would inherit whatever earlier tests had already
    // loaded and the first use would no longer be a first use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both conditions must hold: exit code 0 and the line on stderr. The child has to end through
    // std::exit, since returning normally from the statement counts as a failure.
    EXPECT_EXIT(std::exit(OpenProfilesFromTwoThreadsAtOnce() ? 0 : 1), ::testing::ExitedWithCode(0),
                "found 1, same 1 1");
}

// --- Services ------------------------------------------------------------------------------------

TEST_F(ColorsTest, ComponentCountsAndRowLengths)
{
    Put(9, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>");
    // The stream's data is no profile, which shows that the count comes from /N and the data is
    // not opened for it.
    Put(10, Stream("<< /N 4 >>", "x"));
    // An Indexed colour has one component whatever its base, and a DeviceN colour has one per
    // name. Function 9 takes a single input, yet the space with five names is still counted as 5:
    // the tint transform is not checked here.
    const struct {
        const char* space;
        int components; // negative: the error code, negated
    } cases[] = {
        {"/DeviceGray", 1},
        {"/DeviceRGB", 3},
        {"/DeviceCMYK", 4},
        {"[/CalGray << /WhitePoint [1 1 1] >>]", 1},
        {"[/CalRGB << /WhitePoint [1 1 1] >>]", 3},
        {"[/Lab << /WhitePoint [1 1 1] >>]", 3},
        {"[/ICCBased 10 0 R]", 4},
        {"[/Indexed /DeviceRGB 0 <000000>]", 1},
        {"[/Separation /Spot /DeviceRGB 9 0 R]", 1},
        {"[/DeviceN [/a /b /c /d /e] /DeviceRGB 9 0 R]", 5},
        {"/Pattern", -ERR_WRONG_PARAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        if (c.components < 0)
            EXPECT_EQ(CodeOf([&] { Colors::GetNumberOfComponents(Space(c.space)); }), -c.components);
        else
            EXPECT_EQ(Colors::GetNumberOfComponents(Space(c.space)), c.components);
    }
    EXPECT_EQ(Colors::GetNumberOfComponents(DAL::CM_GRAY), 1);
    EXPECT_EQ(Colors::GetNumberOfComponents(DAL::CM_CMYK), 4);
    try {
        // A number that is no colour model must be refused, not answered with some default, and
        // the error must carry the offending number in sec.
        Colors::GetNumberOfComponents(DAL::ColorModel(25));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
        EXPECT_EQ(e.entries[0].sec, 25);
    }

    // Bits are rounded up to whole bytes, with no further alignment: 10 * 3 * 1 = 30 bits need 4
    // bytes, and 3 * 3 * 16 = 144 bits need 18. The largest accepted row here is 4294967295 bytes,
    // whose bit count no longer fits in 32 bits, so the product has to be formed in a wider type.
    EXPECT_EQ(Colors::CalcMinStride(10, 3, 1), 4u);
    EXPECT_EQ(Colors::CalcMinStride(1, 1, 1), 1u);
    EXPECT_EQ(Colors::CalcMinStride(0, 4, 8), 0u);
    EXPECT_EQ(Colors::CalcMinStride(3, 3, 16), 18u);
    EXPECT_EQ(Colors::CalcMinStride(4294967295u, 1, 8), 4294967295u);
    // Rows longer than 32 bits can count are refused, never wrapped.
    EXPECT_EQ(CodeOf([] { Colors::CalcMinStride(4294967295u, 4, 16); }), ERR_WRONG_PARAM);
    // The smallest overflow: 2147483648 * 16 / 8 = 4294967296, one more than 32 bits hold, which
    // would wrap to a stride of 0.
    EXPECT_EQ(CodeOf([] { Colors::CalcMinStride(2147483648u, 1, 16); }), ERR_WRONG_PARAM);
}

TEST_F(ColorsTest, InitialColours)
{
    Put(9, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>");
    Put(10, Stream("<< /N 3 /Range [0.2 1 -1 -0.5 -1 1] >>", "x"));
    Put(11, Stream("<< /N 2 /Range [0 1] >>", "x")); // a range that does not fit: not used
    // Where a Range applies, the initial colour is 0 moved to the nearest allowed value. Object 10
    // has the ranges 0.2 to 1, -1 to -0.5 and -1 to 1, which gives 0.2, -0.5 and 0. The Lab ranges
    // apply to a* and b*, while L* stays 0. Tints start at 1, full colorant, not at 0.
    const struct {
        const char* space;
        std::vector<double> colour;
    } cases[] = {
        {"/DeviceGray", {0}},
        {"/DeviceRGB", {0, 0, 0}},
        {"/DeviceCMYK", {0, 0, 0, 1}},
        {"[/CalRGB << /WhitePoint [1 1 1] >>]", {0, 0, 0}},
        {"[/Lab << /WhitePoint [1 1 1] /Range [10 100 -50 50] >>]", {0, 10, 0}},
        {"[/Lab << /WhitePoint [1 1 1] /Range [-100 -20 -128 127] >>]", {0, -20, 0}},
        {"[/ICCBased 10 0 R]", {0.2, -0.5, 0}},
        {"[/ICCBased 11 0 R]", {0, 0}},
        {"[/Indexed /DeviceRGB 0 <000000>]", {0}},
        {"[/Separation /Spot /DeviceRGB 9 0 R]", {1}},
        {"[/DeviceN [/a /b /c] /DeviceRGB 9 0 R]", {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        // Starts with five leftover values, so a function that appended to the vector or failed to
        // shrink it would be caught.
        std::vector<double> out = {7, 7, 7, 7, 7};
        Colors::GetDefaultColor(Space(c.space), out);
        EXPECT_EQ(out, c.colour);
    }
    std::vector<double> out;
    // Pattern has its own code here, unlike in GetNumberOfComponents, which answers
    // ERR_WRONG_PARAM for it. A null space is an error too, not an empty colour.
    EXPECT_EQ(CodeOf([&] { Colors::GetDefaultColor(Space("/Pattern"), out); }), ERR_NOT_IMPLEMENTED);
    EXPECT_EQ(CodeOf([&] { Colors::GetDefaultColor(ADP::ColorSpacePtr(), out); }), ERR_WRONG_PARAM);
}

TEST_F(ColorsTest, ProcessColorants)
{
    // The result gives positions in the order cyan, magenta, yellow, black, following the order of
    // the names and keeping duplicates. It replaces what the vector held, here a 9. One unknown
    // name makes the answer false and empties the vector, even if known names came before it; an
    // empty list is true with no indices.
    std::vector<int> indices = {9};
    EXPECT_TRUE(DAL::GetCMYKColorants({"Cyan", "Black"}, indices));
    EXPECT_EQ(indices, (std::vector<int>{0, 3}));
    EXPECT_TRUE(DAL::GetCMYKColorants({"Yellow", "Magenta", "Yellow"}, indices));
    EXPECT_EQ(indices, (std::vector<int>{2, 1, 2}));
    EXPECT_FALSE(DAL::GetCMYKColorants({"Cyan", "Gold"}, indices));
    EXPECT_TRUE(indices.empty());
    EXPECT_TRUE(DAL::GetCMYKColorants({}, indices));
    EXPECT_TRUE(indices.empty());
}

TEST_F(ColorsTest, NewColourSpacesForOutputSpaces)
{
    // With matching on, an output space that is the session's default becomes the plain device
    // space, since a device colour already means that. The others have to be described by a
    // calibrated space.
    const Colors& colors = Object();
    EXPECT_EQ(colors.CreateColorSpace(DAL::CS_GRAY_GAMMA_1_8)->type, CS::TYPE_DEVICE_GRAY);
    EXPECT_EQ(colors.CreateColorSpace(DAL::CS_SRGB)->type, CS::TYPE_DEVICE_RGB);
    EXPECT_EQ(colors.CreateColorSpace(DAL::CS_ISO_COATED_V2)->type, CS::TYPE_DEVICE_CMYK);
    ADP::ColorSpacePtr gray22 = colors.CreateColorSpace(DAL::CS_GRAY_GAMMA_2_2);
    ASSERT_EQ(gray22->type, CS::TYPE_CAL_GRAY);
    EXPECT_EQ(gray22->calGray.gamma, 2.2);
    // Exact comparison of doubles is intended here and below: these are constants written into the
    // dictionary, not results of a calculation.
    EXPECT_EQ(gray22->calGray.whitePoint[2], 1.089);
    ADP::ColorSpacePtr adobe = colors.CreateColorSpace(DAL::CS_ADOBE_RGB_1998);
    ASSERT_EQ(adobe->type, CS::TYPE_CAL_RGB);
    EXPECT_EQ(adobe->calRGB.matrix[0], 0.5767309);
    EXPECT_EQ(adobe->calRGB.gamma[1], 2.2);
    EXPECT_EQ(CodeOf([&] { colors.CreateColorSpace(DAL::ColorSpace(7)); }), ERR_WRONG_PARAM);

    // Without matching, every space is calibrated, and CMYK is a new ICC
    // stream object holding the profile file each time.
    m_colors.reset();
    // The reset above ended the object that the reference colors names, so that name must not be
    // used from here on. The new settings take effect through a newly built object.
    Stop();
    Start({kDataDir}, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB, false);
    const Colors& unmatched = Object();
    EXPECT_EQ(unmatched.CreateColorSpace(DAL::CS_GRAY_GAMMA_1_8)->type, CS::TYPE_CAL_GRAY);
    EXPECT_EQ(unmatched.CreateColorSpace(DAL::CS_SRGB)->calRGB.matrix[8], 0.9503041);
    ADP::ColorSpacePtr first = unmatched.CreateColorSpace(DAL::CS_ISO_COATED_V2);
    ADP::ColorSpacePtr second = unmatched.CreateColorSpace(DAL::CS_ISO_COATED_V2);
    ASSERT_EQ(first->type, CS::TYPE_ICCBASED);
    EXPECT_TRUE(first->iccBased.profile.IsIndirect());
    EXPECT_TRUE(second->iccBased.profile.IsIndirect());
    // Two calls give two stream objects in the document. Code that wants several uses to share one
    // profile must keep the pointer it got, or the document grows by the whole file each time.
    EXPECT_NE(first->iccBased.profile.GetRef(), second->iccBased.profile.GetRef());
    EXPECT_EQ(first->iccBased.profile->n, 4);
    EXPECT_EQ(first->iccBased.profile->alternate->type, CS::TYPE_DEVICE_CMYK);
    EXPECT_EQ(first->iccBased.profile->Data, TestSupport::ReadFile(kDataDir + "/ICCs/ISOcoated_v2_bas.ICC"));
    // The new space converts like DeviceCMYK: its profile is the same.
    const std::vector<double> cmyk = {0.1, 0.2, 0.3, 0.4};
    std::vector<double> viaICC, viaDevice;
    Object().ConvertColor(first, cmyk, DAL::CM_RGB, DAL::CS_SRGB, viaICC, {}, {});
    Object().ConvertColor(Space("/DeviceCMYK"), cmyk, DAL::CM_RGB, DAL::CS_SRGB, viaDevice, {}, {});
    ExpectNear(viaICC, viaDevice, "ICC CMYK");

    // The file gone from the data directories: not found, as a missing resource.
    m_colors.reset();
    TestSupport::ScratchDir empty;
    Stop();
    Start({kDataDir}, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB, false);
    // Built while the file is still there and, unlike above, kept over the restart. So
    // construction succeeds, and the failure below shows that CreateColorSpace looks for the file
    // in the directories in force when it is called.
    const Colors& late = Object();
    Stop();
    Start({empty.Path()}, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB, false);
    try {
        late.CreateColorSpace(DAL::CS_ISO_COATED_V2);
        ADD_FAILURE();
    } catch (const Error& e) {
        // The newest entry names the resource that is missing, the one beneath it tells why.
        // Callers that test just the code therefore see ERR_MISSING_RESOURCE, not
        // ERR_OBJECT_NOT_FOUND.
        ASSERT_GE(e.count, 2);
        EXPECT_EQ(e.entries[0].code, ERR_MISSING_RESOURCE);
        EXPECT_EQ(e.entries[0].description, "ISOcoated_v2_bas.ICC");
        EXPECT_EQ(e.entries[1].code, ERR_OBJECT_NOT_FOUND);
    }
}

// --- Conversions ---------------------------------------------------------------------------------

// A colour, and the profile and components that must give the same result.
struct Case {
    // referenceComponents are what remains after the layer's own steps, such as table lookup, tint
    // transform or clamping to a Range, so Direct() has nothing left to do but the profile
    // transform.
    const char* space;
    std::vector<double> components;
    std::function<cmsHPROFILE()> reference; // null: the constant results below
    std::vector<double> referenceComponents;
    int copyFamily = -1; // the device family whose own default output space hands the components back
    // Three results, by model: gray, RGB, CMYK. They are used for colorants that have no profile
    // to compare with.
    std::vector<std::vector<double>> constant = {};
};

TEST_F(ColorsTest, EveryFamilyIntoEveryOutputSpace)
{
    // Tint transforms: Spot -> RGB (t, t/2, 0); two spots -> RGB (a, b, a*b).
    Put(9, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0.5 0] /N 1 >>");
    Put(10, Stream("<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] >>", "{ 2 copy mul }"));
    Put(11, Stream("<< /N 3 >>", SRGBBytes()));
    // Objects 12 to 14 test the way out when the data cannot be used: the alternate if there is
    // one, otherwise the device space with N components. So 12 acts as DeviceRGB and 13 and 14 as
    // DeviceGray, which also means they are handed back unchanged in their own default space.
    Put(12, Stream("<< /N 3 >>", "not a profile"));
    Put(13, Stream("<< /N 1 /Alternate /DeviceGray >>", "not a profile"));
    Put(14, Stream("<< /N 1 >>", SRGBBytes())); // a three-channel profile said to have one
    // The first component may reach just 0.5, so the input 0.75, 0.5, 0.25 must be converted as
    // 0.5, 0.5, 0.25.
    Put(15, Stream("<< /N 3 /Range [0 0.5 0 1 0 1] >>", SRGBBytes()));
    // At t = 0.5 this gives (0, 0.3, 0.5, 0.05), the CMYK components expected below for the
    // Separation over DeviceCMYK.
    Put(16, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.6 1 0.1] /N 1 >>");

    auto sRGB = [] { return cmsCreate_sRGBProfile(); };
    auto gray18 = [] { return Gray(1.8); };
    auto cmyk = [] { return CMYKFile(); };
    auto embedded = [] { return EmbeddedSRGB(); };
    // One step of an 8-bit table entry. Index 1 of the table below takes bytes 3 to 5, 00 ff 80,
    // and so means 0, 1, 128/255.
    const double d = 1.0 / 255;
    // Some colorants bypass the tint transform. All at 0.25 is 0.25 of each ink but 1 - 0.25 =
    // 0.75 in gray and RGB; None leaves no mark, so it is white. Cyan and Black over DeviceCMYK go
    // straight to their channels, giving (0.2, 0, 0, 0.7); function 9, with one input and three
    // outputs, could not have produced that.
    const std::vector<Case> cases = {
        {"/DeviceGray", {0.3}, gray18, {0.3}, CS::TYPE_DEVICE_GRAY},
        {"/DeviceRGB", {0.2, 0.5, 0.9}, sRGB, {0.2, 0.5, 0.9}, CS::TYPE_DEVICE_RGB},
        {"/DeviceCMYK", {0.1, 0.2, 0.3, 0.4}, cmyk, {0.1, 0.2, 0.3, 0.4}, CS::TYPE_DEVICE_CMYK},
        {"/DeviceCMYK", {0, 0, 0, 1}, cmyk, {0, 0, 0, 1}, CS::TYPE_DEVICE_CMYK},
        {"[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>]",
         {0.4},
         [] { return Gray(2.2, xyY(0.9505, 1, 1.089)); },
         {0.4}},
        {"[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [1.8 2.2 2.4] /Matrix [0.4124 0.2126 0.0193 0.3576 "
         "0.7152 0.1192 0.1805 0.0722 0.9505] >>]",
         {0.7, 0.3, 0.1},
         [] {
             // The Matrix entry lists X, Y, Z of the first component, then of the second, then of
             // the third, so each group of three numbers becomes one primary.
             return RGB(xyY(0.9505, 1, 1.089),
                        {xyY(0.4124, 0.2126, 0.0193), xyY(0.3576, 0.7152, 0.1192), xyY(0.1805, 0.0722, 0.9505)}, 1.8,
                        2.2, 2.4);
         },
         {0.7, 0.3, 0.1}},
        {"[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]",
         {50, 200, -300},
         [] {
             // This case lies outside its Range: a* = 200 is brought to 127 and b* = -300 to -128
             // before the transform, while L* = 50 stays.
             const cmsCIExyY white = xyY(0.9505, 1, 1.089);
             return cmsCreateLab4Profile(&white);
         },
         {50, 127, -128}},
        {"[/Lab << /WhitePoint [0.9642 1 0.8249] /Range [-20 20 -10 10] >>]",
         {70, -5, 3},
         [] {
             const cmsCIExyY white = xyY(0.9642, 1, 0.8249);
             return cmsCreateLab4Profile(&white);
         },
         {70, -5, 3}},
        {"[/ICCBased 11 0 R]", {0.25, 0.5, 0.75}, embedded, {0.25, 0.5, 0.75}},
        {"[/ICCBased 15 0 R]", {0.75, 0.5, 0.25}, embedded, {0.5, 0.5, 0.25}},
        {"[/ICCBased 12 0 R]", {0.25, 0.5, 0.75}, sRGB, {0.25, 0.5, 0.75}, CS::TYPE_DEVICE_RGB},
        {"[/ICCBased 13 0 R]", {0.6}, gray18, {0.6}, CS::TYPE_DEVICE_GRAY},
        {"[/ICCBased 14 0 R]", {0.6}, gray18, {0.6}, CS::TYPE_DEVICE_GRAY},
        {"[/Indexed /DeviceRGB 2 <ff000000ff80102030>]", {1}, sRGB, {0, 1, 128 * d}, CS::TYPE_DEVICE_RGB},
        {"[/Indexed /DeviceRGB 2 <ff000000ff80102030>]", {2}, sRGB, {16 * d, 32 * d, 48 * d}, CS::TYPE_DEVICE_RGB},
        {"[/Indexed [/ICCBased 11 0 R] 0 <336699>]", {0}, embedded, {0.2, 0.4, 0.6}},
        {"[/Separation /Spot /DeviceRGB 9 0 R]", {0.8}, sRGB, {0.8, 0.4, 0}, CS::TYPE_DEVICE_RGB},
        {"[/Separation /Spot /DeviceCMYK 16 0 R]", {0.5}, cmyk, {0, 0.3, 0.5, 0.05}, CS::TYPE_DEVICE_CMYK},
        {"[/Separation /All /DeviceRGB 9 0 R]",
         {0.25},
         nullptr,
         {},
         -1,
         {{0.75}, {0.75, 0.75, 0.75}, {0.25, 0.25, 0.25, 0.25}}},
        {"[/Separation /None /DeviceRGB 9 0 R]", {0.25}, nullptr, {}, -1, {{1}, {1, 1, 1}, {0, 0, 0, 0}}},
        {"[/DeviceN [/Cyan /Black] /DeviceCMYK 9 0 R]", {0.2, 0.7}, cmyk, {0.2, 0, 0, 0.7}, CS::TYPE_DEVICE_CMYK},
        {"[/DeviceN [/Spot /Gold] /DeviceRGB 10 0 R]", {0.5, 0.4}, sRGB, {0.5, 0.4, 0.2}, CS::TYPE_DEVICE_RGB},
        {"[/DeviceN [/None /None] /DeviceRGB 10 0 R]", {0.5, 0.4}, nullptr, {}, -1, {{1}, {1, 1, 1}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        const ADP::ColorSpacePtr space = Space(c.space);
        for (const auto& output : kOutputs) {
            const std::string what = std::string(c.space) + " into space " + std::to_string(output.space);
            std::vector<double> expected;
            // A device colour going into the session's default space of its family is expected
            // back as it was, without a trip through a transform that would move it slightly. CMYK
            // is tested by model because it has a single output space here.
            const bool copies = (c.copyFamily == CS::TYPE_DEVICE_GRAY && output.space == DAL::CS_GRAY_GAMMA_1_8) ||
                                (c.copyFamily == CS::TYPE_DEVICE_RGB && output.space == DAL::CS_SRGB) ||
                                (c.copyFamily == CS::TYPE_DEVICE_CMYK && output.model == DAL::CM_CMYK);
            if (!c.reference) {
                expected = c.constant[output.model == DAL::CM_GRAY ? 0 : output.model == DAL::CM_RGB ? 1 : 2];
            } else if (copies) {
                expected = c.referenceComponents;
            } else {
                // Made anew for each pair and closed at the end of this block. Null references
                // were dealt with above, so the call is valid.
                Profile in(c.reference()), out(OutputProfile(output.space));
                expected = Direct(in.handle, c.referenceComponents, out.handle);
            }
            const std::vector<double> single = Convert(space, c.components, output.model, output.space);
            ExpectNear(single, expected, what);

            // Three of the colour in one array give three times the single result.
            std::vector<double> many;
            for (int k = 0; k < 3; ++k)
                many.insert(many.end(), c.components.begin(), c.components.end());
            // One place more than the three colours need, marked with -1. The call is told the
            // full size, so a larger capacity must be accepted and the spare place left alone,
            // which the last check of the loop confirms.
            std::vector<double> results(3 * single.size() + 1, -1.0);
            ASSERT_TRUE(Object().ConvertColor(space, many.data(), static_cast<std::uint32_t>(many.size()), output.model,
                                              output.space, results.data(), static_cast<std::uint32_t>(results.size()),
                                              {}, {}))
                << what;
            for (int k = 0; k < 3; ++k)
                ExpectNear(
                    std::vector<double>(results.begin() + k * single.size(), results.begin() + (k + 1) * single.size()),
                    single, what + " (array)");
            EXPECT_EQ(results.back(), -1.0) << what << ": written past the colours";
        }
    }
}

TEST_F(ColorsTest, ArraysOfDifferentColoursMatchSingleColours)
{
    // With exponent 2 the tint is not linear: t = 0.5 gives 0.25 of the way, so (0.75, 0, 0.25). A
    // colour put in the wrong place therefore stands out.
    Put(9, "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 2 >>");
    const struct {
        const char* space;
        // The lists mix repeated colours, values outside 0 to 1 and, for gray, blacks between
        // other values. Black in DeviceGray takes a path without a transform, so the array form
        // must get such mixtures right colour by colour.
        std::vector<double> colours; // several colours, one after another
    } cases[] = {
        {"/DeviceRGB", {0, 0, 0, 1, 1, 1, 0.2, 0.4, 0.6, 1.2, -0.1, 0.5}},
        {"/DeviceGray", {0, 0.5, 0, 1}},
        {"/DeviceCMYK", {0, 0, 0, 0, 1, 0, 0, 0, 0.3, 0.3, 0.3, 0.9}},
        {"[/Indexed /DeviceRGB 2 <ff000000ff80102030>]", {2, 0, 1, 1}},
        {"[/Separation /Spot /DeviceRGB 9 0 R]", {0, 0.5, 1, 0.3}},
        {"[/Lab << /WhitePoint [0.9505 1 1.089] >>]", {0, 0, 0, 100, 0, 0, 40, 90, -90}},
    };
    for (const auto& c : cases) {
        const ADP::ColorSpacePtr space = Space(c.space);
        const std::size_t n = Colors::GetNumberOfComponents(space);
        for (const auto& output : kOutputs) {
            const std::string what = std::string(c.space) + " into space " + std::to_string(output.space);
            const std::size_t m = Colors::GetNumberOfComponents(output.model);
            // Each list must hold whole colours: 12 RGB values make 4, 12 CMYK values make 3. A
            // remainder would be refused by the array form of ConvertColor.
            const std::size_t count = c.colours.size() / n;
            std::vector<double> results(count * m);
            Object().ConvertColor(space, c.colours.data(), static_cast<std::uint32_t>(c.colours.size()), output.model,
                                  output.space, results.data(), static_cast<std::uint32_t>(results.size()), {}, {});
            for (std::size_t k = 0; k < count; ++k) {
                const std::vector<double> one(c.colours.begin() + k * n, c.colours.begin() + (k + 1) * n);
                ExpectNear(std::vector<double>(results.begin() + k * m, results.begin() + (k + 1) * m),
                           Convert(space, one, output.model, output.space), what + " colour " + std::to_string(k));
            }
        }
    }
}

TEST_F(ColorsTest, DeviceColoursInTheirOwnDefaultSpaceAreHandedBack)
{
    // Handing back means no clamping either: 1.2 stays 1.2. The same colour sent to another RGB
    // space passes through a transform and ends within 0 to 1. Callers cannot rely on the range
    // when the space is the default.
    EXPECT_EQ(Convert(Space("/DeviceRGB"), {1.2, 0, 0}, DAL::CM_RGB, DAL::CS_SRGB), (std::vector<double>{1.2, 0, 0}));
    for (double v : Convert(Space("/DeviceRGB"), {1.2, 0, 0}, DAL::CM_RGB, DAL::CS_ADOBE_RGB_1998)) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    // Other defaults: gray 2.2 and Apple RGB hand back their own spaces' colours.
    m_colors.reset();
    Stop();
    Start({kDataDir}, DAL::CS_GRAY_GAMMA_2_2, DAL::CS_APPLE_RGB);
    // The same DeviceGray value now means gamma 2.2, so it is this space that returns it exactly.
    // Into gamma 1.8 it has to be converted: by the curves alone, 0.3 to the power 2.2 / 1.8 is
    // about 0.23.
    EXPECT_EQ(Convert(Space("/DeviceGray"), {0.3}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2), std::vector<double>{0.3});
    EXPECT_EQ(Convert(Space("/DeviceRGB"), {0.1, 0.2, 0.3}, DAL::CM_RGB, DAL::CS_APPLE_RGB),
              (std::vector<double>{0.1, 0.2, 0.3}));
    Profile gray22(Gray(2.2)), gray18(Gray(1.8));
    ExpectNear(Convert(Space("/DeviceGray"), {0.3}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8),
               Direct(gray22.handle, {0.3}, gray18.handle), "DeviceGray under gamma 2.2");
}

// Black in DeviceGray is answered without a transform: it must be exactly
// what the transform gives, under either default gray curve and for every
// output space, also for -0 and for several blacks at once.
TEST_F(ColorsTest, DeviceGrayBlackIsWhatItsTransformGives)
{
    for (const DAL::ColorSpace gray : {DAL::CS_GRAY_GAMMA_1_8, DAL::CS_GRAY_GAMMA_2_2}) {
        // The default gray curve is a session setting, so the object must be rebuilt for each
        // curve; a kept one would answer for the previous one.
        m_colors.reset();
        Stop();
        Start({kDataDir}, gray);
        Profile input(Gray(gray == DAL::CS_GRAY_GAMMA_1_8 ? 1.8 : 2.2));
        for (const auto& output : kOutputs) {
            if (output.space == gray)
                continue; // handed back as it is (DeviceColoursInTheirOwnDefaultSpaceAreHandedBack)
            const std::string what = "gray " + std::to_string(gray) + " into space " + std::to_string(output.space);
            Profile target(OutputProfile(output.space));
            for (const double black : {0.0, -0.0}) {
                const std::vector<double> expected = Direct(input.handle, {black}, target.handle);
                const std::vector<double> converted =
                    Convert(Space("/DeviceGray"), {black}, output.model, output.space);
                ASSERT_EQ(converted.size(), expected.size()) << what;
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    // Exact, not near, because the shortcut claims to give the very same numbers.
                    // EXPECT_EQ treats -0 and 0 as equal, so the sign is compared separately in
                    // the next line.
                    EXPECT_EQ(converted[i], expected[i]) << what << " component " << i;
                    EXPECT_EQ(std::signbit(converted[i]), std::signbit(expected[i])) << what << " component " << i;
                }
            }
            const std::size_t m = Colors::GetNumberOfComponents(output.model);
            const std::vector<double> blacks = {0, -0.0, 0};
            // Filled with 0.5 so that a colour the array form skipped would show, which a vector
            // of zeros could hide for black.
            std::vector<double> results(blacks.size() * m, 0.5);
            Object().ConvertColor(Space("/DeviceGray"), blacks.data(), static_cast<std::uint32_t>(blacks.size()),
                                  output.model, output.space, results.data(),
                                  static_cast<std::uint32_t>(results.size()), {}, {});
            const std::vector<double> one = Direct(input.handle, {0.0}, target.handle);
            for (std::size_t k = 0; k < blacks.size(); ++k)
                EXPECT_EQ(std::vector<double>(results.begin() + k * m, results.begin() + (k + 1) * m), one)
                    << what << " colour " << k;
        }
    }
}

TEST_F(ColorsTest, ReverseConversions)
{
    Put(11, Stream("<< /N 3 >>", SRGBBytes()));
    // Neither stream holds a usable profile. Without an alternate, N = 4 leads to DeviceCMYK;
    // object 13 shows that an alternate may be a calibrated space and is then used with its own
    // gamma and white.
    Put(12, Stream("<< /N 4 >>", "not a profile"));
    Put(13, Stream("<< /N 1 /Alternate [/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>] >>", "x"));
    const struct {
        const char* target;
        std::function<cmsHPROFILE()> profile;
        int copyFamily;
    } targets[] = {
        {"/DeviceGray", [] { return Gray(1.8); }, CS::TYPE_DEVICE_GRAY},
        {"/DeviceRGB", [] { return cmsCreate_sRGBProfile(); }, CS::TYPE_DEVICE_RGB},
        {"/DeviceCMYK", [] { return CMYKFile(); }, CS::TYPE_DEVICE_CMYK},
        {"[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>]", [] { return Gray(2.2, xyY(0.9505, 1, 1.089)); },
         -1},
        {"[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] /Matrix [0.4124 0.2126 0.0193 0.3576 "
         "0.7152 0.1192 0.1805 0.0722 0.9505] >>]",
         [] {
             return RGB(xyY(0.9505, 1, 1.089),
                        {xyY(0.4124, 0.2126, 0.0193), xyY(0.3576, 0.7152, 0.1192), xyY(0.1805, 0.0722, 0.9505)}, 2.2,
                        2.2, 2.2);
         },
         -1},
        {"[/ICCBased 11 0 R]", [] { return EmbeddedSRGB(); }, -1},
        {"[/ICCBased 12 0 R]", [] { return CMYKFile(); }, CS::TYPE_DEVICE_CMYK},
        {"[/ICCBased 13 0 R]", [] { return Gray(2.2, xyY(0.9505, 1, 1.089)); }, -1},
    };
    // One colour per model, chosen by the same gray, RGB, CMYK order as the index below.
    const std::vector<double> colours[3] = {{0.35}, {0.9, 0.3, 0.2}, {0.2, 0.4, 0.1, 0.3}};
    for (const auto& t : targets) {
        const ADP::ColorSpacePtr target = Space(t.target);
        for (const auto& output : kOutputs) {
            const std::string what = std::string(t.target) + " from space " + std::to_string(output.space);
            const std::vector<double>& colour = colours[output.model == DAL::CM_GRAY  ? 0
                                                        : output.model == DAL::CM_RGB ? 1
                                                                                      : 2];
            const bool copies = (t.copyFamily == CS::TYPE_DEVICE_GRAY && output.space == DAL::CS_GRAY_GAMMA_1_8) ||
                                (t.copyFamily == CS::TYPE_DEVICE_RGB && output.space == DAL::CS_SRGB) ||
                                (t.copyFamily == CS::TYPE_DEVICE_CMYK && output.model == DAL::CM_CMYK);
            std::vector<double> expected = colour;
            if (!copies) {
                // The roles are swapped against EveryFamilyIntoEveryOutputSpace: the output
                // space's profile is now the source and the PDF colour space the target.
                Profile in(OutputProfile(output.space)), out(t.profile());
                expected = Direct(in.handle, colour, out.handle);
            }
            std::vector<double> result;
            ASSERT_TRUE(Object().ConvertColor(output.model, output.space, colour, target, result, {}, {})) << what;
            ExpectNear(result, expected, what);
        }
    }

    // Into Lab: L* 0-100 and a*, b* within the target's Range, not [0, 1].
    const ADP::ColorSpacePtr lab = Space("[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-20 20 -128 127] >>]");
    std::vector<double> result;
    Object().ConvertColor(DAL::CM_RGB, DAL::CS_SRGB, {0.1, 0.3, 0.9}, lab, result, {}, {});
    Profile srgb(cmsCreate_sRGBProfile());
    const cmsCIExyY white = xyY(0.9505, 1, 1.089);
    Profile labProfile(cmsCreateLab4Profile(&white));
    std::vector<double> expected = Direct(srgb.handle, {0.1, 0.3, 0.9}, labProfile.handle);
    // These two make sure the sample can prove something. L* above 1 would expose a clamp to 0 to
    // 1, and b* below -20 would expose the limits of a* being used for b*.
    ASSERT_GT(expected[0], 1.0);
    ASSERT_LT(expected[2], -20.0);
    // Just a* is cut to its -20 to 20; b* keeps its value because its own range is -128 to 127.
    expected[1] = std::min(20.0, std::max(-20.0, expected[1]));
    ExpectNear(result, expected, "Lab");
    // An sRGB colour into a Lab space wide enough for it and back again.
    const ADP::ColorSpacePtr wide = Space("[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]");
    // The wide Range keeps a* and b* from being cut, which would make the way back impossible. Two
    // transforms add up their errors, hence the looser 1e-3 against the original 0.4, 0.5, 0.6.
    std::vector<double> back;
    Object().ConvertColor(DAL::CM_RGB, DAL::CS_SRGB, {0.4, 0.5, 0.6}, wide, result, {}, {});
    Object().ConvertColor(wide, result, DAL::CM_RGB, DAL::CS_SRGB, back, {}, {});
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], 0.4 + 0.1 * double(i), 1e-3);
}

TEST_F(ColorsTest, RefusedColours)
{
    Put(9, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1 1] /N 1 >>"); // two outputs
    // Takes one input, so it fits a Separation but not the DeviceN with two names below, which
    // must be refused as a fault of the document's structure.
    Put(10, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>");
    // Two components and no alternate: no device space has two, so unlike N = 1, 3 or 4 there is
    // nothing to fall back on.
    Put(11, Stream("<< /N 2 >>", "not a profile"));
    // A wrong number of components is the caller's mistake and gives ERR_WRONG_PARAM; a bad index
    // or tint transform gives ERR_PDF_STRUCTURE. NaN, infinity and 1e300 must be refused while
    // still doubles, since converting them to an integer type is undefined in C++.
    const struct {
        const char* space;
        std::vector<double> components;
        ErrorCode code;
        std::int64_t extra; // -1: not checked
    } cases[] = {
        {"/DeviceRGB", {0, 0, 0, 0}, ERR_WRONG_PARAM, 4},
        {"/DeviceRGB", {}, ERR_WRONG_PARAM, -1},
        {"/Pattern", {0}, ERR_WRONG_PARAM, -1},
        {"[/Indexed /DeviceRGB 1 <000000ffffff>]", {2}, ERR_PDF_STRUCTURE, 2},
        {"[/Indexed /DeviceRGB 1 <000000ffffff>]", {-1}, ERR_PDF_STRUCTURE, -1},
        {"[/Indexed /DeviceRGB 1 <000000ffffff>]", {std::nan("")}, ERR_PDF_STRUCTURE, -1},
        {"[/Indexed /DeviceRGB 1 <000000ffffff>]", {HUGE_VAL}, ERR_PDF_STRUCTURE, -1},
        {"[/Indexed /DeviceRGB 1 <000000ffffff>]", {1e300}, ERR_PDF_STRUCTURE, -1},
        {"[/Separation /Spot /DeviceRGB 9 0 R]", {0.5}, ERR_PDF_STRUCTURE, -1},
        {"[/DeviceN [/a /b] /DeviceRGB 10 0 R]", {0.5, 0.5}, ERR_PDF_STRUCTURE, -1},
        {"[/ICCBased 11 0 R]", {0.5, 0.5}, ERR_WRONG_PARAM, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        std::int64_t extra = 0;
        EXPECT_EQ(ConvertCode(Space(c.space), c.components, DAL::CM_RGB, DAL::CS_SRGB, &extra), c.code);
        if (c.extra >= 0) {
            EXPECT_EQ(extra, c.extra);
        }
        // The empty colour is left out here; an array of length zero has its own check further
        // down.
        if (!c.components.empty()) {
            std::vector<double> out(8);
            EXPECT_EQ(CodeOf([&] {
                          Object().ConvertColor(Space(c.space), c.components.data(),
                                                static_cast<std::uint32_t>(c.components.size()), DAL::CM_RGB,
                                                DAL::CS_SRGB, out.data(), 8, {}, {});
                      }),
                      c.code == ERR_WRONG_PARAM && c.extra == 4 ? ERR_WRONG_PARAM : c.code);
        }
    }
    // Indices 0 and 1 of a two-entry table are fine.
    EXPECT_EQ(ConvertCode(Space("[/Indexed /DeviceRGB 1 <000000ffffff>]"), {1}), ERR_SUCCESS);
    // A model and a space that do not fit, either way round.
    EXPECT_EQ(ConvertCode(Space("/DeviceRGB"), {0, 0, 0}, DAL::CM_RGB, DAL::CS_ISO_COATED_V2), ERR_WRONG_PARAM);
    EXPECT_EQ(ConvertCode(Space("/DeviceRGB"), {0, 0, 0}, DAL::ColorModel(25), DAL::CS_SRGB), ERR_WRONG_PARAM);
    EXPECT_EQ(ConvertCode(ADP::ColorSpacePtr(), {0}), ERR_WRONG_PARAM);

    // Array sizes: 7 values are no whole RGB colours; 2 colours need 6 places.
    const std::vector<double> values(7, 0.5);
    std::vector<double> out(8);
    const ADP::ColorSpacePtr rgb = Space("/DeviceRGB");
    // The capacity is passed apart from the real buffer, which always has 8 places, so too small a
    // capacity can be claimed without risk to memory. Both returns must have the same type, hence
    // the explicit std::int64_t.
    auto arrayError = [&](std::uint32_t count, std::uint32_t capacity) {
        try {
            Object().ConvertColor(rgb, values.data(), count, DAL::CM_RGB, DAL::CS_SRGB, out.data(), capacity, {}, {});
        } catch (const Error& e) {
            return std::make_pair(e.Code(), e.entries[0].sec);
        }
        return std::make_pair(ERR_SUCCESS, std::int64_t(0));
    };
    // The number in the error is the one at fault: the count when it is zero or makes no whole
    // colours, the capacity when the results do not fit. Two RGB colours need 6 places, so 5 is
    // reported and 6 is just enough.
    EXPECT_EQ(arrayError(7, 8), std::make_pair(ERR_WRONG_PARAM, std::int64_t(7)));
    EXPECT_EQ(arrayError(0, 8), std::make_pair(ERR_WRONG_PARAM, std::int64_t(0)));
    EXPECT_EQ(arrayError(6, 5), std::make_pair(ERR_WRONG_PARAM, std::int64_t(5)));
    EXPECT_EQ(arrayError(6, 6).first, ERR_SUCCESS);

    // Reverse conversions refuse targets without a way back.
    std::vector<double> result;
    // None of these can be a target: there is no general inverse of a tint transform or a colour
    // table, and a Pattern has no components. The error carries the type of the refused space.
    for (const char* target : {"[/Separation /Spot /DeviceRGB 10 0 R]", "/Pattern",
                               "[/Indexed /DeviceRGB 1 <000000ffffff>]", "[/DeviceN [/a] /DeviceRGB 10 0 R]"}) {
        try {
            Object().ConvertColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 0, 0}, Space(target), result, {}, {});
            ADD_FAILURE() << target;
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_WRONG_PARAM) << target;
            EXPECT_EQ(e.entries[0].sec, Space(target)->type) << target;
        }
    }
    EXPECT_EQ(CodeOf([&] {
                  Object().ConvertColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 0}, Space("/DeviceRGB"), result, {}, {});
              }),
              ERR_WRONG_PARAM);
    EXPECT_EQ(
        CodeOf([&] {
            Object().ConvertColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 0, 0}, Space("[/ICCBased 11 0 R]"), result, {}, {});
        }),
        ERR_WRONG_PARAM);
}

// A profile slot with a maker makes its profile once, on the first Get,
// however many threads ask at the same time; a maker that makes none is
// refused with ERR_UNKNOWN and asked again on the next Get.
TEST(ColorsProfile, MakesItsProfileOnceOnFirstUse)
{
    // Static because the maker captures nothing and can still reach it. A static keeps its value
    // when the test is repeated in one process, so it is set back to 0 below.
    static std::atomic<int> made{0};
    made = 0;
    Colors::Profile slot;
    slot.SetMaker([]() -> cmsHPROFILE {
        ++made;
        return cmsCreate_sRGBProfile();
    });
    // A slot with a maker is not empty even though no profile exists yet. Peek() shows the present
    // state and does not call the maker, so null from Peek() does not mean that Get() will give
    // null.
    EXPECT_FALSE(slot.IsEmpty());
    EXPECT_EQ(slot.Peek(), nullptr);
    // Sized before the threads start, so the vector never moves its storage while they write, each
    // to its own element.
    std::vector<cmsHPROFILE> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, &slot, i] { seen[i] = slot.Get(); });
    for (std::thread& t : threads)
        t.join();
    // One call for eight threads, read after the joins. All of them must have received the handle
    // the slot holds, so no thread saw an unfinished or a second profile.
    EXPECT_EQ(made.load(), 1);
    ASSERT_NE(slot.Peek(), nullptr);
    for (cmsHPROFILE handle : seen)
        EXPECT_EQ(handle, slot.Peek());
    EXPECT_EQ(cmsGetColorSpace(slot.Get()), cmsSigRgbData);
    // Closing also forgets the maker: the slot is empty and Get() returns null instead of making
    // the profile again. Handles taken from the slot earlier are no longer valid after this.
    EXPECT_NE(slot.Close(), 0);
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(slot.Get(), nullptr);

    static int asked = 0;
    asked = 0;
    Colors::Profile failing;
    failing.SetMaker([]() -> cmsHPROFILE {
        ++asked;
        return nullptr;
    });
    // Asked twice because a failure must not be remembered: each Get() calls the maker again, so
    // two calls were counted, and the slot still holds no profile.
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(CodeOf([&] { failing.Get(); }), ERR_UNKNOWN);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(failing.Peek(), nullptr);
}

} // namespace
} // namespace TypedValuesTest
