// Content streams of real PDF files, made in the test by Ghostscript from
// small PostScript programs and re-made by cairo (pdftocairo): every page,
// form, pattern and Type 3 glyph stream is loaded into typed operators and
// saved, and the saved stream must hold the same operators (names, numbers
// within 1e-10, strings byte for byte, inline images unchanged). The CTM
// stored in each operator is checked against a replay of q, Q and cm.
// Skipped when Ghostscript is missing.

#include "DocumentTestFiles.h"
#include "RawContentCompare.h"
#include "TypedOperatorTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;

namespace {

// Text, paths, dashes, clipping, nested transformations, inline images and
// an image XObject.
const char kGraphicsProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
/Helvetica findfont 12 scalefont setfont
gsave 20 270 moveto (Hello, \(world\)) show grestore
gsave 20 250 moveto 2 0 (Spaced out) ashow grestore
gsave 20 230 moveto 5 0 32 (word space test) widthshow grestore
gsave 20 210 moveto (AVAVAV) show 1 0 0 setrgbcolor ( red\\) show grestore
gsave 30 30 translate 15 rotate 1.5 1 scale
  0.2 0.4 0.6 setrgbcolor 0 0 moveto 50 0 lineto 50 50 100 50 100 0 curveto closepath fill
  0.1 0.2 0.3 0.4 setcmykcolor 3 setlinewidth 1 setlinecap 2 setlinejoin [4 2] 1 setdash
  newpath 0 60 moveto 80 80 lineto stroke
  gsave newpath 10 10 40 40 rectclip 0.5 setgray 0 0 100 100 rectfill grestore
  gsave newpath 50 50 20 0 360 arc 50 50 10 0 360 arc eoclip 0.8 setgray 0 0 100 100 rectfill grestore
  gsave 2 2 scale 0.3 setgray 5 setmiterlimit 10 10 moveto 20 30 lineto 30 10 lineto closepath stroke grestore
grestore
/Times-Roman findfont 10 scalefont setfont 150 150 moveto (Times) show
gsave 200 20 translate 40 40 scale 4 4 8 [4 0 0 4 0 0] {<00408020a0b0c0d0e0f01030507090ff>} image grestore
gsave 200 80 translate 30 30 scale 8 8 true [8 0 0 8 0 0] {<ff818181818181ff>} imagemask grestore
gsave 200 120 translate 30 30 scale 2 2 8 [2 0 0 2 0 0] {<ff000000ff000000ff808080>} false 3 colorimage grestore
gsave 120 200 translate 60 60 scale 64 64 8 [64 0 0 64 0 0] {4096 string} image grestore
showpage
)";

// A Type 3 font with cached (d1) and coloured (d0) glyphs, marked content,
// a shading, a tiling pattern and a form used twice.
const char kStructureProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
/T3 9 dict def T3 begin
/FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [0 0 1000 1000] def
/Encoding 256 array def 0 1 255 {Encoding exch /.notdef put} for
Encoding 65 /sq put Encoding 66 /tri put
/BuildChar { exch begin Encoding exch get dup /sq eq
  { 1000 0 0 0 800 800 setcachedevice 0 0 moveto 800 0 lineto 800 800 lineto 0 800 lineto closepath fill }
  { 1 0 0 setrgbcolor 600 0 setcharwidth 0 0 moveto 300 800 lineto 600 0 lineto closepath fill } ifelse pop end } bind def
