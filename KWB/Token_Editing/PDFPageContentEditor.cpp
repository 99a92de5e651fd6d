/*
 * Gives the editable objects of one PDF page as Qt-side token objects and passes deletions on to
 * the document access layer. Open runs once, from the constructors, and fixes the document and the
 * layer's editor that the later calls share. A query runs as a lambda in Locked and reaches the
 * layer through Editor, so a page without an editor fails in the same way as a failing layer call.
 * What the layer finds is wrapped in new PdfToken objects after the locked call has returned.
 * Point and area queries turn y around on the way in, since callers work with y negated.
 */
#include "KWB/Token_Editing/PDFPageContentEditor.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

namespace Corvanta {
namespace KWB {

#define EDITOR_SITE KWB_CALL_SITE("KWB/Token_Editing/pdfpagecontenteditor")

namespace {

// One call into the layer under the document's lock; its failure thrown as
// a KWB::Error without a log line (the caller decides what it means).
template <typename Call> auto Locked(PdfDocument* document, const Wrappers::CallSite& site, Call&& call)
{
    return Wrappers::Throwing(document, site, Wrappers::kUnknownException, false, std::forward<Call>(call));
}

} // namespace

// A null item, or an item whose page is not a PdfPage, leaves m_page null. The object is still
// built, and Open logs the case.
PDFPageContentEditor::PDFPageContentEditor(MainDocViewPageItem* pageItem, QObject* parent)
    : QObject(parent), m_pageItem(pageItem),
      m_page(pageItem ? std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage()) : nullptr)
{
    // Replaces the parent given to QObject above, so the item deletes this editor with its other
    // children. With a null item the given parent stays.
    if (pageItem)
        setParent(pageItem);
    Open();
}

PDFPageContentEditor::PDFPageContentEditor(std::shared_ptr<PdfPage> page, QObject* parent)
    : QObject(parent), m_page(std::move(page))
{
    Open();
}

PDFPageContentEditor::~PDFPageContentEditor()
{
    // The layer's editor is released under the lock, as every other use.
    ScopedLock lock(m_document);
    // Reset here and not left to the member's own destructor, which runs after this body, when the
    // lock has already been given up.
    m_contentEditor.reset();
}

void PDFPageContentEditor::Open()
{
    // An early return leaves m_document and m_contentEditor null.
    if (!m_page) {
        KWB_LOG << Message("A content editor needs a PDF page");
        return;
    }
    m_document = m_page->GetPdfDoc();
    const DOD::DAL::Page::Ptr page = m_page->GetDODPage();
    // A failure yields the empty pointer passed as the default, so construction succeeds and the
    // error shows at the first query instead.
    m_contentEditor = Wrappers::Guarded(m_document, EDITOR_SITE, nullptr, std::shared_ptr<DOD::DAL::ContentEditor>(),
                                        [&] { return page->GetContentEditor(); });
}

// Meant to be called inside the lambda given to Locked, so that the reference is used under the
// lock and the throw takes the same path as a layer error.
DOD::DAL::ContentEditor& PDFPageContentEditor::Editor() const
{
    if (!m_contentEditor)
        throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
    return *m_contentEditor;
}

// The index lists run parallel to the token lists: indices.texts[i] is the index of texts[i]
// within its kind, and each list needs an entry per token. Hits on texts 4 and 9 and on image 2
// come out as text 4, text 9, image 2. The order of the three loops decides what GetToken returns,
// so changing it changes which token a click selects.
QVector<PdfToken*> PDFPageContentEditor::Wrap(const std::vector<DOD::DAL::TextToken::Ptr>& texts,
                                              const std::vector<DOD::DAL::VectorToken::Ptr>& vectors,
                                              const std::vector<DOD::DAL::ImageToken::Ptr>& images,
                                              const DOD::DAL::ContentEditor::TokenIndices& indices) const
{
    QVector<PdfToken*> out;
    out.reserve(int(texts.size() + vectors.size() + images.size()));
    for (std::size_t i = 0; i < texts.size(); ++i)
        out.append(new PdfTextToken(texts[i], indices.texts[i], m_document));
    for (std::size_t i = 0; i < vectors.size(); ++i)
        out.append(new PdfVectorToken(vectors[i], indices.vectors[i], m_document));
    for (std::size_t i = 0; i < images.size(); ++i)
        out.append(new PdfImageToken(images[i], indices.images[i], m_document));
    return out;
}

QVector<PdfToken*> PDFPageContentEditor::GetAllTokens(double x, double y) const
{
    std::vector<DOD::DAL::TextToken::Ptr> texts;
    std::vector<DOD::DAL::VectorToken::Ptr> vectors;
    std::vector<DOD::DAL::ImageToken::Ptr> images;
    DOD::DAL::ContentEditor::TokenIndices indices;
    // Negating y leads back to PDF user space: a query at (100, -700) asks the layer about (100,
    // 700).
    Locked(m_document, EDITOR_SITE, [&] { Editor().GetAllTokens(x, -y, texts, vectors, images, indices); });
    return Wrap(texts, vectors, images, indices);
}

PdfToken* PDFPageContentEditor::GetToken(double x, double y) const
{
    QVector<PdfToken*> all = GetAllTokens(x, y);
    if (all.isEmpty())
        return nullptr;
    // Taken out of the list first, so that qDeleteAll frees the other hits and spares the one
    // handed to the caller.
    PdfToken* first = all.takeFirst();
    qDeleteAll(all);
    return first;
}

PdfToken* PDFPageContentEditor::GetToken(const QPointF& point) const
{
    return GetToken(point.x(), point.y());
}

QVector<PdfToken*> PDFPageContentEditor::GetAllTokens(const QPointF& p1, const QPointF& p2) const
{
    // With y negated the lower corner has the larger y. p1 = (10, -100) and p2 = (60, -180) become
    // (10, 100) and (60, 180), a proper lower-left and upper-right pair.
    const DOD::DAL::Point lowerLeft = Util::FlipY(DOD::DAL::Point{p1.x(), p1.y()});
    const DOD::DAL::Point upperRight = Util::FlipY(DOD::DAL::Point{p2.x(), p2.y()});
    std::vector<DOD::DAL::TextToken::Ptr> texts;
    std::vector<DOD::DAL::VectorToken::Ptr> vectors;
    std::vector<DOD::DAL::ImageToken::Ptr> images;
    DOD::DAL::ContentEditor::TokenIndices indices;
    Locked(m_document, EDITOR_SITE,
           [&] { Editor().GetAllTokens(lowerLeft, upperRight, texts, vectors, images, indices); });
    return Wrap(texts, vectors, images, indices);
}

QVector<PdfToken*> PDFPageContentEditor::GetAllTokens(const QRectF& rect)
{
    // The rectangle is not normalized here, so one dragged leftwards or upwards with a negative
    // size finds nothing. Writing the test as a negated "greater than" also turns away NaN sizes.
    if (!(rect.width() > 0 && rect.height() > 0))
        return {};
    // A QRectF starts at its smallest y, which is the upper edge on the page. The rectangle at
    // (10, -180), 50 wide and 80 high, gives p1 = (10, -100) and p2 = (60, -180).
    return GetAllTokens(QPointF(rect.x(), rect.y() + rect.height()), QPointF(rect.x() + rect.width(), rect.y()));
}

// A page without an editor throws here and does not count as zero tokens.
unsigned int PDFPageContentEditor::GetNumberOfTextTokens() const
{
    return Locked(m_document, EDITOR_SITE, [&] { return Editor().GetNumberOfTextTokens(); });
}

PdfTextToken* PDFPageContentEditor::GetTextToken(unsigned int index) const
{
    auto token = Locked(m_document, EDITOR_SITE, [&] { return Editor().GetTextToken(index); });
    // Null stands only for an empty pointer from the layer; an index past the count has already
    // thrown in the line above.
    return token ? new PdfTextToken(token, index, m_document) : nullptr;
}

PdfToken* PDFPageContentEditor::AddTextToken(unsigned int, const QFont&, double)
{
    return nullptr;
}

PdfToken* PDFPageContentEditor::AddTextTokenBack(const QFont&, double)
{
    return nullptr;
}

void PDFPageContentEditor::DeleteTextToken(unsigned int index)
{
    Locked(m_document, EDITOR_SITE, [&] { Editor().DeleteTextToken(index); });
}

unsigned int PDFPageContentEditor::GetNumberOfImageTokens() const
{
    return Locked(m_document, EDITOR_SITE, [&] { return Editor().GetNumberOfImageTokens(); });
}

PdfImageToken* PDFPageContentEditor::GetImageToken(unsigned int index) const
{
    auto token = Locked(m_document, EDITOR_SITE, [&] { return Editor().GetImageToken(index); });
    return token ? new PdfImageToken(token, index, m_document) : nullptr;
}

PdfToken* PDFPageContentEditor::AddImageToken(unsigned int, PdfToken*)
{
    return nullptr;
}

PdfToken* PDFPageContentEditor::AddImageTokenBack(const QImage&)
{
    return nullptr;
}

void PDFPageContentEditor::DeleteImageToken(unsigned int index)
{
    Locked(m_document, EDITOR_SITE, [&] { Editor().DeleteImageToken(index); });
}

unsigned int PDFPageContentEditor::GetNumberOfVectorTokens() const
{
    return Locked(m_document, EDITOR_SITE, [&] { return Editor().GetNumberOfVectorTokens(); });
}

PdfVectorToken* PDFPageContentEditor::GetVectorToken(unsigned int index) const
{
    auto token = Locked(m_document, EDITOR_SITE, [&] { return Editor().GetVectorToken(index); });
    return token ? new PdfVectorToken(token, index, m_document) : nullptr;
}

PdfToken* PDFPageContentEditor::AddVectorToken(unsigned int)
{
    return nullptr;
}

PdfToken* PDFPageContentEditor::AddVectorTokenBack()
{
    return nullptr;
}

void PDFPageContentEditor::DeleteVectorToken(unsigned int index)
{
    Locked(m_document, EDITOR_SITE, [&] { Editor().DeleteVectorToken(index); });
}

void PDFPageContentEditor::DeleteToken(PdfToken* token)
{
    if (!token)
        return;
    // Deletes by the layer token itself, not by kind and index. The layer call is static, so
    // unlike the deletions by index it does not go through Editor.
    const DOD::DAL::Token::Ptr layer = token->GetDODToken();
    Locked(m_document, EDITOR_SITE, [&] { DOD::DAL::ContentEditor::DeleteToken(layer); });
}

} // namespace KWB
} // namespace Corvanta
