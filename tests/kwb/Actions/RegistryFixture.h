#pragma once
// A fresh action registry bound to a mode manager of the test's own, torn
// down after each test (the registry is a process-wide singleton).

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/ModeManager/ModeManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace ActionTest {

using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ActionManager::Destroy();
        m_manager = std::make_unique<ModeManager>();
        m_registry = ActionManager::GetInstance(m_manager.get());
    }
    void TearDown() override
    {
        ActionManager::Destroy();
        m_manager.reset();
    }

    Action* A(unsigned int id) const
    {
        Action* action = m_registry->GetAction(id);
        EXPECT_NE(action, nullptr) << "action " << id;
        return action;
    }

    std::unique_ptr<ModeManager> m_manager;
    ActionManager* m_registry = nullptr;
};

} // namespace ActionTest
} // namespace KWB
} // namespace Corvanta
