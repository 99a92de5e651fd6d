#pragma once
// A span generator that takes the colour of each pixel from an image
// generator and its opacity from a second generator over an 8-bit mask
// (the mask's gray value becomes the pixel's alpha; the image's own alpha is
// discarded). It owns neither generator nor the mask's span allocator; the
// allocator's buffer only grows, so no span allocates once it is large
// enough.

#include <agg_color_gray.h>
#include <agg_span_allocator.h>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

template <class ImageGenerator, class MaskGenerator> class MaskedImageSpanGenerator {
public:
    MaskedImageSpanGenerator(ImageGenerator& image, MaskGenerator& mask, agg::span_allocator<agg::gray8>& allocator)
        : m_Image(&image), m_Mask(&mask), m_Allocator(&allocator)
    {
    }

    void prepare()
    {
        m_Image->prepare();
        m_Mask->prepare();
    }

    template <class Color> void generate(Color* span, int x, int y, unsigned len)
    {
        m_Image->generate(span, x, y, len);
        agg::gray8* mask = m_Allocator->allocate(len);
        m_Mask->generate(mask, x, y, len);
        for (unsigned i = 0; i < len; ++i)
            span[i].a = typename Color::value_type(mask[i].v);
    }

private:
    ImageGenerator* m_Image;
    MaskGenerator* m_Mask;
    agg::span_allocator<agg::gray8>* m_Allocator;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
