// Form values the user filled in reach the file at the next save: a text
// field, a check box with two widgets and a radio group, each read back
// from the saved file; a save that fails keeps the values and the undo
// steps.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/String.h"
#include "DOD/IO/File.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// 10: text field and widget in one; 11: check box with widgets 12 and 13
// (only 12 has the state /Yes); 14: radio group with widgets 15 (/A) and
// 16 (/B).
std::string FormFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 14 0 R] >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 12 0 R 13 0 R 15 0 R 16 0 R] >>");
    // One appearance stream serves every button state. The tests look at state names, not at what
    // is drawn.
    b.Stream(5, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
    b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 50 10] /P 4 0 R >>");
    b.Object(11, "<< /FT /Btn /T (agree) /Kids [12 0 R 13 0 R] /V /Off >>");
    b.Object(12, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [0 20 10 30] /P 4 0 R "
                 "/AP << /N << /Yes 5 0 R /Off 5 0 R >> >> /AS /Off >>");
    // /N has no /Yes here, so this widget cannot show the checked state and must stay /Off when
    // the box is checked.
    b.Object(13, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [20 20 30 30] /P 4 0 R "
                 "/AP << /N << /Off 5 0 R >> >> /AS /Off >>");
    // 49152 is 32768 (radio button) plus 16384 (no toggle to off). The group starts with /A
    // chosen, so choosing /B also has to switch widget 15 off.
    b.Object(14, "<< /FT /Btn /Ff 49152 /T (pick) /Kids [15 0 R 16 0 R] /V /A >>");
    b.Object(15, "<< /Type /Annot /Subtype /Widget /Parent 14 0 R /Rect [0 40 10 50] /P 4 0 R "
                 "/AP << /N << /A 5 0 R /Off 5 0 R >> >> /AS /A >>");
    b.Object(16, "<< /Type /Annot /Subtype /Widget /Parent 14 0 R /Rect [20 40 30 50] /P 4 0 R "
                 "/AP << /N << /B 5 0 R /Off 5 0 R >> >> /AS /Off >>");
    b.ClassicXRef("/Size 17 /Root 1 0 R /Info 3 0 R");
    return b.data;
}

// Leaves three pending entries and does not touch the dictionaries itself. Field 10 is asked for
// first and so stands at the front of the list, which the test with the deleted field relies on.
void Fill(DAL::Core& core)
{
    const auto field = [&](unsigned n) {
        return ADP::Dictionary_InteractiveForm_FieldPtr(
            core.TypedDocument.GetObjectPtr(std::make_shared<COS::Object>(n, 0)));
    };
    core.GetFormFieldValue(field(10)).Values = {u"Zo\u00eb"};
    core.GetFormFieldValue(field(11)).State = "Yes";
    core.GetFormFieldValue(field(14)).State = "B";
    EXPECT_EQ(core.GetFormFieldValue(field(10)).Values.size(), 1u); // found, not appended
    EXPECT_EQ(core.FormFieldValues.size(), 3u);
}

// A missing object or one of another type gives "?", so a failed comparison prints something
// readable and no null pointer is followed.
std::string Name(const COS::ObjectPtr& o)
{
    return o && o->type == COS::OBJ_NAME ? o->value : std::string("?");
}

} // namespace

