#pragma once
// The model base of the markup annotations (ISO 32000-1's markup subtypes):
// title, opacity, rich text, creation date and subject, with the accessor
// rules of KWB/Annotations/Model/Annotation.h. The constructor stores the library
// annotation and the document and touches nothing of the document.

#include "KWB/Annotations/Model/Annotation.h"

#include "DOD/DAL/MarkupAnnotation.h"

namespace Corvanta {
namespace KWB {

class MainDocView;

class MarkupAnnotation : public Annotation {
    Q_OBJECT
public:
    MarkupAnnotation(std::shared_ptr<DOD::DAL::MarkupAnnotation> annotation, PdfDocument* document, QObject* parent);
    ~MarkupAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_MARKUP; }

    virtual QString GetTitle() const;
    // /CA; a stored value above 1 reads as 1, one below 0 as 0, and 1 when
    // unreadable.
    virtual qreal GetOpacity() const;
    // The rich text /RC.
    virtual QString GetText() const;
    // As GetModificationDate, for /CreationDate.
    virtual QDateTime GetCreationDate() const;
    virtual QString GetSubject() const;
    virtual void SetTitle(const QString& title, bool announce);
    // A value outside [0, 1] is never written; it is announced only when
    // `announce` is set, as an unchanged one.
    virtual void SetOpacity(double opacity, bool announce);
    virtual void SetText(const QString& text, bool announce);
    virtual void SetSubject(const QString& subject, bool announce);

    std::shared_ptr<DOD::DAL::MarkupAnnotation> GetDODMarkupAnnotation() const
    {
        return Typed<DOD::DAL::MarkupAnnotation>();
    }

signals:
    void TitleChanged(QString title);
    void OpacityChanged(double opacity);
    void TextChanged(QString text);
    void SubjectChanged(QString subject);

private:
    DOD::DAL::MarkupAnnotation& Markup() const;
    // The text setters' one rule: compare through `get`, write through
    // `set`, announce through `changed`.
    void SetText(const QString& value, bool announce, QString (MarkupAnnotation::*get)() const,
                 void (DOD::DAL::MarkupAnnotation::*set)(const DOD::Util::U16String&),
                 void (MarkupAnnotation::*changed)(QString));
};

// The per-view holder of the markup annotations' controllers: it keeps the
// annotation controller (its Qt parent) and the document view.
class MarkupAnotationController : public QObject {
    Q_OBJECT
public:
    MarkupAnotationController(QObject* annotationController, MainDocView* view)
        : QObject(annotationController), m_annotationController(annotationController), m_view(view)
    {
    }

private:
    QObject* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
