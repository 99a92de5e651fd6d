// The mode manager's requests, rules and broadcasts, the behaviour table's
// fan-out, and the mixin's registration.
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/ModeManager/ModeObjectItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Corvanta {
namespace KWB {
namespace {

using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

Mode M(quint32 value)
{
    return static_cast<Mode>(value);
}
Sub S(quint32 value)
{
    return static_cast<Sub>(value);
}

// A mode-aware object that writes "name:mode/sub" into a shared log, and
// runs an optional reaction after that.
class Recorder : public ModeObjectItem {
public:
    Recorder(ModeManager* manager, std::string name, std::vector<std::string>& log)
        : ModeObjectItem(manager), m_name(std::move(name)), m_log(log)
    {
    }
    void SetInteractionMode(const Mode& mode, const Sub& subMode) override
    {
        m_log.push_back(m_name + ":" + std::to_string(quint32(mode)) + "/" + std::to_string(quint32(subMode)));
        if (reaction)
            reaction();
    }
    std::function<void()> reaction;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST(ModeManagerTest, RequestsTable)
{
    ModeManager manager;
    EXPECT_EQ(manager.GetDocumentInteractionMode(), Mode::ReadOnly);
    EXPECT_EQ(manager.GetDocumentInteractionSubMode(), Sub::ReadOnly);

    std::vector<std::string> log;
    Recorder first(&manager, "a", log);
    Recorder second(&manager, "b", log);
    EXPECT_FALSE(manager.RegisterItem(&first)); // a second registration is ignored

    struct Step {
        Mode mode;
        Sub subMode;
        bool told; // stored pair is always the requested one here
    };
    const Step steps[] = {
        {Mode::ReadOnly, Sub::ReadOnly, false}, // the current pair again
        {Mode::NoDocument, Sub::NoDocument, true},
        {Mode::NoDocument, Sub::NoDocument, false},
        {Mode::Conversion, Sub::Conversion, true},
        {Mode::Busy, Sub::Printing, false},        // no rule for printing
        {Mode::Conversion, Sub::Conversion, true}, // the return is told
        {Mode::PDFEdit, Sub::Conversion, false},   // conversion sub-mode needs the conversion mode
        {Mode::PDFEdit, Sub::Conversion, false},   // repeated after a stored, untold pair
        {Mode::PDFEdit, Sub::EditAnnotations, true},
        {Mode::PDFEdit, Sub::VectorTokenCreation, false},
        {Mode::Conversion, Sub::NoDocument, false},
        {Mode::Conversion, Sub::Snapshot, true},
        {Mode::Conversion, Sub::CustomSpreadsheetConversion, true},
        {M(32), Sub::ReadOnly, false}, // an unknown mode is entered, but the read-only sub-mode needs ReadOnly
        {M(0), Sub::Busy, false},
        {Mode::Busy, Sub::Busy, true},
        {Mode::Busy, S(16), false},
        {Mode::Busy, S(32768), false},
        {Mode::ReadOnly, Sub::ReadOnly, true},
        {Mode::PDFEdit, Sub::EditAcroForms, true},
        {Mode::PDFEdit, Sub::EditPageContentAndLayout, true},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        log.clear();
        manager.SetInteractionMode(step.mode, step.subMode);
        EXPECT_EQ(manager.GetDocumentInteractionMode(), step.mode);
        EXPECT_EQ(manager.GetDocumentInteractionSubMode(), step.subMode);
        const std::string pair = std::to_string(quint32(step.mode)) + "/" + std::to_string(quint32(step.subMode));
        if (step.told)
            EXPECT_EQ(log, (std::vector<std::string>{"a:" + pair, "b:" + pair}));
        else
            EXPECT_TRUE(log.empty());
    }
}

TEST(ModeManagerTest, RuleLookUp)
{
    ModeManager manager;
    struct ModeCase {
        quint32 mode;
        const std::type_info& rule;
    };
    for (const ModeCase& c : {ModeCase{1, typeid(NoDocumentModeRule)}, ModeCase{2, typeid(ConversionModeRule)},
                              ModeCase{4, typeid(PDFEditModeRule)}, ModeCase{8, typeid(ReadOnlyModeRule)},
                              ModeCase{16, typeid(ReadOnlyModeRule)}, ModeCase{0, typeid(ReadOnlyModeRule)},
                              ModeCase{32, typeid(ReadOnlyModeRule)}}) {
        const std::shared_ptr<ModeRule> rule = manager.GetDocInteractionModeRule(M(c.mode));
        ASSERT_NE(rule, nullptr) << c.mode;
        EXPECT_EQ(typeid(*rule), c.rule) << c.mode;
        EXPECT_TRUE(rule->CanActivate()) << c.mode;
    }

    // Each sub-mode bit with its rule and the one mode under which the rule
    // agrees (0: no rule).
    struct SubCase {
        quint32 subMode;
        const std::type_info* rule;
        quint32 owner;
    };
    const SubCase subCases[] = {
        {1, &typeid(SnapshotSubModeRule), 2},
        {2, &typeid(ConversionSubModeRule), 2},
        {4, &typeid(CustomSpreadsheetConversionSubModeRule), 2},
        {8, nullptr, 0},
        {16, nullptr, 0},
        {32, &typeid(EditAcroFormsSubModeRule), 4},
        {64, &typeid(EditAnnotationsSubModeRule), 4},
        {128, &typeid(EditPageContentAndLayoutSubModeRule), 4},
        {256, nullptr, 0},
        {512, nullptr, 0},
        {1024, nullptr, 0},
        {2048, &typeid(NoDocumentSubModeRule), 1},
        {4096, &typeid(ReadOnlySubModeRule), 8},
        {8192, &typeid(BusySubModeRule), 16},
        {16384, nullptr, 0},
        {32768, nullptr, 0},
        {0, nullptr, 0},
    };
    for (const SubCase& c : subCases) {
        const std::shared_ptr<ModeRule> rule = manager.GetDocInteractionSubModeRule(S(c.subMode));
        if (!c.rule) {
            EXPECT_EQ(rule, nullptr) << c.subMode;
            continue;
        }
        ASSERT_NE(rule, nullptr) << c.subMode;
        EXPECT_EQ(typeid(*rule), *c.rule) << c.subMode;
        // The rule reads the manager's mode at each call.
        for (const quint32 mode : {1u, 2u, 4u, 8u, 16u, 32u}) {
            manager.SetInteractionMode(M(mode), S(16384));
            EXPECT_EQ(rule->CanActivate(), mode == c.owner) << c.subMode << " under mode " << mode;
        }
    }
}

TEST(ModeBehaviourTest, MasksFanOutToKeys)
{
    struct Case {
        unsigned modeMask, subModeMask;
        std::vector<ModeKey> keys;
    };
    const Case cases[] = {
        {2,
         7,
         {{Mode::Conversion, Sub::Snapshot},
          {Mode::Conversion, Sub::Conversion},
          {Mode::Conversion, Sub::CustomSpreadsheetConversion}}},
        {4,
         224,
         {{Mode::PDFEdit, Sub::EditAcroForms},
          {Mode::PDFEdit, Sub::EditAnnotations},
          {Mode::PDFEdit, Sub::EditPageContentAndLayout}}},
        {15, 0, {}},
        {0, 0xffffffffu, {}},
        {1, 2048, {{Mode::NoDocument, Sub::NoDocument}}},
        // bits above 16 and above 16384 are ignored
        {0xffffffe0u | 16u, 0xffff8000u | 16384u, {{Mode::Busy, Sub::Printing}}},
        {24,
         4096 | 8192,
         {{Mode::ReadOnly, Sub::ReadOnly},
          {Mode::ReadOnly, Sub::Busy},
          {Mode::Busy, Sub::ReadOnly},
          {Mode::Busy, Sub::Busy}}},
    };
    for (const Case& c : cases) {
        ModeBehaviour behaviour;
        behaviour.AddModeBehaviour(c.modeMask, c.subModeMask, "enabled", "false");
        const QList<ModeKey> keys = behaviour.GetKeys();
        EXPECT_EQ(std::vector<ModeKey>(keys.begin(), keys.end()), c.keys) << c.modeMask << "/" << c.subModeMask;
        for (const ModeKey& key : c.keys)
            EXPECT_EQ(behaviour.GetMode(key.first, key.second), (ModePropertyMap{{"enabled", "false"}}));
    }
    // Every key of the full masks: five modes times fifteen sub-mode bits.
    ModeBehaviour all;
    all.AddModeBehaviour(0xffffffffu, 0xffffffffu, "visible", "false");
    EXPECT_EQ(all.GetKeys().size(), 5 * 15);
}

TEST(ModeBehaviourTest, LaterRowsOverrideByNameAndCopiesAreIndependent)
{
    ModeBehaviour behaviour;
    behaviour.AddModeBehaviour(2, 7, "enabled", "false");
    behaviour.AddModeBehaviour(2, 7, "checked", "true");
    behaviour.AddModeBehaviour(2, 2, "enabled", "true");
    EXPECT_EQ(behaviour.GetMode(Mode::Conversion, Sub::Conversion),
              (ModePropertyMap{{"checked", "true"}, {"enabled", "true"}}));
    EXPECT_EQ(behaviour.GetMode(Mode::Conversion, Sub::Snapshot),
              (ModePropertyMap{{"checked", "true"}, {"enabled", "false"}}));
    // Exact keys only: no row for another mode with the same sub-mode.
    EXPECT_TRUE(behaviour.GetMode(Mode::PDFEdit, Sub::Conversion).isEmpty());

    ModeBehaviour copy = behaviour;
    copy.AddModeBehaviour(2, 2, "enabled", "false");
    copy.AddModeBehaviour(1, 2048, "visible", "false");
    EXPECT_EQ(behaviour.GetMode(Mode::Conversion, Sub::Conversion).value("enabled"), "true");
    EXPECT_TRUE(behaviour.GetMode(Mode::NoDocument, Sub::NoDocument).isEmpty());
    EXPECT_EQ(copy.GetMode(Mode::Conversion, Sub::Conversion).value("enabled"), "false");

    ModeBehaviour assigned;
    assigned = copy;
    copy.AddModeBehaviour(1, 2048, "visible", "true");
    EXPECT_EQ(assigned.GetMode(Mode::NoDocument, Sub::NoDocument).value("visible"), "false");
}

// A reaction that destroys or unregisters other objects, or registers new
// ones, during a broadcast.
TEST(ModeManagerTest, BroadcastSkipsObjectsGoneDuringIt)
{
    ModeManager manager;
    std::vector<std::string> log;
    auto first = std::make_unique<Recorder>(&manager, "a", log);
    auto doomed = std::make_unique<Recorder>(&manager, "b", log);
    auto unregistered = std::make_unique<Recorder>(&manager, "c", log);
    auto last = std::make_unique<Recorder>(&manager, "d", log);
    std::unique_ptr<Recorder> late;
    first->reaction = [&] {
        doomed.reset(); // unregisters itself in its destructor
        EXPECT_TRUE(manager.UnregisterItem(unregistered.get()));
        // A new object, possibly at the freed address, joins during the
        // broadcast: it is told only at the next change.
        late = std::make_unique<Recorder>(&manager, "late", log);
        first->reaction = nullptr;
    };
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1/2048", "d:1/2048"}));

    log.clear();
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2/2", "d:2/2", "late:2/2"}));
    EXPECT_FALSE(manager.UnregisterItem(unregistered.get()));
}

// An object that destroys itself in its reaction; the ones after it are
// still told.
TEST(ModeManagerTest, ObjectDestroyingItselfDuringBroadcast)
{
    ModeManager manager;
    std::vector<std::string> log;
    Recorder first(&manager, "a", log);
    auto* self = new Recorder(&manager, "self", log);
    self->reaction = [self] { delete self; };
    Recorder last(&manager, "z", log);
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1/2048", "self:1/2048", "z:1/2048"}));
}

// A reaction that moves the manager again: every object ends with the pair
// the manager holds, told last.
TEST(ModeManagerTest, RequestDuringBroadcast)
{
    ModeManager manager;
    std::vector<std::string> log;
    Recorder first(&manager, "a", log);
    Recorder mover(&manager, "m", log);
    Recorder last(&manager, "z", log);
    mover.reaction = [&] {
        mover.reaction = nullptr;
        manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    };
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_EQ(manager.GetDocumentInteractionMode(), Mode::Conversion);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1/2048", "m:1/2048", "a:2/2", "m:2/2", "z:2/2", "z:2/2"}));
}

TEST(ModeObjectItemTest, RegistrationAndBehaviour)
{
    ModeManager manager;
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    std::vector<std::string> log;

    // Registering does not apply the current mode; a behaviour set while a
    // manager is present does, once.
    Recorder item(&manager, "item", log);
    EXPECT_EQ(item.GetModeManager(), &manager);
    EXPECT_TRUE(log.empty());
    ModeBehaviour behaviour;
    behaviour.AddModeBehaviour(2, 2, "enabled", "false");
    item.SetModeBehaviour(behaviour);
    EXPECT_EQ(log, (std::vector<std::string>{"item:2/2"}));
    EXPECT_EQ(item.GetModeBehaviour().GetMode(Mode::Conversion, Sub::Conversion).value("enabled"), "false");

    // Without a manager: nothing is applied, nothing is ever told.
    log.clear();
    Recorder loose(nullptr, "loose", log);
    loose.SetModeBehaviour(behaviour);
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_EQ(log, (std::vector<std::string>{"item:1/2048"}));

    // SetModeManager tells the current pair at once but does not register.
    log.clear();
    loose.SetModeManager(&manager);
    EXPECT_EQ(log, (std::vector<std::string>{"loose:1/2048"}));
    log.clear();
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    EXPECT_EQ(log, (std::vector<std::string>{"item:2/2"}));
    EXPECT_FALSE(manager.UnregisterItem(&loose));

    // A destroyed object is no longer told.
    log.clear();
    {
        Recorder brief(&manager, "brief", log);
    }
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_EQ(log, (std::vector<std::string>{"item:1/2048"}));
}

// An object given to another manager stays registered with its first one
// and leaves it when destroyed; a manager destroyed first detaches it.
TEST(ModeObjectItemTest, ManagersAndObjectsEndInEitherOrder)
{
    std::vector<std::string> log;
    auto first = std::make_unique<ModeManager>();
    ModeManager second;
    {
        Recorder moved(first.get(), "moved", log);
        moved.SetModeManager(&second);
        log.clear();
        first->SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
        EXPECT_EQ(log, (std::vector<std::string>{"moved:1/2048"}));
    }
    log.clear();
    first->SetInteractionMode(Mode::Conversion, Sub::Conversion); // nobody left to tell
    EXPECT_TRUE(log.empty());

    Recorder outliving(first.get(), "outliving", log);
    first.reset();
    EXPECT_EQ(outliving.GetModeManager(), nullptr);
    outliving.SetModeBehaviour(ModeBehaviour()); // no manager: nothing applied
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace KWB
} // namespace Corvanta
