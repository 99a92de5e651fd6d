#pragma once
// A fixture with the PDF-creation engine started on a private temporary
// folder inside the test's scratch folder, and helpers that look at what the
// engine leaves behind.

#include "DOD/DAL/Initialize.h"
#include "pdfcreator/Initialize.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDirTest.h"

#include "support/RunLockFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#define EXPECT_PCR_ERROR(statement, code) EXPECT_ENGINE_ERROR(Corvanta::PCR::Error, statement, code)

class PCREngineTest : public ScratchDirTest {
protected:
    void SetUp() override
    {
        ScratchDirTest::SetUp();
        m_temp = m_dir / "engine";
        std::filesystem::create_directories(m_temp);
        std::filesystem::create_directories(m_dir / "dal");
        const Corvanta::PCR::Error started = Corvanta::PCR::Initialize(L"Test", m_temp.wstring(), m_dir.wstring());
        ASSERT_FALSE(started.Failed()) << started.entries[0].description;
        // The host starts the document access layer; the engine uses it.
        const Corvanta::DOD::Error layer = Corvanta::DOD::DAL::Initialize(
            {CORVANTA_DATA_DIR}, (m_dir / "dal").string() + "/", nullptr, Corvanta::DOD::DAL::CS_GRAY_GAMMA_2_2,
            Corvanta::DOD::DAL::CS_SRGB, Corvanta::DOD::DAL::CS_ISO_COATED_V2, true);
        ASSERT_FALSE(layer.Failed()) << layer.Code();
        m_layerStarted = true;
    }
    void TearDown() override
    {
        if (m_layerStarted) {
            EXPECT_FALSE(Corvanta::DOD::DAL::UnInitialize().Failed());
        }
        Corvanta::PCR::UnInitialize();
        ScratchDirTest::TearDown();
    }

    // The names of the files in the engine's temporary folder, but for the
    // lock file the engine holds there while it runs.
    std::vector<std::string> TempFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_temp))
            if (!Corvanta::TestSupport::IsRunLockFile(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        return names;
    }

    // The standard output of an outside tool that must succeed.
    static std::string Tool(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.output;
        return r.output;
    }

    // True when this process has no child left, running or unreaped.
    static bool NoChildLeft()
    {
        int status = 0;
        return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
    }

    std::filesystem::path m_temp;
    bool m_layerStarted = false;
};
