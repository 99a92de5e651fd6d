#include "KWB/Token_Editing/Model/VectorTokenWrapper.h"

namespace Corvanta {
namespace KWB {

VectorTokenWrapper::VectorTokenWrapper(std::shared_ptr<DOD::DAL::VectorToken> token, unsigned int index,
                                       PdfDocument* document)
    : PdfVectorToken(std::move(token), index, document,
                     VectorLog{TokenLog{"KWB/Token_Editing/vectortokenwrapper", TokenCall::kUnknownException},
                               TokenCall::kUnknownException, TokenCall::kUnknownException})
{
}

VectorTokenWrapper::~VectorTokenWrapper() = default;

} // namespace KWB
} // namespace Corvanta
