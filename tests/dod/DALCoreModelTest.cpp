// A model-based random test of the document core: three pages and twelve
// form XObjects edited through the four list operations, with snapshots,
// undo with and without redo, redo, cache trimming while the test holds and
// releases contents, pages deleted through the typed document and brought
// back by undo, saves and reopening. After every step each content's
// operators and modified flag equal a simple model's; the typed document
// keeps one stream loaded at a time, so objects swap out all along.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Content/Operators.h"

#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// The fixture gives pages the object numbers 4 to 6, their content streams 7 to 9 (page number
// plus 3) and forms 10 to 21. IsPage tells pages from forms by number alone, so page numbers must
// stay below kFirstForm.
constexpr unsigned kPages[] = {4, 5, 6};
constexpr unsigned kFirstForm = 10;
constexpr unsigned kForms = 12;
constexpr std::size_t kUndo = 4;

// What undo restores of a content: the operator at each node (none for a
// place-holder) and the modified flag. Nodes themselves are never removed
// while the content lives, so their order is kept apart (Layout).
struct State {
    std::map<int, std::string> text;
    bool modified = false;
};

// Node ids in list order, place-holders included, so index i here is also index i in the content's
// operator list. It stays outside World because undo does not restore it: after an undone insert
// the id remains in order and has no text.
struct Layout {
    std::vector<int> order;
};

// One state of the whole model, copied as a unit for undo and redo. The deleted pages are part of
// it, so going back to a copy taken before a deletion brings the page back.
struct World {
    std::map<unsigned, State> contents;
    std::set<unsigned> deleted;
};

std::string Fixture()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 >>");
    b.Object(3, "<< /Producer (test) >>");
    for (unsigned p : kPages)
        b.Object(p,
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Contents " + std::to_string(p + 3) + " 0 R >>");
    for (unsigned p : kPages)
        b.Stream(p + 3, "", "q 0 0 5 5 re f Q");
    for (unsigned i = 0; i < kForms; ++i)
        b.Stream(kFirstForm + i, "/Type /XObject /Subtype /Form /BBox [0 0 9 9]", std::to_string(i) + " 0 1 1 re f");
    b.ClassicXRef("/Size " + std::to_string(kFirstForm + kForms) + " /Root 1 0 R /Info 3 0 R");
    return b.data;
}

// Runs on through all seeds, so no two nodes share an id, and an id kept in an older undo state
// cannot come to mean another node.
int g_nextNode = 0;

void Load(World& world, std::map<unsigned, Layout>& layouts, unsigned n, const std::vector<std::string>& ops)
{
    for (const std::string& op : ops) {
        layouts[n].order.push_back(++g_nextNode);
        world.contents[n].text[g_nextNode] = op;
    }
}

// Must spell the operators of Fixture the way Written prints them, with a point after whole
// numbers: "0 0 5 5 re" becomes "0. 0. 5. 5. re".
World Initial(std::map<unsigned, Layout>& layouts)
{
    World world;
    for (unsigned p : kPages)
        Load(world, layouts, p, {"q", "0. 0. 5. 5. re", "f", "Q"});
    for (unsigned i = 0; i < kForms; ++i)
        Load(world, layouts, kFirstForm + i, {std::to_string(i) + ". 0. 1. 1. re", "f"});
    return world;
}

// Builds what Written should give for the same content. Ids without a text are skipped, as
// place-holders write nothing: with order 1, 2, 3, 4 and the text of 2 erased, "q 0. 0. 5. 5. re f
// Q " becomes "q f Q ".
std::string Text(const Layout& layout, const State& state)
{
    std::string text;
    for (int id : layout.order) {
        auto it = state.text.find(id);
        if (it != state.text.end())
            text += it->second + " ";
    }
    return text;
}

bool IsPage(unsigned n)
{
    return n < kFirstForm;
}

std::string ReText(long long x)
{
    return std::to_string(x) + ". 0. 1. 1. re";
}

} // namespace

