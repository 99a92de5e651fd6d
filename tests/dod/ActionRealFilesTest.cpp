// Actions of a file Ghostscript writes from /ANN, /LNK, /OUT and /PUT
// pdfmarks (go-to explicit and named, remote go-to with /NewWindow, launch
// with /Win, URI with /IsMap, submit form with /Fields and /Flags, reset form,
// JavaScript, Named, a chain of three through /Next, /SetState, bookmarks and
// an open action): each read through its carrier has the kind and the data of
// qpdf's JSON dump; written back through the carrier and saved, the file
// passes qpdf --check and every action dictionary holds the original's keys
// and values (a one-element /Next array coming back as a dictionary, a plain
// /F as a file spec naming the same file).

#include "DALAnnotationTestSupport.h"
#include "QpdfJson.h"

#include "DOD/ADP/Dictionary_Outline.h"
#include "DOD/DAL/Action.h"
#include "DOD/DAL/Link.h"

#include <functional>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using Qpdf::Json;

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
showpage showpage
)";

// qpdf's objects, references followed.
class Dump {
public:
    explicit Dump(const std::string& text) : m_root(Qpdf::JsonReader(text).Read())
    {
        const Json* objects = m_root.Find("qpdf");
        if (objects && objects->kind == Json::Array && objects->items.size() == 2)
            m_table = &objects->items[1];
    }
    bool Valid() const { return m_table != nullptr; }
    const Json& Value(const Json& v) const
    {
        if (v.kind == Json::String && v.text.size() > 4 && v.text.compare(v.text.size() - 2, 2, " R") == 0) {
            const Json* object = m_table->Find("obj:" + v.text);
            if (object && object->Find("value"))
                return *object->Find("value");
        }
        return v;
    }
    const Json* Get(const Json& dictionary, const std::string& key) const
    {
        const Json* found = Value(dictionary).Find(key);
        return found ? &Value(*found) : nullptr;
    }
    // Every object "obj:N 0 R" with its value.
    std::vector<std::pair<unsigned, const Json*>> Objects() const
    {
        std::vector<std::pair<unsigned, const Json*>> out;
        for (const auto& member : m_table->members) {
            if (member.first.compare(0, 4, "obj:") == 0 && member.second.Find("value"))
                out.emplace_back(static_cast<unsigned>(std::stoul(member.first.substr(4))),
                                 member.second.Find("value"));
        }
        return out;
    }
    const Json& Trailer() const { return *m_table->Find("trailer")->Find("value"); }

private:
    Json m_root;
    const Json* m_table = nullptr;
};

