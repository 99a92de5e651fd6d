/*
 * Supplies only construction and destruction for the wrapper class; everything else is inherited
 * from PdfToken, which receives the constructor arguments unchanged.
 */
#include "KWB/Token_Editing/PdfTokenWrapper.h"

namespace Corvanta {
namespace KWB {

PdfTokenWrapper::PdfTokenWrapper(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index,
                                 PdfDocument* document)
    : PdfToken(std::move(token), type, index, document)
{
}

PdfTokenWrapper::~PdfTokenWrapper() = default;

} // namespace KWB
} // namespace Corvanta
