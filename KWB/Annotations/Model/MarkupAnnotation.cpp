/*
 * Gives the markup annotations their common title, text, subject, opacity and creation date. Reads
 * go through Markup() in a guarded call, and library strings are converted on the way. The three
 * text setters feed one private routine with their getter, library setter and signal, so they
 * compare, write and announce alike. Signals are emitted after the guarded write has returned.
 */
#include "KWB/Annotations/Model/MarkupAnnotation.h"

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/Util/StringConv.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/markupannotation")

namespace {

// The library keeps UTF-16; the texts pass through UTF-8 both ways.
QString FromLibrary(const DOD::Util::U16String& text)
{
    return Util::FromPDLU8(DOD::Util::ToU8(text));
}

DOD::Util::U16String ToLibrary(const QString& text)
{
    return DOD::Util::ToU16(Util::ToPDLU8(text));
}

} // namespace

MarkupAnnotation::MarkupAnnotation(std::shared_ptr<DOD::DAL::MarkupAnnotation> annotation, PdfDocument* document,
                                   QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

// Call it only inside a guarded call, which turns the failure of an unbound model into the
// caller's fallback.
DOD::DAL::MarkupAnnotation& MarkupAnnotation::Markup() const
{
    Handle(); // unbound models fail here
    return *Typed<DOD::DAL::MarkupAnnotation>();
}

QString MarkupAnnotation::GetTitle() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QString(),
                             [&] { return FromLibrary(Markup().GetTitle()); });
}

qreal MarkupAnnotation::GetOpacity() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(1.0), [&] {
        const double opacity = Markup().GetOpacity();
        // A damaged /CA outside [0, 1] reads as its nearest bound.
        return opacity > 1.0 ? qreal(1.0) : opacity < 0.0 ? qreal(0.0) : qreal(opacity);
    });
}

QString MarkupAnnotation::GetText() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QString(), [&] {
        // The library returns this text through an out parameter, unlike title and subject.
        // Wrapping it here gives GetText the shape that the shared setter needs.
        DOD::Util::U16String text;
        Markup().GetText(text);
        return FromLibrary(text);
    });
}

QDateTime MarkupAnnotation::GetCreationDate() const
{
    // The date is converted inside the guard as well, so a failure in that step also yields a null
    // QDateTime.
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QDateTime(),
                             [&] { return Annotations::ToQDateTime(Markup().GetCreationDate()); });
}

QString MarkupAnnotation::GetSubject() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QString(),
                             [&] { return FromLibrary(Markup().GetSubject()); });
}

// Overloads the public SetText and is told apart by its argument count.
void MarkupAnnotation::SetText(const QString& value, bool announce, QString (MarkupAnnotation::*get)() const,
                               void (DOD::DAL::MarkupAnnotation::*set)(const DOD::Util::U16String&),
                               void (MarkupAnnotation::*changed)(QString))
{
    // A null and an empty QString compare equal, so clearing a text that already reads as empty
    // writes nothing.
    if ((this->*get)() == value) {
        if (announce)
            emit(this->*changed)(value);
        return;
    }
    const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
        (Markup().*set)(ToLibrary(value));
        return true;
    });
    // A listener that reads the model from this signal finds the new value already stored.
    if (written)
        emit(this->*changed)(value);
}

void MarkupAnnotation::SetTitle(const QString& title, bool announce)
{
    SetText(title, announce, &MarkupAnnotation::GetTitle, &DOD::DAL::MarkupAnnotation::SetTitle,
            &MarkupAnnotation::TitleChanged);
}

void MarkupAnnotation::SetText(const QString& text, bool announce)
{
    SetText(text, announce, &MarkupAnnotation::GetText, &DOD::DAL::MarkupAnnotation::SetText,
            &MarkupAnnotation::TextChanged);
}

void MarkupAnnotation::SetSubject(const QString& subject, bool announce)
{
    SetText(subject, announce, &MarkupAnnotation::GetSubject, &DOD::DAL::MarkupAnnotation::SetSubject,
            &MarkupAnnotation::SubjectChanged);
}

void MarkupAnnotation::SetOpacity(double opacity, bool announce)
{
    // The range test is written as a negation so that NaN, for which each comparison is false, is
    // turned away along with values such as 1.5. The stored value is compared after clamping: a
    // /CA of 1.7 reads as 1, and setting 1 writes nothing.
    if (!(opacity >= 0.0 && opacity <= 1.0) || GetOpacity() == opacity) {
        if (announce)
            emit OpacityChanged(opacity);
        return;
    }
    const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
        Markup().SetOpacity(opacity);
        return true;
    });
    if (written)
        emit OpacityChanged(opacity);
}

} // namespace KWB
} // namespace Corvanta
