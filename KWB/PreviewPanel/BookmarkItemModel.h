#pragma once
// One bookmark of a PDF document's outline for the bookmarks panel: the
// outline item and its document. What the panel shows is read from the item
// under the document's lock when it is needed.
#include "DOD/DAL/Outline.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class PdfDocument;

class BookmarkItemModel : public QObject {
    Q_OBJECT
public:
    BookmarkItemModel(DOD::DAL::Outline::Ptr item, PdfDocument* doc, QObject* parent)
        : QObject(parent), m_item(std::move(item)), m_doc(doc)
    {
    }

    DOD::DAL::Outline::Ptr GetItem() const { return m_item; }
    PdfDocument* GetDoc() const { return m_doc; }

private:
    DOD::DAL::Outline::Ptr m_item;
    PdfDocument* m_doc;
};

} // namespace KWB
} // namespace Corvanta
