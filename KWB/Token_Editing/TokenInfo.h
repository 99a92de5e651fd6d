#pragma once
// The identity of an editable item of a page's content, and the values the
// token-editing parts of a page exchange: the tool of a page and the record
// that describes a new selection.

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
};

// What a new selection holds: the transformation of its one token (angles in
// radians), or nothing (isValid false, all numbers 0) for several tokens.
struct TokenTransformationData {
    double translateX = 0;
    double translateY = 0;
    double rotation = 0;
    double scaleX = 0;
    double scaleY = 0;
    double skewX = 0;
    double skewY = 0;
    bool isValid = false;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::TokenInfo)
Q_DECLARE_METATYPE(Corvanta::KWB::TokenTransformationData)
