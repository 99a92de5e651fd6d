#pragma once
// Internal to the glyph-to-token assembly (TokenizerAssembly.cpp,
// TokenizerGlyphJoining.cpp, TokenizerGlyphStoring.cpp and
// TokenizerOverlap.cpp): the values of one glyph as the assembly's steps see
// them, and what the overlap step decides about it.

#include "converter/FontTrackers.h"
#include "converter/Layout/Tokenizer.h"

#include <string>

namespace Corvanta {
namespace VUD {

struct Tokenizer::NewGlyph {
    // The glyph's character after the font-name mappings; `c` is what is
    // stored once the glyph reaches the word-break decision.
    UCS2Char ch = 0;
    UCS2Char c = 0;
    float x = 0.0f;
    float y = 0.0f;
    // The effective width (wide enough for '%' and ')', narrow middle dots).
    float w = 0.0f;
    float h = 0.0f;
    Color color = 0;
    // The font of the glyph, held by the caller of the assembly (null
    // without font).
    const std::shared_ptr<Font>* fontHeld = nullptr;
    const std::shared_ptr<Font>& font() const
    {
        static const std::shared_ptr<Font> none;
        return fontHeld ? *fontHeld : none;
    }
    // What the page shows of the glyph across (Token::CharInk).
    float inkLeft = 0.0f;
    float inkRight = 0.0f;
    bool gridGap = false;
    bool keepSpaces = false;
    int z = 0;
    int clipId = -1;
    int r = 0;
    UCS2Char next = 0;
    // The glyph came without an advance of its own: `w` is the box its
    // font's em gives it, and the overlap step drops it when it repeats the
    // character it lies on, and never lets it rewrite a character.
    bool noAdvance = false;
    // The id of the glyph's font tracker (0 without font) and its size as a
    // whole number (0 without tracker), and the tracker itself, whose face
    // name FontName gives (the document's table keeps it).
    FontID fontId = 0;
    // Whether fontId was asked for the rich character set.
    bool fontIdRich = false;
    int S = 0;
    const FontTracker* tracker = nullptr;
    const std::wstring& FontName() const
    {
        static const std::wstring none;
        return tracker ? tracker->faceName : none;
    }
    // The face name holds "Courier" or "Console".
    bool courierName = false;
    bool consoleName = false;

    // Word-break state shared by the decision and the storing steps.
    float f = 0.0f;        // gap factor
    float s = 0.0f;        // space threshold factor
    float refH = 0.0f;     // reference height of the current token
    bool V = false;        // the glyph is raised over the token
    bool paren = false;    // a bracket after a number
    bool csValid = false;  // the size of the token's last character is known
    int cs = 0;            // that size as a whole number
    bool recorded = false; // the glyph went into a raised or lowered range
};

struct Tokenizer::OverlapOutcome {
    enum Kind { Continue, Drop, Break };
    Kind kind = Continue;
    // The receiving token is marked as drawn over `partner`.
    bool flag = false;
    Token* partner = nullptr;

    // The outcomes that end the step; each answers 1 (decided).
    int Dropped()
    {
        kind = Drop;
        return 1;
    }
    int BrokenWithoutPartner()
    {
        *this = OverlapOutcome();
        kind = Break;
        return 1;
    }
};

} // namespace VUD
} // namespace Corvanta
