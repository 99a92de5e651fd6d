#pragma once
// The OpenDocument presentation writer: one object converts the selected
// pages of a conversion document into one ODP file. Every selected page
// becomes a slide of the size of the largest page: the page rendered without
// its text stretched over it as the background, its words in absolutely
// placed text frames and its pictures in picture frames.
//
// The package: "mimetype" (stored, first), "styles.xml", "content.xml", the
// backgrounds "Pictures/bgNNNNNN.jpg" and the pictures "Pictures/N.bmp",
// then "META-INF/manifest.xml" listing exactly what the package holds. A
// failed or cancelled conversion leaves no file.

#include "converter/Options.h"
#include "converter/Types.h"
#include "converter/Util/Archive.h"
#include "converter/output/PageOutputSupport.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class Draw;
class Page;
class ProgressMonitor;
class ProgressMonitorWrapper;
class Token;

class PDF2OOoImpress {
public:
    // Converts the selected pages of `doc` into the package at `path`.
    PDF2OOoImpress(const std::wstring& path, Document* doc, ProgressMonitor* monitor);
    // A writer for single member calls: converts nothing; what the members
    // write collects in the current entry (Entry()).
    explicit PDF2OOoImpress(Document* doc);
    virtual ~PDF2OOoImpress();
    PDF2OOoImpress(const PDF2OOoImpress&) = delete;
    PDF2OOoImpress& operator=(const PDF2OOoImpress&) = delete;

    void CreateODP(const std::wstring& path, ProgressMonitor* monitor);
    // styles.xml; the largest page over the selected pages as drawing
    // leaves them.
    void CreateStyles(ProgressMonitor* monitor = nullptr);
    void CreateManifest();
    // content.xml, then the backgrounds and pictures: the selected pages
    // drawn and written one at a time.
    void CreateContentAndImages(ProgressMonitorWrapper& progress, ProgressMonitor* monitor);
    void CreatePageBackgroundBitmap(PageNumber pageNo, std::shared_ptr<Page> page, std::shared_ptr<Draw> draw,
                                    ProgressMonitor* monitor);
    void CreatePicture(Token* token);

    // content.xml
    void WriteContentHeader();
    // The automatic styles every package has; those of one page (the one
    // m_pageIndex counts) with its positioned `chain`; its slide.
    void WriteContentStylesStart();
    void WritePageStyles(PageNumber n, Token* chain);
    void WritePageBody(Token* chain);
    void WriteTextTokenToContentStyles(Token* token);
    void WriteParagraphTextTokensToContentStyles(Token** cursor);
    // `align` is the paragraph's fo:text-align ("start", "center", "end"),
    // `marginCm` its left margin (where the lines after the first start).
    void WriteParagraphDefinitionToContentStyles(Token* token, double indentCm, double lineHeightCm,
                                                 const char* align = "start", double marginCm = 0.0);
    void WriteFontIDToContentStyles(Token* token, int charIndex, int* lineCount);
    void WriteTextPropertiesToContentStyles(Token* token, int charIndex, bool plain);
    void WriteTextTokenToContentBody(Token* token);
    void WriteParagraphTextTokensToContentBody(Token** cursor);
    void WritePictureToContentBody(Token* token);
    // Column paragraphs: a run of tokens of one saved column paragraph as
    // one frame. The passes do not use them.
    void WriteColumnParagraphTextToContentStyles(Token** cursor);
    void WriteColumnParagraphTextToContentBody(Token** cursor);
    // box[0] smallest left, box[1] largest right, box[2] largest bottom,
    // box[3] smallest top of the tokens from first to last.
    void DetermineFrame(Token* first, Token* last, float* box);
    // The token's width in points as its fonts' advances give it (cached in
    // the token).
    double Experimental_GetTokenLengthInWord(Token* token);
    // The width in points that the advances of the token's characters
    // `from` to `to` (exclusive) give, each in its own font.
    double LengthInWord(const Token* token, std::size_t from, std::size_t to, double fallback) const;

    // The archive forwards.
    void OpenFileInArchive(const std::wstring& name);
    void Write(const std::string& text);
    void Write(const std::pair<const char*, const unsigned long>& bytes);
    void CloseFileInArchive();

    // What the current entry holds and has not handed to the archive yet.
    std::string Entry() const { return m_entry.str(); }
    // Empties the current entry (member calls).
    std::string TakeEntry();

    int m_progress = 0;
    int m_pictureNo = 0;
    int m_paragraphNo = 0;
    int m_pageIndex = 0;
    // The page being written, for the record of pictures left out.
    PageNumber m_pageNumber = 0;
    std::vector<bool> m_textStyleWritten;
    ArchiveFilePtr m_archive = nullptr;
    Document* m_doc;

    // Entry names written into the package after "mimetype", in order, with
    // their media types: the manifest lists exactly these.
    std::vector<std::pair<std::string, std::string>> m_entries;

private:
    struct Pass;
    // Pictures made while content.xml is open: their bytes one after
    // another, and their names, media types and sizes.
    // The pictures made while content.xml is open, deflated on threads of
    // their own as they are made: their deflated bytes one after another,
    // and their names, media types and sizes. Defined with the writer.
    struct Pictures;
    // Where Write writes while set: a page's slide for later.
    BodySpool* m_body = nullptr;
    // Where AddPicture keeps pictures while set.
    Pictures* m_pictures = nullptr;
    Options::FormConversionMethod m_method = Options::FormConversionNothing;
    std::ostringstream m_entry;
    // Where FlushEntry hands the current entry's text while set, instead of
    // the archive.
    ArchiveDeflated* m_deflating = nullptr;
    std::wstring m_entryName;
    // The largest page over the selected pages, in whole points.
    unsigned m_width = 0;
    unsigned m_length = 0;

    void FlushEntry();
    void SettleMeasures(PageNumber n, ProgressMonitor* monitor);
    // Takes page n's measures into the largest page's.
    void Measure(PageNumber n);
    // styles.xml for the largest page measured.
    void WriteStyles();
    // A picture entry of the package (`name` with "/", its media type):
    // into the package now, or into m_pictures while set.
    void AddPicture(const std::string& name, const char* type, const char* bytes, std::size_t size);
    // The paragraph run that starts at `first`: its last token and count.
    // A paragraph run ends where its block ends or where its next line is
    // set otherwise than the lines before it (flush left, centred, flush
    // right).
    Token* ParagraphRunEnd(Token* first, int* count) const;
    // The fo:text-align of the run from first to last.
    const char* ParagraphAlign(Token* first, Token* last) const;
    Token* ColumnRunEnd(Token* first) const;
    // The token's picture as a bitmap, empty when it cannot be made. The
    // bitmaps made for the slide are kept for the page's pictures, which
    // take them (`take`).
    std::shared_ptr<class ImageConverter> Bitmap(Token* token, bool take = false) const;
    mutable std::map<const Token*, std::shared_ptr<class ImageConverter>> m_pageBitmaps;
    // Loads and analyses the page once for its three parts; its chain.
    Token* PreparePage(PageNumber n);
    void WriteSpans(Token* token, bool prefix, double breakBelow);
    void WriteGeometry(double w, double h, double x, double y);
};

} // namespace VUD
} // namespace Corvanta
