#pragma once
// The vector token wrapper of the page-content editing tools: the vector
// token's path editing, hit test and bounds under this name, logging under
// its own source name.

#include "KWB/Token_Editing/Model/PdfVectorToken.h"

namespace Corvanta {
namespace KWB {

class VectorTokenWrapper : public PdfVectorToken {
public:
    VectorTokenWrapper(std::shared_ptr<DOD::DAL::VectorToken> token, unsigned int index, PdfDocument* document);
    ~VectorTokenWrapper() override;
};

} // namespace KWB
} // namespace Corvanta
