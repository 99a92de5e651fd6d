#pragma once
// The identity of an editable item of a page's content, and the tool of a
// page's token editing.

#include <QMetaType>
#include <QtGlobal>

namespace Corvanta {
namespace KWB {

// The kind of a page-content token.
enum TokenType : qint32 {
    TokenTypeText = 1,
    TokenTypeVector = 2,
    TokenTypeImage = 3,
};

// The rendering mode of text and paths (0 to 7: fill, stroke, both,
// neither, the same four also clipping) and whether a path clips (0 no,
// 1 W, 2 W*): the document access layer's numbers, passed unchanged.
using RenderingMode = qint32;
using PathMode = qint32;

// A token of one page: its kind and its index among the tokens of that kind
// in the page's content editor. Ordered by kind, then by index, both
// compared as signed numbers.
struct TokenInfo {
    TokenType type = TokenTypeText;
    qint32 index = 0;
};

inline bool operator==(const TokenInfo& a, const TokenInfo& b)
{
    return a.type == b.type && a.index == b.index;
}
inline bool operator!=(const TokenInfo& a, const TokenInfo& b)
{
    return !(a == b);
}
inline bool operator<(const TokenInfo& a, const TokenInfo& b)
{
    if (qint32(a.type) != qint32(b.type))
        return qint32(a.type) < qint32(b.type);
    return a.index < b.index;
}

// The token-editing tool of a page. A click on a selection box moves it on
// from move-and-scale to rotate, to skew and back.
enum TokenEditTool : qint32 {
    TokenEditNone = 0,
    TokenEditSelect = 1,    // a click selects the token under it, an area the tokens inside it
    TokenEditMoveScale = 2, // the box's body moves, its handles scale
    TokenEditRotate = 3,    // rotation about the pivot
    TokenEditSkew = 4,      // skew about the pivot
    // The creation tools: each gesture becomes a new path token of the page.
    TokenEditCreateLine = 5,      // a dragged straight line
    TokenEditCreateRectangle = 6, // a dragged rectangle
    TokenEditCreateEllipse = 7,   // the ellipse inscribed in a dragged rectangle
    TokenEditCreatePath = 8,      // a polyline clicked point by point
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::TokenInfo)
