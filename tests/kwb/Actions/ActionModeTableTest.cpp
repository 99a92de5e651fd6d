// The per-mode action table, checked against the result it must give for
// every command in every mode key: each state is first set to the opposite
// of the expected one (or to a known value where the key must leave it
// alone), then the key is entered through the mode manager.
#include "kwb/Actions/ModeTableExpectations.h"
#include "kwb/Actions/RegistryFixture.h"

#include <QStringList>

#include <map>
#include <set>

namespace Corvanta {
namespace KWB {
namespace ActionTest {
namespace {

const std::set<unsigned int> kNeverCreated = {21, 22, 23, 60, 69, 77, 236, 237, 238, 239, 240};

TEST_F(RegistryTest, IdentifiersThatExist)
{
    int count = 0;
    for (unsigned int id = 0; id <= 300; ++id) {
        Action* action = m_registry->GetAction(id);
        const bool expected = id <= 273 && !kNeverCreated.count(id);
        EXPECT_EQ(action != nullptr, expected) << "identifier " << id;
        if (action) {
            ++count;
            EXPECT_EQ(action->GetIdentifier(), id);
            EXPECT_EQ(action->parent(), m_registry);
        }
    }
    EXPECT_EQ(count, 263);
}

// Enabled states: every command, every key.
TEST_F(RegistryTest, EnabledStateOfEveryCommandInEveryKey)
{
    const auto table = ExpectedTable();
    int behaviours = 0;
    for (const auto& entry : table)
        behaviours += IsCheckedExpectation(entry.second[0]) ? 0 : 1;
    EXPECT_EQ(behaviours + 11, 226); // 226 commands have a behaviour, 11 of them for "checked"

    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(kKeys[k].name);
        const Key& from = kKeys[(k + 4) % 9];
        m_manager->SetInteractionMode(from.mode, from.sub);
        std::map<unsigned int, bool> expected;
        for (unsigned int id = 0; id <= 273; ++id) {
            Action* action = m_registry->GetAction(id);
            if (!action)
                continue;
            const auto found = table.find(id);
            Expect e = found == table.end() ? Expect::Same : found->second[k];
            if (IsCheckedExpectation(e))
                e = Expect::Same; // the tools' enabled state is not in the table
            bool primed;
            switch (e) {
            case Expect::On:
                primed = false;
                expected[id] = true;
                break;
            case Expect::Off:
                primed = true;
                expected[id] = false;
                break;
            default:
                primed = (id + static_cast<unsigned int>(k)) % 2 == 0; // both values across keys
                expected[id] = primed;
                break;
            }
            action->QAction::setEnabled(primed);
            // In plain conversion the convert commands follow the current
            // document's selection, and without a document there is none.
            const bool convert = id == 82 || (id >= 72 && id <= 76) || (id >= 78 && id <= 81) || id == 83;
            if (convert && kKeys[k].mode == Mode::Conversion && kKeys[k].sub == Sub::Conversion)
                expected[id] = false;
        }
        m_manager->SetInteractionMode(kKeys[k].mode, kKeys[k].sub);
        for (const auto& [id, enabled] : expected)
            EXPECT_EQ(m_registry->GetAction(id)->isEnabled(), enabled) << "identifier " << id;
    }
}

// Checked states of the eleven custom spreadsheet tools, one tool at a time
// (they form one exclusive group).
TEST_F(RegistryTest, CheckedStateOfTheSpreadsheetToolsInEveryKey)
{
    const auto table = ExpectedTable();
    const unsigned int tools[] = {86, 87, 88, 89, 90, 91, 92, 93, 98, 99, 100};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(kKeys[k].name);
        const bool noToolGetsChecked = table.at(100)[k] == Expect::Checked;
        for (unsigned int tool : tools) {
            SCOPED_TRACE(tool);
            const Expect e = table.at(tool)[k];
            ASSERT_TRUE(IsCheckedExpectation(e) || e == Expect::Same);
            std::vector<bool> primes;
            if (e == Expect::Checked)
                primes = {false};
            else if (e == Expect::Unchecked)
                primes = {true};
            else if (tool == 100 || !noToolGetsChecked)
                primes = {false, true};
            else
                primes = {false}; // checking 100 unchecks the others (below)
            for (bool primed : primes) {
                const Key& from = kKeys[(k + 4) % 9];
                m_manager->SetInteractionMode(from.mode, from.sub);
                A(tool)->setChecked(primed);
                m_manager->SetInteractionMode(kKeys[k].mode, kKeys[k].sub);
                const bool want = e == Expect::Checked ? true : e == Expect::Unchecked ? false : primed;
                EXPECT_EQ(A(tool)->isChecked(), want) << "primed " << primed;
            }
        }
        if (noToolGetsChecked) {
            // The group: 100 being checked leaves no other tool checked.
            const Key& from = kKeys[(k + 4) % 9];
            m_manager->SetInteractionMode(from.mode, from.sub);
            A(100)->setChecked(false);
            A(89)->setChecked(true);
            m_manager->SetInteractionMode(kKeys[k].mode, kKeys[k].sub);
            EXPECT_TRUE(A(100)->isChecked());
            EXPECT_FALSE(A(89)->isChecked());
        }
    }
}

// Right after construction the manager is in (ReadOnly, ReadOnly), and
// every table has been applied for it.
TEST_F(RegistryTest, TablesApplyAtOnce)
{
    EXPECT_FALSE(A(1)->isEnabled());
    EXPECT_FALSE(A(2)->isEnabled());
    EXPECT_TRUE(A(3)->isEnabled());
    EXPECT_TRUE(A(100)->isChecked());
    // A program request cannot enable what the key disables, and is carried
    // out where the key holds nothing.
    A(1)->SetEnabled(true);
    EXPECT_FALSE(A(1)->isEnabled());
    m_manager->SetInteractionMode(Mode::Busy, Sub::Busy);
    A(3)->SetEnabled(false);
    EXPECT_FALSE(A(3)->isEnabled());
    A(3)->SetEnabled(true);
    EXPECT_TRUE(A(3)->isEnabled());
    // Each action holds its own copy: 1 and 2 lack the row of 12 and 13.
    m_manager->SetInteractionMode(Mode::Conversion, Sub::Snapshot);
    EXPECT_TRUE(A(1)->isEnabled());
    EXPECT_FALSE(A(12)->isEnabled());
}

} // namespace
} // namespace ActionTest
} // namespace KWB
} // namespace Corvanta
