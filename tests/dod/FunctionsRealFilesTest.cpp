// The functions of a real file evaluate: Ghostscript makes a PDF from a
// small PostScript program with Separation and DeviceN tint transforms and
// shadings over sampled, exponential, stitching and calculator functions;
// every function in it evaluates without error over a grid of inputs, the
// tint transforms fit their spaces, and known colours come out. Skipped when
// Ghostscript is missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Function.h"
#include "DOD/DAL/Functions.h"
#include "DOD/IO/StringBuffer.h"

#include "GhostscriptDocumentTest.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using ADP::ColorSpace;
using ADP::Function;

// The test's closing counts depend on this program: it must keep all four function types and
// exactly one Separation and one DeviceN space. Sample data must fill its table: 2 x 3 samples of
// three 16-bit outputs take 36 bytes, six for each group of hex digits. Everything between the
// delimiters is handed to Ghostscript, so notes cannot be added inside in C++ style.
const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/Separation /Gold /DeviceRGB { dup 0.8 mul exch 0.6 mul 0 } bind ] setcolorspace
0.9 setcolor 10 10 50 50 rectfill
[/DeviceN [/Cyan /Spot1 /Spot2] /DeviceCMYK
  { 3 copy add add 3 div 4 1 roll 0.5 mul exch 0.25 mul add exch pop 0 exch 3 -1 roll 0 exch } bind ] setcolorspace
0.5 0.7 0.2 setcolor 70 10 50 50 rectfill
gsave 10 70 translate
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0]
   /Function << /FunctionType 3 /Domain [0 1] /Bounds [0.3 0.6] /Encode [0 1 1 0 0 1]
      /Functions [ << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>
                   << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 2.2 >>
                   << /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1] /Function { dup dup mul exch 1 exch sub 0.5 } >>
                 ] >> >>
0 0 100 50 rectclip shfill grestore
gsave 120 70 translate
<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [25 25 0 25 25 25]
   /Function << /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8 /DataSource <00408020> >> >>
0 0 50 50 rectclip shfill grestore
gsave 10 130 translate
<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [60 0 0 60 0 0]
   /Function << /FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [2 3] /BitsPerSample 16
                /DataSource <ffff00000000 0000ffff0000 00000000ffff 800080008000 ffffffffffff 000000000000> >> >>
0 0 60 60 rectclip shfill grestore
gsave 80 130 translate
<< /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 0 60]
   /Function << /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]
                /Function { dup 0.5 gt { 1 exch sub } if dup 2 mul exch dup sqrt exch 0 } >> >>
0 0 60 60 rectclip shfill grestore
showpage
)";

class FunctionsRealFiles : public GhostscriptDocumentTest {
protected:
    // Evaluates `f` at a grid over its Domain (11 points a side for up to
    // two inputs, the diagonal beyond), all points in one call, and checks
    // that every output is a number inside the Range when there is one.
    void EvaluateGrid(const ADP::FunctionPtr& f)
    {
        const std::size_t m = DAL::GetFuncM(f);
        const std::size_t n = DAL::GetFuncN(f);
        // Guards the remainder by n below. A fatal check in this helper leaves only the helper, so
        // the calling test goes on with its next object.
        ASSERT_GE(n, 1u);
        // Domain holds a low and a high value for each input. Steps 0 to 10 include both ends: for
        // [0 1], step 3 gives 0.3, which is also where the program's stitching function changes
        // from one part to the next.
        const auto at = [&](std::size_t i, int step) {
            const double low = f->Domain[2 * i];
            return low + (f->Domain[2 * i + 1] - low) * step / 10.0;
        };
        // Points lie one after another, each with its m values together, which is the layout
        // Execute is given.
        std::vector<double> inputs;
        if (m == 1) {
            for (int s = 0; s <= 10; ++s)
                inputs.push_back(at(0, s));
        } else if (m == 2) {
            for (int s = 0; s <= 10; ++s) {
                for (int t = 0; t <= 10; ++t) {
                    inputs.push_back(at(0, s));
                    inputs.push_back(at(1, t));
                }
            }
        } else {
            // A full grid would need 11^m points, 1331 for three inputs, so 11 are taken instead.
            // Each input runs three steps ahead of the one before and wraps at 11: for s = 9 the
            // steps are 9, 1 and 4. Every input still visits all 11 of its values.
            for (int s = 0; s <= 10; ++s) {
                for (std::size_t i = 0; i < m; ++i)
                    inputs.push_back(at(i, (s + static_cast<int>(i) * 3) % 11));
            }
        }
        // Inputs divided by m is the number of points. The DeviceN transform has 33 inputs, so 11
        // points, and with four outputs each that makes 44 values.
        std::vector<double> outputs(inputs.size() / m * n);
        ASSERT_EQ(m_functions.Execute(f, inputs.data(), inputs.size(), outputs.data(), outputs.size()), outputs.size());
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            ASSERT_TRUE(std::isfinite(outputs[i])) << i;
            const std::size_t j = i % n;
            // Exponential and stitching functions may have no Range, and then only finiteness is
            // checked. Where there is one, the comparison has no tolerance, so results must be
            // clipped exactly to its ends.
            if (!f->Range.empty()) {
                EXPECT_GE(outputs[i], f->Range[2 * j]);
                EXPECT_LE(outputs[i], f->Range[2 * j + 1]);
            }
        }
    }

    DAL::Functions m_functions;
};

