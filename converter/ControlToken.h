#pragma once
// A token that stands for an interactive form widget of a page (a button, a
// text field or a choice field). The PDF source makes one per widget when the
// form conversion method asks for control tokens and hands it to the page's
// tokenizer, which owns it from then on; it travels with the text tokens
// through layout analysis.

#include "converter/Layout/Token.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class ControlToken : public Token {
public:
    enum Subtype : std::int32_t {
        CT_BUTTON = 1, // check box or radio button
        CT_TEXT = 2,
        CT_CHOICE = 3, // list or combo box
    };
    // The kind of widget. The member shares the type's name, so the type is
    // written `enum Subtype` below.
    enum Subtype Subtype;

    // The widget's box as left, bottom, right and top. The token is not
    // empty: layout analysis treats it as content.
    ControlToken(enum Subtype subtype, unsigned char flags, float left, float bottom, float right, float top);
    ~ControlToken() override;

    // The widget's flag bits as the PDF source derives them.
    std::uint8_t Flags;
    // For buttons, the position of the widget's parent field among the
    // distinct parents met on the page, from 1; 0 without parent.
    std::int32_t GroupNumber = 0;
    // Captions, appearance state or option texts, as the source fills them.
    std::vector<std::wstring> Texts;
};

} // namespace VUD
} // namespace Corvanta
