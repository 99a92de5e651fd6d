#pragma once
// The HTML writer: one object converts the selected pages of a conversion
// document into one HTML file.
//
// Every selected page becomes an absolutely positioned, bordered division of
// the page's size, centred and stacked below the previous one. Inside lie a
// JPEG of the page background (what the page draws outside its converted
// text), the page's vector shapes as calls of the drawing script
// "wz_jsgraphics.js" (when LinesToRTF is on), the page's pictures (unless
// they go to the background) and one positioned division per text token,
// styled by CSS classes made from the document's output fonts ("cls_002").
// Pictures and a copy of the script go into the companion folder: the HTML
// file's stem followed by "_files", beside it.
//
// The whole conversion runs in the constructor. With an empty path the HTML
// is built in memory (no pictures, no folder, no script copy). A failed or
// cancelled conversion leaves no HTML file (the companion folder and what was
// saved into it stay); a failed write or close is ERR_FILE_IO. Text, link
// targets and file names are escaped for HTML; a background picture is
// referred to only when this conversion wrote it.
//
// Numbers go out in the "C" locale: one decimal in the style block, two in
// the body; page units are written as CSS pixels.

#include "converter/Page.h"
#include "converter/StringTypes.h"
#include "converter/Types.h"
#include "converter/Util/File.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;
class Token;

class PDF2HTML {
public:
    PDF2HTML(const std::wstring& path, U8String& out, Document* doc, ProgressMonitor* monitor);
    // A writer for single member calls: no conversion runs, everything goes
    // to the memory stream. ERR_WRONG_PARAM for a null document.
    explicit PDF2HTML(Document* doc);
    virtual ~PDF2HTML();
    PDF2HTML(const PDF2HTML&) = delete;
    PDF2HTML& operator=(const PDF2HTML&) = delete;

    // Sets the companion folder names for the HTML file `path` and creates
    // the folder (an existing one is accepted). ERR_WRONG_PARAM for an empty
    // path.
    void CreateFilesDir(const std::wstring& path);
    // The start tag of a page division at `top`; its end.
    void BeginDiv(int top);
    void EndDiv();
    // A path as the value of a src attribute: UTF-8, "\" turned into "/",
    // escaped for an attribute.
    static U8String EncodePath(const std::wstring& path);
    // UTF-8 text as HTML text: "&", "<", ">" and quotes escaped, the
    // characters XML forbids dropped (the engine's one XML text routine).
    static std::wstring EscapeChars(const U8String& text);
    static std::wstring ConvertUnicToHTML(const U16String& text);

    // The two CSS rules of font `id` (span and div), once per id; nothing for
    // an id without tracker.
    void WriteStyle(FontID id);
    // "cls_" and the id, zero-padded to three digits.
    std::wstring GetCSSClass(FontID id) const;
    // The CSS font-family value for a font name: Times, Courier New, Arial,
    // Tahoma or Garamond when the name contains the word (in that order),
    // else the name quoted (with CSS escapes for what could end the string
    // or the style element), then ",serif".
    std::wstring GetFontFace(const wchar_t* name) const;
    std::wstring GetFontStyle(const wchar_t* name) const;
    bool IsBold(const wchar_t* name) const;
    // Writes escaped text with its markup: with `completeTag` and `useClass`
    // the class attribute that completes an open division start tag and a
    // span of the class; with `useClass` alone a span start; `script` -1
    // subscript, 1 superscript. ERR_WRONG_PARAM for a null text.
    void WriteText(const wchar_t* text, FontID id, bool completeTag, bool useClass, bool closeSpan, int script);
    // The first `count` characters, escaped, through WriteText with script
    // 0. ERR_WRONG_PARAM for a null text or a negative count.
    void WriteTextN(const wchar_t* text, int count, FontID id, bool completeTag, bool useClass, bool closeSpan);
    // A token run by run of equal fonts, with its links and (ProcessSubSupers)
    // its sub- and superscripts; the first thing written completes the open
    // division start tag. ERR_WRONG_PARAM for a null token.
    void WriteMultiFontText(Token* token);
    // The page's recorded shapes as drawing calls, then the page's shapes
    // are cleared; false, nothing written, for a page without shapes.
    // ERR_INCONSISTENCY for a polygon that disagrees with its head.
    bool DrawShapes(Page::Ptr page);
    // The box test shared with the XML writer (PageOutputSupport.h).
    bool IsRect(int* x, int* y, int count) const;

    // Where the writing members write: the page body being made during a
    // conversion's body part of a page, else the file when open, else
    // memory.
    std::ostream& Out();
    std::string GetMemoryOutput() const { return m_memOut.str(); }

    Document* m_doc;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    std::set<FontID> m_writtenFontIds;
    std::wstring m_filesDirPath;
    std::wstring m_filesDirName;
    std::ostringstream m_memOut;
    FileAutoRemove m_fileRemover;
    std::ofstream m_file;
    std::ostream* m_body = nullptr;

private:
    struct Run;
    void Convert(const std::wstring& path, U8String& out, ProgressMonitor* monitor);
    void WriteRunText(const char16_t* text, std::size_t count, FontID id, bool completeTag, bool useClass,
                      bool closeSpan, int script = 0);
    void WriteTokenStyles(Token& token);
    // Completes a text division's start tag and writes the token's text.
    void WriteTokenText(Token& token);
    void WriteBody(Run& run, unsigned int pageNumber);
    void WritePicture(Run& run, unsigned int page, const Token& token, double x, double y);
    void CheckWritten() const;
};

} // namespace VUD
} // namespace Corvanta
