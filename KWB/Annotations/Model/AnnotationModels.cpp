/*
 * Finds the model class that fits a library annotation and offers the date conversion and the
 * rectangle move that models can share. MakeAnnotationModel tries the entries of a table in turn;
 * each attempts one dynamic cast, and the first that succeeds builds a model sharing the handle.
 * The move goes through the model's own getter and setter, so comparing, writing and announcing
 * stay with the model.
 */
#include "KWB/Annotations/Model/AnnotationModels.h"

#include "KWB/Annotations/Model/CaretAnnotation.h"
#include "KWB/Annotations/Model/FileAttachmentAnnotation.h"
#include "KWB/Annotations/Model/FreeTextAnnotation.h"
#include "KWB/Annotations/Model/CircleAnnotation.h"
#include "KWB/Annotations/Model/InkAnnotation.h"
#include "KWB/Annotations/Model/LineAnnotation.h"
#include "KWB/Annotations/Model/PolygonAnnotation.h"
#include "KWB/Annotations/Model/PolyLineAnnotation.h"
#include "KWB/Annotations/Model/SquareAnnotation.h"
#include "KWB/Annotations/Model/StampAnnotation.h"
#include "KWB/Annotations/Model/HighlightAnnotation.h"
#include "KWB/Annotations/Model/LinkAnnotation.h"
#include "KWB/Annotations/Model/MovieAnnotation.h"
#include "KWB/Annotations/Model/PopUpAnnotation.h"
#include "KWB/Annotations/Model/ScreenAnnotation.h"
#include "KWB/Annotations/Model/SoundAnnotation.h"
#include "KWB/Annotations/Model/SquigglyAnnotation.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Annotations/Model/StrikeOutAnnotation.h"
#include "KWB/Annotations/Model/UnderlineAnnotation.h"

#include "DOD/DAL/Link.h"
#include "DOD/DAL/Movie.h"
#include "DOD/DAL/Screen.h"
#include "DOD/Util/Error.h"

#include <cmath>

namespace Corvanta {
namespace KWB {
namespace Annotations {

namespace {

using Handle = std::shared_ptr<DOD::DAL::Annotation>;
using Wrap = AnnotationPtr (*)(const Handle& handle, PdfDocument* document);

// A failed cast gives an empty pointer rather than an error, which lets the search go on to the
// next entry. The Qt parent is null because the shared pointer owns the model; a parent would
// delete it a second time.
template <typename Dod, typename Model> AnnotationPtr WrapAs(const Handle& handle, PdfDocument* document)
{
    std::shared_ptr<Dod> typed = std::dynamic_pointer_cast<Dod>(handle);
    return typed ? std::make_shared<Model>(std::move(typed), document, nullptr) : AnnotationPtr();
}

// No two library classes here derive from one another, so at most one
// entry matches a handle.
const Wrap kWraps[] = {
    &WrapAs<DOD::DAL::StickyNote, StickyNoteAnnotation>,
    &WrapAs<DOD::DAL::Link, LinkAnnotation>,
    &WrapAs<DOD::DAL::FreeText, FreeTextAnnotation>,
    &WrapAs<DOD::DAL::Line, LineAnnotation>,
    &WrapAs<DOD::DAL::Square, SquareAnnotation>,
    &WrapAs<DOD::DAL::Circle, CircleAnnotation>,
    &WrapAs<DOD::DAL::Polygon, PolygonAnnotation>,
    &WrapAs<DOD::DAL::PolyLine, PolyLineAnnotation>,
    &WrapAs<DOD::DAL::Highlight, HighlightAnnotation>,
    &WrapAs<DOD::DAL::Underline, UnderlineAnnotation>,
    &WrapAs<DOD::DAL::Squiggly, SquigglyAnnotation>,
    &WrapAs<DOD::DAL::StrikeOut, StrikeOutAnnotation>,
    &WrapAs<DOD::DAL::Stamp, StampAnnotation>,
    &WrapAs<DOD::DAL::Caret, CaretAnnotation>,
    &WrapAs<DOD::DAL::Ink, InkAnnotation>,
    &WrapAs<DOD::DAL::Popup, PopUpAnnotation>,
    &WrapAs<DOD::DAL::FileAttachment, FileAttachmentAnnotation>,
    &WrapAs<DOD::DAL::Sound, SoundAnnotation>,
    &WrapAs<DOD::DAL::Movie, MovieAnnotation>,
    &WrapAs<DOD::DAL::Screen, ScreenAnnotation>,
};

// One library class for each subtype from Text to Screen, in the order of
// their numbers.
static_assert(sizeof(kWraps) / sizeof(kWraps[0]) == DOD::ADP::Dictionary_Annotation::SUBTYPE_SCREEN + 1,
              "a model for every subtype from Text to Screen");

} // namespace

bool HasAnnotationModel(DOD::ADP::Dictionary_Annotation::Subtype subtype)
{
    // These are the library's numbers, not those of ANNOTATION_TYPE: the table's 20 entries put
    // SUBTYPE_SCREEN at 19, while ANNOT_SCREEN is 20. The two must not be compared directly.
    return subtype >= DOD::ADP::Dictionary_Annotation::SUBTYPE_TEXT &&
           subtype <= DOD::ADP::Dictionary_Annotation::SUBTYPE_SCREEN;
}

AnnotationPtr MakeAnnotationModel(const std::shared_ptr<DOD::DAL::Annotation>& handle, PdfDocument* document)
{
    if (!handle)
        return AnnotationPtr();
    // A handle of a class outside the table runs through the whole loop and ends in the empty
    // pointer, so callers must test the result.
    for (const Wrap wrap : kWraps)
        if (AnnotationPtr model = wrap(handle, document))
            return model;
    return AnnotationPtr();
}

QDateTime ToQDateTime(const DOD::DAL::Date& date)
{
    // The month is read first as a probe, since it throws for an empty date; the other fields are
    // read only once it has succeeded.
    std::uint8_t month = 0;
    try {
        month = date.GetMonth();
    } catch (const DOD::Error&) {
        return QDateTime(); // the empty date
    }
    // Fields that form no real day, such as 30 February, make an invalid QDate and with it an
    // invalid result.
    const QDate day(date.GetYear(), month, date.GetDay());
    const QTime time(date.GetHour(), date.GetMinute(), date.GetSecond(), 0);
    return QDateTime(day, time, Qt::LocalTime);
}

void MoveRectangle(Annotation& model, QPointF offset)
{
    // Handled apart because SetBoundingRect with false stays silent for an unchanged rectangle. An
    // offset such as (0, 1e-13) thus still announces the current rectangle, without a write.
    if (std::abs(offset.x()) <= 1e-12 && std::abs(offset.y()) <= 1e-12) {
        emit model.AnnotationCoordinatesChanged(model.GetBoundingRect());
        return;
    }
    // An offset of (5, -3) takes a 100 by 50 rectangle from (10, 20) to (15, 17), which is upwards
    // as y points down; the size stays. After a failed write nothing is announced.
    model.SetBoundingRect(model.GetBoundingRect().translated(offset), false);
}

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
