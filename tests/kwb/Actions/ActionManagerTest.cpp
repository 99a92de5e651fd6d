// The registry's construction, look-ups and tear-down, and the tool
// mappers, on the real registry.
#include "kwb/Actions/RegistryFixture.h"

#include "KWB/Actions/ExcelAction.h"
#include "KWB/Widgets/ActionGroup.h"

#include <QPointer>
#include <QSignalMapper>
#include <QSignalSpy>

#include <algorithm>

namespace Corvanta {
namespace KWB {
namespace ActionTest {
namespace {

TEST_F(RegistryTest, SingleInstance)
{
    ModeManager other;
    EXPECT_EQ(ActionManager::GetInstance(&other), m_registry);
    EXPECT_EQ(ActionManager::GetInstance(), m_registry);
    // The actions keep the first manager; 11 has none.
    EXPECT_EQ(A(0)->GetModeManager(), m_manager.get());
    EXPECT_EQ(A(11)->GetModeManager(), nullptr);
    QSignalSpy exitModes(A(11), &Action::InteractionModeChanged);
    QSignalSpy openModes(A(0), &Action::InteractionModeChanged);
    m_manager->SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_EQ(exitModes.count(), 0);
    EXPECT_EQ(openModes.count(), 1);
    other.SetInteractionMode(Mode::Busy, Sub::Busy);
    EXPECT_EQ(openModes.count(), 1);
}

TEST_F(RegistryTest, StateAfterConstruction)
{
    for (unsigned int id : {30u, 31u, 32u, 33u})
        EXPECT_TRUE(A(id)->isCheckable()) << id;
    EXPECT_TRUE(A(31)->isChecked());
    EXPECT_FALSE(A(30)->isChecked());
    EXPECT_FALSE(A(32)->isChecked());
    EXPECT_FALSE(A(33)->isChecked());
    EXPECT_FALSE(A(109)->isEnabled());
    EXPECT_EQ(A(71)->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    for (unsigned int id : {48u, 49u, 67u, 200u, 201u, 202u, 212u, 217u, 220u, 225u, 137u, 181u, 100u})
        EXPECT_TRUE(A(id)->isCheckable()) << id;
    for (unsigned int id : {0u, 47u, 50u, 119u, 136u, 182u, 203u})
        EXPECT_FALSE(A(id)->isCheckable()) << id;
    EXPECT_NE(qobject_cast<ExcelAction*>(A(72)), nullptr);
    EXPECT_EQ(qobject_cast<ExcelAction*>(A(73)), nullptr);
    // The stamp texts.
    EXPECT_EQ(A(147)->text(), "Approved");
    EXPECT_EQ(A(149)->text(), "Confidential");
    EXPECT_EQ(A(165)->text(), "Confidential");
    EXPECT_EQ(A(152)->text(), "For Comment");
    EXPECT_EQ(A(161)->text(), "Inital Here");
    EXPECT_EQ(A(164)->text(), "Aproved");
    EXPECT_EQ(A(168)->text(), "Revised");
    EXPECT_EQ(A(181)->text(), "Stamp");
    EXPECT_TRUE(A(146)->text().isEmpty());
    // Five groups, in creation order, with their members.
    const QList<ActionGroup*> groups = m_registry->findChildren<ActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(groups.size(), 5);
    const std::vector<std::vector<unsigned int>> members = {{86, 87, 88, 89, 90, 91, 92, 93, 98, 99, 100},
                                                            {},
                                                            {212, 213, 214},
                                                            {215, 216, 217},
                                                            {220, 221, 222, 223, 224, 225}};
    for (int g = 0; g < 5; ++g) {
        std::vector<unsigned int> ids;
        for (QAction* action : groups[g]->GetActions())
            ids.push_back(static_cast<Action*>(action)->GetIdentifier());
        if (g == 1) {
            EXPECT_EQ(ids.size(), 45u); // 137 to 181
            EXPECT_EQ(ids.front(), 137u);
            EXPECT_EQ(ids[1], 141u); // in creation order
            EXPECT_EQ(ids.back(), 181u);
        } else {
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids, members[g]) << "group " << g;
        }
    }
}

// A stamp unchecks a checked annotation tool through the exclusive group.
TEST_F(RegistryTest, StampUnchecksTheCheckedTool)
{
    A(141)->setChecked(true);
    A(160)->setChecked(true);
    EXPECT_FALSE(A(141)->isChecked());
    A(181)->setChecked(true);
    EXPECT_FALSE(A(160)->isChecked());
    EXPECT_TRUE(A(181)->isChecked());
}

TEST_F(RegistryTest, CreateAction)
{
    Action* old = A(5);
    Action* excel = m_registry->CreateAction(72, m_manager.get());
    EXPECT_NE(qobject_cast<ExcelAction*>(excel), nullptr);
    Action* plain = m_registry->CreateAction(5, nullptr);
    EXPECT_EQ(qobject_cast<ExcelAction*>(plain), nullptr);
    EXPECT_EQ(m_registry->GetAction(5), plain);
    EXPECT_NE(plain, old);
    EXPECT_EQ(old->parent(), m_registry); // replaced, still alive
}

// After DeleteActions nothing is filed; groups and mappers live on and the
// registry is destroyed cleanly afterwards (the sanitizer build watches).
TEST_F(RegistryTest, DeleteActions)
{
    QPointer<Action> probe = A(141);
    QPointer<QSignalMapper> mapper = m_registry->GetMapper(1);
    ASSERT_TRUE(mapper);
    m_registry->DeleteActions();
    EXPECT_FALSE(probe);
    for (unsigned int id = 0; id <= 273; ++id)
        EXPECT_EQ(m_registry->GetAction(id), nullptr) << id;
    EXPECT_TRUE(mapper);
    EXPECT_EQ(m_registry->findChildren<ActionGroup*>().size(), 5);
    for (ActionGroup* group : m_registry->findChildren<ActionGroup*>()) {
        EXPECT_TRUE(group->GetActions().empty());
        group->SetExclusive(true); // its record names dead actions only
    }
    // The mode manager tells no one now.
    m_manager->SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    m_registry->CastAnnotationSignalId(5);
    ActionManager::Destroy();
    ActionManager::Destroy(); // a second call does nothing
    EXPECT_FALSE(mapper);
    m_registry = ActionManager::GetInstance(m_manager.get());
    EXPECT_NE(m_registry->GetAction(0), nullptr); // a fresh registry
}

TEST_F(RegistryTest, Mappers)
{
    EXPECT_NE(m_registry->GetMapper(1), nullptr);
    EXPECT_NE(m_registry->GetMapper(3), nullptr);
    EXPECT_EQ(m_registry->GetMapper(0), nullptr);
    EXPECT_EQ(m_registry->GetMapper(2), nullptr);
    m_registry->MapAction(5, 2, 9); // creates group 2's mapper on demand
    ASSERT_NE(m_registry->GetMapper(2), nullptr);
    EXPECT_EQ(m_registry->GetMapper(2)->mapping(9), A(5));
    EXPECT_EQ(m_registry->GetMapper(1)->mapping(24), A(160));
    EXPECT_EQ(m_registry->GetMapper(1)->mapping(44), A(178));
    EXPECT_EQ(m_registry->GetMapper(3)->mapping(7), A(87));
    EXPECT_EQ(m_registry->GetMapper(3)->mapping(10), nullptr); // 100 is not mapped
}

// What checking and unchecking tool actions announce, in order.
TEST_F(RegistryTest, ToolSignals)
{
    enum Family { Annotation, Spreadsheet, Form };
    struct Step {
        unsigned int id;
        bool check; // setChecked(check); for form tools: trigger
    };
    struct Case {
        const char* name;
        bool mapForms;
        std::vector<Step> steps;
        Family family;
        std::vector<int> emitted;
    };
    const Case cases[] = {
        {"ellipse, then unchecked", false, {{141, true}, {141, false}}, Annotation, {5, 42}},
        {"selection, then unchecked", false, {{179, true}, {179, false}}, Annotation, {42}},
        {"a stamp", false, {{160, true}}, Annotation, {24}},
        {"delete all", false, {{178, true}}, Annotation, {44}},
        {"tool 41 and the stamp entry", false, {{177, true}, {181, true}}, Annotation, {}},
        {"ellipse replaced by ink", false, {{141, true}, {142, true}}, Annotation, {5, 42, 6}},
        {"column lines, then erase row line", false, {{89, true}, {90, true}}, Spreadsheet, {1, 10, 4}},
        {"no tool", false, {{100, false}, {100, true}}, Spreadsheet, {}},
        {"delete table, unchecked", false, {{87, true}, {87, false}}, Spreadsheet, {7, 10}},
        {"push button without mapping", false, {{115, true}}, Form, {}},
        {"push button", true, {{115, true}, {113, true}}, Form, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_manager->SetInteractionMode(Mode::PDFEdit, Sub::EditAnnotations);
        A(100)->setChecked(false); // start with no spreadsheet tool checked
        if (c.mapForms)
            m_registry->MapFormFieldActions();
        QSignalSpy annotation(m_registry, &ActionManager::AnnotationToolChanged);
        QSignalSpy spreadsheet(m_registry, &ActionManager::CustomExcelToolChanged);
        QSignalSpy form(m_registry, &ActionManager::FormFieldToolChanged);
        for (const Step& step : c.steps) {
            if (c.family == Form)
                A(step.id)->trigger();
            else
                A(step.id)->setChecked(step.check);
        }
        QSignalSpy* spies[] = {&annotation, &spreadsheet, &form};
        for (int f = 0; f < 3; ++f) {
            std::vector<int> values;
            for (const QList<QVariant>& args : *spies[f])
                values.push_back(args.at(0).toInt());
            EXPECT_EQ(values, f == c.family ? c.emitted : std::vector<int>()) << "family " << f;
        }
    }
    // Values without an action do nothing.
    QSignalSpy annotation(m_registry, &ActionManager::AnnotationToolChanged);
    QSignalSpy spreadsheet(m_registry, &ActionManager::CustomExcelToolChanged);
    m_registry->CastAnnotationSignalId(41);
    m_registry->CastAnnotationSignalId(0);
    m_registry->CastAnnotationSignalId(45);
    m_registry->CastCustomExcelConversionAction(10);
    m_registry->CastCustomExcelConversionAction(-1);
    EXPECT_EQ(annotation.count(), 0);
    EXPECT_EQ(spreadsheet.count(), 0);
    // The signal's receiver ends with the last value announced.
    CEC::Tool last = CEC::ToolNone;
    QObject::connect(m_registry, &ActionManager::CustomExcelToolChanged, [&](CEC::Tool tool) { last = tool; });
    A(89)->setChecked(true);
    A(90)->setChecked(true);
    EXPECT_EQ(last, CEC::ToolEraseRowLine);
}

// The preview toggle and the show and hide commands.
TEST_F(RegistryTest, PreviewToggle)
{
    QSignalSpy shown(A(108), &QAction::triggered);
    QSignalSpy hidden(A(107), &QAction::triggered);
    // The user checks 49: 108 runs once and 49 stays checked.
    A(49)->setChecked(true);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(hidden.count(), 0);
    EXPECT_TRUE(A(49)->isChecked());
    // 107 from elsewhere: 49 unchecked, 107 not run a second time.
    A(107)->activate(QAction::Trigger);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_FALSE(A(49)->isChecked());
    // 108 from elsewhere checks it again; the user unchecks: 107 once.
    A(108)->activate(QAction::Trigger);
    EXPECT_TRUE(A(49)->isChecked());
    EXPECT_EQ(shown.count(), 2);
    A(49)->setChecked(false);
    EXPECT_EQ(hidden.count(), 2);
    EXPECT_EQ(shown.count(), 2);
    // The toggle triggers without the mode check: 107 and 108 are disabled
    // in (ReadOnly, ReadOnly), and still run.
    EXPECT_FALSE(A(108)->isEnabled());
}

} // namespace
} // namespace ActionTest
} // namespace KWB
} // namespace Corvanta
