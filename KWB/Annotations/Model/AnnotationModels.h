#pragma once
// What the annotation models share: the one rule that makes the model of a
// library annotation from its class, and the conversion of library dates.

#include "KWB/Annotations/Model/Annotation.h"

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/DAL/Date.h"

#include <QDateTime>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// The model of the handle's library class (pop-ups included), with a null
// Qt parent over `document`; empty for an empty handle and for a class no
// model wraps (widgets among others). Each caller filters the kinds it
// accepts. Takes no lock: the caller holds the document's lock or owns the
// handle alone.
AnnotationPtr MakeAnnotationModel(const std::shared_ptr<DOD::DAL::Annotation>& handle, PdfDocument* document);

// Whether annotations of the subtype have a model: each of Text to Screen
// has its library class and its model, and so its item in a main view that
// makes annotation items; widgets, printer's marks, trap networks,
// watermarks, 3D and unknown subtypes have none.
bool HasAnnotationModel(DOD::ADP::Dictionary_Annotation::Subtype subtype);

// The move of a model whose geometry is its rectangle: an offset within
// 1e-12 of zero both ways only announces the current rectangle (the views
// follow a document restored by undo); any other is written through
// SetBoundingRect and announced.
void MoveRectangle(Annotation& model, QPointF offset);

// The local date-time of the date's fields, the offset from UTC ignored;
// invalid for the library's empty date.
QDateTime ToQDateTime(const DOD::DAL::Date& date);

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
