/*
 * Scales interleaved 8-bit pixels by area averaging, one axis at a time. Spans works out for each
 * target column and row which source pixels it covers and with what share. ResamplePixels applies
 * the column shares to every source row, keeps the sums as doubles, then applies the row shares
 * and rounds to bytes.
 */
#include "converter/Image/Resample.h"

#include "converter/Error.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// The source pixels one target pixel covers along one axis, with the share
// of each (the shares of one target pixel add up to 1).
struct Span {
    unsigned first = 0;
    std::vector<double> weights;
};

std::vector<Span> Spans(unsigned from, unsigned to)
{
    std::vector<Span> spans(to);
    // Source pixels per target pixel. From 5 to 2 the step is 2.5: target 0 covers 0 to 2.5 with
    // shares 0.4, 0.4, 0.2, and target 1 starts at pixel 2 with 0.2, 0.4, 0.4.
    const double step = static_cast<double>(from) / to;
    for (unsigned i = 0; i < to; ++i) {
        const double begin = i * step;
        // Held to the source's edge, which rounding in the product could pass.
        const double end = std::min(static_cast<double>(from), (i + 1) * step);
        Span& span = spans[i];
        span.first = static_cast<unsigned>(std::floor(begin));
        for (unsigned s = span.first; s < from && s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            if (covered > 0)
                span.weights.push_back(covered / step);
        }
        if (span.weights.empty()) // rounding left nothing: the nearest pixel
            span.weights.push_back(1.0);
    }
    return spans;
}

} // namespace

std::unique_ptr<unsigned char[]> ResamplePixels(const unsigned char* pixels, unsigned width, unsigned height,
                                                unsigned stride, unsigned bytes, unsigned toWidth, unsigned toHeight)
{
    if (!pixels || width == 0 || height == 0 || toWidth == 0 || toHeight == 0 || bytes == 0 ||
        stride < static_cast<unsigned long long>(width) * bytes)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::vector<Span> columns = Spans(width, toWidth);
    const std::vector<Span> rows = Spans(height, toHeight);
    const std::size_t rowBytes = static_cast<std::size_t>(toWidth) * bytes;
    std::unique_ptr<unsigned char[]> out(new unsigned char[rowBytes * toHeight]);
    // Columns first into one row of doubles per source row, then rows.
    std::vector<double> horizontal(static_cast<std::size_t>(height) * rowBytes);
    // The sums stay unrounded, so rounding happens once, at the end.
    for (unsigned y = 0; y < height; ++y) {
        const unsigned char* src = pixels + static_cast<std::size_t>(y) * stride;
        double* dst = horizontal.data() + static_cast<std::size_t>(y) * rowBytes;
        for (unsigned x = 0; x < toWidth; ++x) {
            const Span& span = columns[x];
            for (unsigned c = 0; c < bytes; ++c) {
                double sum = 0;
                for (std::size_t k = 0; k < span.weights.size(); ++k)
                    sum += span.weights[k] * src[(span.first + k) * bytes + c];
                dst[static_cast<std::size_t>(x) * bytes + c] = sum;
            }
        }
    }
    for (unsigned y = 0; y < toHeight; ++y) {
        const Span& span = rows[y];
        unsigned char* dst = out.get() + static_cast<std::size_t>(y) * rowBytes;
        // Channels need no loop here: byte i has the same column and channel in every row.
        for (std::size_t i = 0; i < rowBytes; ++i) {
            double sum = 0;
            for (std::size_t k = 0; k < span.weights.size(); ++k)
                sum += span.weights[k] * horizontal[(span.first + k) * rowBytes + i];
            // Rounds to nearest, so 10 and 21 averaged give 15.5 and then 16. The clamp catches
            // sums that floating point moves just outside 0 to 255.
            dst[i] = static_cast<unsigned char>(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return out;
}

} // namespace VUD
} // namespace Corvanta
