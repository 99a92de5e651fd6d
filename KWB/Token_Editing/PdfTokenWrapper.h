#pragma once
// The base of the token wrappers the page-content editing tools work with.
// In this form it is the content token itself under another name: the same
// members, operations, locking, flipping and skew mapping.

#include "KWB/Token_Editing/PdfToken.h"

namespace Corvanta {
namespace KWB {

class PdfTokenWrapper : public PdfToken {
    Q_OBJECT

public:
    PdfTokenWrapper(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index, PdfDocument* document);
    ~PdfTokenWrapper() override;
};

} // namespace KWB
} // namespace Corvanta
