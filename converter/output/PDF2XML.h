#pragma once
// The XML document writer: one object converts the selected pages of a
// conversion document into one XML document that keeps the recognised
// layout. The constructor runs the whole conversion.
//
// The document holds the source's metadata (dates, author, size, version,
// producer, page count), then per page its geometry, the background picture
// (file mode), the recorded vector shapes (option LinesToRTF) and the text in
// reading order as paragraphs, multi-column paragraphs and tables, every
// piece of text with its box and the boxes of its words. Pictures are saved
// as JPEG files in the folder "<output stem>_files" beside the XML file.
// Coordinates are page points, origin top left, y down, truncated to
// integers. Every text taken from the PDF goes through the engine's one XML
// text routine, so the document is well-formed whatever the PDF holds.
//
// With an empty path the document goes to `data` (its content replaced) and
// no folder and no file are made; image tokens are counted but give no
// element.
//
// Failures: ERR_WRONG_FORMAT (no document), ERR_NO_SELECTION,
// ERR_INCONSISTENCY (a PDF-type document that is not a PDF source, a shape
// list that disagrees with itself), ERR_FILE_CREATE (the file cannot be
// opened), ERR_FILE_IO (the image folder cannot be made, a failed or short
// write or close), ERR_ABORTED from the monitor, and the errors of drawing,
// layout analysis and image saving. A failed conversion leaves no XML file;
// the image folder and the pictures saved before stay.

#include "converter/Page.h"
#include "converter/StringTypes.h"
#include "converter/Types.h"
#include "converter/Image/BufferPtr.h"
#include "converter/Util/File.h"
#include "converter/output/PageOutputSupport.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;
class Token;
class Tokenizer;

class PDF2XML {
public:
    static constexpr unsigned kDefaultWorkers = 8;

    // `maxWorkers` bounds the threads that convert pages (1: the calling
    // thread alone); the output is the same for any number.
    PDF2XML(const std::wstring& path, std::basic_string<unsigned char>& data, Document* doc, ProgressMonitor* monitor,
            unsigned maxWorkers = kDefaultWorkers);
    // Closes the file stream, then the guard removes the XML file unless the
    // conversion finished.
    virtual ~PDF2XML();
    PDF2XML(const PDF2XML&) = delete;
    PDF2XML& operator=(const PDF2XML&) = delete;

    // Makes the image folder of the output `path` (once; ERR_WRONG_PARAM for
    // an empty path, ERR_FILE_IO when a file blocks it).
    void CreateFilesDir(const std::wstring& path);
    // Saves the picture of image token `token` as JPEG at `path` and writes
    // its element; false (nothing done) without picture or path. The integer
    // is not used.
    bool CreateImageFile(const std::wstring& path, int, Token* token);
    // Each writes the run of tokens of one kind and paragraph number that
    // starts at `token` and leaves `token` at the run's last token.
    // ERR_WRONG_PARAM for a null token.
    void ProcessParagraph(Token*& token);
    void ProcessColumnParagraph(Token*& token, Page::Ptr page);
    void ProcessTable(Token*& token);
    // Marks the paragraph breaks of column `column` of the column paragraph
    // that starts at `token`.
    void BreakColumnParagraphs(Token* token, int column);

    // One `block` of `token` with its `blockvalue` and `word` elements.
    void WriteTextInfoToStream(FontID, unsigned int, Token* token);
    // The page's recorded shapes as `PDFShape` elements, the list emptied
    // afterwards; true when any was written. ERR_INCONSISTENCY for a polygon
    // whose records disagree with its head.
    bool WriteShapesInfo(Page::Ptr page);
    // Whether the `count` vertices form an axis-parallel rectangle (one unit
    // of tolerance); when they do, x[0], x[1], y[0], y[1] become left, width,
    // top, height.
    bool IsRect(int* x, int* y, int count) const;

    // The current output: the file stream when open, else the memory stream.
    std::ostream* GetStream();
    void BeginPage(int top, int left);
    void EndPage();
    bool IsBold(const wchar_t* name) const;
    std::wstring GetFontStyle(const wchar_t* name) const;
    std::wstring GetFontFace(const wchar_t* name) const;
    // Font descriptions of font number `id`; empty for a number without a
    // tracker.
    std::wstring GetFontInfo(FontID id);
    void WriteFontInfo(FontID id);
    void WriteFontInfoToStream(FontID id);
    void WriteFontInfoToString(FontID id, std::wstring& text);
    void WriteTextInfoToString(FontID, std::wstring&, std::wstring& text, unsigned int, Token* token);
    void AnalizeAndWriteTextToStream(Token* token, FontID& id, unsigned int);
    void WriteMultiFontText(Token* token);
    void WriteMultiFontTextToStream(Token* token, FontID& id, unsigned int);
    void WriteMultiFontTextToString(Token* token, FontID& id, std::wstring&, std::wstring& text, unsigned int);
    std::wstring ConvertUnicodeToUTF8(const std::basic_string<unsigned short>& text) const;
    std::wstring EscapeChars(const U8String& text) const;

private:
    // One page's XML and the pictures it names, collected by a page writer
    // and written out by the writer of the document in page order.
    struct PagePicture {
        bool background = false;
        std::wstring name;      // a background's file name
        bool hasElement = false; // an embedded picture's element was written
        bool hasFile = false;    // its file is written (an earlier one goes)
        bool encoded = false;    // the bytes were made
        std::size_t at = 0;      // where its file name goes in the page's XML
        BufferPtr bytes;
    };
    struct PageXML {
        std::string text;
        std::vector<PagePicture> pictures;
        bool filesDir = false; // the page wants the image folder
    };
    struct PageWriterTag {};
    // A page writer: converts pages of `doc` into PageXML for the output
    // `path`, making no folder and no file.
    PDF2XML(Document* doc, const std::wstring& path, PageWriterTag);

    void Convert(const std::wstring& path, std::basic_string<unsigned char>& data, ProgressMonitor* monitor,
                 unsigned maxWorkers);
    void WriteMetadata();
    void WritePage(PageNumber number, ProgressMonitor* monitor);
    // On a page writer: WritePage into `out`.
    void CollectPage(PageNumber number, ProgressMonitor* monitor, PageXML& out);
    // Writes a collected page: folder, pictures and XML.
    void WriteCollectedPage(const PageXML& page);
    // Throws ERR_FILE_IO when the file stream failed.
    void CheckStream() const;
    // The `block` of `token` as UTF-8.
    std::string BlockText(const Token& token) const;
    // The same, appended to `text`.
    void AppendBlockText(const Token& token, std::string& text) const;
    // Writes the block of `token` through the reused block buffer.
    void WriteBlock(std::ostream& out, const Token& token);
    // The font description attributes of `id`, empty without tracker.
    std::string FontAttributes(FontID id) const;

    Document* m_doc;
    // Declared before the file stream: the stream is closed before the guard
    // removes the file.
    FileAutoRemove m_guard;
    std::ofstream m_file;
    std::ostringstream m_memory;
    U8String m_bytes;
    std::string m_block;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    unsigned int m_imageCount = 0;
    std::wstring m_filesDirFull;
    std::wstring m_filesDirRel;
    bool m_filesDirMade = false;
    RepeatedPictureJPEG m_backgrounds;
    std::wstring m_path;
    // Pictures and XML go to files (the file is open, or a page writer
    // collects for one).
    bool m_fileMode = false;
    // The page a page writer is collecting.
    PageXML* m_pageOut = nullptr;
    Tokenizer* m_tokenizer = nullptr;
};

} // namespace VUD
} // namespace Corvanta
