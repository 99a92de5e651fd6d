#pragma once
// A paragraph: text tokens of one page or form content grouped into rows in
// reading order. Recognition offers one token at a time
// (AddTextTokenToEnd); the paragraph takes it onto its last row when it
// stands on that row close enough after the last token, or as a new row
// when its size is close, the row distance regular and its start aligned
// with the rows above, as the tolerances of RecognizingParams say.
//
// All geometry comes from each token's placement [a b c d e f] and font
// size s: (e, f) is where its text starts, a * s its height and horizontal
// size, f + s * d its top.
//
// Recognition reads each token once, when it is offered, and keeps what it
// read (placement, size, width, characters, font); its tests compare the
// offered token with what was kept of the tokens already taken. The bounds,
// row widths and the shared properties are read from the tokens at the
// time of the call. The property setters change every token and read the
// tokens anew.
//
// A paragraph always has at least one row, every row at least one token.
// It takes no lock: callers hold the document's lock.

#include "DOD/DAL/Font.h"
#include "DOD/DAL/TextToken.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class ContentEditor;

// The tolerances and switches of paragraph recognition.
struct RecognizingParams {
    // When false (and DetectDroppedCapitals set), the content editor gives a
    // dropped capital a paragraph of its own as well.
    bool KeepDroppedCapitals = false;
    // 2 or more: the content editor drops paragraphs with fewer rows.
    std::uint8_t MinRows = 0;
    // Largest difference of effective sizes (a * s) of a new row.
    double FontSizeTolerance = 1.0;
    // Allowed growth of the row distance, a fraction of the previous one.
    double RowSpacingGrowthFactor = 0.5;
    // Largest row distance, in units of the new token's effective size.
    double RowDistanceFactor = 2.0;
    // Tolerance of the tops on one row, in units of the larger size.
    double SameRowFactor = 0.5;
    // Alignment with a single row: a fraction of the row's width.
    double SingleRowAlignFactor = 0.1;
    // Alignment with more rows, in the content's units.
    double LeftAlignTolerance = 3.0;
    // How far a token on the row may start back before the end of the last
    // one, in units of that token's effective size (a * s). Any gap forward
    // keeps the row, as pdftotext -raw keeps a line: words drawn one per
    // operator join whatever space the writer left between them; text
    // that goes back (drawn over the row, or after it in the content) does
    // not. 0.2 is the overlap at which pdftotext breaks a line.
    double HorizontalSpacingFactor = 0.2;
    // How many times larger a dropped capital is than the text after it.
    double DroppedCapitalRatio = 1.5;
    // Not 0: a token in another font than the last one starts a new
    // paragraph.
    double FontChangeBreaks = 0;
    // The content editor builds paragraphs at all.
    bool Recognize = true;
    bool DetectDroppedCapitals = true;
    bool CheckFontSize = true;
    bool CheckHorizontalSpacing = true;
    bool CheckVerticalSpacing = true;
    bool CheckLeftAlignment = true;
    // How many of the newest paragraphs a token is offered to before the
    // content editor opens a new one.
    std::uint32_t MaxParagraphsToTry = 3;
};

class Paragraph {
public:
    using Ptr = std::shared_ptr<Paragraph>;
    using ConstPtr = std::shared_ptr<const Paragraph>;
    using Row = std::vector<TextToken::Ptr>;

    // One row holding `first`. ERR_WRONG_PARAM for an empty token.
    Paragraph(Core::Ptr core, Content::Ptr content, TextToken::Ptr first);
    virtual ~Paragraph() = default;

    // Appends the token when it belongs to the paragraph; whether it did.
    // ERR_WRONG_PARAM for an empty token; the errors of the token's
    // look-ups pass out (a test failing so leaves the rows unchanged).
    bool AddTextTokenToEnd(TextToken::Ptr token, const RecognizingParams& params);

