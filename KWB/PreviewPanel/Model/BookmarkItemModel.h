#pragma once
// The application's handle on one bookmark (an outline item) of an open PDF
// document: title, destination page, action, children, parent, italic and
// bold flags and open state, each read or written at once in the document
// under the document's lock (no lock without a document). No library error
// passes: a failure is logged, reported through the optional error record
// where there is one, and gives the neutral value (empty title, page 0,
// null, false, no signal).
//
// Models are children of the document (top level) or of the model that made
// them (GetKids, AddKid, GetParent); nothing caches them, so every GetKids
// makes new models, which live with their parent. Setters emit their signal
// after a successful write (SetDestinationPageNo while the lock is held).
// Page numbers count from 1; 0 is none. GUI thread only.

#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Model/Error.h"

#include "DOD/DAL/Outline.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class PDFAction;
class PdfDocument;

class BookmarkItemModel : public QObject {
    Q_OBJECT
public:
    BookmarkItemModel(DOD::DAL::Outline::Ptr item, PdfDocument* doc, QObject* parent);
    ~BookmarkItemModel() override;

    DOD::DAL::Outline::Ptr GetItem() const { return m_item; }
    PdfDocument* GetDoc() const { return m_doc; }
    // The outline item's object and generation number as one value, 0 for
    // a direct item: what a walk over the outline uses to see an item again.
    quint64 GetKey() const;

    QString GetTitle() const;
    quint32 GetDestinationPageNo(Error* error) const;
    std::shared_ptr<IPage> GetDestinationPage() const;
    PDFAction* GetAction() const;
    QVector<BookmarkItemModel*> GetKids() const;
    BookmarkItemModel* GetParent() const;
    bool IsItalic(Error* error) const;
    bool IsBold(Error* error) const;
    bool IsOpen(Error* error) const;
    void SetTitle(const QString& title, Error* error);
    void SetDestinationPageNo(quint32 pageNo, Error* error);
    void SetItalic(bool italic, Error* error);
    void SetBold(bool bold, Error* error);
    void Open(bool open, Error* error);
    BookmarkItemModel* AddKid(quint32 pageNo, const QString& title, Error* error);

signals:
    void TitleChanged(QString title);
    void DestinationPageNoChanged(quint32 pageNo);
    void ItalicChanged(bool italic);
    void BoldChanged(bool bold);
    void OpenChanged(bool open);

private:
    DOD::DAL::Outline::Ptr m_item;
    PdfDocument* m_doc;
};

} // namespace KWB
} // namespace Corvanta
