#pragma once
// The render switches of every picture the application draws of a page or
// of a field on it (the page view, the field pictures over it, thumbnails,
// printing): strokes adjusted to whole pixels, so that rules, borders and
// check-box outlines look sharp and dark as other readers draw them.

#include "DOD/DAL/Rendering/RenderingOptions.h"

namespace Corvanta {
namespace KWB {

inline DOD::DAL::Rendering::RenderingOptions PageRenderingOptions()
{
    DOD::DAL::Rendering::RenderingOptions options;
    options.StrokeAdjustment = true;
    return options;
}

} // namespace KWB
} // namespace Corvanta
