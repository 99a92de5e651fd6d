// Annotations of real files: Ghostscript writes one of every subtype it can
// from /ANN pdfmarks (a note with its popup and a reply, a link, free text
// with a callout, a line with endings and a caption, square, circle,
// polygon, polyline, the four text markups, a stamp, a caret, ink, a file
// attachment with an embedded file, a sound, and a /Redact annotation this
// library does not model); the machine's pdfTeX manuals are taken too, and
// qpdf's rewrite of each file with object streams.
//
// Every annotation of every page loads through the page's /Annots with the
// subtype the file gives and is written back keeping what it read (keys at
// their PDF default aside). Each is then marked changed and the file is
// saved incrementally and rewritten whole: both pass qpdf --check and give
// back what was written. Skipped when Ghostscript or qpdf is missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/IO/StringBuffer.h"

#include "MachinePdfs.h"
#include "TypedObjectWalk.h"
#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using Annot = Dictionary_Annotation;

// The note and its popup name each other, so the popup takes /Parent {note} when it is made and
// the note gets /Popup afterwards by /PUT. The streams {file} and {snd} and the dictionary {fs}
// are likewise created empty by /OBJ and filled before an annotation uses them. Some values are
// PDF defaults on purpose or not, such as /Border [0 0 1] and /RT /R, and Normalise has to take
// them out. A subtype added here is only required to turn up if its name also joins the list in
// Exercise.
const char kProgram[] = R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[/_objdef {note} /Rect [10 350 30 370] /Subtype /Text /Contents (A note) /T (Me) /Open true /Name /Comment /M (D:20240101120000Z) /C [1 1 0] /ANN pdfmark
[/_objdef {pop} /Rect [40 300 140 360] /Subtype /Popup /Parent {note} /Open false /ANN pdfmark
[{note} << /Popup {pop} >> /PUT pdfmark
[/Rect [10 320 30 340] /Subtype /Text /Contents (Reply) /IRT {note} /RT /R /Subj (Re) /ANN pdfmark
[/_objdef {file} /type /stream /OBJ pdfmark
[{file} (attached data) /PUT pdfmark
[{file} << /Type /EmbeddedFile >> /PUT pdfmark
[/_objdef {fs} /type /dict /OBJ pdfmark
[{fs} << /Type /Filespec /F (a.txt) /EF << /F {file} >> >> /PUT pdfmark
[/_objdef {snd} /type /stream /OBJ pdfmark
[{snd} (0123456789abcdef) /PUT pdfmark
[{snd} << /Type /Sound /R 8000 /C 1 /B 8 /E /Raw >> /PUT pdfmark
[/Rect [50 10 150 30] /Subtype /Link /Border [0 0 1] /H /O /A << /S /URI /URI (http://example.org/) >> /ANN pdfmark
[/Rect [50 40 200 80] /Subtype /FreeText /Contents (Callout) /DA (/Helv 10 Tf 0 g) /Q 1 /CL [10 10 30 30 50 40] /LE /OpenArrow /IT /FreeTextCallout /ANN pdfmark
[/Rect [10 90 200 130] /Subtype /Line /L [20 100 190 120] /LE [/OpenArrow /ClosedArrow] /Cap true /CP /Top /LL 5 /IC [1 0 0] /Contents (line) /ANN pdfmark
[/Rect [210 10 260 60] /Subtype /Square /IC [0 0 1] /CA 0.5 /ANN pdfmark
[/Rect [270 10 320 60] /Subtype /Circle /BS << /W 2 >> /ANN pdfmark
[/Rect [210 70 300 140] /Subtype /Polygon /Vertices [215 75 295 75 255 135] /ANN pdfmark
[/Rect [310 70 390 140] /Subtype /PolyLine /Vertices [315 75 385 75 350 135] /LE [/None /Slash] /ANN pdfmark
[/Rect [10 150 100 165] /Subtype /Highlight /QuadPoints [10 165 100 165 10 150 100 150] /ANN pdfmark
[/Rect [10 170 100 185] /Subtype /Underline /QuadPoints [10 185 100 185 10 170 100 170] /ANN pdfmark
[/Rect [10 190 100 205] /Subtype /Squiggly /QuadPoints [10 205 100 205 10 190 100 190] /ANN pdfmark
[/Rect [10 210 100 225] /Subtype /StrikeOut /QuadPoints [10 225 100 225 10 210 100 210] /ANN pdfmark
[/Rect [110 150 200 200] /Subtype /Stamp /Name /Approved /ANN pdfmark
[/Rect [110 210 130 230] /Subtype /Caret /RD [1 1 1 1] /Sy /P /ANN pdfmark
[/Rect [210 150 300 220] /Subtype /Ink /InkList [[215 155 250 200 290 160] [220 210 280 210]] /ANN pdfmark
[/Rect [310 150 330 170] /Subtype /FileAttachment /FS {fs} /Name /Paperclip /Contents (file) /ANN pdfmark
[/Rect [340 150 360 170] /Subtype /Sound /Sound {snd} /Name /Speaker /ANN pdfmark
[/Rect [310 180 390 220] /Subtype /Redact /OverlayText (gone) /ANN pdfmark
/Helvetica findfont 12 scalefont setfont 150 380 moveto (annotations) show
showpage
)";

// False for a missing key and for a value given by reference, since only the object held directly
// in the dictionary is looked at.
bool IsName(const COS::Dictionary& d, const char* key, const char* name)
{
    const COS::ConstObjectPtr v = d.Get(key);
    return v && v->type == COS::OBJ_NAME && v->value == name;
}

// The array must have exactly these numbers in this order; an empty list therefore matches only an
// empty array. The length is compared first, which keeps the indexing below in range. Comparing as
// doubles lets 1 and 1.0 count as equal.
bool IsNumbers(const COS::Dictionary& d, const char* key, std::vector<double> numbers)
{
    const COS::ConstObjectPtr v = d.Get(key);
    if (!v || v->type != COS::OBJ_ARRAY || v->array.Size() != numbers.size())
        return false;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (v->array[i]->type != COS::OBJ_NUMERIC || v->array[i]->ToDouble() != numbers[i])
            return false;
    return true;
}

// Takes out of a file's annotation what the class leaves out because it is
// the PDF default, and puts the corners of "Rect" in order.
void Normalise(COS::Object& raw)
{
    COS::Dictionary& d = raw.dictionary;
    // A key goes only when its value is exactly the default, so any other value the class lost
    // would still show up in the comparison.
    const auto erase = [&](const char* key, bool when) {
        if (when)
            d.Erase(key);
    };
    erase("Border", IsNumbers(d, "Border", {0, 0, 1}));
    // Two forms of "F" are dropped: an empty array and the number 0.
    erase("F",
          IsNumbers(d, "F", {}) || (d.Get("F") && d.Get("F")->type == COS::OBJ_NUMERIC && d.Get("F")->ToDouble() == 0));
    erase("C", IsNumbers(d, "C", {}));
    erase("RT", IsName(d, "RT", "R"));
    erase("H", IsName(d, "H", "I"));
    erase("CP", IsName(d, "CP", "Inline"));
    // This covers "LE" given as a single name; the array form is handled further down.
    erase("LE", IsName(d, "LE", "None"));
    erase("Q", d.Get("Q") && d.Get("Q")->type == COS::OBJ_NUMERIC && d.Get("Q")->ToDouble() == 0);
    // The default applies to Text annotations alone: the popup's /Open false stays and must be
    // written back. A boolean keeps its value as the text "false".
    const COS::ConstObjectPtr open = d.Get("Open");
    erase("Open", IsName(d, "Subtype", "Text") && open && open->type == COS::OBJ_BOOLEAN && open->value == "false");
    // The default icon depends on the subtype, Note for Text and Draft for Stamp, so /Comment and
    // /Approved in the PostScript program both stay.
    erase("Name", (IsName(d, "Subtype", "Text") && IsName(d, "Name", "Note")) ||
                      (IsName(d, "Subtype", "Stamp") && IsName(d, "Name", "Draft")));
    // Both endings must be None for the key to go; the polyline's [/None /Slash] stays. The size
    // is tested before either element is touched.
    const COS::ConstObjectPtr le = d.Get("LE");
    if (le && le->type == COS::OBJ_ARRAY && le->array.Size() == 2 && le->array[0]->type == COS::OBJ_NAME &&
        le->array[1]->type == COS::OBJ_NAME && le->array[0]->value == "None" && le->array[1]->value == "None")
        d.Erase("LE");
    const COS::ObjectPtr rect = d.Get("Rect");
    if (rect && rect->type == COS::OBJ_ARRAY && rect->array.Size() == 4) {
        // All four elements are checked before anything is swapped, so a rectangle with an element
        // of another kind is left entirely as read.
        bool numbers = true;
        for (std::size_t i = 0; i < 4; ++i)
            numbers = numbers && rect->array[i]->type == COS::OBJ_NUMERIC;
        if (numbers) {
            // Left and right are elements 0 and 2, bottom and top 1 and 3. [300 40 100 90] becomes
            // [100 40 300 90]: the first pair is swapped, the second is already in order.
            if (rect->array[0]->ToDouble() > rect->array[2]->ToDouble())
                std::swap(rect->array[0], rect->array[2]);
            if (rect->array[1]->ToDouble() > rect->array[3]->ToDouble())
                std::swap(rect->array[1], rect->array[3]);
        }
    }
}

// Exercise drives a file through the checks and calls Take for each annotation found. Take fills
// the three members at the end of the class, which Exercise then uses to check the subtypes met
// and to compare the saved files.
class AnnotationRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    // Checks one annotation of a page; an indirect one is marked changed.
    void Take(Document& doc, const COS::ConstObjectPtr& element, const Annot::Ptr& annot)
    {
        SCOPED_TRACE(Text(element));
        COS::ObjectPtr raw;
        // A failed ASSERT here leaves Take only; Exercise goes on with the next annotation.
        if (element->type == COS::OBJ_REFERENCE) {
            ASSERT_FALSE(doc.GetCOSObject(*element, raw).Failed());
        } else {
            // The element is const and Normalise edits what it is given, so a direct annotation is
            // copied first.
            raw = std::make_shared<COS::Object>(*element);
        }
        COS::ObjectPtr written;
        // Written before MarkModified is called, so this is the form of the annotation as loaded.
        // An Error is turned into a failure of this one annotation, with its code.
        try {
            written = annot->SaveSerialize();
        } catch (const Error& e) {
            FAIL() << "error " << e.Code();
        }
        const COS::ConstObjectPtr subtype = raw->dictionary.Get("Subtype");
        ASSERT_TRUE(subtype && subtype->type == COS::OBJ_NAME);
        // An unknown subtype is tested for before the table is indexed; its name comes from
        // m_SubtypeName instead, as for /Redact.
        const std::string name = annot->m_Subtype == Annot::SUBTYPE_UNKNOWN
                                     ? annot->m_SubtypeName
                                     : std::string(Annot::kSubtypes[annot->m_Subtype].name);
        EXPECT_EQ(name, subtype->value);
        ++m_subtypes[name];
        // This has to come before the comparison, or a default the class leaves out, such as the
        // link's /Border [0 0 1], would count as lost.
        Normalise(*raw);
        EXPECT_TRUE(TypedRoundTrip::WrittenAgainTheSame<Annot>(doc, *raw, written));
        // Only an indirect annotation has an object number to find it by in the saved files; a
        // direct one is checked above and no further. An annotation shared by two pages is stored
        // once, under its number.
        if (annot.IsIndirect()) {
            Annot::Ptr changed = annot;
            changed.MarkModified();
            m_written[annot.GetObjNum()] = written;
            m_keep.push_back(annot);
        }
    }

    // With made set, the file comes from kProgram and must show every subtype in the list below;
    // other files may hold any mixture, or no annotations at all.
    void Exercise(const std::string& path, bool made)
    {
        std::string bytes = Corvanta::TestSupport::ReadFile(path);
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        FileEngine::Ptr engine;
        try {
            engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        } catch (const Error& e) {
            GTEST_SKIP() << "the file does not open: " << e.Code();
        }
        // Declared outside the block so that the saved bytes outlive the first Document, which is
        // gone before they are read back.
        std::vector<std::pair<std::string, std::string>> saved;
        {
            Document doc(engine, stream, nullptr, nullptr, 0);
            FileEngine::References references;
            engine->GetExistingIndirectObjects(references);
            // Pages are found by trying every indirect object rather than by walking the page
            // tree; whatever is not a page gives an empty pointer and is passed over.
            for (const auto& reference : references) {
                const COS::ObjectPtr ref = std::make_shared<COS::Object>(reference.first, reference.second);
                const Dictionary_PagePtr page = Dictionary_Page::Create(doc, ref, true);
                if (page.IsEmpty())
                    continue;
                Dictionary_PagePtr loaded = page;
                // Reaching m_Annots through the pointer can throw, so it is done inside the try.
                try {
                    if (loaded->m_Annots.IsEmpty())
                        continue;
                } catch (const Error& e) {
                    continue; // a page this library cannot read is another test's business
                }
                COS::ObjectPtr rawPage;
                ASSERT_FALSE(doc.GetCOSObject(*ref, rawPage).Failed());
                const COS::ConstObjectPtr annotsValue = rawPage->dictionary.Get("Annots");
                // Right as it stands when "Annots" is a direct array; when it is a reference, the
                // lookup below replaces it with the array referred to.
                COS::ObjectPtr annots = std::make_shared<COS::Object>(*annotsValue);
                if (annotsValue->type == COS::OBJ_REFERENCE) {
                    ASSERT_FALSE(doc.GetCOSObject(*annotsValue, annots).Failed());
                }
                const auto& items = *loaded->m_Annots.operator->();
                // Loaded and raw annotations are paired by index, so the lists must be equally
                // long before the loop indexes both.
                ASSERT_EQ(items.size(), annots->array.Size());
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (!items[i].Value2.IsEmpty())
                        Take(doc, annots->array[i], items[i].Value2);
                }
            }
            if (made) {
                // Looking up a name that never occurred adds it with a count of 0, so it fails by
                // name, and the remaining names are still checked.
                for (const char* name : {"Text", "Popup", "Link", "FreeText", "Line", "Square", "Circle", "Polygon",
                                         "PolyLine", "Highlight", "Underline", "Squiggly", "StrikeOut", "Stamp",
                                         "Caret", "Ink", "FileAttachment", "Sound", "Redact"})
                    EXPECT_GT(m_subtypes[name], 0) << "no " << name;
                EXPECT_FALSE(m_written.empty());
            }
            // The annotations in m_keep are held until the saving is done, then released while the
            // Document still exists.
            saved = SaveBothWays(doc, bytes, path);
            m_keep.clear();
        }
        for (auto& file : saved) {
            SCOPED_TRACE(file.first);
            Corvanta::TestSupport::WriteFile(file.first, file.second);
            // A file that does not pass is not read back, but the other one still is.
            if (!Clean(file.first))
                continue;
            IO::Stream::Ptr in = std::make_shared<IO::StringBuffer>(file.second);
            // No try here: an Error on reopening what was just saved fails the test, whereas the
            // source file above is merely skipped.
            FileEngine::Ptr reopened = COSFileEngine::Open(in, nullptr, 0, COS::Options());
            Document doc(reopened, in, nullptr, nullptr, 0);
            ExpectWrittenBack(doc, m_written);
        }
    }

    std::map<std::string, int> m_subtypes;
    // Keyed by object number, and kept after the first Document is gone, for comparison with both
    // saved files.
    std::map<COS::ObjectNumber, COS::ObjectPtr> m_written;
    std::vector<Annot::Ptr> m_keep;
};

TEST_F(AnnotationRealFiles, GhostscriptPdfmarks)
{
    ASSERT_TRUE(MakeWithGhostscript(kProgram, "annotations.pdf"));
    Exercise(Path("annotations.pdf"), true);
}

TEST_F(AnnotationRealFiles, GhostscriptPdfmarksRewrittenByQpdf)
{
    ASSERT_TRUE(MakeWithGhostscript(kProgram, "annotations.pdf"));
    const std::string streams = Path("object-streams.pdf");
    const TestTools::Result qpdf = WithObjectStreams(Path("annotations.pdf"), streams);
    // Both are needed: the program must have started, and its exit status must be 0. The output is
    // shown otherwise.
    ASSERT_TRUE(qpdf.started && qpdf.status == 0) << qpdf.output;
    Exercise(streams, true);
}

class MachineAnnotations : public AnnotationRealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineAnnotations, ReadCheckedAndSaved)
{
    // An empty parameter stands for a machine without PDF files, so the test reports itself as
    // skipped.
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files on this machine";
    Exercise(CopyHere(GetParam()), false);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineAnnotations, ::testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, so a path cannot be used as it is.
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
} // namespace TypedValuesTest
