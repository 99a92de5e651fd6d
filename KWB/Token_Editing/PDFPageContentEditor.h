#pragma once
// The application's access to the editable objects (tokens) of one PDF
// page: which tokens lie under a point, which lie wholly inside an area,
// the token of a kind and index, and deleting tokens.
//
// Points and areas are in page coordinates (PDF user space, y negated).
// Every query builds new token objects that the caller owns and deletes; two
// queries finding one page object give two objects with the same kind and
// index. Indices count within one kind, in the order of the document access
// layer. Point hits come text first, then vector, then image tokens, each
// kind by index; an area takes a token only when its bounds lie strictly
// inside (a token on the border is out), and an area without positive
// width and height holds nothing.
//
// Each call into the document access layer holds the document's lock, never
// a whole sequence of calls; the queries take one walk per kind over the
// page content. Failures of the layer (an index past the count,
// ERR_OUT_OF_RANGE; ERR_OBJECT_NOT_FOUND for a page without content editor)
// reach the caller as a KWB::Error. GUI thread.

#include "KWB/Token_Editing/Model/PdfImageToken.h"
#include "KWB/Token_Editing/Model/PdfTextToken.h"
#include "KWB/Token_Editing/Model/PdfVectorToken.h"

#include "DOD/DAL/ContentEditor.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;
class PdfDocument;
class PdfPage;

class PDFPageContentEditor : public QObject {
    Q_OBJECT

public:
    // The content editor of the page item's PDF page; the page item becomes
    // the parent whatever `parent` is.
    PDFPageContentEditor(MainDocViewPageItem* pageItem, QObject* parent);
    // The content editor of a PDF page, for the page item and whoever else
    // works on one page's content.
    PDFPageContentEditor(std::shared_ptr<PdfPage> page, QObject* parent);
    ~PDFPageContentEditor() override;

    QVector<PdfToken*> GetAllTokens(double x, double y) const;
    // The first token the point query gives, or null.
    PdfToken* GetToken(double x, double y) const;
    PdfToken* GetToken(const QPointF& point) const;
    // The tokens strictly inside the area of the lower-left corner p1 and the
    // upper-right corner p2 (p1 has the larger y).
    QVector<PdfToken*> GetAllTokens(const QPointF& p1, const QPointF& p2) const;
    QVector<PdfToken*> GetAllTokens(const QRectF& rect);

    unsigned int GetNumberOfTextTokens() const;
    PdfTextToken* GetTextToken(unsigned int index) const;
    PdfToken* AddTextToken(unsigned int index, const QFont& font, double size);
    PdfToken* AddTextTokenBack(const QFont& font, double size);
    void DeleteTextToken(unsigned int index);

    unsigned int GetNumberOfImageTokens() const;
    PdfImageToken* GetImageToken(unsigned int index) const;
    PdfToken* AddImageToken(unsigned int index, PdfToken* token);
    PdfToken* AddImageTokenBack(const QImage& image);
    void DeleteImageToken(unsigned int index);

    unsigned int GetNumberOfVectorTokens() const;
    PdfVectorToken* GetVectorToken(unsigned int index) const;
    PdfToken* AddVectorToken(unsigned int index);
    PdfToken* AddVectorTokenBack();
    void DeleteVectorToken(unsigned int index);

    // Removes the page-content operators of the token's layer token; the
    // token object stays the caller's.
    void DeleteToken(PdfToken* token);

    PdfDocument* GetDocument() const { return m_document; }

private:
    // Takes the page's token view; a page without one (not a PDF page, or
    // a failure, logged) leaves every query failing with a KWB::Error.
    void Open();
    DOD::DAL::ContentEditor& Editor() const;
    QVector<PdfToken*> Wrap(const std::vector<DOD::DAL::TextToken::Ptr>& texts,
                            const std::vector<DOD::DAL::VectorToken::Ptr>& vectors,
                            const std::vector<DOD::DAL::ImageToken::Ptr>& images,
                            const DOD::DAL::ContentEditor::TokenIndices& indices) const;

    std::shared_ptr<DOD::DAL::ContentEditor> m_contentEditor;
    MainDocViewPageItem* m_pageItem = nullptr;
    PdfDocument* m_document = nullptr;
    std::shared_ptr<PdfPage> m_page;
};

} // namespace KWB
} // namespace Corvanta
