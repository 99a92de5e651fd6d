// Actions of the document access layer over action dictionaries written
// here: every kind read by the factory into its class, its data, and the
// dictionary it writes back (what the file held kept, its own keys written);
// /Next chains in each form; the value constructors and their refusals; file
// names in every form a file spec takes, under the "C" locale; hostile
// chains; a launch action is read, written and saved without anything being
// started; and actions written back through a link and saved.

#include "DALAnnotationTestSupport.h"

#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/DAL/Action.h"
#include "DOD/DAL/Destination.h"
#include "DOD/DAL/Link.h"

#include <clocale>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// Pages 3 and 4; action dictionaries from object 10 on.
std::string ActionsFile(const std::string& marker = std::string())
{
    // The object numbers are the handles the tests use, through Read(n), Ref and AnnotRef, so
    // renumbering an object here means changing every table that names it. New cases should take
    // free numbers.
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [90 0 R] >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    // /PrivateKey is no key of a go-to action. It is here to show that an entry the reader does
    // not know survives into the dictionary the action writes.
    b.Object(10, "<< /S /GoTo /D [4 0 R /Fit] /Next << /S /URI /URI (http://x.org/) >> /PrivateKey 7 >>");
    b.Object(11, "<< /S /GoTo /D (Chapter1) >>");
    b.Object(12, "<< /S /GoTo /D /Chapter1 >>");
    // The hex string is UTF-16BE behind its byte order mark and spells b.pdf, while /F says x.pdf.
    // The two names differ on purpose, so the path read shows which key was used.
    b.Object(13, "<< /S /GoToR /F << /Type /Filespec /UF <FEFF0062002E007000640066> /F (x.pdf) >> /D [2 /Fit] "
                 "/NewWindow false /SD [/A 1] >>");
    b.Object(14, "<< /S /GoToR /F (other.pdf) /D /Far >>");
    b.Object(15, "<< /S /Launch /Win << /F (viewer.exe) /O (print) /P (-x) /D (c:\\\\) >> /Mac (m) /Unix (u) >>");
    // Differs from object 15 in the capital P of the operation. The spelling is matched exactly,
    // and this one is refused with ERR_PDF_SYNTAX.
    b.Object(16, "<< /S /Launch /Win << /F (a.exe) /O (Print) >> >>");
    b.Object(17, "<< /S /URI /URI (http://example.com/a%20b) /IsMap true >>");
    // A missing /URI does not stop the action from being read; its URI is then empty. The value
    // constructor is stricter and refuses an empty URI.
    b.Object(18, "<< /S /URI >>");
    b.Object(19, "<< /S /SubmitForm /F << /FS /URL /F (http://x.org/s) >> /Fields [(a) (b)] /Flags 4 >>");
    b.Object(20, "<< /S /ResetForm /Fields [(name)] /Flags 1 >>");
    // JavaScript, like SetState below, is read as type Other, yet its /Next is still parsed into
    // following actions.
    b.Object(21, "<< /S /JavaScript /JS (app.alert(1)) /Next << /S /Named /N /NextPage >> >>");
    b.Object(22, "<< /S /SetState /T (x) >>");
    b.Object(23, "<< /S /SubmitForm /Fields [(a)] >>");
    b.Object(24, "<< /S /GoToR /F << /Type /Filespec >> /D [0 /Fit] >>");
    b.Object(25, "<< /S /GoToR /F << /F <FEFF00E9002E007000640066> >> /D [0 /Fit] >>");
    b.Object(26, "<< /S /GoToR /F << /F <E92E706466> >> /D [0 /Fit] >>");
    b.Object(27, "<< /S /GoToR /F << /Unix (/home/u/f.pdf) >> /D [0 /Fit] >>");
    // The argument becomes the file named by the launch action; LaunchingIsNeverDone passes the
    // path of a real script. It goes into a literal string unescaped, so the path must hold no
    // backslash and no unbalanced parenthesis.
    b.Object(28, "<< /S /Launch /F (" + (marker.empty() ? std::string("run.sh") : marker) + ") >>");
    b.Object(29, "<< /S /GoTo >>");
    // /Next: an array of one, of three, empty.
    b.Object(30, "<< /S /GoTo /D [3 0 R /Fit] /Next [<< /S /URI /URI (a) >>] >>");
    // The middle element is a reference and its neighbours are direct dictionaries, so one array
    // covers both ways to hold a following action as well as their order.
    b.Object(31, "<< /S /GoTo /D [3 0 R /Fit] /Next [<< /S /URI /URI (1) >> 32 0 R << /S /Named /N /FirstPage >>] >>");
    b.Object(32, "<< /S /ResetForm >>");
    b.Object(33, "<< /S /GoTo /D [3 0 R /Fit] /Next [] >>");
    // Loops of one and of two actions, and a deep direct chain.
    b.Object(40, "<< /S /GoTo /D [3 0 R /Fit] /Next 40 0 R >>");
    // The way back from 42 to 41 runs through an array while this one is a plain reference, so the
    // loop is found only if both forms of /Next are followed.
    b.Object(41, "<< /S /URI /URI (a) /Next 42 0 R >>");
    b.Object(42, "<< /S /URI /URI (b) /Next [41 0 R] >>");
    std::string deep = "<< /S /URI /URI (end) >>";
    // Builds from the inside out: "end" is the innermost action and 199 the outermost, which
    // becomes object 43 itself. That leaves 198 down to 0 and "end" behind it, 200 following
    // actions in all.
    for (int i = 0; i < 200; ++i)
        deep = "<< /S /URI /URI (" + std::to_string(i) + ") /Next " + deep + " >>";
    b.Object(43, deep);
    b.Object(44, "<< /S (GoTo) /D [3 0 R /Fit] >>");
    b.Object(45, "<< /S /URI /URI (x) /Next [<< /S /URI /URI (a) >> 7 (junk)] >>");
    // Platform names and launch parameters in UTF-8 and in single bytes.
    b.Object(46, "<< /S /GoToR /F << /Unix <C3A92E706466> >> /D [0 /Fit] >>");
    b.Object(47, "<< /S /GoToR /F << /DOS <E92E706466> /Unix (u.pdf) >> /D [0 /Fit] >>");
    b.Object(48, "<< /S /Launch /Win << /F <E92E657865> /D <633A5CC3A9> /P <2DE9> >> >>");
    // The three strings mix encodings within one dictionary: /F and /P hold é as the single byte
    // E9, /D as the UTF-8 pair C3 A9. Each string therefore has to be judged by its own bytes.
    b.Object(90, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A 10 0 R >>");
    // /Size is one more than the highest object number, 90 here, and has to grow if an object is
    // added above it.
    b.ClassicXRef("/Size 91 /Root 1 0 R");
    return b.data;
}

// Gives each test a fresh document in m_core for reading and for building actions. Tests that save
// open a core of their own over a file they keep hold of, so m_core is never written back.
class DALActionTest : public DALAnnotationTestBase {
protected:
    void SetUp() override
    {
        DALAnnotationTestBase::SetUp();
        // setlocale works on the whole process. Under "C" the C library's multibyte conversions
        // offer no help with é, so the names expected below must come from the reader's own
        // decoding of the bytes.
        std::setlocale(LC_ALL, "C");
        m_core = OpenCore(ActionsFile());
    }
    void TearDown() override
    {
        // Lets go of the document before the base class tears down what it set up.
        m_core.reset();
        DALAnnotationTestBase::TearDown();
    }
    DAL::Action::Ptr Read(unsigned n)
    {
        // Errors are not caught here: the table of refusals relies on them reaching CodeOf. Each
        // call builds a new action, even for the same object.
        return DAL::Action::Create(Ref<ADP::Dictionary_ActionPtr>(*m_core, n), m_core);
    }
    // What an action writes: PDF syntax without blanks, per key.
    static std::string Key(const ADP::Dictionary_ActionPtr& made, const std::string& key)
    {
        // Looks at the serialized dictionary rather than at getters, so the tests compare what
        // would reach the file. A key that is absent comes out as an empty text, which is how the
        // tables ask for absence.
        const COS::ObjectPtr raw = made->SaveSerialize();
        std::string text = Text(raw->dictionary.Get(key));
        // Blanks go everywhere, inside strings too, and so do the ones between numbers: [4 0 R
        // /Fit] becomes [40R/Fit]. Expected texts must be written in that squeezed form.
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
        return text;
    }
    ErrorCode CodeOf(const std::function<void()>& call)
    {
        // Only the library's Error is turned into a code; any other exception passes through and
        // fails the test. A call that throws nothing yields ERR_SUCCESS, so a refusal that stops
        // happening shows up as a mismatch.
        try {
            call();
        } catch (const Error& e) {
            return e.Code();
        }
        return ERR_SUCCESS;
    }
    DAL::Core::Ptr m_core;
};

TEST_F(DALActionTest, EveryKindReadsItsDataAndWritesWhatTheFileHeld)
{
    // Each row's data function casts to the class that belongs to the row's type without checking,
    // so the two must be kept in step when a row is added.
    const struct {
        unsigned object;
        DAL::Action::Type type;
        std::function<void(const DAL::Action&)> data;
        std::vector<std::pair<const char*, const char*>> written; // key, text ("" absent)
    } cases[] = {
        {10,
         DAL::Action::GoTo,
         [](const DAL::Action& a) {
             // Page numbers count from 1: object 4 is the second entry of /Kids, hence 2.
             EXPECT_EQ(static_cast<const DAL::GoToAction&>(a).GetDestination()->GetPageNo(), 2u);
             ASSERT_EQ(a.GetNextActions().size(), 1u);
             EXPECT_EQ(a.GetNextActions()[0]->GetType(), DAL::Action::URI);
         },
         {{"S", "/GoTo"},
          {"D", "[40R/Fit]"},
          {"Next", "<</Type/Action/S/URI/URI(http://x.org/)>>"},
          {"PrivateKey", "7"}}},
        {11,
         DAL::Action::GoTo,
         [](const DAL::Action& a) {
             EXPECT_EQ(static_cast<const DAL::GoToAction&>(a).GetDestination()->GetString(), "Chapter1");
         },
         {{"D", "(Chapter1)"}}},
        {12,
         DAL::Action::GoTo,
         [](const DAL::Action& a) {
             EXPECT_EQ(static_cast<const DAL::GoToAction&>(a).GetDestination()->GetName(), "Chapter1");
         },
         {{"D", "/Chapter1"}}},
        {13,
         DAL::Action::RemoteGoTo,
         [](const DAL::Action& a) {
             const auto& r = static_cast<const DAL::RemoteGoToAction&>(a);
             EXPECT_EQ(r.GetFilePath(), "b.pdf");
             EXPECT_EQ(r.GetDestinationWindow(), DAL::RemoteGoToAction::ExistingWindow);
             // In a remote destination the file holds a page index counted from 0, as no page
             // object of another file can be referenced. Index 2 is therefore page 3, and it is
             // written back as 2.
             EXPECT_EQ(r.GetDestination()->GetPageNo(), 3u);
         },
         {{"S", "/GoToR"}, {"NewWindow", "false"}, {"SD", "[/A1]"}, {"D", "[2/Fit]"}}},
        {14,
         DAL::Action::RemoteGoTo,
         [](const DAL::Action& a) {
             const auto& r = static_cast<const DAL::RemoteGoToAction&>(a);
             EXPECT_EQ(r.GetFilePath(), "other.pdf");
             // Without /NewWindow the choice is left to the user, which is a third state besides
             // true and false. Writing must keep the key absent rather than put false.
             EXPECT_EQ(r.GetDestinationWindow(), DAL::RemoteGoToAction::UserPreference);
         },
         {{"NewWindow", ""}, {"D", "/Far"}}},
        {15,
         DAL::Action::Launch,
         [](const DAL::Action& a) {
             const auto& l = static_cast<const DAL::LaunchAction&>(a);
             // Object 15 has no /F of its own, so the path comes from /F inside /Win. Writing then
             // adds a file spec at the top level with the same name and keeps /Win beside it.
             EXPECT_EQ(l.GetFilePath(), "viewer.exe");
             EXPECT_EQ(l.GetWinOperation(), DAL::LaunchAction::Print);
             EXPECT_EQ(l.GetWinAppParams(), "-x");
             EXPECT_EQ(l.GetWinDefDir(), "c:\\");
         },
         {{"Mac", "(m)"},
          {"Unix", "(u)"},
          {"Win", "<</F(viewer.exe)/D(c:\\\\)/O(print)/P(-x)>>"},
          {"F", "<</Type/Filespec/F(viewer.exe)/UF(viewer.exe)/Vfalse>>"}}},
        {17,
         DAL::Action::URI,
         [](const DAL::Action& a) {
             EXPECT_EQ(static_cast<const DAL::URIAction&>(a).GetURI(), "http://example.com/a%20b");
             EXPECT_TRUE(static_cast<const DAL::URIAction&>(a).IsMap());
         },
         {{"URI", "(http://example.com/a%20b)"}, {"IsMap", "true"}}},
        {18,
         DAL::Action::URI,
         [](const DAL::Action& a) { EXPECT_EQ(static_cast<const DAL::URIAction&>(a).GetURI(), ""); },
         {{"IsMap", ""}}},
        {19,
         DAL::Action::SubmitForm,
         [](const DAL::Action& a) {
             // The address is taken out of the URL file spec in /F; /Fields and /Flags have no
             // getter checked here and are only compared as written.
             EXPECT_EQ(static_cast<const DAL::SubmitFormAction&>(a).GetURL(), "http://x.org/s");
         },
         {{"Fields", "[(a)(b)]"}, {"Flags", "4"}}},
        {20,
         DAL::Action::ResetForm,
         [](const DAL::Action&) {},
         {{"S", "/ResetForm"}, {"Fields", "[(name)]"}, {"Flags", "1"}}},
        {21,
         DAL::Action::Other,
         [](const DAL::Action& a) { EXPECT_EQ(a.GetNextActions().size(), 1u); },
         {{"JS", "(app.alert\\(1\\))"}}},
        {22, DAL::Action::Other, [](const DAL::Action&) {}, {{"S", "/SetState"}, {"T", "(x)"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("object " + std::to_string(c.object));
        const DAL::Action::Ptr action = Read(c.object);
        // Has to be fatal, since the data function and everything after it dereference the action.
        ASSERT_TRUE(action);
        EXPECT_EQ(action->GetType(), c.type);
        c.data(*action);
        const ADP::Dictionary_ActionPtr made = action->MakeADPObject();
        ASSERT_FALSE(made.IsEmpty());
        for (const auto& key : c.written)
            EXPECT_EQ(Key(made, key.first), key.second) << key.first;
        // Other actions give back the very dictionary read; the rest a new one.
        EXPECT_EQ(made.GetRef() == Ref<ADP::Dictionary_ActionPtr>(*m_core, c.object).GetRef(),
                  c.type == DAL::Action::Other);
    }
    // A plain /F comes back as a file spec naming the same file.
    const ADP::Dictionary_ActionPtr remote = Read(14)->MakeADPObject();
    EXPECT_EQ(Key(remote, "F"), "<</Type/Filespec/F(other.pdf)/UF(other.pdf)/Vfalse>>");
}

TEST_F(DALActionTest, NextChainsInEveryForm)
{
    // An array holding a single action is written as the bare dictionary, without the array around
    // it.
    const ADP::Dictionary_ActionPtr one = Read(30)->MakeADPObject();
    EXPECT_EQ(Key(one, "Next"), "<</Type/Action/S/URI/URI(a)>>");
    const DAL::Action::Ptr three = Read(31);
    ASSERT_EQ(three->GetNextActions().size(), 3u);
    EXPECT_EQ(three->GetNextActions()[1]->GetType(), DAL::Action::ResetForm);
    // The second action was a reference to object 32 in the file, but it is written as a direct
    // dictionary like the others, and each gains a /Type.
    EXPECT_EQ(Key(three->MakeADPObject(), "Next"),
              "[<</Type/Action/S/URI/URI(1)>><</Type/Action/S/ResetForm>><</Type/Action/S/Named/N/FirstPage>>]");
    // An empty array reads as no following action, and the key is then left out altogether.
    EXPECT_EQ(Key(Read(33)->MakeADPObject(), "Next"), "");
}

TEST_F(DALActionTest, FileNamesInEveryFormUnderTheCLocale)
{
    const struct {
        unsigned object;
        const char* path;
    } cases[] = {
        {13, "b.pdf"},         // /UF first
        {25, "\xC3\xA9.pdf"},  // /F in UTF-16BE
        {26, "\xC3\xA9.pdf"},  // /F in PDFDocEncoding
        {27, "/home/u/f.pdf"}, // only /Unix
        {14, "other.pdf"},     // a plain string
        {46, "\xC3\xA9.pdf"},  // /Unix in UTF-8
        {47, "\xC3\xA9.pdf"},  // /DOS before /Unix, a single byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        // The checked cast gives null if the factory chose another class, so the assertion below
        // covers the kind as well as the reading.
        auto remote = std::dynamic_pointer_cast<DAL::RemoteGoToAction>(Read(c.object));
        ASSERT_TRUE(remote);
        EXPECT_EQ(remote->GetFilePath(), c.path);
    }
    auto launch = std::dynamic_pointer_cast<DAL::LaunchAction>(Read(48));
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->GetFilePath(), "\xC3\xA9.exe");
    EXPECT_EQ(launch->GetWinDefDir(), "c:\\\xC3\xA9");
    EXPECT_EQ(launch->GetWinAppParams(), "-\xC3\xA9");
}

TEST_F(DALActionTest, ValueConstructorsAndRefusals)
{
    // Page 2 of this document is object 4, which is why the go-to action writes a reference to it,
    // while the remote one below turns page 3 into the index 2.
    const auto page2 = std::make_shared<DAL::Destination>(m_core, false, 2, false);
    const DAL::GoToAction goTo(page2);
    EXPECT_EQ(Key(goTo.MakeADPObject(), "D"), "[40R/Fit]");
    const DAL::RemoteGoToAction remote("r\xC3\xA9.pdf", std::make_shared<DAL::Destination>(m_core, true, 3, false),
                                       DAL::RemoteGoToAction::NewWindow);
    const ADP::Dictionary_ActionPtr remoteMade = remote.MakeADPObject();
    EXPECT_EQ(Key(remoteMade, "NewWindow"), "true");
    EXPECT_EQ(Key(remoteMade, "D"), "[2/Fit]");
    // /F the path's bytes, /UF the text (in PDFDocEncoding where it fits).
    EXPECT_EQ(Key(remoteMade, "F"), "<</Type/Filespec/F(r\xC3\xA9.pdf)/UF(r\xE9.pdf)/Vfalse>>");
    EXPECT_EQ(Key(DAL::LaunchAction("a.sh").MakeADPObject(), "Win"), "");
    // /Win appears only once there is something Windows-specific to say: a.sh above gets none, the
    // print operation here does. The path is repeated inside it, and the parameters left empty are
    // not written.
    EXPECT_EQ(
        Key(DAL::LaunchAction("a.exe", DAL::LaunchAction::UserPreference, "", DAL::LaunchAction::Print).MakeADPObject(),
            "Win"),
        "<</F(a.exe)/O(print)>>");
    EXPECT_EQ(Key(DAL::URIAction("http://a").MakeADPObject(), "IsMap"), "");
    EXPECT_EQ(Key(DAL::SubmitFormAction("http://a/s").MakeADPObject(), "F"),
              "<</Type/Filespec/FS/URL/F(http://a/s)/UF(http://a/s)/Vfalse>>");
    EXPECT_EQ(Key(DAL::ResetFormAction().MakeADPObject(), "Fields"), "");
    EXPECT_EQ(DAL::ResetFormAction().GetType(), DAL::Action::ResetForm);

    // The calls are wrapped in lambdas so that they throw inside CodeOf and not while the table is
    // built. ERR_WRONG_PARAM stands for bad arguments from the caller, ERR_INCONSISTENCY for a
    // dictionary of another kind than the class, and the two PDF codes for faults in the document.
    const struct {
        const char* what;
        std::function<void()> call;
        ErrorCode code;
    } cases[] = {
        {"go-to without destination", [] { DAL::GoToAction(nullptr); }, ERR_WRONG_PARAM},
        {"remote without path", [&] { DAL::RemoteGoToAction("", page2); }, ERR_WRONG_PARAM},
        {"remote to page 0",
         [&] {
             DAL::RemoteGoToAction("a.pdf", std::make_shared<DAL::Destination>(m_core, true, "x", true));
             DAL::RemoteGoToAction("a.pdf", std::make_shared<DAL::Destination>(m_core, true, 0, false));
         },
         ERR_WRONG_PARAM},
        {"launch without path", [] { DAL::LaunchAction(""); }, ERR_WRONG_PARAM},
        {"empty URI", [] { DAL::URIAction(""); }, ERR_WRONG_PARAM},
        {"empty URL", [] { DAL::SubmitFormAction(""); }, ERR_WRONG_PARAM},
        {"empty dictionary", [&] { DAL::Action::Create(ADP::Dictionary_ActionPtr(), m_core); }, ERR_WRONG_PARAM},
        {"empty core", [&] { DAL::Action::Create(Ref<ADP::Dictionary_ActionPtr>(*m_core, 22), nullptr); },
         ERR_WRONG_PARAM},
        {"wrong kind", [&] { DAL::URIAction(Ref<ADP::Dictionary_ActionPtr>(*m_core, 10), m_core); }, ERR_INCONSISTENCY},
        {"go-to without /D", [&] { Read(29); }, ERR_PDF_STRUCTURE},
        {"submit without /F", [&] { Read(23); }, ERR_PDF_STRUCTURE},
        {"file spec naming nothing", [&] { Read(24); }, ERR_PDF_STRUCTURE},
        {"/O (Print)", [&] { Read(16); }, ERR_PDF_SYNTAX},
        {"loop of one", [&] { Read(40); }, ERR_PDF_STRUCTURE},
        {"loop of two", [&] { Read(41); }, ERR_PDF_STRUCTURE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CodeOf(c.call), c.code);
    }
    // /S given as a string is refused by the action dictionary itself.
    EXPECT_EQ(CodeOf([&] { Read(44); }), ERR_PDF_SYNTAX);
}

TEST_F(DALActionTest, WhatIsNoActionInAChainIsKept)
{
    // A direct chain 200 deep: the action dictionary reads the first 64
    // levels and keeps the rest as the file held it, so the action reads
    // that far and writes the whole chain back.
    const DAL::Action::Ptr deep = Read(43);
    // Counts the following actions that were really parsed, by taking the first one at each step
    // until an action has none.
    std::size_t length = 0;
    for (DAL::Action::ConstPtr a = deep; !a->GetNextActions().empty(); a = a->GetNextActions()[0])
        ++length;
    // The bounds are wide on purpose: they show that reading goes well into the chain and stops
    // before its end, without tying the test to the exact limit.
    EXPECT_GT(length, 10u);
    EXPECT_LT(length, 200u);
    const std::string written = Key(deep->MakeADPObject(), "Next");
    EXPECT_NE(written.find("/URI(end)"), std::string::npos);
    // Each written action holds exactly one capital S, the one in its /S key, so counting the
    // letter counts the actions. An added key or URI with a capital S would upset the sum.
    EXPECT_EQ(std::count(written.begin(), written.end(), 'S'), 200) << "every following action";
    // Elements of a /Next array that are no action stay where they stood.
    const DAL::Action::Ptr mixed = Read(45);
    // Only the dictionary counts as an action; the number and the string are skipped in reading.
    // Because they are kept, /Next stays an array here, unlike for object 30, whose single action
    // loses its brackets.
    EXPECT_EQ(mixed->GetNextActions().size(), 1u);
    EXPECT_EQ(Key(mixed->MakeADPObject(), "Next"), "[<</Type/Action/S/URI/URI(a)>>7(junk)]");
}

TEST_F(DALActionTest, LaunchingIsNeverDone)
{
    // A program that would leave a marker if anything ran it.
    const std::string marker = m_temp / "marker";
    const std::string program = m_temp / "run.sh";
    // The script has to be able to run, hence the mode set next; otherwise a missing marker would
    // prove nothing.
    WriteFile(program, "#!/bin/sh\ntouch " + marker + "\n");
    ::chmod(program.c_str(), 0700);
    std::string& file = NewFile(ActionsFile(program));
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto launch = std::dynamic_pointer_cast<DAL::LaunchAction>(
        DAL::Action::Create(Ref<ADP::Dictionary_ActionPtr>(*core, 28), core));
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->GetFilePath(), program);
    auto link = std::make_shared<DAL::Link>(AnnotRef(*core, 90), Ref<ADP::Dictionary_PagePtr>(*core, 3), core);
    // The launch action is set on the link first and then replaced by a URI action, so reading,
    // writing and replacing it all happen before the check for the marker.
    link->SetAction(launch);
    link->SetAction(DAL::Action::Create(Ref<ADP::Dictionary_ActionPtr>(*core, 17), core));
    core->Save();
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(DALActionTest, WrittenBackThroughALinkAndSaved)
{
    // Must stay a reference: the core saves into this very string, and the qpdf check and the
    // reopening below look at it after each save. A copy would keep showing the unsaved document.
    std::string& file = NewFile(ActionsFile());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto link = std::make_shared<DAL::Link>(AnnotRef(*core, 90), Ref<ADP::Dictionary_PagePtr>(*core, 3), core);
    // All kinds go through the same link, core and file one after another, so each save also has
    // to replace the action left by the round before.
    for (unsigned n : {31u, 13u, 15u, 19u, 20u, 21u, 10u}) {
        SCOPED_TRACE(n);
        link->SetAction(DAL::Action::Create(Ref<ADP::Dictionary_ActionPtr>(*core, n), core));
        core->Save();
        ExpectQpdfClean(file, m_temp);
        auto reopened = OpenCore(file);
        // The link is a temporary that ends with this statement; the action is held by its own
        // pointer and outlives it.
        auto again =
            std::make_shared<DAL::Link>(AnnotRef(*reopened, 90), Ref<ADP::Dictionary_PagePtr>(*reopened, 3), reopened)
                ->GetAction();
        ASSERT_TRUE(again);
        // The expected type is read afresh from the source object in the core that did the saving,
        // so this also shows that the object is still readable there after the link was rewritten.
        EXPECT_EQ(again->GetType(), DAL::Action::Create(Ref<ADP::Dictionary_ActionPtr>(*core, n), core)->GetType());
    }
}

} // namespace
} // namespace CorvantaTest
