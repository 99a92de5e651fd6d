#pragma once
// Glyph streams for the tokenization tests, laid out with a real font's
// metrics (FreeType advances and kerning of an installed face), fed through
// the drawing base of a small test document and read back as token texts.

#include "PageModelTestSupport.h"

#include "DOD/Util/FTFace.h"
#include "converter/Layout/Tokenizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace TokenizationTest {

using namespace Corvanta::VUD;

inline bool FontFileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Advances and pair kerning of one face, in ems.
class Metrics {
public:
    Metrics(const std::string& path, const std::wstring& family)
        : m_library(std::make_shared<Corvanta::DOD::FreeType::Library>()), m_face(m_library, path)
    {
        font = std::make_shared<Font>();
        font->name = family;
        font->faceName = family;
        font->secondName = family;
        font->fontPath = std::wstring(path.begin(), path.end());
        FT_Select_Charmap(m_face.GetHandle(), FT_ENCODING_UNICODE);
    }

    double Advance(char16_t c) const
    {
        FT_Face face = m_face.GetHandle();
        if (FT_Load_Char(face, c, FT_LOAD_NO_SCALE) != 0 || face->units_per_EM == 0)
            return 0.5;
        return static_cast<double>(face->glyph->advance.x) / face->units_per_EM;
    }
    double Kerning(char16_t a, char16_t b) const
    {
        FT_Face face = m_face.GetHandle();
        FT_Vector k{};
        if (!FT_HAS_KERNING(face) ||
            FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_UNSCALED, &k) != 0)
            return 0.0;
        return static_cast<double>(k.x) / face->units_per_EM;
    }

    std::shared_ptr<Font> font;

private:
    std::shared_ptr<Corvanta::DOD::FreeType::Library> m_library;
    Corvanta::DOD::FreeType::Face m_face;
};

// How a line is set.
struct Setting {
    float size = 12.0f;
    // Extra room per glyph, in ems (negative: tight tracking).
    double tracking = 0.0;
    // Extra room after each space glyph, in ems (justified lines).
    double wordExtra = 0.0;
    // Pair kerning of the face, and kerns of at least this much (ems) for
    // the classic pairs a face without a kerning table still sets tight.
    bool kern = false;
    int z = 1;
    Color color = 0xff000000u;
};

// Lays `text` out from (x, baseline y): every character a glyph, spaces
// included; returns the x after the last glyph.
inline float Lay(std::vector<Glyph>& out, const Metrics& m, const std::u16string& text, float x, float y,
                 const Setting& s = Setting())
{
    static const std::u16string kPairs[] = {u"AV", u"VA", u"To", u"Ty", u"Wa", u"Yo", u"AT", u"TA"};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        Glyph g;
        g.uChar = c;
        g.fX = x;
        g.fY = y;
        g.fWidth = static_cast<float>(m.Advance(c) * s.size);
        g.fHeight = s.size;
        g.iZOrder = s.z;
        g.uColor = s.color;
        g.pFont = m.font.get();
        out.push_back(g);
        double step = m.Advance(c) + s.tracking;
        if (c == u' ')
            step += s.wordExtra;
        if (s.kern && i + 1 < text.size()) {
            double k = m.Kerning(c, text[i + 1]);
            const std::u16string pair{c, text[i + 1]};
            if (std::find(std::begin(kPairs), std::end(kPairs), pair) != std::end(kPairs))
                k = std::min(k, -0.08);
            step += k;
        }
        x += static_cast<float>(step * s.size);
    }
    return x;
}

// The texts of the active tokens of a page's chain, in chain order; runs of
// blanks inside a token (drawn and inferred spaces) read as one space, an
// image token as "[image]".
inline std::vector<std::u16string> ActiveTexts(const Page& page)
{
    std::vector<std::u16string> out;
    if (!page.PageTokenizer)
        return out;
    for (const Token* t = page.PageTokenizer->pFirst; t; t = t->pNext) {
        if (!t->bActive)
            continue;
        if (t->iType == Token::Image) {
            out.push_back(u"[image]");
            continue;
        }
        std::u16string text;
        for (const char16_t c : t->sText) {
            const bool blank = c == u' ' || c == u'\t' || c == 0xA0;
            if (blank && (text.empty() || text.back() == u' '))
                continue;
            text.push_back(blank ? u' ' : c);
        }
        while (!text.empty() && text.back() == u' ')
            text.pop_back();
        out.push_back(text);
    }
    return out;
}

// A one-page document whose drawing hands `glyphs` to the glyph collector
// (and `direct` straight to the tokenizer, images first), drawn for
// conversion with every token marked as selected.
class GlyphPage {
public:
    explicit GlyphPage(const Options& options = Options()) : doc({{612, 792, 0}}, options) {}

    Page& Draw(const std::vector<Glyph>& glyphs, const std::vector<TokenizerGlyph>& direct = {})
    {
        PageModelTest::PageContent content;
        content.collectorGlyphs = glyphs;
        content.tokenizerGlyphs = direct;
        doc.Drawing().contents[1] = content;
        doc.SelectAllPages();
        doc.Drawing().DrawSelectedPage(1, true, true, nullptr, Options::FormConversionControlTokens);
        doc.MarkAllSelectedTokens(1);
        return *doc.GetPage(1);
    }
    std::vector<std::u16string> Texts(const std::vector<Glyph>& glyphs, const std::vector<TokenizerGlyph>& direct = {})
    {
        return ActiveTexts(Draw(glyphs, direct));
    }

    PageModelTest::TestDocument doc;
};

inline std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::string Show(const std::vector<std::u16string>& texts)
{
    std::string out;
    for (const std::u16string& t : texts)
        out += "[" + Utf8(t) + "] ";
    return out;
}

} // namespace TokenizationTest
