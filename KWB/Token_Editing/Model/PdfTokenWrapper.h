#pragma once
// The application's handle on one editable token of a page (a text run, a
// vector path or an image), the base of the text and image token wrappers.
//
// It offers the content token's transformations and bounds with the same
// frames (page coordinates: PDF user space with y negated, angles with
// their sign changed, the matrix unflipped), locking and skew mapping, and
// logs under its own name. Where the wrapper differs from the content token:
// - GetTranslate, GetScale and GetSkew leave their outputs as the caller
//   passed them when the layer fails;
// - ResetPropertiesToDefaults lets the failure through as a KWB::Error
//   (after the lock is released), as does CalculateBoundingArea with
//   out-parameters.
// Each class reads through GetSkew* and CalculateBoundingArea the skew pair
// its own Skew writes: here the exchanged pair of the content token, in the
// text token wrapper the layer's own axes.

#include "KWB/Token_Editing/Model/PdfToken.h"

namespace Corvanta {
namespace KWB {

class PdfTokenWrapper : public PdfToken {
    Q_OBJECT

public:
    PdfTokenWrapper(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index, PdfDocument* document);
    ~PdfTokenWrapper() override;

    void ResetPropertiesToDefaults() override;
    void GetTranslate(qreal& x, qreal& y) const override;
    void GetScale(qreal& sx, qreal& sy) const override;
    void GetSkew(qreal& first, qreal& second) const override;

protected:
    PdfTokenWrapper(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index, PdfDocument* document,
                    const TokenLog& log);
};

} // namespace KWB
} // namespace Corvanta
