#pragma once
// Starts the conversion engine for a test, over the PDF library's access
// layer whose index of installed fonts the engine's font list is made from.

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace VUDTest {

class StartedEngine {
public:
    // With `resources`, the build's resource folder (the HTML script, the
    // DOCX templates) is the engine's; without, it has none.
    explicit StartedEngine(bool resources = false)
    {
        using namespace Corvanta::DOD;
        const Error dal = DAL::Initialize({CORVANTA_DATA_DIR}, m_dalTemp.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8,
                                          DAL::CS_SRGB, DAL::CS_ISO_COATED_V2, true);
        m_dalStarted = !dal.Failed();
        EXPECT_TRUE(m_dalStarted) << dal.Code();
        std::vector<std::wstring> folders;
        if (resources)
            folders.push_back(Wide(CORVANTA_DATA_DIR));
        const Corvanta::VUD::Error vud = Corvanta::VUD::Initialize(folders, Wide(m_temp.Path()), nullptr);
        m_started = !vud.Failed();
        EXPECT_TRUE(m_started) << vud.Code();
    }
    ~StartedEngine()
    {
        if (m_started) {
            EXPECT_FALSE(Corvanta::VUD::UnInitialize().Failed());
        }
        if (m_dalStarted) {
            EXPECT_FALSE(Corvanta::DOD::DAL::UnInitialize().Failed());
        }
    }
    StartedEngine(const StartedEngine&) = delete;
    StartedEngine& operator=(const StartedEngine&) = delete;

    bool Started() const { return m_started && m_dalStarted; }

    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

private:
    Corvanta::TestSupport::ScratchDir m_dalTemp;
    Corvanta::TestSupport::ScratchDir m_temp;
    bool m_dalStarted = false;
    bool m_started = false;
};

} // namespace VUDTest
