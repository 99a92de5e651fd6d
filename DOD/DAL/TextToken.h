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
//
// The font and text-state setters change the content so that the token sees
// the new value and every other text keeps its own: the operator that sets
// the value is rewritten when only the token uses it, otherwise a new one
// goes right before the token, and one restoring the old value right after
// it when later text would see the change. Values that are not finite are
// refused (ERR_WRONG_PARAM): they would be written as 0.

#include "DOD/DAL/Font.h"
#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/DAL/PathToken.h"
#include "DOD/DAL/VectorToken.h"

#include <functional>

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

    // --- Characters -----------------------------------------------------------

    // The bytes shown: a TJ's strings joined, numbers left out.
    Std::String GetCharCodes() const;
    std::uint32_t GetNumberOfChars() const;
    // Drops the first `index` codes of `codes`, cut with `font`.
    // ERR_WRONG_PARAM for an empty font or codes, ERR_OUT_OF_RANGE when
    // fewer codes remain.
    void LocateCharCode(ADP::Dictionary_FontPtr font, Std::String& codes, std::size_t index) const;
    std::uint16_t GetCharUCS2Code(std::uint32_t index) const;
    // In units of the font size.
    double GetCharWidth(std::uint32_t index) const;
    Util::U16String GetText() const;
    // Shows `text` encoded in the font in force instead; a TJ becomes a Tj.
    void SetText(const Util::U16String& text);
    // The extent of the run in text space, before the text matrix.
    void GetTextWidthHeight(double& width, double& height) const;
    double GetTextWidth() const;
    double GetTextHeight() const;
    // The TJ adjustment right before the character, in units of the font
    // size along the writing direction. ERR_WRONG_PARAM for an index out of
    // range (the index as the extra value).
    double GetCharDisplacement(std::uint32_t index) const;
    // Sets that adjustment, in the same unit: the TJ number written is
    // -1000 d across and 1000 d down. A Tj or a quote becomes a TJ (a quote
    // leaving its line move and spacings in front of it); text after the
    // token keeps its place. ERR_WRONG_PARAM for an index out of range (the
    // index as the extra value) or a value that is not finite.
    void SetCharDisplacement(std::uint32_t index, double displacement);
    // Every character a space or a tab (true with no characters).
    bool HasBlankText() const;

    // --- Font and text state ----------------------------------------------------

    // A new handle on the font in force. ERR_PDF_SYNTAX without a font,
    // ERR_OBJ_NOT_SUPPORTED_OPERATION for a font dictionary written directly
    // into the resources.
    Font::Ptr GetFont() const;
    // Keeps the size; the font enters the content's fonts under "F" and a
    // number. ERR_WRONG_PARAM for no font, ERR_OBJECT_NOT_FOUND for a handle
    // without a dictionary.
    void SetFont(Font::ConstPtr font);
    double GetFontSize() const;
    // Keeps the font. ERR_WRONG_PARAM for 0 or a size that is not finite.
    void SetFontSize(double size);
    // The size in force before the token, with the operator (Tf or gs) that
    // set it and the font dictionary.
    double GetFontInfo(OpIt& found) const;
    double GetFontInfo(OpIt& found, ADP::Dictionary_FontPtr& font) const;
    // An empty font keeps the font, a size of 0 the size (not both).
    void SetFontInfo(ADP::Dictionary_FontPtr font, double size);

    double GetCharSpacing() const;
    double GetTc(OpIt& found) const;
    void SetCharSpacing(double spacing);
    double GetWordSpacing() const;
    double GetTw(OpIt& found) const;
    void SetWordSpacing(double spacing);
    // In percent. ERR_WRONG_PARAM for a value <= 0.
    double GetHorScaling() const;
    double GetTh(OpIt& found) const;
    void SetHorScaling(double scaling);
    // ERR_OBJ_NOT_SUPPORTED_OPERATION with a Type 3 font in force.
    RenderingMode GetRenderingMode() const;
    ADP::Content::TextRenderingMode GetTmode(OpIt& found) const;
    // ERR_WRONG_PARAM (the mode as the extra value) outside 0 to 7.
    void SetRenderingMode(RenderingMode mode);
    double GetTextRise() const;
    double GetTrise(OpIt& found) const;
    void SetTextRise(double rise);

    // --- Shared with the content editor's single walk ---------------------------

    // The state a run of text is shown with.
    struct ShowState {
        Helpers::BasicFont::Ptr font;
        double size = 0;
        double tc = 0, tw = 0, th = 100;
    };
    // The extent of the run of a text-showing operator in text space.
    // ERR_INCONSISTENCY for another operator.
    static void RunExtent(const ADP::Content::Operator& op, const ShowState& state, double& width, double& height);
    // The adjustment before character `index` of a text-showing operator;
    // ERR_WRONG_PARAM when the elements run out first.
    static double DisplacementOf(const ADP::Content::Operator& op, const Helpers::BasicFont& font, std::uint32_t index);
    // The number of characters of `codes` and their Unicode values.
    static std::uint32_t CountChars(const Helpers::BasicFont& font, const Std::String& codes);
    static Util::U16String TextOf(const Helpers::BasicFont& font, const Std::String& codes);
    // A text box w x h at the origin of `placement`: the point on it (edges
    // included); a placement that cannot be inverted covers nothing.
    static bool InsideBox(const Matrix& placement, double w, double h, double x, double y);
    // The values the setting operators give (a " gives its own spacings).
    static double TcSetBy(const ADP::Content::Operator& op);
    static double TwSetBy(const ADP::Content::Operator& op);
    static double ThSetBy(const ADP::Content::Operator& op);
    static double TlSetBy(const ADP::Content::Operator& op);
    // The size and font a Tf or a gs with /Font sets. As GetFontInfoRel for
    // the errors.
    static double FontSetBy(const ADP::Content::Operator& op, const ADP::Dictionary_ResourcePtr& resources,
                            ADP::Dictionary_FontPtr& font);

    // --- Placement ------------------------------------------------------------

    // The placement (text matrix times CTM) read and edited; an edit writes
    // a Tm for the token and cuts it out of its line, so that the text
    // before and after it stays where it was.
    void ResetPropertiesToDefaults() override;
    void GetTransformationMatrix(Matrix& m) const override;
    void SetTransformationMatrix(const Matrix& m) override;
    double GetTranslateX() const override;
    double GetTranslateY() const override;
    void GetTranslate(double& x, double& y) const override;
    void Translate(double dx, double dy) override;
    double GetRotate() const override;
    void Rotate(const Point& pivot, double angle) override;
    double GetScaleX() const override;
    double GetScaleY() const override;
    void GetScale(double& x, double& y) const override;
    void Scale(const Point& pivot, double fx, double fy) override;
    double GetSkewX() const override;
    double GetSkewY() const override;
    void GetSkew(double& x, double& y) const override;
    void Skew(const Point& pivot, double ax, double ay) override;
    void Shear(const Point& pivot, double hx, double hy) override;
    void FlattenTransformation() override;

    using Token::GetBoundingArea;
    // A point of the content's space on the text box (edges included); a
    // placement that cannot be inverted covers nothing.
    bool IsInside(double x, double y) const override;
    void GetBoundingRectangle(RectangleDoubles& rect) const override;
    void GetBoundingArea(RectangleDoubles& rect, Matrix& m) const override;

    // Writes the placement back as a Tm for the token.
    void UpdateTMOps();
    // The first and last text-showing operators of the token's line (placed
    // from one line start) and paragraph (between BT or Tm and ET or Tm).
    // ERR_PDF_STRUCTURE when a walk leaves the content.
    OpIt GetLineFirstOp() const;
    OpIt GetLineLastOp() const;
    OpIt GetParFirstOp() const;
    OpIt GetParLastOp() const;
    // Makes the placement of the rest of the line and paragraph independent
    // of the token's operator (a Tm after it when `withTm`, else a Td).
    void ExcludeOpFromLinePar(bool withTm);

private:
    // The text matrix before `position`, with the line matrix and the
    // leading in force there.
    Matrix WalkTm(const OpIt& position, Matrix& tlm, double& tl) const;
    // The font in force before the token; ERR_PDF_SYNTAX without one.
    Helpers::BasicFont::Ptr FontInForce(double& size, ADP::Dictionary_FontPtr* dictionary = nullptr) const;
    // Records the operator, changes a copy of the placement and writes it.
    template <typename Change> void EditPlacement(const Point* pivot, Change change);
    // The common scheme of the text-state setters: `found` set `old`; the
    // new operator is made by `make`.
    void SetTextState(GSParameter bit, std::int32_t ownType, const OpIt& found, double old, double value,
                      const std::function<ADP::Content::Operator*(double)>& make,
                      const std::function<void(ADP::Content::Operator&, double)>& assign);
    // A " token's own spacing (ac when `chars`, else aw).
    void SetQuoteSpacing(bool chars, double value);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