// qpdf's text of a string ("u:..." or "b:hex").
std::string StringOf(const Json& v)
{
    if (v.text.compare(0, 2, "u:") == 0)
        return v.text.substr(2);
    if (v.text.compare(0, 2, "b:") == 0) {
        std::string bytes;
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
    const Json& x = follow ? a.Value(before) : before;
    const Json& y = follow ? b.Value(after) : after;
    if (x.kind == Json::Array && y.kind == Json::Object && x.items.size() == 1)
        return Holds(a, x.items[0], b, y, why); // /Next of one
    if (x.kind == Json::String && y.kind == Json::Object && y.Find("/F"))
        return Holds(a, x, b, *y.Find("/F"), why, false); // a plain file name
    if (x.kind != y.kind) {
        why = "kind of " + x.text + " vs " + y.text;
        return false;
    }
    switch (x.kind) {
    case Json::Object:
        for (const auto& member : x.members) {
            if (!y.Find(member.first)) {
                why = "no " + member.first;
                return false;
            }
            const bool owned = member.first == "/Next" || member.first == "/F" || member.first == "/Win";
            if (!Holds(a, member.second, b, *y.Find(member.first), why, owned)) {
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
        if (x.number != y.number)
            why = "number";
        return x.number == y.number;
    case Json::Bool:
        return x.boolean == y.boolean;
    default:
        if (x.text != y.text)
            why = x.text + " vs " + y.text;
        return x.text == y.text;
    }
}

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

std::size_t ChainLength(const DAL::Action& action)
{
    std::size_t n = 0;
    for (const auto& next : action.GetNextActions())
        n += 1 + ChainLength(*next);
    return n;
}

class ActionRealFilesTest : public DALAnnotationTestBase {
protected:
    void SetUp() override
    {
        DALAnnotationTestBase::SetUp();
        if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "Ghostscript or qpdf is not installed";
    }
    std::string JsonOf(const std::string& pdf)
    {
        const std::string path = m_temp / "dump.pdf";
        const std::string json = m_temp / "dump.json";
        WriteFile(path, pdf);
        TestTools::Run({"qpdf", "--json=2", "--json-key=qpdf", path, json});
        return Corvanta::TestSupport::ReadFile(json);
    }
};

TEST_F(ActionRealFilesTest, CarriersReadAndWriteBackWhatQpdfSees)
{
    const std::string ps = m_temp / "actions.ps";
    const std::string pdf = m_temp / "actions.pdf";
    WriteFile(ps, kProgram);
    ASSERT_EQ(
        TestTools::Run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite", "-o", pdf, ps}).status, 0);
    std::string& file = NewFile(Corvanta::TestSupport::ReadFile(pdf));
    const Dump before(JsonOf(file));
    ASSERT_TRUE(before.Valid());

    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    const Json& catalogJson = *before.Get(before.Trailer(), "/Root");
    // Carriers: (object, kind) with kind 0 link, 1 bookmark, 2 the open action.
    std::vector<std::pair<unsigned, int>> carriers;
    for (const auto& object : before.Objects()) {
        const Json& value = *object.second;
        if (value.kind != Json::Object || !value.Find("/A"))
            continue;
        if (value.Find("/Subtype") && value.Find("/Subtype")->text == "/Link")
            carriers.emplace_back(object.first, 0);
        else if (value.Find("/Title"))
            carriers.emplace_back(object.first, 1);
    }
    carriers.emplace_back(0, 2);
    ASSERT_GE(carriers.size(), 12u);

    const auto page1 = core->TypedDocument.GetObjectPtr(std::make_shared<COS::Object>(
        std::stoul(before.Get(*before.Get(catalogJson, "/Pages"), "/Kids")->items[0].text), 0));
    const auto actionJson = [&](const Dump& dump, const std::pair<unsigned, int>& carrier) -> const Json* {
        if (carrier.second == 2)
            return dump.Get(*dump.Get(dump.Trailer(), "/Root"), "/OpenAction");
        for (const auto& object : dump.Objects())
            if (object.first == carrier.first)
                return dump.Get(*object.second, "/A");
        return nullptr;
    };
    std::map<std::string, int> kinds;
    for (const auto& carrier : carriers) {
        SCOPED_TRACE("carrier " + std::to_string(carrier.first));
        const Json& json = *actionJson(before, carrier);
        DAL::Action::Ptr action;
        if (carrier.second == 0) {
            action = std::make_shared<DAL::Link>(AnnotRef(*core, carrier.first), ADP::Dictionary_PagePtr(page1), core)
                         ->GetAction();
        } else if (carrier.second == 1) {
            action = DAL::Action::Create(Ref<ADP::Dictionary_OutlinePtr>(*core, carrier.first)->m_A, core);
        } else {
            action = DAL::Action::Create(core->Catalog->m_OpenActionAction, core);
        }
        ASSERT_TRUE(action);
        const std::string s = before.Get(json, "/S")->text;
        ++kinds[s];
        static const std::map<std::string, DAL::Action::Type> kTypes = {{"/GoTo", DAL::Action::GoTo},
                                                                        {"/GoToR", DAL::Action::RemoteGoTo},
                                                                        {"/Launch", DAL::Action::Launch},
                                                                        {"/URI", DAL::Action::URI},
                                                                        {"/SubmitForm", DAL::Action::SubmitForm},
                                                                        {"/ResetForm", DAL::Action::ResetForm}};
        const auto type = kTypes.find(s);
        EXPECT_EQ(action->GetType(), type == kTypes.end() ? DAL::Action::Other : type->second) << s;
        EXPECT_EQ(ChainLength(*action), ChainLength(before, json));
        if (auto uri = std::dynamic_pointer_cast<DAL::URIAction>(action)) {
            EXPECT_EQ(uri->GetURI(), StringOf(*before.Get(json, "/URI")));
            EXPECT_EQ(uri->IsMap(), before.Get(json, "/IsMap") != nullptr);
        } else if (auto remote = std::dynamic_pointer_cast<DAL::RemoteGoToAction>(action)) {
            EXPECT_EQ(remote->GetFilePath(), StringOf(*before.Get(json, "/F")));
            EXPECT_EQ(remote->GetDestinationWindow(), DAL::RemoteGoToAction::NewWindow);
        } else if (auto launch = std::dynamic_pointer_cast<DAL::LaunchAction>(action)) {
            EXPECT_EQ(launch->GetFilePath(), StringOf(*before.Get(*before.Get(json, "/Win"), "/F")));
            EXPECT_EQ(launch->GetWinOperation(), DAL::LaunchAction::Print);
            EXPECT_EQ(launch->GetWinAppParams(), "a.txt");
        } else if (auto submit = std::dynamic_pointer_cast<DAL::SubmitFormAction>(action)) {
            EXPECT_EQ(submit->GetURL(), StringOf(*before.Get(*before.Get(json, "/F"), "/F")));
        } else if (auto goTo = std::dynamic_pointer_cast<DAL::GoToAction>(action)) {
            const Json& d = *before.Get(json, "/D");
            if (d.kind == Json::Array)
                EXPECT_EQ(std::to_string(goTo->GetDestination()->GetPage()->GetPageDictionary().GetObjNum()) + " 0 R",
                          d.items[0].text);
            else
                EXPECT_EQ("/" + goTo->GetDestination()->GetName(), d.text);
        }

        // Written back through the carrier.
        if (carrier.second == 0) {
            std::make_shared<DAL::Link>(AnnotRef(*core, carrier.first), ADP::Dictionary_PagePtr(page1), core)
                ->SetAction(action);
        } else if (carrier.second == 1) {
            auto outline = Ref<ADP::Dictionary_OutlinePtr>(*core, carrier.first);
            outline.MarkModified();
            outline->m_A = action->MakeADPObject();
        } else {
            core->Catalog.MarkModified();
            core->Catalog->m_OpenActionAction = action->MakeADPObject();
        }
    }
    for (const char* kind :
         {"/GoTo", "/GoToR", "/Launch", "/URI", "/SubmitForm", "/ResetForm", "/JavaScript", "/Named", "/SetState"})
        EXPECT_GE(kinds[kind], 1) << kind;

    core->Save();
    ExpectQpdfClean(file, m_temp);
    const Dump after(JsonOf(file));
    ASSERT_TRUE(after.Valid());
    for (const auto& carrier : carriers) {
        SCOPED_TRACE("carrier " + std::to_string(carrier.first));
        const Json* original = actionJson(before, carrier);
        const Json* rewritten = actionJson(after, carrier);
        ASSERT_TRUE(original && rewritten);
        std::string why;
        EXPECT_TRUE(Holds(before, *original, after, *rewritten, why)) << why;
    }
}

} // namespace
} // namespace CorvantaTest
