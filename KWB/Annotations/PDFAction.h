#pragma once
// The application's PDF actions: what a link, a bookmark or the open action
// does. Each wraps the PDF library's action of one kind (go-to, remote go-to,
// launch, URI, rendition); the document owns them (Qt parent). The action
// executer of a view runs them.
//
// Placeholder: it keeps the library's action and its kind; the PDF actions
// component fills it in place.

#include "DOD/DAL/Action.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class PdfDocument;

class PDFAction : public QObject {
    Q_OBJECT
public:
    PDFAction(DOD::DAL::Action::Ptr action, PdfDocument* document, QObject* parent)
        : QObject(parent), m_action(std::move(action)), m_document(document)
    {
    }

    DOD::DAL::Action::Ptr GetDODAction() const { return m_action; }
    DOD::DAL::Action::Type GetType() const { return m_action ? m_action->GetType() : DOD::DAL::Action::Other; }
    PdfDocument* GetDocument() const { return m_document; }

private:
    DOD::DAL::Action::Ptr m_action;
    PdfDocument* m_document;
};

class PDFActionFactory {
public:
    // A new action, a child of the document, for a go-to, remote go-to,
    // launch, URI or rendition action; null for any other kind.
    static PDFAction* CreateAction(DOD::DAL::Action::Ptr action, PdfDocument* document);
};

} // namespace KWB
} // namespace Corvanta
