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

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Model/Error.h"

#include "DOD/DAL/Annotation.h"

#include <QColor>
#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class PdfDocument;
class MarkupAnnotation;
class PopUpAnnotation;
class StickyNoteAnnotation;

// The review state of an annotation, the library's values; 7 is only ever
// answered, for a state that could not be read.
enum StickyNoteState : qint32 {
    STATE_NONE = 0,
    STATE_MARKED = 1,
    STATE_UNMARKED = 2,
    STATE_ACCEPTED = 3,
    STATE_REJECTED = 4,
    STATE_CANCELLED = 5,
    STATE_COMPLETED = 6,
    STATE_UNREADABLE = 7,
};

// The relation a list of relatives follows: replies (/RT /R) or the members
// of the annotation's group (/RT /Group).
enum RelationType : qint32 {
    RELATION_REPLY = 0,
    RELATION_GROUP = 1,
};

using MarkupAnnotationPtr = std::shared_ptr<MarkupAnnotation>;
using PopUpAnnotationPtr = std::shared_ptr<PopUpAnnotation>;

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

// Every read takes the document's lock for its one library call and
// answers a neutral value after a failure, which it logs; GetFlag and the
// lists of relatives let the failure pass as a KWB::Error instead.
// Setters take the value and `announce`: an unchanged value is announced
// only when it is set, a changed one is written and announced. The
// rectangle and contents setters with `announce` set only announce the
// given value. Every signal carries the caller's value and is emitted with
// the lock released, so a slot may call back into the model or the
// document.
//
// Rectangles are in page-item space: PDF units, y pointing down
// (KWB::Util::FlipY).
class Annotation : public QObject {
    Q_OBJECT
public:
    // The annotation flags, each its bit of /F.
    enum ANNOTATION_FLAGS : quint32 {
        Invisible = 1,
        Hidden = 2,
        Print = 4,
        NoZoom = 8,
        NoRotate = 16,
        NoView = 32,
        ReadOnly = 64,
        Locked = 128,
        ToggleNoView = 256,
        LockedContents = 512,
    };
    Q_ENUM(ANNOTATION_FLAGS)

    Annotation(std::shared_ptr<DOD::DAL::Annotation> annotation, PdfDocument* document, QObject* parent);
    // An unbound model: no annotation, no document; every document
    // operation answers its neutral value.
    explicit Annotation(QObject* parent);
    // Releases the model's share of the library annotation under the
    // document's lock (the library's objects are not shared between threads
    // without it).
    ~Annotation() override;

    // The position in the page's annotation array; -1 on failure.
    virtual qint32 GetAnnotationIndex() const;
    virtual ANNOTATION_TYPE GetAnnotationType() const { return ANNOT_BASE; }
    virtual QString GetAnnotationName() const;
    virtual QString GetAnnotationContent() const;
    // Local time of /M's fields, the offset from UTC ignored; invalid
    // without /M or when /M is not a date.
    virtual QDateTime GetModificationDate() const;
    virtual bool IsEditable() const { return m_editable; }
    // (left, top) of /Rect, y pointing up.
    virtual QPointF GetPosition() const;
    virtual QRectF GetBoundingRect() const;
    // Throws the converted KWB::Error (a value outside ANNOTATION_FLAGS
    // among others).
    virtual bool GetFlag(ANNOTATION_FLAGS flag) const;
    // Opaque RGB for a colour of three components, else Qt::transparent.
    virtual QColor GetColor();
    // {1, 0} (solid) without a dash array; the phase is always 0.
    virtual DashPattern GetBorderDashPattern() const;
    // 1 when unreadable.
    virtual qreal GetBorderLineWidth() const;
    // Whether the document's optional content (its layers as the default
    // configuration sets them) shows the annotation; a pop-up goes with
    // its parent. True when unreadable.
    bool IsShownByOptionalContent() const;
    // Whether the view shows the annotation (draws it and lets it be hit):
    // not flagged Hidden or NoView, and shown by the optional content. True
    // when unreadable.
    bool IsShownInView() const;