TEST_F(FunctionsRealFiles, GhostscriptFunctionsEvaluate)
{
    std::string bytes = Ghostscript(kProgram);
    ASSERT_FALSE(bytes.empty());
    IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
    ADP::FileEngine::Ptr engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
    ADP::FileEngine::References objects;
    engine->GetExistingIndirectObjects(objects);
    ADP::Document doc(engine, stream, nullptr, nullptr, 0);

    std::set<int> types;
    int tintTransforms = 0;
    for (const auto& ref : objects) {
        const COS::Object reference(ref.first, ref.second);
        COS::ObjectPtr raw;
        // An object that cannot be read is passed over without failing the test; if it held a
        // needed function, the totals at the end would show it.
        if (doc.GetCOSObject(reference, raw).Failed() || !raw)
            continue;
        // Create is given the reference rather than the object just read, and resolves it through
        // the document itself.
        const auto referenceObject = std::make_shared<COS::Object>(reference);
        SCOPED_TRACE(Text(raw).substr(0, 200));
        // Only objects with a number of their own are visited, so a function written directly
        // inside another is not found by this search.
        if ((raw->type == COS::OBJ_DICTIONARY || raw->type == COS::OBJ_STREAM) && raw->dictionary.Get("FunctionType")) {
            const ADP::FunctionPtr f = Function::Create(doc, referenceObject, true);
            types.insert(f->type);
            // Parts written inside a stitching function have no number, so their types are
            // collected through their parent.
            for (const ADP::FunctionPtr& part : f->stitching.Functions)
                types.insert(part->type);
            EvaluateGrid(f);
        } else if (raw->type == COS::OBJ_ARRAY && raw->array.Size() > 0 && raw->array[0]->type == COS::OBJ_NAME &&
                   (raw->array[0]->value == "Separation" || raw->array[0]->value == "DeviceN")) {
            const ADP::ColorSpacePtr cs = ColorSpace::Create(doc, referenceObject, true);
            const bool separation = cs->type == ColorSpace::TYPE_SEPARATION;
            const ADP::FunctionPtr tint = separation ? cs->separation.tintTransform : cs->deviceN.tintTransform;
            const std::size_t colorants = separation ? 1 : cs->deviceN.names.size();
            EXPECT_EQ(DAL::GetFuncM(tint), colorants);
            // The program puts its Separation over DeviceRGB and its DeviceN over DeviceCMYK,
            // hence three and four outputs.
            EXPECT_EQ(DAL::GetFuncN(tint), separation ? 3u : 4u);
            EvaluateGrid(tint);
            std::vector<double> out;
            if (separation) {
                // The tint 0.9 gives 0.9 x 0.8 = 0.72 and 0.9 x 0.6 = 0.54, then a constant 0.
                // This form of Execute sizes the output vector itself.
                m_functions.Execute(tint, std::vector<double>{0.9}, out);
                ASSERT_EQ(out.size(), 3u);
                EXPECT_NEAR(out[0], 0.72, 1e-6);
                EXPECT_NEAR(out[1], 0.54, 1e-6);
                EXPECT_NEAR(out[2], 0, 1e-6);
            } else {
                // Cyan 0.5, Spot1 0.7, Spot2 0.2: a mix of the spots in
                // magenta (0.25 x 0.7 + 0.5 x 0.2), the mean in black.
                m_functions.Execute(tint, std::vector<double>{0.5, 0.7, 0.2}, out);
                ASSERT_EQ(out.size(), 4u);
                // The program discards the Cyan input after using it in the mean, so this output
                // is 0 even though Cyan is 0.5.
                EXPECT_NEAR(out[0], 0, 1e-6);
                EXPECT_NEAR(out[1], 0.275, 1e-6);
                EXPECT_NEAR(out[2], 0, 1e-6);
                EXPECT_NEAR(out[3], 1.4 / 3, 1e-6);
            }
            ++tintTransforms;
        }
    }
    // Without these totals the test would pass if the loop found nothing to evaluate. The numbers
    // are the FunctionType values for sampled, exponential, stitching and calculator.
    EXPECT_EQ(types, (std::set<int>{0, 2, 3, 4}));
    EXPECT_EQ(tintTransforms, 2);
}

} // namespace
} // namespace TypedValuesTest
