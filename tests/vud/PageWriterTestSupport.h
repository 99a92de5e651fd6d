#pragma once
// What the tests of the presentation and simple RTF writers share: output
// fonts on a Liberation face, tokens made by hand and linked into a chain,
// pictures that can or cannot be made, a monitor that cancels at the k-th
// question, and the count of tokens left marked.

#include "PageModelTestSupport.h"

#include "converter/Font.h"
#include "converter/Image/Image.h"
#include "converter/ProgressMonitor.h"

#include <memory>
#include <string>
#include <vector>

namespace PageModelTest {

inline Font::Ptr WriterFont(const std::wstring& face, bool bold = false, bool italic = false)
{
    static const std::string sans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    auto font = std::make_shared<Font>();
    font->name = font->faceName = font->secondName = face;
    font->fontPath = std::wstring(sans.begin(), sans.end());
    font->isBold = bold;
    font->isItalic = italic;
    return font;
}

// An active text token of one font; the box as left, top, right, bottom.
inline std::unique_ptr<Token> WriterToken(const std::u16string& text, FontID font, float left, float top, float right,
                                          float bottom, double size = 12)
{
    auto t = std::make_unique<Token>(Token::Text, left, bottom, right, top, false);
    t->sText = text;
    t->vFontIds.assign(text.size(), font);
    t->fXMax = t->fXMaxRaw = right;
    t->dFontSize = size;
    t->bActive = true;
    t->bEmpty = false;
    return t;
}

// Tokens linked into one chain in the order added, owned here.
struct TokenChain {
    std::vector<std::unique_ptr<Token>> tokens;
    Token* Add(std::unique_ptr<Token> t)
    {
        Token* raw = t.get();
        if (!tokens.empty()) {
            tokens.back()->pNext = raw;
            raw->pPrev = tokens.back().get();
        }
        tokens.push_back(std::move(t));
        return raw;
    }
    Token* First() const { return tokens.empty() ? nullptr : tokens.front().get(); }
    Token* At(std::size_t i) const { return tokens.at(i).get(); }
};

// A picture whose bitmap (4 by 4, gray) can or cannot be made.
struct TestPicture : Image {
    explicit TestPicture(bool valid) : valid(valid) {}
    std::shared_ptr<ImageConverter> GetBitmap(bool, Color, RectF*, bool, unsigned int) override
    {
        if (!valid)
            return nullptr;
        std::vector<unsigned char> pixels(4 * 4 * 3, 128);
        auto image = std::make_shared<ImageConverter>();
        image->Load(pixels.data(), 4, 4, 24, 12, false, 0, false);
        return image;
    }
    bool valid;
};

// Answers the k-th question with a cancel; notes the ranges shown and the
// step reported last.
class CancelAtMonitor : public ProgressMonitor {
public:
    explicit CancelAtMonitor(int k) : cancelAt(k) {}
    int Show(int from, int to, Message) override
    {
        ranges.push_back(to - from);
        return to - from;
    }
    void SetProgress(int step) override { last = step; }
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override { return ++asked == cancelAt; }

    int cancelAt;
    int asked = 0;
    int last = -1;
    std::vector<int> ranges;
};

// The tokens of all pages' chains that are marked selected.
inline int MarkedTokens(const Document& doc)
{
    int marked = 0;
    for (const Page::Ptr& page : doc.Pages)
        if (page->PageTokenizer)
            for (const Token* t = page->PageTokenizer->pFirst; t; t = t->pNext)
                marked += t->bActive ? 1 : 0;
    return marked;
}

} // namespace PageModelTest