TEST_F(DALCoreTest, PendingFormValuesAreWrittenIntoTheirFieldsAndWidgets)
{
    auto core = OpenCore(FormFile());
    Fill(*core);
    // Pending values alone count as a modification, before any of them has been written to a
    // field.
    EXPECT_TRUE(core->IsModified());
    std::string& out = NewFile();
    core->SaveTo(Over(out));
    EXPECT_TRUE(core->FormFieldValues.empty());
    ExpectQpdfClean(out, m_temp);

    auto saved = OpenCore(out);
    Util::U16String text;
    // The stored bytes depend on the encoding chosen for the text string, so they are decoded
    // before the comparison.
    const auto v = Raw(*saved, 10)->dictionary.Get("V");
    ASSERT_TRUE(v && v->type == COS::OBJ_STRING);
    ASSERT_TRUE(ADP::TextString::Decode(v->value, text));
    EXPECT_EQ(text, u"Zo\u00eb");
    // The state has to reach two places: /V of the field and /AS of each widget. Widget 12 has an
    // appearance named Yes and takes it; 13 has none and stays Off.
    EXPECT_EQ(Name(Raw(*saved, 11)->dictionary.Get("V")), "Yes");
    EXPECT_EQ(Name(Raw(*saved, 12)->dictionary.Get("AS")), "Yes");
    EXPECT_EQ(Name(Raw(*saved, 13)->dictionary.Get("AS")), "Off");
    EXPECT_EQ(Name(Raw(*saved, 14)->dictionary.Get("V")), "B");
    EXPECT_EQ(Name(Raw(*saved, 15)->dictionary.Get("AS")), "Off");
    EXPECT_EQ(Name(Raw(*saved, 16)->dictionary.Get("AS")), "B");
    // The text field without /DA gets its appearance drawn (black, in
    // Helvetica): no reader is asked to build one.
    const auto form = Follow(*saved, Raw(*saved, 1)->dictionary.Get("AcroForm"));
    ASSERT_TRUE(form);
    // A missing /NeedAppearances passes as well as one that is false.
    EXPECT_FALSE(form->dictionary.Get("NeedAppearances") && form->dictionary.Get("NeedAppearances")->ToBoolean());
    const auto ap = Follow(*saved, Raw(*saved, 10)->dictionary.Get("AP"));
    ASSERT_TRUE(ap && ap->type == COS::OBJ_DICTIONARY);
    // For a text field /N is the stream itself, unlike the buttons, where it is a dictionary of
    // states.
    const auto normal = Follow(*saved, ap->dictionary.Get("N"));
    ASSERT_TRUE(normal && normal->type == COS::OBJ_STREAM);
    // What the fields keep besides is kept.
    EXPECT_EQ(Raw(*saved, 14)->dictionary.Get("Ff")->ToInt(), 49152);
    EXPECT_EQ(Follow(*saved, Raw(*saved, 1)->dictionary.Get("AcroForm"))->dictionary.Get("Fields")->array.Size(), 3u);

    // A second reading by an independent program, done only where qpdf is installed.
    if (TestTools::HaveProgram("qpdf")) {
        const std::string path = m_temp.Path() + "form.pdf";
        WriteFile(path, out);
        const auto r = TestTools::Run({"qpdf", "--json", "--json-key=acroform", "--json-key=qpdf", path},
                                      TestTools::ErrorOutput::Passed);
        EXPECT_NE(r.output.find("\"needappearances\": false"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("\"/NeedAppearances\": true"), std::string::npos);
        EXPECT_NE(r.output.find("\"/AS\": \"/B\""), std::string::npos);
        EXPECT_NE(r.output.find("\"/V\": \"/Yes\""), std::string::npos);
    }
}

TEST_F(DALCoreTest, AFormValueOfADeletedFieldIsDropped)
{
    auto core = OpenCore(FormFile());
    Fill(*core);
    // The front entry is the text field 10. Its value has no field to go to any more, and that
    // must neither fail the save nor hold back the other two.
    core->TypedDocument.DeleteObject(core->FormFieldValues.front().Field);
    std::string& out = NewFile();
    core->SaveTo(Over(out));
    EXPECT_TRUE(core->FormFieldValues.empty());
    auto saved = OpenCore(out);
    EXPECT_EQ(Name(Raw(*saved, 11)->dictionary.Get("V")), "Yes");
}

TEST_F(DALCoreTest, ASaveCutShortKeepsFormValuesAndUndoSteps)
{
    const std::string path = m_temp.Path() + "cut.pdf";
    WriteFile(path, FormFile());
    // The file size limit set below holds for the whole process, so the save runs in a child and
    // the test process keeps its own limits.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        try {
            auto core = std::make_shared<DAL::Core>(std::make_shared<IO::File>(path, false, false), nullptr,
                                                    DAL::DocumentOptions{10, false});
            Fill(*core);
            // The snapshot comes before the insert, so the edit can be undone to it. One undo step
            // each in the core and the content is expected to outlive the failed save.
            core->TakeSnapshot();
            auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
            content->InsertOperator(content->GetOperatorList().end(), new ADP::Content::Operator_re(1, 1, 1, 1));
            ::signal(SIGXFSZ, SIG_IGN);
            // With SIGXFSZ ignored, a write past the limit fails with an error and does not kill
            // the process, so the save can report it.
            struct rlimit limit = {0, 0};
            // The limit is the size of the file on disk plus 16 bytes. A save that needs more room
            // than that is cut off while writing.
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(FormFile().size() + 16);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            bool failed = false;
            try {
                core->Save();
            } catch (const Error&) {
                failed = true;
            }
            // Test results recorded in the child do not reach the parent, so each outcome gets its
            // own exit code: 2 the save went through, 3 values lost, 4 undo steps or the modified
            // mark lost.
            if (!failed)
                code = 2;
            else if (core->FormFieldValues.size() != 3)
                code = 3;
            else if (core->GetUndoSteps() != 1 || content->GetUndoSteps() != 1 || !content->IsModified())
                code = 4;
        } catch (...) {
            // No exception may leave this block, or the child would go on running the test
            // framework. Leaving by _exit also skips the exit handlers inherited from the parent.
            code = 5;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // This fails if the child was ended by a signal, in which case there would be no exit code to
    // read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