    virtual void SetAnnotationName(const QString& name, bool announce);
    virtual void SetAnnotationContent(const QString& text, bool announceOnly);
    virtual void SetEditable(bool editable) { m_editable = editable; }
    virtual void SetBoundingRect(const QRectF& rect, bool announceOnly);
    virtual void SetFlag(ANNOTATION_FLAGS flag, bool state, bool announce);
    // Qt::transparent removes /C; the alpha of any other colour is dropped.
    virtual void SetColor(const QColor& color, bool announce);
    // Only the dashes are stored, so a phase other than 0 is written and
    // announced every time.
    virtual void SetBorderDashPattern(const KWB::DashPattern& pattern, bool announce);
    virtual void SetBorderLineWidth(double width, bool announce);
    // Moves the annotation by `offset` in page-item space. The models that
    // can be moved override it; here it does nothing.
    virtual void MoveAnnotation(QPointF offset);

    // The annotation's page number, from 1; 0 on failure.
    quint32 GetPageNo() const;
    AnnotationInfo GetAnnotationInfo() const;

    // Relatives: new models on every call (null Qt parent, this model's
    // document), in /Annots order; entries of other than the markup
    // classes are left out. The lists are never null; they throw the
    // converted KWB::Error after a library failure.
    std::shared_ptr<QVector<MarkupAnnotationPtr>> GetVectorWithRelatives(RelationType relation) const;
    std::shared_ptr<QVector<MarkupAnnotationPtr>> GetReplayList() const;
    std::shared_ptr<QVector<MarkupAnnotationPtr>> GetGroupList() const;
    // Empty without a pop-up.
    PopUpAnnotationPtr GetPopUpAnnotation() const;
    // A new sticky note in reply to this annotation, with a pop-up of its
    // own; the caller owns the model (null on failure). ReplayAdded carries
    // the same pointer, valid during the emission only.
    StickyNoteAnnotation* AddReplay();
    // Removes the reply (with its own replies and pop-up) from the page; the
    // reply's model must not be used for writing afterwards. An empty
    // pointer is logged and changes nothing.
    void DeleteReplay(MarkupAnnotationPtr reply);
    // STATE_UNREADABLE when no reply carries a state.
    StickyNoteState GetAnnotationState() const;
    // The reply that holds the state (a new one when none did); the caller
    // owns it (null on failure).
    StickyNoteAnnotation* SetAnnotationState(StickyNoteState state);

    std::shared_ptr<DOD::DAL::Annotation> GetDODAnnotation() const { return m_annotation; }
    PdfDocument* GetDocument() const { return m_document; }

signals:
    void AnnotationNameChanged(QString name);
    void AnnotationContentChanged(QString content);
    void AnnotationCoordinatesChanged(QRectF rect);
    void AnnotationFlagChanged(ANNOTATION_FLAGS flag, bool state);
    void AnnotationColorChanged(QColor color);
    void AnnotationBorderDashPatternChanged(KWB::DashPattern pattern);
    void AnnotationBorderLineWidthChanged(qreal width);
    void ReplayAdded(MarkupAnnotation* replayPtr);
    void StateChanged(StickyNoteState state);

protected:
    // The handle as its library class (the models below hand out the one
    // handle typed, so the document's lock guards its only release).
    template <typename T> std::shared_ptr<T> Typed() const { return std::static_pointer_cast<T>(m_annotation); }
    // The library handle for a call; throws ERR_OBJECT_NOT_FOUND in an
    // unbound model.
    DOD::DAL::Annotation& Handle() const;
    // As Handle, and ERR_OBJECT_NOT_FOUND once the annotation is no longer
    // on its page (the relations would otherwise reach the page for it).
    DOD::DAL::Annotation& OnPage() const;

private:
    bool m_editable = false;
    PdfDocument* m_document = nullptr;
    std::shared_ptr<DOD::DAL::Annotation> m_annotation;
};

using AnnotationPtr = std::shared_ptr<Annotation>;

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::AnnotationPtr)
Q_DECLARE_METATYPE(Corvanta::KWB::StickyNoteState)
