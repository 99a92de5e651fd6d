#pragma once
// Text operators: BT, ET; the text state (Tc, Tw, Tz, TL, Tf, Tr, Ts); text
// positioning (Td, TD, Tm, T*); text showing (Tj, ', ", TJ).
//
// The text-showing operators keep the CTM in force where they run (filled by
// the operator list) and a second matrix with its flag that the text tokens
// fill the first time they need the text matrix times the CTM there. None of
// the three is written to the stream.

#include "DOD/ADP/Content/BareOperator.h"
#include "DOD/ADP/Content/Operator.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

using Operator_BT = BareOperator<OP_BT>;
using Operator_ET = BareOperator<OP_ET>;

// A text-state operator with one number.
template <std::int32_t Id>
class TextStateNumberOperator : public Operator {
public:
    double value = 0;

    explicit TextStateNumberOperator(double v = 0) : Operator(Id), value(v) {}
    TextStateNumberOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// Character spacing.
using Operator_Tc = TextStateNumberOperator<OP_Tc>;
// Word spacing.
using Operator_Tw = TextStateNumberOperator<OP_Tw>;
// Horizontal scaling, as written: a percentage, 100 being normal width.
using Operator_Tz = TextStateNumberOperator<OP_Tz>;
// Leading.
using Operator_TL = TextStateNumberOperator<OP_TL>;
// Text rise.
using Operator_Ts = TextStateNumberOperator<OP_Ts>;

class Operator_Tf : public Operator {
public:
    // The Font resource's key.
    std::string fontName;
    double fontSize = 0;

    Operator_Tf(std::string font = std::string(), double size = 0)
        : Operator(OP_Tf), fontName(std::move(font)), fontSize(size)
    {
    }
    Operator_Tf(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// Text rendering modes, ISO 32000-1 numbering.
enum TextRenderingMode : std::int32_t {
    TEXT_RENDER_FILL = 0,
    TEXT_RENDER_STROKE = 1,
    TEXT_RENDER_FILL_STROKE = 2,
    TEXT_RENDER_INVISIBLE = 3,
    TEXT_RENDER_FILL_CLIP = 4,
    TEXT_RENDER_STROKE_CLIP = 5,
    TEXT_RENDER_FILL_STROKE_CLIP = 6,
    TEXT_RENDER_CLIP = 7,
};

class Operator_Tr : public Operator {
public:
    std::int32_t mode = TEXT_RENDER_FILL;

    explicit Operator_Tr(std::int32_t m = TEXT_RENDER_FILL) : Operator(OP_Tr), mode(m) {}
    Operator_Tr(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// Td and TD: a move to the next line, TD also setting the leading.
template <std::int32_t Id>
class TextMoveOperator : public Operator {
public:
    double tx = 0, ty = 0;

    TextMoveOperator(double x = 0, double y = 0) : Operator(Id), tx(x), ty(y) {}
    TextMoveOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_Td = TextMoveOperator<OP_Td>;
using Operator_TD = TextMoveOperator<OP_TD>;

class Operator_Tm : public Operator {
public:
    Matrix matrix;

    explicit Operator_Tm(const Matrix& m = Matrix()) : Operator(OP_Tm), matrix(m) {}
    Operator_Tm(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_T_star = BareOperator<OP_T_star>;

// What every text-showing operator keeps besides its operands.
class TextShowingOperator : public Operator {
public:
    // The CTM where the text is shown; the operator list fills it.
    DecomposedMatrix ctm;
    // The text matrix times the CTM, valid when `tmCtmValid`; the text
    // tokens fill it.
    DecomposedMatrix tmCtm;
    bool tmCtmValid = false;

protected:
    explicit TextShowingOperator(std::int32_t typeId) : Operator(typeId) {}
};

// Tj and ': a string shown as it is, its bytes not decoded through any font.
template <std::int32_t Id>
class TextStringOperator : public TextShowingOperator {
public:
    std::string text;

    explicit TextStringOperator(std::string bytes = std::string()) : TextShowingOperator(Id), text(std::move(bytes))
    {
    }
    TextStringOperator(std::string bytes, const DecomposedMatrix& cache, bool cacheValid)
        : TextShowingOperator(Id), text(std::move(bytes))
    {
        tmCtm = cache;
        tmCtmValid = cacheValid;
    }
    TextStringOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_Tj = TextStringOperator<OP_Tj>;
using Operator_SingleQuote = TextStringOperator<OP_SingleQuote>;

class Operator_DoubleQuote : public TextShowingOperator {
public:
    double wordSpacing = 0;
    double charSpacing = 0;
    std::string text;

    Operator_DoubleQuote() : TextShowingOperator(OP_DoubleQuote) {}
    Operator_DoubleQuote(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

class Operator_TJ : public TextShowingOperator {
public:
    // One array element: a position adjustment in thousandths of text space,
    // or a string.
    class Item {
    public:
        bool isNumber = false;
        double number = 0;
        std::string text;

        explicit Item(double adjustment) : isNumber(true), number(adjustment) {}
        explicit Item(std::string bytes) : text(std::move(bytes)) {}
        // Copies the number or the text, as the flag says.
        Item(const Item& other);
        Item& operator=(const Item& other);
        Item(Item&&) noexcept = default;
        Item& operator=(Item&&) noexcept = default;
    };

    std::vector<Item> items;

    Operator_TJ() : TextShowingOperator(OP_TJ) {}
    Operator_TJ(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

extern template class TextStateNumberOperator<OP_Tc>;
extern template class TextStateNumberOperator<OP_Tw>;
extern template class TextStateNumberOperator<OP_Tz>;
extern template class TextStateNumberOperator<OP_TL>;
extern template class TextStateNumberOperator<OP_Ts>;
extern template class TextMoveOperator<OP_Td>;
extern template class TextMoveOperator<OP_TD>;
extern template class TextStringOperator<OP_Tj>;
extern template class TextStringOperator<OP_SingleQuote>;

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
