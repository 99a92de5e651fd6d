#pragma once
// The conversion selection of one document: the pages and page areas the
// user marked for conversion. It holds no selection yet; the selection
// commands fill it in.

namespace Corvanta {
namespace KWB {

class ConversionSelection {
public:
    ConversionSelection() = default;
};

} // namespace KWB
} // namespace Corvanta
