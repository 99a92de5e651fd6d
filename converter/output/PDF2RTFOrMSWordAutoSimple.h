#pragma once
// The simple RTF writer: one object converts the selected pages of a
// conversion document into one RTF file. The flowing variant writes the
// text of the pages in reading order as paragraphs with their fonts,
// colours and alignment, tables as RTF tables of equal columns and column
// text as justified paragraphs. The framed variant puts every block into an
// absolutely placed frame over a background picture of the page, with the
// page's pictures and recorded shapes as RTF shapes.
//
// A failed or cancelled conversion leaves no file and no token marked.

#include "converter/Page.h"
#include "converter/Util/File.h"
#include "converter/output/PDF2Document.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;
class ProgressMonitorWrapper;
class Token;

// Orders two ints descending (right minus left), for qsort.
int compare(const void* a, const void* b);

class PDF2RTFOrMSWordAutoSimple {
public:
    // The output variant.
    enum ConversionType {
        RTF = 0,        // flowing text
        MSWordAuto = 1, // a positioned frame per text block
    };

    PDF2RTFOrMSWordAutoSimple(Document* doc, ConversionType type, const std::wstring& path, ProgressMonitor* monitor);
    // A writer for single member calls: converts nothing and writes into
    // memory (Output()).
    PDF2RTFOrMSWordAutoSimple(Document* doc, ConversionType type);
    virtual ~PDF2RTFOrMSWordAutoSimple();
    PDF2RTFOrMSWordAutoSimple(const PDF2RTFOrMSWordAutoSimple&) = delete;
    PDF2RTFOrMSWordAutoSimple& operator=(const PDF2RTFOrMSWordAutoSimple&) = delete;

    void SetFont(unsigned font);
    void GetTokenFontPaddedText_Word_RTF(Token* token, bool inCell);
    void SetParagraphAlignment(Token* token);
    // The block writers: each returns the last token it consumed, null when
    // the page's chain ended inside the block.
    Token* Word_RTF_Paragraph(Token* token);
    Token* Word_RTF_TableStructure(Token* first);
    Token* Word_RTF_TableLooks(Token* first);
    Token* Word_RTF_ColumnParagraph(Token* first);
    static void BreakColumnParagraphs(Token* first, int column);
    void ShapesToRTF();

    void WriteHeader();
    // One page of the page pass; `chain` is its positioned chain.
    void WritePage(PageNumber n, Token* chain, ProgressMonitor* monitor);

    std::string Output() const { return m_mem.str(); }
    std::string TakeOutput();

    Document* m_doc;
    bool m_simpleRTF;
    FileAutoRemove m_fileRemover;
    std::ofstream m_out;
    int m_shapeId = 0;
    unsigned m_curFont = 0;
    int m_parSection = -1;
    int m_tableSection = -1;
    Page::Ptr m_page;

private:
    // Hands what the writer writes on to the stream in use (the file, a
    // page of the spool or memory) and follows where it ends, so that text
    // never runs into a control word written before it.
    class Tail : public std::streambuf {
    public:
        std::streambuf* target = nullptr;
        RTFControlWordEnd end;

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* bytes, std::streamsize size) override;
        int sync() override;
    };

    std::ostringstream m_mem;
    std::ostream* m_stream;
    Tail m_tail;
    std::ostream m_rtf{&m_tail};
    // The conversion's progress while the pages are written.
    ProgressMonitorWrapper* m_progress = nullptr;
    // Where the progress of the page being written starts.
    int m_pageProgress = 0;

    std::ostream& Out()
    {
        m_tail.target = m_stream->rdbuf();
        return m_rtf;
    }
    // Writes the blank that keeps text starting with `next` apart from a
    // control word written just before it.
    void Delimit(char next);
    void CheckWritten();
    void Convert(const std::wstring& path, ProgressMonitor* monitor);
    void WriteBackground(ProgressMonitor* monitor);
    void WritePictureFrame(Token* token, int& z);
    void WriteJPEGShape(int left, int top, int right, int bottom, int z, const unsigned char* data,
                        std::size_t size);
    bool InParagraph(const Token* t) const;
    bool InTable(const Token* t) const;
    bool InColumnParagraph(const Token* t) const;
};

} // namespace VUD
} // namespace Corvanta
