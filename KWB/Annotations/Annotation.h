#pragma once
// The application's model of one PDF annotation, over the library's
// annotation object, and the key that names an annotation in a document.
//
// A model is bound for its whole life to one library annotation and the
// document that holds it; its constructor only stores the two and touches
// nothing of the document. Models are made by KWB::PdfPage (AddAnnotation,
// GetAnnotations, GetAnnotation), a new object on every call; destroying a
// model never changes the document (PdfPage::RemoveAnnotation removes the
// annotation). Reads take the document's lock for their one library call.
// The document must outlive its models, as it outlives its pages.
//
// The kinds (ANNOTATION_TYPE) follow the order of the annotation subtypes of
// ISO 32000-1, Text being 0; 19 (the widget's place) and 21 to 24 belong to
// no model, 25 to 27 are the kinds the three abstract bases report.

#include "KWB/Error.h"

#include "DOD/DAL/Annotation.h"

#include <QMetaType>
#include <QObject>

#include <memory>

namespace Corvanta {
namespace KWB {

class PdfDocument;

enum ANNOTATION_TYPE : quint32 {
    ANNOT_STICKY_NOTE = 0,
    ANNOT_LINK = 1,
    ANNOT_FREE_TEXT = 2,
    ANNOT_LINE = 3,
    ANNOT_SQUARE = 4,
    ANNOT_CIRCLE = 5,
    ANNOT_POLYGON = 6,
    ANNOT_POLY_LINE = 7,
    ANNOT_HIGHLIGHT = 8,
    ANNOT_UNDERLINE = 9,
    ANNOT_SQUIGGLY = 10,
    ANNOT_STRIKE_OUT = 11,
    ANNOT_STAMP = 12,
    ANNOT_CARET = 13,
    ANNOT_INK = 14,
    ANNOT_POP_UP = 15,
    ANNOT_FILE_ATTACHMENT = 16,
    ANNOT_SOUND = 17,
    ANNOT_MOVIE = 18,
    ANNOT_SCREEN = 20,
    ANNOT_BASE = 25,
    ANNOT_MARKUP = 26,
    ANNOT_TEXT_MARKUP = 27,
};

// Page number (from 1), kind and position in the page's annotation array
// (-1 when the annotation is not on its page). A position is valid only
// until the page's annotation list next changes.
struct AnnotationInfo {
    quint32 pageNo = 0;
    ANNOTATION_TYPE type = ANNOT_BASE;
    qint32 index = -1;
};

bool operator==(const AnnotationInfo& a, const AnnotationInfo& b);
// By page, then position, then kind.
bool operator<(const AnnotationInfo& a, const AnnotationInfo& b);

class Annotation : public QObject {
    Q_OBJECT
public:
    Annotation(std::shared_ptr<DOD::DAL::Annotation> annotation, PdfDocument* document, QObject* parent);
    // An unbound model: no annotation, no document.
    explicit Annotation(QObject* parent);
    // Releases the model's share of the library annotation under the
    // document's lock (the library's objects are not shared between threads
    // without it).
    ~Annotation() override;

    virtual ANNOTATION_TYPE GetAnnotationType() const { return ANNOT_BASE; }
    // The position in the page's annotation array; -1 on failure.
    virtual qint32 GetAnnotationIndex() const;
    // The annotation's page number, from 1; 0 on failure.
    quint32 GetPageNo() const;
    AnnotationInfo GetAnnotationInfo() const;

    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }

    std::shared_ptr<DOD::DAL::Annotation> GetDODAnnotation() const { return m_annotation; }
    PdfDocument* GetDocument() const { return m_document; }

protected:
    // The handle as its library class (the models below hand out the one
    // handle typed, so the document's lock guards its only release).
    template <typename T> std::shared_ptr<T> Typed() const { return std::static_pointer_cast<T>(m_annotation); }

private:
    bool m_editable = false;
    PdfDocument* m_document = nullptr;
    std::shared_ptr<DOD::DAL::Annotation> m_annotation;
};

using AnnotationPtr = std::shared_ptr<Annotation>;

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::AnnotationPtr)
