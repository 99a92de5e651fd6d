// Actions of real files: one Ghostscript writes from /ANN, /LNK, /OUT and
// /PUT pdfmarks (go-to explicit and named, remote go-to with /NewWindow,
// launch with /Win, URI with /IsMap, submit form with /Fields and /Flags,
// reset form, JavaScript, Named, a chain of three through /Next, /SetState,
// bookmarks, an open action and push buttons), and the links and bookmarks of the PDF
// manuals the machine holds (pdfTeX's go-to by string and URI). Each action
// read through its carrier (Link, Outline, Document, PushButton) has the kind and the
// data of qpdf's JSON dump; written back through the carrier's SetAction and
// saved, the file passes qpdf --check and every action dictionary holds the
// original's keys and values (a one-element /Next array coming back as a
// dictionary, a plain /F as a file spec naming the same file).

#include "DALAnnotationTestSupport.h"
#include "MachinePdfs.h"
#include "QpdfJson.h"

#include "DOD/ADP/Dictionary_Outline.h"
#include "DOD/DAL/Action.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Link.h"
#include "DOD/DAL/Outline.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/DAL/PushButton.h"

#include <functional>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using Qpdf::Json;

// Two showpage operators end the program because the go-to targets and {Page2} name a second page;
// entries without a page of their own land on the first. In the raw string the backslashes of
// app.alert\(1\) reach PostScript unchanged and keep the inner parentheses part of the string. The
// {send} and {clear} objects are widgets that are also their own fields, listed in {form}, and /Ff
// 65536 is the flag bit that makes them push buttons.
const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[ /Rect [10 10 50 50] /Subtype /Link /A << /S /URI /URI (http://example.com/x) /IsMap true >> /ANN pdfmark
[ /Rect [60 10 100 50] /Subtype /Link /A << /S /GoToR /F (other.pdf) /D [1 /Fit] /NewWindow true >> /ANN pdfmark
[ /Rect [110 10 150 50] /Subtype /Link /A << /S /Launch /Win << /F (notepad.exe) /O (print) /P (a.txt) >> >> /ANN pdfmark
[ /Rect [160 10 200 50] /Subtype /Link /A << /S /SubmitForm /F << /FS /URL /F (http://example.com/s) >>
  /Fields [(a) (b)] /Flags 4 >> /ANN pdfmark
[ /Rect [10 60 50 100] /Subtype /Link /A << /S /ResetForm /Fields [(a)] /Flags 1 >> /ANN pdfmark
[ /Rect [60 60 100 100] /Subtype /Link /A << /S /JavaScript /JS (app.alert\(1\)) >> /ANN pdfmark
[ /Rect [110 60 150 100] /Subtype /Link /A << /S /Named /N /NextPage >> /ANN pdfmark
[ /Rect [160 60 200 100] /Subtype /Link /A << /S /URI /URI (a) /Next << /S /URI /URI (b)
  /Next [ << /S /Named /N /FirstPage >> ] >> >> /ANN pdfmark
[ /Rect [10 110 50 150] /Subtype /Link /A << /S /SetState /T (x) >> /ANN pdfmark
[ /Rect [60 110 100 150] /Page 2 /View [/XYZ 0 100 0] /LNK pdfmark
[ /Rect [110 110 150 150] /Action << /S /GoTo /D /there >> /Subtype /Link /ANN pdfmark
[ /Dest /there /Page 2 /View [/Fit] /DEST pdfmark
[ /Title (Go) /Action /GoTo /Page 2 /View [/Fit] /OUT pdfmark
[ /Title (Web) /Action << /S /URI /URI (http://o.org) >> /OUT pdfmark
[ {Catalog} << /OpenAction << /S /GoTo /D [ {Page2} /Fit ] >> >> /PUT pdfmark
[ /_objdef {send} /Rect [200 100 260 120] /Subtype /Widget /FT /Btn /Ff 65536 /T (send) /MK << /CA (Send) >>
  /A << /S /SubmitForm /F << /FS /URL /F (http://example.com/b) >> /Fields [(send)] /Flags 4 >> /ANN pdfmark
[ /_objdef {clear} /Rect [200 130 260 150] /Subtype /Widget /FT /Btn /Ff 65536 /T (clear)
  /A << /S /ResetForm /Fields [(send)] /Next << /S /JavaScript /JS (1) >> >> /ANN pdfmark
[ /_objdef {form} /type /dict /OBJ pdfmark
[ {form} << /Fields [{send} {clear}] >> /PUT pdfmark
[ {Catalog} << /AcroForm {form} >> /PUT pdfmark
showpage showpage
)";

// qpdf's objects, references followed.
class Dump {
public:
    // The parsed tree is kept whole, and the lookups hand out references and pointers into it, so
    // results stay usable as long as the Dump lives.
    explicit Dump(const std::string& text) : m_root(Qpdf::JsonReader(text).Read())
    {
        const Json* objects = m_root.Find("qpdf");
        // Version 2 of qpdf's JSON gives "qpdf" as an array of two: a header, then the table of
        // objects. Other shapes leave m_table null, which Valid() reports.
        if (objects && objects->kind == Json::Array && objects->items.size() == 2)
            m_table = &objects->items[1];
    }
    bool Valid() const { return m_table != nullptr; }
    // Follows one reference. "4 0 R" is looked up as "obj:4 0 R" and replaced by that entry's
    // "value". What is not found, or has no "value" (a stream has "stream" instead), comes back as
    // it was given.
    const Json& Value(const Json& v) const
    {
        // A PDF string carries a "u:" or "b:" prefix in the dump, so even one reading "u:4 0 R"
        // finds no "obj:u:4 0 R" and is not taken for a reference.
        if (v.kind == Json::String && v.text.size() > 4 && v.text.compare(v.text.size() - 2, 2, " R") == 0) {
            const Json* object = m_table->Find("obj:" + v.text);
            if (object && object->Find("value"))
                return *object->Find("value");
        }
        return v;
    }
    const Json* Get(const Json& dictionary, const std::string& key) const
    {
        // Both the dictionary and the value found may be references; each is followed, so callers
        // need not care whether an entry is direct. Null means the key is absent.
        const Json* found = Value(dictionary).Find(key);
        return found ? &Value(*found) : nullptr;
    }
    // Every object "obj:N 0 R" with its value.
    std::vector<std::pair<unsigned, const Json*>> Objects() const
    {
        std::vector<std::pair<unsigned, const Json*>> out;
        for (const auto& member : m_table->members) {
            // stoul stops at the first space, so "obj:12 0 R" gives 12; the generation is dropped.
            // The trailer's entry has no "obj:" prefix and is passed over.
            if (member.first.compare(0, 4, "obj:") == 0 && member.second.Find("value"))
                out.emplace_back(static_cast<unsigned>(std::stoul(member.first.substr(4))),
                                 member.second.Find("value"));
        }
        return out;
    }
    // Dereferences without a test, so it may be called only once Valid() has held and for a dump
    // with a trailer.
    const Json& Trailer() const { return *m_table->Find("trailer")->Find("value"); }

private:
    Json m_root;
    // Points into m_root of the same object. A copied Dump would still point into the tree of its
    // source, so build it in place, as RoundTrip does.
    const Json* m_table = nullptr;
};

// qpdf's text of a string ("u:..." or "b:hex").
std::string StringOf(const Json& v)
{
    if (v.text.compare(0, 2, "u:") == 0)
        return v.text.substr(2);
    if (v.text.compare(0, 2, "b:") == 0) {
        std::string bytes;
        // Each pair of hex digits is one byte: "b:4a4b" gives "JK". The bound i + 1 keeps substr
        // from taking half a pair at the end.
        for (std::size_t i = 2; i + 1 < v.text.size(); i += 2)
            bytes += static_cast<char>(std::stoi(v.text.substr(i, 2), nullptr, 16));
        return bytes;
    }
    return v.text;
}

// Whether `after` holds every key and value of `before`, as written back.
// References are followed for the action itself and what belongs to it (the
// chain, file specs, launch parameters), and compared as references
// elsewhere (pages).
bool Holds(const Dump& a, const Json& before, const Dump& b, const Json& after, std::string& why, bool follow = true)
{
    // With follow false both sides stay as written, so "7 0 R" equals only "7 0 R". That suits
    // pages, whose object numbers must survive the save, but not a following action, which may be
    // written as a new object.
    const Json& x = follow ? a.Value(before) : before;
    const Json& y = follow ? b.Value(after) : after;
    // These two accepted changes of shape have to come before the comparison of kinds, which would
    // reject them.
    if (x.kind == Json::Array && y.kind == Json::Object && x.items.size() == 1)
        return Holds(a, x.items[0], b, y, why); // /Next of one
    // Here x is already resolved, so the name is compared as text with the /F of the file spec,
    // without following anything further.
    if (x.kind == Json::String && y.kind == Json::Object && y.Find("/F"))
        return Holds(a, x, b, *y.Find("/F"), why, false); // a plain file name
    if (x.kind != y.kind) {
        why = "kind of " + x.text + " vs " + y.text;
        return false;
    }
    switch (x.kind) {
    case Json::Object:
        // The walk goes over the keys of the original alone, so keys added on writing, such as
        // /Type, are accepted while a lost key is reported.
        for (const auto& member : x.members) {
            if (!y.Find(member.first)) {
                why = "no " + member.first;
                return false;
            }
            // Ownership is decided anew at each key. Under /D it is false, and the array case
            // hands that on to the page reference inside; under /Next it is true, so each action
            // of an array is followed.
            const bool owned = member.first == "/Next" || member.first == "/F" || member.first == "/Win";
            if (!Holds(a, member.second, b, *y.Find(member.first), why, owned)) {
                // Each level puts its key in front, so a difference deep in a chain reads as a
                // path, for example "/Next: /URI: u:a vs u:b".
                why = member.first + ": " + why;
                return false;
            }
        }
        return true;
    case Json::Array:
        if (x.items.size() != y.items.size()) {
            why = "array size";
            return false;
        }
        for (std::size_t i = 0; i < x.items.size(); ++i)
            if (!Holds(a, x.items[i], b, y.items[i], why, follow))
                return false;
        return true;
    case Json::Number:
        // Compared by value, so a different spelling of the same number is no difference.
        if (x.number != y.number)
            why = "number";
        return x.number == y.number;
    case Json::Bool:
        return x.boolean == y.boolean;
    // Names, strings and unfollowed references are compared by the text of the dump, prefix
    // included.
    default:
        if (x.text != y.text)
            why = x.text + " vs " + y.text;
        return x.text == y.text;
    }
}

// Counts the actions that follow, without the action itself, over all branches. For the program's
// chain of three, the first /Next gives 1 and its one-element array 1 more, so the result is 2.
std::size_t ChainLength(const Dump& dump, const Json& action)
{
    const Json* next = dump.Get(action, "/Next");
    if (!next)
        return 0;
    if (next->kind == Json::Array) {
        std::size_t n = 0;
        for (const Json& item : next->items)
            n += 1 + ChainLength(dump, item);
        return n;
    }
    return 1 + ChainLength(dump, *next);
}

// Must count in the same way as the overload for the dump, since ExpectData compares the two
// results.
std::size_t ChainLength(const DAL::Action& action)
{
    std::size_t n = 0;
    for (const auto& next : action.GetNextActions())
        n += 1 + ChainLength(*next);
    return n;
}

// The path a file spec in qpdf's dump names: a plain string, else /UF,
// else /F.
std::string PathOf(const Dump& dump, const Json& spec)
{
    const Json& s = dump.Value(spec);
    if (s.kind == Json::String)
        return StringOf(s);
    // The platform keys are tried last, and a spec with none of the keys gives an empty string. A
    // URL spec, << /FS /URL /F (...) >>, yields its URL here too, which is how the submit address
    // is checked.
    for (const char* key : {"/UF", "/F", "/DOS", "/Mac", "/Unix"})
        if (const Json* v = dump.Get(s, key))
            return StringOf(*v);
    return std::string();
}

// /NewWindow as the window enumerations count it.
int WindowOf(const Dump& dump, const Json& action)
{
    const Json* w = dump.Get(action, "/NewWindow");
    // True gives 0, false 1 and an absent key 2. The callers cast GetDestinationWindow() to int,
    // so reordering that enumeration breaks the comparison.
    return !w ? 2 : w->boolean ? 0 : 1;
}

// Whether the action has the kind and the data of qpdf's dump.
void ExpectData(const DAL::Action& action, const Dump& dump, const Json& json)
{
    // Kinds without an entry, such as /JavaScript, /Named and /SetState, are expected to read as
    // Other. For those, the kind and the chain length are all that is compared here; their keys
    // are covered by Holds after the save.
    static const std::map<std::string, DAL::Action::Type> kTypes = {
        {"/GoTo", DAL::Action::GoTo}, {"/GoToR", DAL::Action::RemoteGoTo},      {"/Launch", DAL::Action::Launch},
        {"/URI", DAL::Action::URI},   {"/SubmitForm", DAL::Action::SubmitForm}, {"/ResetForm", DAL::Action::ResetForm}};
    // Dereferenced at once, so the action must have an /S.
    const std::string s = dump.Get(json, "/S")->text;
    const auto type = kTypes.find(s);
    EXPECT_EQ(action.GetType(), type == kTypes.end() ? DAL::Action::Other : type->second) << s;
    EXPECT_EQ(ChainLength(action), ChainLength(dump, json));
    if (auto uri = dynamic_cast<const DAL::URIAction*>(&action)) {
        const Json* isMap = dump.Get(json, "/IsMap");
        EXPECT_EQ(uri->GetURI(), dump.Get(json, "/URI") ? StringOf(*dump.Get(json, "/URI")) : std::string());
        EXPECT_EQ(uri->IsMap(), isMap && isMap->boolean);
    } else if (auto remote = dynamic_cast<const DAL::RemoteGoToAction*>(&action)) {
        EXPECT_EQ(remote->GetFilePath(), PathOf(dump, *dump.Get(json, "/F")));
        EXPECT_EQ(static_cast<int>(remote->GetDestinationWindow()), WindowOf(dump, json));
    } else if (auto launch = dynamic_cast<const DAL::LaunchAction*>(&action)) {
        const Json* win = dump.Get(json, "/Win");
        const Json* f = dump.Get(json, "/F");
        // The program's launch action has no /F of its own, so the expected path is the
        // "notepad.exe" of /Win. One of the two must be present.
        EXPECT_EQ(launch->GetFilePath(), f ? PathOf(dump, *f) : StringOf(*dump.Get(*win, "/F")));
        EXPECT_EQ(static_cast<int>(launch->GetDestinationWindow()), WindowOf(dump, json));
        const Json* o = win ? dump.Get(*win, "/O") : nullptr;
        // Print is expected for exactly "print"; a missing /O or another word counts as Open.
        EXPECT_EQ(launch->GetWinOperation(),
                  o && StringOf(*o) == "print" ? DAL::LaunchAction::Print : DAL::LaunchAction::Open);
        const Json* p = win ? dump.Get(*win, "/P") : nullptr;
        EXPECT_EQ(launch->GetWinAppParams(), p ? StringOf(*p) : std::string());
    } else if (auto submit = dynamic_cast<const DAL::SubmitFormAction*>(&action)) {
        EXPECT_EQ(submit->GetURL(), PathOf(dump, *dump.Get(json, "/F")));
    } else if (auto goTo = dynamic_cast<const DAL::GoToAction*>(&action)) {
        // A destination has three forms in the dump: an array beginning with the page's reference,
        // a name with its slash, or a string with a prefix. The page is compared by object number
        // with generation 0, and the name after the slash is put back.
        const Json& d = *dump.Get(json, "/D");
        if (d.kind == Json::Array)
            EXPECT_EQ(std::to_string(goTo->GetDestination()->GetPage()->GetPageDictionary().GetObjNum()) + " 0 R",
                      d.items[0].text);
        else if (!d.text.empty() && d.text[0] == '/')
            EXPECT_EQ("/" + goTo->GetDestination()->GetName(), d.text);
        else
            EXPECT_EQ(goTo->GetDestination()->GetString(), StringOf(d));
    }
}

class ActionRealFilesTest : public DALAnnotationTestBase {
protected:
    void SetUp() override
    {
        DALAnnotationTestBase::SetUp();
        // A skip issued in SetUp keeps the test body from running, so the tests below may rely on
        // qpdf.
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed";
    }
    std::string JsonOf(const std::string& pdf)
    {
        // Both files are overwritten by each call. The text is read back before returning, so the
        // dump taken before the save is not disturbed by the one taken after it.
        const std::string path = m_temp / "dump.pdf";
        const std::string json = m_temp / "dump.json";
        WriteFile(path, pdf);
        TestTools::Run({"qpdf", "--json=2", "--json-key=qpdf", path, json});
        return Corvanta::TestSupport::ReadFile(json);
    }

    // Where an action is carried: a link, a bookmark, the open action, a
    // push button.
    enum Kind { LinkCarrier, OutlineCarrier, OpenCarrier, ButtonCarrier };
    // A carrier is remembered by object number because it is looked up in the dumps from before
    // and after the save; the carrier objects must therefore keep their numbers.
    struct Carrier {
        unsigned object; // 0 for the open action
        Kind kind;
    };

    // Every action of `file` read through its carrier, compared with qpdf's
    // dump, written back through the carrier and saved; then the saved file
    // checked by qpdf and each action compared with the original. The /S of
    // every action read is counted in `kinds`; false when the file carries
    // no action.
    bool RoundTrip(std::string& file, std::map<std::string, int>& kinds)
    {
        // Taken before the document is opened, because saving changes `file` itself.
        const Dump before(JsonOf(file));
        // EXPECT with a return stands in for ASSERT, which GoogleTest allows only in functions
        // returning void.
        EXPECT_TRUE(before.Valid());
        if (!before.Valid())
            return false;
        std::vector<Carrier> carriers;
        for (const auto& object : before.Objects()) {
            const Json& value = *object.second;
            // Bookmarks and links that give their target as /Dest have no /A and are not carriers.
            if (value.kind != Json::Object || !value.Find("/A"))
                continue;
            if (value.Find("/Subtype") && value.Find("/Subtype")->text == "/Link")
                carriers.push_back({object.first, LinkCarrier});
            else if (value.Find("/FT") && value.Find("/FT")->text == "/Btn" && value.Find("/Ff") &&
                     (static_cast<long long>(value.Find("/Ff")->number) & 65536))
                carriers.push_back({object.first, ButtonCarrier});
            else if (value.Find("/Title") && value.Find("/Parent"))
                carriers.push_back({object.first, OutlineCarrier});
        }
        const Json* root = before.Get(before.Trailer(), "/Root");
        // An /OpenAction may also be a destination array, which is no action and is left out.
        if (root && before.Get(*root, "/OpenAction") && before.Get(*root, "/OpenAction")->kind == Json::Object)
            carriers.push_back({0, OpenCarrier});
        if (carriers.empty())
            return false;

        DAL::Document doc(Over(file), nullptr, DAL::DocumentOptions{10, false});
        const DAL::Core::Ptr core = doc.GetCore();
        // Every link and button is built with the first page, whichever page lists it; the checks
        // concern its action, not its place.
        const ADP::Dictionary_PagePtr page1 = DAL::FindPage(core->Catalog->m_Pages, 1);
        // Serves both dumps, and gives null when the carrier's object or its /A is gone, which the
        // comparison after the save reports.
        const auto actionJson = [](const Dump& dump, const Carrier& carrier) -> const Json* {
            if (carrier.kind == OpenCarrier)
                return dump.Get(*dump.Get(dump.Trailer(), "/Root"), "/OpenAction");
            for (const auto& object : dump.Objects())
                if (object.first == carrier.object)
                    return dump.Get(*object.second, "/A");
            return nullptr;
        };
        for (const Carrier& carrier : carriers) {
            SCOPED_TRACE("carrier " + std::to_string(carrier.object));
            const Json& json = *actionJson(before, carrier);
            // Declared outside the switch so that the carrier outlives it and can take the action
            // back below. At most one is set; none means the open action.
            std::unique_ptr<DAL::Link> link;
            std::unique_ptr<DAL::Outline> outline;
            DAL::PushButton::Ptr button;
            DAL::Action::Ptr action;
            switch (carrier.kind) {
            case LinkCarrier:
                link = std::make_unique<DAL::Link>(AnnotRef(*core, carrier.object), page1, core);
                action = link->GetAction();
                break;
            case OutlineCarrier:
                outline = std::make_unique<DAL::Outline>(Ref<ADP::Dictionary_OutlinePtr>(*core, carrier.object), core);
                action = outline->GetAction();
                break;
            case OpenCarrier:
                action = doc.GetOpenAction();
                break;
            case ButtonCarrier: {
                // The same dictionary is passed as field and as widget, since the scan accepted
                // only objects holding /FT and /A together.
                const auto widget = Ref<ADP::Dictionary_InteractiveForm_FieldPtr>(*core, carrier.object);
                button = std::dynamic_pointer_cast<DAL::PushButton>(
                    DAL::Page(core, page1).CreateConcreteFormField(widget, widget));
                if (!button) {
                    ADD_FAILURE() << "no push button";
                    // Leaves the switch and goes on with the next carrier, so one failure does not
                    // hide the others.
                    continue;
                }
                action = button->GetAction();
                break;
            }
            }
            if (!action) {
                ADD_FAILURE() << "no action";
                continue;
            }
            ExpectData(*action, before, json);
            if (link)
                link->SetAction(action);
            else if (outline)
                outline->SetAction(action);
            else if (button)
                button->SetAction(action);
            else
                doc.SetOpenAction(action);
            // Counts the carried action and not those chained to it: the /JavaScript after the
            // program's second reset button action adds nothing here.
            ++kinds[before.Get(json, "/S")->text];
        }
        // One save covers all carriers, so the actions written back must also be right side by
        // side in one file.
        doc.Save();
        ExpectQpdfClean(file, m_temp);
        const Dump after(JsonOf(file));
        EXPECT_TRUE(after.Valid());
        if (!after.Valid())
            return true;
        for (const Carrier& carrier : carriers) {
            SCOPED_TRACE("carrier " + std::to_string(carrier.object));
            const Json* original = actionJson(before, carrier);
            const Json* rewritten = actionJson(after, carrier);
            if (!original || !rewritten) {
                ADD_FAILURE() << "action missing";
                continue;
            }
            std::string why;
            EXPECT_TRUE(Holds(before, *original, after, *rewritten, why)) << why;
        }
        return true;
    }
};

TEST_F(ActionRealFilesTest, CarriersReadAndWriteBackWhatQpdfSees)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is not installed";
    // A reference, not a copy: RoundTrip saves into this string and reads the result from it.
    std::string& file = NewFile(GhostscriptPdf(kProgram, "actions"));
    std::map<std::string, int> kinds;
    ASSERT_TRUE(RoundTrip(file, kinds));
    // Indexing the map adds a missing kind with count 0, so it shows up as a failed comparison
    // under its name.
    for (const char* kind :
         {"/GoTo", "/GoToR", "/Launch", "/URI", "/SubmitForm", "/ResetForm", "/JavaScript", "/Named", "/SetState"})
        EXPECT_GE(kinds[kind], 1) << kind;
    EXPECT_GE(kinds["/GoTo"], 2);       // a link's named, the open action's explicit
    EXPECT_GE(kinds["/SubmitForm"], 2); // a link's, a button's
    EXPECT_GE(kinds["/ResetForm"], 2);
}

class MachineActions : public ActionRealFilesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineActions, CarriersReadAndWriteBackWhatQpdfSees)
{
    const std::string path = GetParam();
    if (path.empty())
        GTEST_SKIP() << "no PDF files on this machine";
    std::string& file = NewFile(Corvanta::TestSupport::ReadFile(path));
    // Opening is tried on its own first, so a file the library refuses is skipped, while an error
    // thrown later in RoundTrip is not caught and fails the test.
    try {
        OpenCore(file);
    } catch (const Error& e) {
        GTEST_SKIP() << "the file does not open: " << e.Code();
    }
    std::map<std::string, int> kinds;
    // An unreadable dump also ends here, but RoundTrip has recorded its failure by then.
    if (!RoundTrip(file, kinds))
        GTEST_SKIP() << "the file carries no action";
    int total = 0;
    for (const auto& kind : kinds)
        total += kind.second;
    // Puts the count in the test report, which shows how much each file contributed.
    RecordProperty("actions", total);
}

// GoogleTest needs unique names of plain characters, so a path cannot serve as a test name
// directly and goes through PathTestName.
INSTANTIATE_TEST_SUITE_P(Machine, MachineActions, ::testing::ValuesIn(MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return PathTestName(info.param); });

} // namespace
} // namespace CorvantaTest
