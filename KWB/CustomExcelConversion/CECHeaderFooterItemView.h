#pragma once
// The header or footer band of a page in the custom spreadsheet mode.
//
// Placeholder: the band's edges can be set and are not drawn; the custom
// spreadsheet page editing fills it in place.

namespace Corvanta {
namespace KWB {

class CECHeaderFooterItemView {
public:
    // The top edge of a footer band, the bottom edge of a header band.
    void SetTop(double) {}
    void SetBottom(double) {}
};

} // namespace KWB
} // namespace Corvanta
