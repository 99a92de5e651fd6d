#pragma once
// The conversion engine started for the document writer's tests: a private
// resource folder holding a copy of the build's writer templates ("DOCX",
// "AutoCAD"), so that a test may remove one, and a private temporary folder
// whose leftovers a test can list.

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"
#include "converter/Util/StringConv.h"

#include "support/ScratchDir.h"

#include "support/RunLockFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace VUDTest {

class WriterEngine {
public:
    WriterEngine()
    {
        namespace fs = std::filesystem;
        for (const char* folder : {"DOCX", "AutoCAD"})
            fs::copy(std::string(CORVANTA_DATA_DIR) + "/" + folder, m_resources / folder,
                     fs::copy_options::recursive);
        using namespace Corvanta::DOD;
        m_dal = !DAL::Initialize({CORVANTA_DATA_DIR}, m_dalTemp.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                                 DAL::CS_ISO_COATED_V2, true)
                     .Failed();
        m_vud = !Corvanta::VUD::Initialize({Corvanta::VUD::ToWStr(m_resources.Path())},
                                           Corvanta::VUD::ToWStr(m_temp.Path()), nullptr)
                     .Failed();
        EXPECT_TRUE(m_dal && m_vud);
    }
    ~WriterEngine()
    {
        if (m_vud)
            Corvanta::VUD::UnInitialize();
        if (m_dal)
            Corvanta::DOD::DAL::UnInitialize();
    }
    WriterEngine(const WriterEngine&) = delete;
    WriterEngine& operator=(const WriterEngine&) = delete;

    const Corvanta::TestSupport::ScratchDir& Resources() const { return m_resources; }
    // The files the engine left in its temporary folder (not the lock file
    // it holds there while it runs).
    std::vector<std::string> TempFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_temp.Path()))
            if (entry.is_regular_file() && !Corvanta::TestSupport::IsRunLockFile(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        return names;
    }

private:
    Corvanta::TestSupport::ScratchDir m_resources, m_temp, m_dalTemp;
    bool m_dal = false, m_vud = false;
};

} // namespace VUDTest
