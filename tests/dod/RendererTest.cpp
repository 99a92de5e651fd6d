// The page renderer's core on content streams written here: the pixel
// array, the render call (mapping, rotation, boxes, abort, monitor), the
// graphics state, paths, colours, clipping and the per-operator error
// record.

#include "RenderTestSupport.h"

#include "DOD/ADP/Content/Operator.h"
#include "DOD/DAL/Rendering/PixArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Rendering;
using namespace CorvantaTest;

namespace {

TEST_F(RenderTest, FillsARectangleInItsColourOverTheBackground)
{
    const Rendered r = RenderContent("1 0 0 rg 10 10 30 20 re f");
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_EQ(r.AtPage(20, 20, 0), 255);
    EXPECT_EQ(r.AtPage(20, 20, 1), 0);
    EXPECT_EQ(r.AtPage(20, 20, 2), 0);
    EXPECT_EQ(r.AtPage(60, 60, 1), 255);
}

} // namespace
