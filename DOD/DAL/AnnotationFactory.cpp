#include "DOD/DAL/AnnotationFactory.h"

#include "DOD/DAL/Caret.h"
#include "DOD/DAL/FileAttachment.h"
#include "DOD/DAL/FreeText.h"
#include "DOD/DAL/Ink.h"
#include "DOD/DAL/Line.h"
#include "DOD/DAL/Link.h"
#include "DOD/DAL/MarkupAnnotation.h"
#include "DOD/DAL/Movie.h"
#include "DOD/DAL/PolyLine.h"
#include "DOD/DAL/Polygon.h"
#include "DOD/DAL/Popup.h"
#include "DOD/DAL/Screen.h"
#include "DOD/DAL/Sound.h"
#include "DOD/DAL/Square.h"
#include "DOD/DAL/Stamp.h"
#include "DOD/DAL/StickyNote.h"
#include "DOD/DAL/TextMarkup.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using A = ADP::Dictionary_Annotation;

struct Entry {
    A::Subtype subtype;
    AnnotationMaker make;
};

// One line per subtype, in code order.
const Entry kMakers[] = {
    {A::SUBTYPE_TEXT, &MakeAnnotation<StickyNote>},
    {A::SUBTYPE_LINK, &MakeAnnotation<Link>},
    {A::SUBTYPE_FREE_TEXT, &MakeAnnotation<FreeText>},
    {A::SUBTYPE_LINE, &MakeAnnotation<Line>},
    {A::SUBTYPE_SQUARE, &MakeAnnotation<Square>},
    {A::SUBTYPE_CIRCLE, &MakeAnnotation<Circle>},
    {A::SUBTYPE_POLYGON, &MakeAnnotation<Polygon>},
    {A::SUBTYPE_POLY_LINE, &MakeAnnotation<PolyLine>},
    {A::SUBTYPE_HIGHLIGHT, &MakeAnnotation<Highlight>},
    {A::SUBTYPE_UNDERLINE, &MakeAnnotation<Underline>},
    {A::SUBTYPE_SQUIGGLY, &MakeAnnotation<Squiggly>},
    {A::SUBTYPE_STRIKE_OUT, &MakeAnnotation<StrikeOut>},
    {A::SUBTYPE_STAMP, &MakeAnnotation<Stamp>},
    {A::SUBTYPE_CARET, &MakeAnnotation<Caret>},
    {A::SUBTYPE_INK, &MakeAnnotation<Ink>},
    {A::SUBTYPE_POPUP, &MakeAnnotation<Popup>},
    {A::SUBTYPE_FILE_ATTACHMENT, &MakeAnnotation<FileAttachment>},
    {A::SUBTYPE_SOUND, &MakeAnnotation<Sound>},
    {A::SUBTYPE_MOVIE, &MakeAnnotation<Movie>},
    {A::SUBTYPE_SCREEN, &MakeAnnotation<Screen>},
    {A::SUBTYPE_PRINTER_MARK, nullptr},
    {A::SUBTYPE_TRAP_NET, nullptr},
    {A::SUBTYPE_WATERMARK, nullptr},
    {A::SUBTYPE_3D, nullptr},
};

} // namespace

AnnotationMaker GetAnnotationMaker(ADP::Dictionary_Annotation::Subtype subtype)
{
    for (const Entry& entry : kMakers)
        if (entry.subtype == subtype)
            return entry.make;
    return nullptr;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
