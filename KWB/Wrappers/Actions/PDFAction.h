#pragma once
// The application's PDF actions: what a link, a screen, a bookmark or the
// open action does. Each subclass wraps the PDF library's action of one kind
// (go-to, remote go-to, launch, URI, rendition) and runs itself against a
// document view through ExecuteAction; the view's action executer calls it.
//
// An action read from a document (PDFActionFactory::CreateAction) has the
// document as Qt parent and is deleted with it. An action built from values
// has the Qt parent its builder gives; when that parent is the document, the
// action knows its document through it (a go-to needs it for its
// destination). The follow-up actions of a PDF (/Next) are never loaded nor
// run: the next-action list stays empty for every action the system makes.
//
// Reads of the library action take the document's lock for the one call
// and never let a failure out (it is logged, the optional KWB::Error is
// filled and a neutral value answered). What is opened or started always
// goes through the safe routines of KWB/Util/Model/PdfTargets.h.

#include "DOD/DAL/Action.h"

#include <QList>
#include <QObject>

#include <memory>

namespace Corvanta {
namespace KWB {

class MainDocView;
class PdfDocument;

// The position of the action's PDF type name in "GoTo", "GoToR", "GoToE",
// "Launch", "Thread", "URI", "Sound", "Movie", "Hide", "Named", "SubmitForm",
// "ResetForm", "ImportData", "JavaScript", "SetOCGState", "Rendition",
// "Trans", "GoTo3DView", counted from 1; 0 is no type.
enum PDF_ACTION_TYPE : qint32 {
    PDF_ACTION_NONE = 0,
    PDF_ACTION_GOTO = 1,
    PDF_ACTION_GOTO_REMOTE = 2,
    PDF_ACTION_GOTO_EMBEDDED = 3,
    PDF_ACTION_LAUNCH = 4,
    PDF_ACTION_THREAD = 5,
    PDF_ACTION_URI = 6,
    PDF_ACTION_SOUND = 7,
    PDF_ACTION_MOVIE = 8,
    PDF_ACTION_HIDE = 9,
    PDF_ACTION_NAMED = 10,
    PDF_ACTION_SUBMIT_FORM = 11,
    PDF_ACTION_RESET_FORM = 12,
    PDF_ACTION_IMPORT_DATA = 13,
    PDF_ACTION_JAVASCRIPT = 14,
    PDF_ACTION_SET_OCG_STATE = 15,
    PDF_ACTION_RENDITION = 16,
    PDF_ACTION_TRANS = 17,
    PDF_ACTION_GOTO_3D_VIEW = 18,
};

class PDFAction : public QObject {
    Q_OBJECT
public:
    explicit PDFAction(QObject* parent);
    PDFAction(DOD::DAL::Action::Ptr action, PdfDocument* document, QObject* parent);
    ~PDFAction() override;

    PDF_ACTION_TYPE GetActionType() const { return m_type; }
    void SetActionType(PDF_ACTION_TYPE type) { m_type = type; }

    unsigned GetActionCount() const { return unsigned(m_next.size()); }
    // Null for an index beyond the list.
    PDFAction* GetActionAt(unsigned int index) const;
    void AppendAction(PDFAction* action) { m_next.append(action); }
    // The actions themselves stay.
    void ClearActionList() { m_next.clear(); }

    // True when the action was carried out.
    virtual bool ExecuteAction(MainDocView* view) = 0;

    // The library action (empty for a base built without one) and the
    // document (null for an action built from values without one).
    DOD::DAL::Action::Ptr GetDODAction() const { return m_action; }
    PdfDocument* GetDocument() const { return m_document; }

protected:
    void SetDODAction(DOD::DAL::Action::Ptr action) { m_action = std::move(action); }
    void SetDocument(PdfDocument* document) { m_document = document; }
    // The document when `parent` is one (actions built from values).
    static PdfDocument* DocumentOf(QObject* parent);

private:
    PdfDocument* m_document = nullptr;
    DOD::DAL::Action::Ptr m_action;
    QList<PDFAction*> m_next;
    PDF_ACTION_TYPE m_type = PDF_ACTION_NONE;
};

class PDFActionFactory : public QObject {
    Q_OBJECT
public:
    PDFActionFactory(PdfDocument* document, QObject* parent) : QObject(parent), m_document(document) {}

    // A new action, a child of the document, for a go-to, remote go-to,
    // launch, URI or rendition action; null for any other kind and for null.
    static PDFAction* CreateAction(DOD::DAL::Action::Ptr action, PdfDocument* document);

private:
    PdfDocument* m_document;
};

} // namespace KWB
} // namespace Corvanta
