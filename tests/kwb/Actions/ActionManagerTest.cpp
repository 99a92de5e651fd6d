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

// The mode manager tells the actions in their creation order; 11 is never
// told.
TEST_F(RegistryTest, ActionsAreToldInCreationOrder)
{
    const unsigned int order[] = {
        51,  52,  53,  54,  55,  0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  82,  14,
        15,  16,  17,  18,  19,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,
        40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  56,  57,  58,  59,  61,  62,  63,  64,  65,  66,
        67,  68,  70,  20,  71,  72,  73,  74,  75,  76,  78,  79,  80,  81,  83,  84,  85,  86,  87,  88,  89,
        90,  91,  92,  93,  98,  99,  100, 95,  94,  96,  97,  101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
        111, 112, 115, 113, 114, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131,
        132, 133, 134, 135, 136, 137, 141, 138, 139, 140, 169, 142, 143, 170, 171, 144, 145, 172, 146, 173, 174,
        175, 176, 179, 180, 178, 177, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161,
        162, 163, 164, 165, 166, 167, 168, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194,
        195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215,
        216, 217, 218, 219, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 241, 242, 243, 244, 220, 221, 222,
        223, 224, 225, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262,
        263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273};
    std::vector<unsigned int> expected;
    for (unsigned int id : order)
        if (id != 11)
            expected.push_back(id);
    std::vector<unsigned int> told;
    for (unsigned int id = 0; id <= 273; ++id)
        if (Action* action = m_registry->GetAction(id))
            QObject::connect(action, &Action::InteractionModeChanged, [&told, id] { told.push_back(id); });
    m_manager->SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_EQ(told, expected);
}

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

// At exit the main controller, and with it the mode manager, goes before the
// registry: the actions lose their mode layer and the registry still goes
// cleanly.
TEST_F(RegistryTest, ModeManagerDestroyedFirst)
{
    m_manager.reset();
    EXPECT_EQ(A(1)->GetModeManager(), nullptr);
    A(1)->SetEnabled(true); // no veto left
    EXPECT_TRUE(A(1)->isEnabled());
    ActionManager::Destroy();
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