    // The tests of AddTextTokenToEnd, the offered token against the last
    // one taken (ERR_WRONG_PARAM for an empty token).
    bool IsFontChanged(TextToken::ConstPtr token) const;
    bool SameRowAsLastToken(TextToken::ConstPtr token, const RecognizingParams& params) const;
    // Starts after the last token's end, or before it by no more than
    // HorizontalSpacingFactor times the last token's effective size.
    bool IsHorizontalSpacingOk(TextToken::ConstPtr token, const RecognizingParams& params) const;
    bool IsFontSizeOk(TextToken::ConstPtr token, const RecognizingParams& params) const;
    bool IsNewVerticalSpacingOk(TextToken::ConstPtr token, const RecognizingParams& params) const;
    bool IsLeftAligned(TextToken::ConstPtr token, const RecognizingParams& params) const;
    // Tops closer than SameRowFactor times the larger effective size.
    static bool SameRow(TextToken::ConstPtr first, TextToken::ConstPtr second, const RecognizingParams& params);
    // Clears the flags of the shared properties the token does not share.
    void RefreshProperties(TextToken::ConstPtr token);

    std::uint32_t GetNumberOfRows() const;
    // ERR_OUT_OF_RANGE past the last row.
    void GetRow(std::uint32_t index, Row& row) const;
    // The first token of row 0 is one character, DroppedCapitalRatio times
    // larger than the second.
    bool HasDroppedCapital(const RecognizingParams& params) const;

    // Left, bottom, right, top: from the row starts to the row ends, from
    // the top of the first row to the baseline of the last.
    void GetBoundingRectangle(RectangleDoubles& rect) const;
    // From the start of the row's first token to the end of its last, in
    // the content's space. ERR_OUT_OF_RANGE past the last row.
    double GetRowWidthInDeviceSpace(std::uint32_t index) const;

    TextToken::Ptr GetFirstTextToken() const;
    TextToken::Ptr GetLastTextToken() const;
    // Empty with one row.
    TextToken::Ptr GetFirstTokenOfRowBeforeLastRow() const;
    // ERR_OBJECT_NOT_FOUND when a token's operator has been erased.
    void CheckTextTokens() const;

    // Whether every token has the same value; the value (of the first
    // token) only then.
    bool GetFontSize(double& size) const;
    Font::Ptr GetFont() const;
    bool GetStrokeColor(ColorModel model, ColorSpace space, std::vector<double>& components) const;
    bool GetFillColor(ColorModel model, ColorSpace space, std::vector<double>& components) const;
    // Set on every token, row by row; a token failing stops the setter,
    // the tokens before it keeping the new value.
    void SetFontSize(double size);
    void SetFont(Font::ConstPtr font);
    void SetStrokeColor(ColorModel model, ColorSpace space, const std::vector<double>& components);
    void SetFillColor(ColorModel model, ColorSpace space, const std::vector<double>& components);

private:
    friend class ContentEditor;

    // What recognition reads of a token.
    struct Facts {
        Matrix placement;
        double size = 0;
        double width = 0;
        std::uint32_t chars = 0;
        ADP::Dictionary_FontPtr font;
        // The operators that set the colours in force, when known; equal
        // operators give equal colours.
        bool coloursKnown = false;
        Token::OpIt colourOps[4];
    };
    struct Entry {
        TextToken::Ptr token;
        Facts facts;
    };

    Core::Ptr m_core;
    Content::Ptr m_content;
    std::vector<std::vector<Entry>> m_rows;
    bool m_sameSize = true;
    bool m_sameFont = true;
    bool m_sameStroke = true;
    bool m_sameFill = true;
    // The first token's colours as RGB, read once.
    mutable bool m_firstColoursRead = false;
    mutable std::vector<double> m_firstStroke, m_firstFill;

    Paragraph(Core::Ptr core, Content::Ptr content, TextToken::Ptr first, const Facts& facts);

    static Facts Read(const TextToken& token);
    static bool SameRow(const Facts& first, const Facts& second, const RecognizingParams& params);
    bool Add(const TextToken::Ptr& token, const Facts& facts, const RecognizingParams& params);
    const Entry& Last() const { return m_rows.back().back(); }
    bool FontChanged(const Facts& n) const;
    bool HorizontalSpacingOk(const Facts& n, const RecognizingParams& params) const;
    bool FontSizeOk(const Facts& n, const RecognizingParams& params) const;
    bool NewVerticalSpacingOk(const Facts& n, const RecognizingParams& params) const;
    bool LeftAligned(const Facts& n, const RecognizingParams& params) const;
    double RowWidth(std::size_t index) const;
    void Refresh(const TextToken& token, const Facts& facts);
    void ReadAll();
    static const TextToken& Checked(const TextToken::ConstPtr& token);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