TEST_F(DALCoreTest, ContentsFollowASimpleModelThroughRandomEditsUndoTrimsAndSaves)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Gives 0 to n - 1. n must not be 0, since the unsigned n - 1 would wrap to the largest
        // value; callers rule out an empty choice first.
        const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

        std::string& file = NewFile(Fixture());
        auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{kUndo, false});
        core->TypedDocument.SetMaxLoadedLarge(1);
        std::map<unsigned, Layout> layouts;
        World world = Initial(layouts);
        std::deque<World> undo, redo;
        std::vector<DAL::Content::Ptr> held;
        // Operands made from it start at 101, above the 0 to 11 of the fixture's forms, and no
        // value comes twice under one seed, so an operator in the wrong place shows in the text.
        long long counter = 100;

        const auto key = [&](unsigned n) {
            return IsPage(n) ? core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, n))
                             : core->GetContent(Ref<ADP::Stream_XObject_FormPtr>(*core, n));
        };
        const auto exists = [&](unsigned n) {
            return IsPage(n) ? core->ContentExists(Ref<ADP::Dictionary_PagePtr>(*core, n))
                             : core->ContentExists(Ref<ADP::Stream_XObject_FormPtr>(*core, n));
        };
        // Brings the model in line with contents the core does not hold. With order 1, 2, 3, 4 and
        // 2 erased, the layout shrinks to 1, 3, 4, as a reload makes no place-holders. The undo
        // and redo states take over the present state, so in the model no held step changes such a
        // content. It must run in the same step that drops a content: once loaded again, the
        // content exists and would be passed over with its old layout.
        const auto syncDropped = [&] {
            for (auto& entry : world.contents) {
                if (exists(entry.first))
                    continue;
                // Loaded again, the content has only its operators' nodes.
                std::vector<int> live;
                for (int id : layouts[entry.first].order)
                    if (entry.second.text.count(id))
                        live.push_back(id);
                layouts[entry.first].order = live;
                entry.second.modified = false;
                for (World& w : undo)
                    w.contents[entry.first] = entry.second;
                for (World& w : redo)
                    w.contents[entry.first] = entry.second;
            }
        };
        // Contents the core does not hold are skipped, since getting them here would load them and
        // alter the cache state under test.
        const auto check = [&](int step, const char* what) {
            for (const auto& entry : world.contents) {
                if (!exists(entry.first))
                    continue;
                auto content = key(entry.first);
                ASSERT_EQ(Written(*content), Text(layouts[entry.first], entry.second))
                    << step << " " << what << " object " << entry.first;
                ASSERT_EQ(content->IsModified(), entry.second.modified)
                    << step << " " << what << " object " << entry.first;
            }
        };
        const auto liveNodes = [&](unsigned n, bool reOnly) {
            std::vector<std::size_t> live;
            const auto& order = layouts[n].order;
            const auto& text = world.contents[n].text;
            for (std::size_t i = 0; i < order.size(); ++i) {
                auto it = text.find(order[i]);
                if (it != text.end() && (!reOnly || it->second.find(" re") != std::string::npos))
                    live.push_back(i);
            }
            return live;
        };
        const auto at = [](DAL::Content& content, std::size_t i) {
            return std::next(content.GetOperatorList().begin(), static_cast<std::ptrdiff_t>(i));
        };

        for (int step = 0; step < 250; ++step) {
            // Not empty at any step: pages can be deleted but forms are not, so at least twelve
            // objects are left to pick from.
            std::vector<unsigned> editable;
            for (const auto& entry : world.contents)
                if (!world.deleted.count(entry.first))
                    editable.push_back(entry.first);
            const unsigned n = editable[pick(editable.size())];
            State& state = world.contents[n];
            const std::size_t action = pick(13);
            const char* what = "";
            bool edited = false;
            try {
                switch (action) {
                case 0:
                case 1: {
                    what = "insert";
                    auto content = key(n);
                    syncDropped();
                    auto& order = layouts[n].order;
                    const std::size_t i = pick(order.size() + 1);
                    content->InsertOperator(at(*content, i), new ADP::Content::Operator_re(++counter, 0, 1, 1));
                    order.insert(order.begin() + static_cast<std::ptrdiff_t>(i), ++g_nextNode);
                    state.text[g_nextNode] = ReText(counter);
                    state.modified = edited = true;
                    break;
                }
                case 2:
                case 3: {
                    what = "erase or replace";
                    // These positions stay right although syncDropped runs after this: by then
                    // key(n) has loaded the content, and syncDropped changes the layouts only of
                    // contents that do not exist.
                    const auto live = liveNodes(n, false);
                    if (live.empty())
                        break;
                    auto content = key(n);
                    syncDropped();
                    const std::size_t i = live[pick(live.size())];
                    if (action == 2) {
                        content->EraseOperator(at(*content, i));
                        // The id stays in the order without a text, which is the model's
                        // place-holder. A replace keeps the id and changes its text.
                        state.text.erase(layouts[n].order[i]);
                    } else {
                        content->ReplaceOperator(at(*content, i), new ADP::Content::Operator_re(++counter, 0, 1, 1));
                        state.text[layouts[n].order[i]] = ReText(counter);
                    }
                    state.modified = edited = true;
                    break;
                }
                case 4: {
                    what = "back up and change in place";
                    // Asks for rectangles alone because of the static_cast below, which is valid
                    // only for an Operator_re.
                    const auto live = liveNodes(n, true);
                    if (live.empty())
                        break;
                    auto content = key(n);
                    syncDropped();
                    const std::size_t i = live[pick(live.size())];
                    // The record has to be made while x still has its old value, or undo could not
                    // bring that value back.
                    content->BackupOperator(at(*content, i), DAL::Content::Replace);
                    static_cast<ADP::Content::Operator_re*>(*at(*content, i))->x = static_cast<double>(++counter);
                    std::string& text = state.text[layouts[n].order[i]];
                    // Swaps the first operand and keeps the rest: with counter at 131, "0. 0. 5.
                    // 5. re" becomes "131. 0. 5. 5. re". ReText would not do, as it writes 1 and 1
                    // for the size.
                    text = std::to_string(counter) + "." + text.substr(text.find(' '));
                    state.modified = edited = true;
                    break;
                }
                case 5:
                    what = "snapshot";
                    core->TakeSnapshot();
                    redo.clear();
                    undo.push_back(world);
                    if (undo.size() > kUndo)
                        undo.pop_front();
                    break;
                case 6:
                case 7:
                    what = "undo";
                    // Undo without redo rolls back a failed edit: right after
                    // its step was taken, so never with redo steps held.
                    if (undo.empty() || (action == 7 && !redo.empty()))
                        break;
                    core->Undo(action == 6);
                    // Without keep for redo the step is gone; older redo steps stay.
                    if (action == 6)
                        redo.push_back(world);
                    world = undo.back();
                    undo.pop_back();
                    break;
                case 8:
                    what = "redo";
                    if (redo.empty())
                        break;
                    core->Redo();
                    // Needs no check against kUndo. A snapshot empties redo, and an undo or redo
                    // moves at most one step from one deque to the other, so the two together hold
                    // no more than kUndo steps.
                    undo.push_back(world);
                    world = redo.back();
                    redo.pop_back();
                    break;
                case 9:
                    what = "hold or release";
                    if (!held.empty() && pick(2) == 0)
                        held.erase(held.begin() + static_cast<std::ptrdiff_t>(pick(held.size())));
                    else
                        held.push_back(key(n));
                    syncDropped();
                    break;
                case 10:
                    what = "trim";
                    core->ReleaseUnrefContent();
                    syncDropped();
                    break;
                case 11: {
                    what = "delete a page";
                    const unsigned page = kPages[pick(3)];
                    // A page is deleted only while a step is held that can bring it back. If that
                    // step later falls off at the limit, the page stays deleted in the model and
                    // saves are passed over from then on.
                    if (undo.empty() || world.deleted.count(page))
                        break;
                    core->TypedDocument.DeleteObject(Ref<ADP::Dictionary_PagePtr>(*core, page));
                    world.deleted.insert(page);
                    // A change: every redo step is void.
                    redo.clear();
                    break;
                }
                case 12: {
                    what = "save";
                    // The reopened file is asked for every page by object number, so a save is
                    // tried only while no page is deleted.
                    if (!world.deleted.empty())
                        break;
                    core->Save();
                    // A save with nothing to write keeps the undo history.
                    if (core->GetUndoSteps() == 0 && core->GetRedoSteps() == 0) {
                        undo.clear();
                        redo.clear();
                        for (auto& entry : world.contents)
                            entry.second.modified = false;
                    }
                    syncDropped();
                    // The file holds what the model shows.
                    std::string copy = file;
                    // Opened over a copy, so that reading it back cannot touch the file the tested
                    // core still works on. The loop below covers all contents, also those that
                    // check skips because the core does not hold them.
                    auto reopened = std::make_shared<DAL::Core>(Over(copy), nullptr, DAL::DocumentOptions{});
                    for (const auto& entry : world.contents) {
                        auto content =
                            IsPage(entry.first)
                                ? reopened->GetContent(Ref<ADP::Dictionary_PagePtr>(*reopened, entry.first))
                                : reopened->GetContent(Ref<ADP::Stream_XObject_FormPtr>(*reopened, entry.first));
                        ASSERT_EQ(Written(*content), Text(layouts[entry.first], entry.second))
                            << step << " reopened " << entry.first;
                    }
                    break;
                }
                }
            } catch (const Error& e) {
                std::string ids, model;
                for (auto* op : key(n)->GetOperatorList())
                    ids += std::to_string(op ? op->GetTypeId() : -1) + ",";
                model = Text(layouts[n], world.contents[n]);
                FAIL() << step << " " << what << " object " << n << ": error " << e.Code() << " " << ids << " | "
                       << model;
            }
            // Every edit voids every redo step.
            if (edited)
                redo.clear();
            check(step, what);
            // A failed ASSERT inside the lambda leaves the lambda only. Without this test the loop
            // would go on with a model and a core that already differ.
            if (HasFatalFailure())
                return;
            ASSERT_EQ(core->GetUndoSteps(), undo.size()) << step << " " << what;
            ASSERT_EQ(core->GetRedoSteps(), redo.size()) << step << " " << what;
        }
    }
}
