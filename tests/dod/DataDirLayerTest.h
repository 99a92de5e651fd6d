#pragma once
// A test fixture that starts the document access layer over the data
// directories a test names, and stops every start again afterwards.

#include "DOD/DAL/Initialize.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvantaTest {

class DataDirLayerTest : public ::testing::Test {
protected:
    void StartLayer(const std::vector<std::string>& dataDirs)
    {
        using namespace Corvanta::DOD;
        const Error error = DAL::Initialize(dataDirs, m_layerTemp.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                                            DAL::CS_ISO_COATED_V2, true);
        ASSERT_FALSE(error.Failed()) << GetErrorCodeName(error.Code());
    }
    void TearDown() override
    {
        while (Corvanta::DOD::DAL::IsInitialized())
            ASSERT_FALSE(Corvanta::DOD::DAL::UnInitialize().Failed());
    }

private:
    Corvanta::TestSupport::ScratchDir m_layerTemp;
};

} // namespace CorvantaTest
