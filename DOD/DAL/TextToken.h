#pragma once
// The token of one text-showing operator (Tj, ', ", TJ) inside a text object
// of a page or form content.
//
// The token works out everything from the operators around it: the text
// state in force (character and word spacing, horizontal scaling, leading,
// font and size) by the backward search of the token base, and the text
// matrix by walking from the text object's opening BT (or the nearest Tm)
// over every string shown before the operator, advancing by the widths the
// document's font cache gives.
//
// The placement of the text (the text matrix where the text starts, times
// the CTM; for the quote operators after their move to the next line) is
// cached in the operator itself, computed by the first token made over it;
// the geometry edits change it together with the operators, so undo
// restores both.
//
// A text object that sets its font inside itself (after BT) is read from an
// empty state: no font and horizontal writing until a Tf names a font of the
// resources. Only a string shown while no font is in force is an error
// (ERR_PDF_SYNTAX).

#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/DAL/PathToken.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

class TextToken : public PathToken {
public:
    using Ptr = std::shared_ptr<TextToken>;
    using ConstPtr = std::shared_ptr<const TextToken>;

    // ERR_WRONG_PARAM (the operator's type as the extra value) when the
    // operator shows no text. Fills the operator's placement on first use.
    TextToken(Core::Ptr core, Content::Ptr content, const OpIt& keyOperator);
    ~TextToken() override = default;

    // The text matrix times the CTM, cached in the operator.
    DecomposedMatrix& GetTMCTMCacheRef();
    const DecomposedMatrix& GetTMCTMCacheRef() const;

    // The text matrix in force just before the operator at `position` runs.
    Matrix GetTm() const;
    Matrix GetTmRel(const OpIt& position) const;
    // The BT or Tm the text matrix at `position` is computed from;
    // ERR_PDF_STRUCTURE when there is none.
    OpIt GetTmInitOp() const;
    OpIt GetTmInitOpRel(const OpIt& position) const;

    // The text state in force at `position`, its own operator included;
    // `found` is the operator that set it (the list's end for the default).
    double GetTcRel(const OpIt& position, OpIt& found) const;
    double GetTwRel(const OpIt& position, OpIt& found) const;
    // Horizontal scaling in percent.
    double GetThRel(const OpIt& position, OpIt& found) const;
    double GetTlRel(const OpIt& position, OpIt& found) const;
    // The leading in force before the token's own operator.
    double GetTl(OpIt& found) const;
    // The font size in force at `position`, with its font dictionary.
    // ERR_PDF_SYNTAX when no font is set there.
    double GetFontInfoRel(const OpIt& position, OpIt& found, ADP::Dictionary_FontPtr& font) const;

    // Advances the text matrix `tm` over the codes shown with the given font
    // and state. Every step advances by at least one byte.
    static void AdjustTm(Matrix& tm, const Std::String& codes, const Helpers::BasicFont::Ptr& font, double size,
                         bool horizontal, double tc, double tw, double th);

private:
    // The text matrix before `position`, with the line matrix and the
    // leading in force there.
    Matrix WalkTm(const OpIt& position, Matrix& tlm, double& tl) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