end
/MyT3 T3 definefont pop
/MyT3 findfont 24 scalefont setfont
[/Span << /MCID 0 /ActualText (squares) >> /BDC pdfmark
20 250 moveto (ABAB) show
[/EMC pdfmark
[/Artifact /BMC pdfmark
20 220 moveto (BA) show
[/EMC pdfmark
gsave 20 100 translate
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >>
0 0 100 50 rectclip shfill grestore
gsave << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10
   /PaintProc { pop 0 0 1 setrgbcolor 0 0 5 5 rectfill } >> matrix makepattern setpattern 150 20 100 60 rectfill grestore
[/_objdef {myform} /BBox [0 0 50 50] /BP pdfmark
0 0 1 setrgbcolor 0 0 25 25 rectfill /Helvetica findfont 8 scalefont setfont 2 30 moveto (form) show
[/EP pdfmark
gsave 150 150 translate 2 2 scale [{myform} /SP pdfmark grestore
[{myform} /SP pdfmark
showpage
)";

using Raw = RawContent::Operators;

bool ShowsOrPaints(const std::string& name)
{
    static const std::set<std::string> names = {"S",  "s", "f",  "F", "f*", "B",  "B*", "b",        "b*",
                                                "n",  "Tj", "'", "\"", "TJ", "Do", "BI ID EI"};
    return names.count(name) != 0;
}

// The CTM before every operator, replayed from the raw operators alone.
std::vector<Matrix> ReplayCTM(const Raw& raw)
{
    std::vector<Matrix> result;
    std::vector<double> ctm = {1, 0, 0, 1, 0, 0};
    std::vector<std::vector<double>> saved;
    for (const RawContent::Operator& op : raw.operators) {
        result.emplace_back(ctm[0], ctm[1], ctm[2], ctm[3], ctm[4], ctm[5]);
        if (op.name == "q") {
            saved.push_back(ctm);
        } else if (op.name == "Q" && !saved.empty()) {
            ctm = saved.back();
            saved.pop_back();
        } else if (op.name == "cm" && op.operands.size() == 6) {
            double m[6];
            for (int k = 0; k < 6; ++k)
                m[k] = op.operands[k]->ToDouble();
            ctm = {m[0] * ctm[0] + m[1] * ctm[2],        m[0] * ctm[1] + m[1] * ctm[3],
                   m[2] * ctm[0] + m[3] * ctm[2],        m[2] * ctm[1] + m[3] * ctm[3],
                   m[4] * ctm[0] + m[5] * ctm[2] + ctm[4], m[4] * ctm[1] + m[5] * ctm[3] + ctm[5]};
        }
    }
    return result;
}

class ContentModelRealFiles : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (!TestTools::HaveProgram("gs"))
            GTEST_SKIP() << "Ghostscript is not installed";
    }

    void Run(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args);
        ASSERT_TRUE(r.started);
        ASSERT_EQ(r.status, 0) << args[0] << ": " << r.output;
    }

    std::string Ghostscript(const std::string& name, const std::string& program)
    {
        const std::string ps = m_dir / (name + ".ps");
        const std::string pdf = m_dir / (name + ".pdf");
        Corvanta::TestSupport::WriteFile(ps, program);
        Run(TestTools::PdfWriteCommand(ps, pdf));
        return pdf;
    }

    // Every content stream of the file, decoded: page contents, forms,
    // tiling patterns and Type 3 glyph procedures.
    std::vector<std::string> ContentStreams(const std::string& path)
    {
        COS::Document::Ptr doc = Open(Corvanta::TestSupport::ReadFile(path));
        COS::Document::References refs;
        doc->GetExistingIndirectObjects(refs, 0, 0);
        std::set<std::pair<COS::ObjectNumber, COS::GenerationNumber>> wanted;
        auto addReference = [&](const COS::ConstObjectPtr& o) {
            if (o && o->type == COS::OBJ_REFERENCE)
                wanted.insert({o->objNum, o->genNum});
        };
        auto name = [](const COS::Dictionary& d, const char* key) {
            COS::ConstObjectPtr o = d.Get(key);
            return o && o->type == COS::OBJ_NAME ? o->value : std::string();
        };
        for (const auto& ref : refs) {
            COS::ObjectPtr o;
            try {
                o = doc->ReadIndirectObjectSkeleton(ref.first, ref.second);
            } catch (const Error&) {
                continue; // the file's own structure
            }
            const COS::Dictionary& d = o->dictionary;
            if (name(d, "Type") == "Page") {
                COS::ConstObjectPtr contents = d.Get("Contents");
                addReference(contents);
                if (contents && contents->type == COS::OBJ_ARRAY)
                    for (std::size_t i = 0; i < contents->array.Size(); ++i)
                        addReference(contents->array[i]);
            }
            if (o->type == COS::OBJ_STREAM && (name(d, "Subtype") == "Form" || d.Get("PaintType")))
                wanted.insert(ref);
            if (name(d, "Subtype") == "Type3") {
                COS::ConstObjectPtr procs = d.Get("CharProcs");
                if (procs && procs->type == COS::OBJ_REFERENCE)
                    procs = doc->ReadIndirectObject(*procs);
                for (std::size_t i = 0; procs && i < procs->dictionary.Size(); ++i)
                    addReference(procs->dictionary[i].object);
            }
        }
        std::vector<std::string> streams;
        for (const auto& ref : wanted) {
            COS::ObjectPtr o = doc->ReadIndirectObject(ref.first, ref.second);
            doc->DecodeIndirectObject(*o);
            streams.push_back(o->value);
        }
        return streams;
    }

    // Loads and saves every content stream of `path`; collects the type ids
    // met.
    void RoundTrip(const std::string& path, std::set<std::int32_t>& seen)
    {
        const std::vector<std::string> streams = ContentStreams(path);
        ASSERT_FALSE(streams.empty()) << path;
        for (const std::string& content : streams) {
            SCOPED_TRACE(content.substr(0, 200));
            Raw original(PDF_VERSION_1_7, false);
            original.Load(std::make_shared<IO::ConstStringBuffer>(content));

            Operators typed(PDF_VERSION_1_7, COS::Compression(), false);
            typed.Load(std::make_shared<IO::ConstStringBuffer>(content));
            ASSERT_EQ(typed.GetOperators().size(), original.operators.size());
            std::string saved;
            typed.Save(std::make_shared<IO::StringBuffer>(saved));

            Raw reread(PDF_VERSION_1_7, false);
            reread.Load(std::make_shared<IO::ConstStringBuffer>(saved));
            EXPECT_TRUE(SameContent(original, reread));

            // A valid file loads strictly as well, to the same operators.
            Operators strict(PDF_VERSION_1_7, COS::Compression(), true);
            EXPECT_NO_THROW(strict.Load(std::make_shared<IO::ConstStringBuffer>(content)));
            EXPECT_EQ(strict.GetOperators().size(), typed.GetOperators().size());

            const std::vector<Matrix> replay = ReplayCTM(original);
            std::size_t i = 0;
            for (const Operator* op : typed.GetOperators()) {
                seen.insert(op->GetTypeId());
                const std::string& name = original.operators[i].name;
                EXPECT_NE(op->GetTypeId(), OP_UNDOCUMENTED) << "operator " << i << " (" << name << ")";
                EXPECT_EQ(op->HasCTM(), ShowsOrPaints(name)) << name;
                if (op->HasCTM()) {
                    const Matrix got = op->GetCTM()->GetMatrix();
                    const Matrix& want = replay[i];
                    EXPECT_TRUE(SameNumber(got.a, want.a) && SameNumber(got.b, want.b) && SameNumber(got.c, want.c) &&
                                SameNumber(got.d, want.d) && SameNumber(got.e, want.e) && SameNumber(got.f, want.f))
                        << "CTM of operator " << i << " (" << name << ")";
                }
                ++i;
            }
        }
    }
};

TEST_F(ContentModelRealFiles, GhostscriptContentRoundTrips)
{
    std::set<std::int32_t> seen;
    RoundTrip(Ghostscript("graphics", kGraphicsProgram), seen);
    RoundTrip(Ghostscript("structure", kStructureProgram), seen);
    // The files exercise what they are meant to.
    for (std::int32_t id : {OP_q, OP_Q, OP_cm, OP_w, OP_J, OP_j, OP_M, OP_d, OP_m, OP_l, OP_c, OP_h, OP_re, OP_S,
                            OP_f, OP_W, OP_W_star, OP_n, OP_BT, OP_ET, OP_Tf, OP_Tj, OP_Tm, OP_d0, OP_d1, OP_cs,
                            OP_scn, OP_rg, OP_g, OP_BI_ID_EI, OP_Do, OP_BDC, OP_BMC, OP_EMC})
        EXPECT_TRUE(seen.count(id)) << "no operator of type " << id << " (" << GetOperatorText(id) << ")";
}

TEST_F(ContentModelRealFiles, CairoContentRoundTrips)
{
    if (!TestTools::HaveProgram("pdftocairo"))
        GTEST_SKIP() << "pdftocairo is not installed";
    std::set<std::int32_t> seen;
    for (const auto& program : {std::make_pair("graphics", kGraphicsProgram),
                                std::make_pair("structure", kStructureProgram)}) {
        const std::string source = Ghostscript(program.first, program.second);
        const std::string cairo = m_dir / (std::string(program.first) + "-cairo.pdf");
        Run({"pdftocairo", "-pdf", source, cairo});
        RoundTrip(cairo, seen);
    }
    EXPECT_TRUE(seen.count(OP_TJ));
    EXPECT_TRUE(seen.count(OP_cm));
}

} // namespace
