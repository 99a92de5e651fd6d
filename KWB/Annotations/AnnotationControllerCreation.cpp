// The annotation controller's creation of annotations: a creation record
// becomes a new annotation of its kind on the record's page, with the
// defaults of its kind (blue, opaque, solid border of width 1 ...), its
// pop-up note where the kind has one, and its page item made and wired.
// Runs inside the first run of the add command, after the document's
// snapshot, so undo only removes the page item.
#include "KWB/Annotations/AnnotationController.h"

#include "KWB/Annotations/AnnotationCreationData.h"
#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/Model/CaretAnnotation.h"
#include "KWB/Annotations/FileAttachmentAnnotationCreationData.h"
#include "KWB/Annotations/Model/FreeTextAnnotation.h"
#include "KWB/Annotations/FreeTextWithCalloutsAnnotationCreationData.h"
#include "KWB/Annotations/Model/InkAnnotation.h"
#include "KWB/Annotations/Model/LineAnnotation.h"
#include "KWB/Annotations/Model/PolygonAnnotation.h"
#include "KWB/Annotations/Model/PolyLineAnnotation.h"
#include "KWB/Annotations/Model/SquareAndCircleAnnotation.h"
#include "KWB/Annotations/InkAnnotationCreationData.h"
#include "KWB/Annotations/LineAnnotationCreationData.h"
#include "KWB/Annotations/LinkAnnotationCreationData.h"
#include "KWB/Annotations/MovieAnnotationCreationData.h"
#include "KWB/Annotations/PolyLineAnnotationCreationData.h"
#include "KWB/Annotations/PolygonAnnotationCreationData.h"
#include "KWB/Annotations/ScreenAnnotationCreationData.h"
#include "KWB/Annotations/SoundAnnotationCreationData.h"
#include "KWB/Annotations/StampAnnotationCreationData.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Annotations/StickyNoteAnnotationCreationData.h"
#include "KWB/Annotations/Model/TextMarkupAnnotation.h"
#include "KWB/Annotations/Model/FileAttachmentAnnotation.h"
#include "KWB/Annotations/Model/StampAnnotation.h"
#include "KWB/Annotations/Model/LinkAnnotation.h"
#include "KWB/Annotations/Model/MovieAnnotation.h"
#include "KWB/Annotations/Model/ScreenAnnotation.h"
#include "KWB/Annotations/Model/SoundAnnotation.h"
#include "KWB/Util/Model/MimeData.h"
#include "KWB/Wrappers/Actions/PDFGoToAction.h"
#include "KWB/Wrappers/Actions/PDFRenditionAction.h"
#include "KWB/Wrappers/EmbedFile.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/MediaClip.h"
#include "KWB/Wrappers/Rendition.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/Error.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/DAL/OwnAppearance.h"
#include "DOD/DAL/Sound.h"

#include <QFileInfo>
#include <QLineF>
#include <QPainterPath>

namespace Corvanta {
namespace KWB {

// The call site that DrawOwnLook hands to the guarded library call.
#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/annotationcontroller")

namespace {

// A dash of 1 followed by a gap of 0, so the dashes meet and the stroke is continuous. The free
// text, line, square, circle, polygon, polyline and ink cases share it.
const DashPattern kSolid{{1.0, 0.0}, 0.0};

// The rectangle of `size` centred on `point`.
QRectF Centred(const QPointF& point, const QSizeF& size)
{
    // A point (100, 50) and a size of 20 x 10 give the rectangle at (90, 45), 20 wide and 10 high.
    return QRectF(point.x() - size.width() / 2, point.y() - size.height() / 2, size.width(), size.height());
}

QRectF Grown(const QRectF& rect, double by)
{
    // Each side moves out by the amount, so 100 x 20 grown by 0.5 becomes 101 x 21. A rectangle
    // with a negative width or height would lose extent instead, which is why the line case
    // normalizes before it grows.
    return rect.adjusted(-by, -by, by, by);
}

// The kinds whose new annotation gets a pop-up note, placed from the
// rectangle the table names.
bool HasPopUp(ANNOTATION_TYPE type)
{
    // Free text, links, attachments, sounds, movies and screens fall to the default and get no
    // note. Of the kinds that SetMediaCreationDefaults handles, only the stamp is listed, so only
    // the stamp's returned rectangle is ever used to place one.
    switch (type) {
    case ANNOT_STICKY_NOTE:
    case ANNOT_LINE:
    case ANNOT_SQUARE:
    case ANNOT_CIRCLE:
    case ANNOT_POLYGON:
    case ANNOT_POLY_LINE:
    case ANNOT_HIGHLIGHT:
    case ANNOT_UNDERLINE:
    case ANNOT_SQUIGGLY:
    case ANNOT_STRIKE_OUT:
    case ANNOT_STAMP:
    case ANNOT_CARET:
    case ANNOT_INK: return true;
    default: return false;
    }
}

// The quadrilateral of a model-space rectangle in PDF user space, in the
// order readers take: upper-left, upper-right, lower-left, lower-right.
QVector<QPointF> QuadOf(const QRectF& rect)
{
    // Normalizing first makes left the smaller x and top the smaller y, whichever way the
    // rectangle was dragged. Model y grows downwards and PDF y upwards, hence the minus signs:
    // (10, 20) sized 30 x 5 gives (10, -20), (40, -20), (10, -25), (40, -25). The points run in a
    // Z and not around the outline, so they must not be reordered into a polygon.
    const QRectF r = rect.normalized();
    return {QPointF(r.left(), -r.top()), QPointF(r.right(), -r.top()), QPointF(r.left(), -r.bottom()),
            QPointF(r.right(), -r.bottom())};
}

// Gives a new annotation of a kind other readers do not draw from its
// entries (sounds, carets) the look the library draws for it; a failure is
// logged and leaves the annotation without one.
void DrawOwnLook(const AnnotationPtr& annotation)
{
    // Callers run this as the last step of their case, when the rectangle and the kind's own
    // entries are already written. The guard keeps a library failure from ending the whole
    // creation.
    Wrappers::GuardedVoid(annotation->GetDocument(), KWB_SITE, nullptr, [&] {
        const std::shared_ptr<DOD::DAL::Annotation> made = annotation->GetDODAnnotation();
        if (made)
            DOD::DAL::DrawOwnAppearance(made->GetAnnotationDictionary(), made->GetPageDictionary(), made->GetCore());
    });
}

// Null when the model is of another class, in which case the calling case skips its defaults. A
// base class works too: one cast to SquareAndCircleAnnotation serves both shapes. The pointer is
// borrowed and is valid only as long as the annotation is held.
template <typename Model> Model* As(const AnnotationPtr& annotation)
{
    return dynamic_cast<Model*>(annotation.get());
}

// Null when the caller passed a record of another class, such as a plain one that carries only
// type and rectangle. Each case must therefore either have a fallback or leave the kind's entries
// unset.
template <typename Record> const Record* RecordAs(const AnnotationCreationData* data)
{
    return dynamic_cast<const Record*>(data);
}

} // namespace

// Runs after AddAnnotation has written the record's rectangle, the colour and the opacity, so a
// case only writes what differs for its kind. The cases also settle where the pop-up note is
// placed from, and the note is attached once, after the switch.
void AnnotationController::SetCreationDefaults(AnnotationCreationData* data, const AnnotationPtr& annotation,
                                               MainDocViewPageItem* pageItem)
{
    // Taken as the record gives it, not normalized; code that needs left below right or top below
    // bottom normalizes for itself.
    const QRectF r = data->rect;
    // The rectangle a pop-up note is placed from.
    QRectF popUpFrom = r;
    switch (data->annotationType) {
    case ANNOT_STICKY_NOTE:
        if (auto* note = As<StickyNoteAnnotation>(annotation)) {
            const auto* record = RecordAs<StickyNoteAnnotationCreationData>(data);
            // A note is placed by a point and has a fixed size, so the record's rectangle matters
            // only when there is no note record, and then only through its centre.
            const QPointF point = record ? record->position : r.center();
            popUpFrom = Centred(point, note->DefaultRectSize()).normalized();
            note->SetBoundingRect(popUpFrom, false);
            note->SetIsOpen(false, false);
            note->SetIconType(Annotations::Comment, false);
        }
        break;
    case ANNOT_FREE_TEXT:
        if (auto* freeText = As<FreeTextAnnotation>(annotation)) {
            // Half of the line width of 1 is added on each side so that the border is not cut off.
            // The text keeps the ungrown rectangle: a box of 100 x 20 gets a bounding rectangle of
            // 101 x 21.
            freeText->SetBoundingRect(Grown(r, 0.5), false);
            freeText->SetDashPattern(kSolid, false);
            freeText->SetLineWidth(1.0, false);
            QPainterPath ending;
            const auto* callouts = RecordAs<FreeTextWithCalloutsAnnotationCreationData>(data);
            // The arrow is computed from the first two callout points, so a record with fewer is
            // treated as a plain text box.
            if (callouts && callouts->calloutPoints.size() >= 2) {
                freeText->SetCalloutEndingStyle(Annotations::OpenArrow, false);
                freeText->SetTextEditRect(callouts->textRect, false);
                freeText->SetCalloutCoordinates(callouts->calloutPoints, false);
                // The arrow belongs to the segment between the first and second points, and its
                // style must match the ending style set above.
                ending = Annotation_Utils::CalculateLineEndingPath(
                    QLineF(callouts->calloutPoints[0], callouts->calloutPoints[1]), Annotations::OpenArrow, 1.0,
                    9.0);
            } else {
                freeText->SetCalloutEndingStyle(Annotations::None, false);
                freeText->SetTextEditRect(r, false);
            }
            // Saved only after the rectangle, width, dash and callout are set. Without a callout
            // the ending path is still empty and no arrow is passed on.
            freeText->SaveAppearanceStream(Qt::blue, Qt::white, Qt::blue, ending, FreeTextLines());
            freeText->Init();
        }
        break;
    case ANNOT_LINE:
        if (auto* line = As<LineAnnotation>(annotation)) {
            const auto* record = RecordAs<LineAnnotationCreationData>(data);
            // Without a line record the line is the rectangle's diagonal from top left to bottom
            // right.
            const QLineF l = record ? record->line : QLineF(r.topLeft(), r.bottomRight());
            // A record without a rectangle gets the line's, grown by half
            // the width so that the stroke lies inside.
            if (r.isNull()) {
                // Two points may come in any order, so the rectangle is normalized before it
                // grows. From (10, 40) to (30, 20) it is first 20 x -20, then (10, 20) sized 20 x
                // 20, and finally (9.5, 19.5) sized 21 x 21. It replaces the null rectangle
                // AddAnnotation wrote, and the pop-up note is placed from it as well. A rectangle
                // with only one zero side, as for a horizontal line, is not null and is kept.
                popUpFrom = Grown(QRectF(l.p1(), l.p2()).normalized(), 0.5);
                line->SetBoundingRect(popUpFrom, false);
            }
            line->SetLineCoordinates(l.p1(), l.p2(), false);
            line->SetLineWidth(1.0, false);
            line->SetLineDashPattern(kSolid, false);
            line->SetLineEnding(Annotations::None, Annotations::None, false);
            line->SetEndingFillColor(Qt::transparent, false);
        }
        break;
    case ANNOT_SQUARE:
    case ANNOT_CIRCLE:
        // A new circle's values are written as a new square's: its setters
        // write a value that differs whatever their flag.
        if (auto* shape = As<SquareAndCircleAnnotation>(annotation)) {
            const bool announce = data->annotationType == ANNOT_CIRCLE;
            // The outer rectangle leaves a margin of 2 on each side while the inner one stays the
            // record's: 100 x 50 gets 104 x 54 outside. The pop-up note is still placed from the
            // inner one.
            shape->SetBoundingRect(Grown(r, 2.0), false);
            shape->SetInnerRect(r, announce);
            shape->SetLineWidth(1.0, announce);
            shape->SetLineDashPattern(kSolid, announce);
            shape->SetInnerColor(Qt::transparent, announce);
        }
        break;
    case ANNOT_POLYGON:
        if (auto* polygon = As<PolygonAnnotation>(annotation)) {
            const auto* record = RecordAs<PolygonAnnotationCreationData>(data);
            // Without a polygon record the outline is the rectangle itself, which Qt turns into
            // five points, the first repeated at the end to close it.
            polygon->SetPolygon(record ? record->points : QPolygonF(r), false);
            polygon->SetLineWidth(1.0, false);
            polygon->SetLineDashPattern(kSolid, false);
            polygon->SetInnerColor(Qt::transparent, false);
        }
        break;
    case ANNOT_POLY_LINE:
        if (auto* polyLine = As<PolyLineAnnotation>(annotation)) {
            const auto* record = RecordAs<PolyLineAnnotationCreationData>(data);
            // Half of the line width of 1 on each side keeps the outer half of a stroke along the
            // edge inside.
            polyLine->SetBoundingRect(Grown(r, 0.5), false);
            // Unlike the polygon, there is no fallback to the rectangle: without a record the list
            // of points is empty. Both branches are spelled as QVector so that the conditional has
            // a single type.
            polyLine->SetPolyLine(record ? QVector<QPointF>(record->points) : QVector<QPointF>(), false);
            polyLine->SetLineWidth(1.0, false);
            polyLine->SetLineDashPattern(kSolid, false);
            polyLine->SetLineEnding(Annotations::None, Annotations::None, false);
            polyLine->SetEndingFillColor(Qt::transparent, false);
        }
        break;
    case ANNOT_HIGHLIGHT:
    case ANNOT_UNDERLINE:
    case ANNOT_SQUIGGLY:
    case ANNOT_STRIKE_OUT:
        // Readers draw a text markup from its quadrilaterals only, and a
        // highlight with round ends a quarter of its height beyond them.
        if (auto* markup = As<TextMarkupAnnotation>(annotation)) {
            markup->SetQuadPoints(QuadOf(r));
            const QRectF n = r.normalized();
            // Only the highlight is widened, and only sideways: (50, 20) sized 100 x 12 becomes
            // (47, 20) sized 106 x 12. The quadrilateral and the place of the pop-up note keep the
            // unwidened rectangle.
            if (data->annotationType == ANNOT_HIGHLIGHT)
                markup->SetBoundingRect(n.adjusted(-n.height() / 4, 0, n.height() / 4, 0), false);
        }
        break;
    case ANNOT_CARET:
        if (auto* caret = As<CaretAnnotation>(annotation)) {
            // The inner rectangle stays the record's, with a margin of 1 around it on each side.
            caret->SetBoundingRect(Grown(r, 1.0), false);
            caret->SetInnerRect(r, false);
            caret->SetParagraphSymbol(true, false);
            DrawOwnLook(annotation);
        }
        break;
    case ANNOT_INK:
        if (auto* ink = As<InkAnnotation>(annotation)) {
            const auto* record = RecordAs<InkAnnotationCreationData>(data);
            // A new ink annotation has at most one stroke, made of the record's points; without an
            // ink record the list stays empty.
            QVector<Line> lines;
            if (record)
                lines.append(Line(record->points));
            ink->SetLines(lines, false);
            ink->SetLineWidth(1.0, false);
            ink->SetLineDashPattern(kSolid, false);
        }
        break;
    // Also reached by kinds that neither switch names; those get the record's rectangle back and
    // nothing else written.
    default: popUpFrom = SetMediaCreationDefaults(data, annotation); break;
    }
    // Must follow the switch, since the cases above may replace the rectangle. The result is not
    // used: when no note can be attached, the annotation goes on without one.
    if (HasPopUp(data->annotationType))
        AttachPopUp(annotation, pageItem, popUpFrom);
}

// Stamps, attachments, sounds and movies are placed by a point in their record, so the rectangle
// is computed here, written over the one from AddAnnotation and returned. When the record or model
// is of another class, these kinds keep the record's rectangle and get no entries of their own.
QRectF AnnotationController::SetMediaCreationDefaults(AnnotationCreationData* data, const AnnotationPtr& annotation)
{
    const QRectF r = data->rect;
    PdfDocument* document = annotation->GetDocument();
    switch (data->annotationType) {
    case ANNOT_LINK:
        if (auto* link = As<LinkAnnotation>(annotation)) {
            // Without a link record the action goes to page number 1.
            const auto* record = RecordAs<LinkAnnotationCreationData>(data);
            // The document owns the action (its Qt parent).
            link->SetAction(new PDFGoToAction(record ? record->pageNo : 1u, document));
            link->SetHighlightMode(LINK_HIGHLIGHT_INVERT, false);
            link->SetBorderStyle(BORDER_LINE_SOLID, false);
        }
        break;
    case ANNOT_STAMP:
        if (auto* stamp = As<StampAnnotation>(annotation)) {
            if (const auto* record = RecordAs<StampAnnotationCreationData>(data)) {
                // Only the size of the type's default box is used; its position is dropped and the
                // stamp is centred on the record's point.
                const QRectF box = StampAnnotation::GetDefaultAP_BBox(record->stampType);
                const QRectF rect = Centred(record->position, box.size());
                stamp->SetBoundingRect(rect, false);
                stamp->SetStampType(record->stampType);
                // The pop-up note is placed from this rectangle and not from the record's, which
                // need not match where the stamp lies.
                return rect;
            }
        }
        break;
    case ANNOT_FILE_ATTACHMENT:
        if (auto* attachment = As<FileAttachmentAnnotation>(annotation)) {
            if (const auto* record = RecordAs<FileAttachmentAnnotationCreationData>(data)) {
                // The size is that of the graph icon, whatever file is attached.
                const QRectF rect = Centred(
                    record->position, FileAttachmentAnnotation::GetDefaultAP_BBox(Annotations::FILE_ATTACHMENT_ICON_GRAPH));
                attachment->SetBoundingRect(rect, false);
                attachment->SetFile(record->filePath);
                return rect;
            }
        }
        break;
    case ANNOT_SOUND:
        if (auto* sound = As<SoundAnnotation>(annotation)) {
            if (const auto* record = RecordAs<SoundAnnotationCreationData>(data)) {
                const QRectF rect = Centred(record->position, SoundAnnotation::DefaultSize());
                sound->SetBoundingRect(rect, false);
                sound->SetIconType(Annotations::SOUND_ANNOTATION_ICON_EAR, false);
                // CanCreateFrom has already let the library check this file, before the annotation
                // was made.
                sound->SetFile(record->filePath);
                DrawOwnLook(annotation);
                return rect;
            }
        }
        break;
    case ANNOT_MOVIE:
        if (auto* movie = As<MovieAnnotation>(annotation)) {
            if (const auto* record = RecordAs<MovieAnnotationCreationData>(data)) {
                // Movies borrow the default size of sounds.
                const QRectF rect = Centred(record->position, SoundAnnotation::DefaultSize());
                movie->SetBoundingRect(rect, false);
                movie->SetFile(record->filePath);
                // Comes after the rectangle and the file are set.
                movie->SaveAppearanceStream();
                return rect;
            }
        }
        break;
    case ANNOT_SCREEN:
        // Written even when no media can be set below, so a screen without an action still has its
        // border.
        annotation->SetBorderLineWidth(2.0, false);
        // All three conditions must hold before the media is set. The last matters most:
        // SetScreenRendition repeats the cast of the view's document and uses the result without
        // testing it.
        if (const auto* record = RecordAs<ScreenAnnotationCreationData>(data))
            if (auto screen = std::dynamic_pointer_cast<ScreenAnnotation>(annotation))
                if (m_view && dynamic_cast<PdfDocument*>(m_view->GetDoc()))
                    SetScreenRendition(*record, screen);
        break;
    default: break;
    }
    // The common way out for links and screens, for kinds not named above, and for a record or
    // model of an unexpected class.
    return r;
}

// The record's media file embedded and played in the screen: clip,
// rendition and action belong to the document. A file that cannot be
// embedded leaves the screen without an action (logged).
void AnnotationController::SetScreenRendition(const ScreenAnnotationCreationData& record,
                                              const std::shared_ptr<ScreenAnnotation>& screen)
{
    // Not null, because the caller has made the same cast and tested it.
    PdfDocument* document = dynamic_cast<PdfDocument*>(m_view->GetDoc());
    // Exceptions end here on purpose. If one went on to AddAnnotation, that would return null and
    // make no page item, although the annotation is already on the page; this way the user gets a
    // screen without an action.
    try {
        Error error;
        EmbedFile* file = document->EmbeddFileIntoDoc(record.filePath, &error);
        // Embedding can report failure through this object as well as by an exception, so the file
        // pointer is used only after the check.
        if (!error.IsEmpty()) {
            KWB_LOG << Message("The media file could not be embedded; the screen gets no action") << Message(error);
            return;
        }
        file->SetMimeData(MimeData::GetFileEmbedTypeMime(record.mimeData));
        // The directory is dropped: /media/clip.avi gives "Media clip from file clip.avi" and
        // "Rendition from file clip.avi".
        const QString name = QFileInfo(record.filePath).fileName();
        // Clip, rendition and action are built in this order because each one takes the one
        // before. The document owns them, so nothing is deleted here if a later step throws.
        auto* clip = new MediaClipData(file, QStringLiteral("Media clip from file ") + name, record.mimeData,
                                       DODWrappers::TEMPACCESS, document);
        auto* rendition =
            new MediaRendition(clip, QStringLiteral("Rendition from file ") + name, DODWrappers::HIDDEN, document);
        auto* action = new PDFRenditionAction(rendition, screen, RENDITION_PLAY, QString(), document);
        screen->SetAction(action, false);
        screen->SaveAppearanceStream();
    } catch (const KWB::Error& error) {
        KWB_LOG << Message("The screen's media could not be set; it gets no action") << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message("The screen's media could not be set; it gets no action") << Message(error);
    } catch (...) {
        KWB_LOG << Message("The screen's media could not be set; it gets no action")
                << Message("Some unknown exception is caught");
    }
}

// A sound is made only of a WAVE file the library can read: anything else
// is refused with the reason before the page changes.
bool AnnotationController::CanCreateFrom(const AnnotationCreationData* data)
{
    // Only a sound annotation with a sound record is tested; all others pass unchecked.
    const auto* record = data->annotationType == ANNOT_SOUND ? RecordAs<SoundAnnotationCreationData>(data) : nullptr;
    if (!record)
        return true;
    try {
        // The check reports a bad file by throwing, so reaching the next line means that the file
        // can be used.
        DOD::DAL::Sound::CheckWaveFile(Util::ToPDLU16(record->filePath));
        return true;
    } catch (const DOD::Error& error) {
        KWB_LOG << Message("The sound file is refused:") << Message(error);
    } catch (...) {
        KWB_LOG << Message("The sound file is refused.");
    }
    // Both handlers above continue here, so the user sees the same message for every refusal while
    // the log holds the library's reason.
    ErrorMessageDialog::ShowError(
        tr("The sound cannot be made of this file:\n%1\nOnly WAV files of PCM, A-law or mu-law samples can be used.")
            .arg(record->filePath),
        m_view);
    return false;
}

// The steps run from checks, to the new annotation, to its defaults and pop-up note, to the page
// item. The record is only read: it is neither kept nor deleted here, so it stays the caller's.
AnnotationViewItem* AnnotationController::AddAnnotation(AnnotationCreationData* data, MainDocViewPageItem* pageItem)
{
    if (!data || !pageItem)
        return nullptr;
    try {
        auto page = std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage());
        if (!page)
            return nullptr;
        if (!CanCreateFrom(data))
            return nullptr;
        // The first step that changes the page. A check that may refuse a record belongs above it,
        // so that a refusal leaves the page as it was.
        AnnotationPtr annotation = page->AddAnnotation(data->annotationType);
        if (!annotation)
            return nullptr;
        // Values common to the kinds come first because the kind's defaults may replace them, as
        // the sticky note does with the rectangle.
        annotation->SetBoundingRect(data->rect, false);
        annotation->SetColor(Qt::blue, false);
        // Opacity is written only for markup annotations; the cast is null for the others, which
        // are left without one.
        if (auto* markup = As<MarkupAnnotation>(annotation))
            markup->SetOpacity(1.0, false);
        SetCreationDefaults(data, annotation, pageItem);
        // Made last, so that the item is built from an annotation that already has its defaults
        // and its note. The item comes back unwired, hence the separate step below.
        AnnotationViewItem* item = AddAnnotationViewItem(annotation, pageItem);
        if (item)
            ConnectAnotationViewItemToControllers(item);
        return item;
    } catch (const KWB::Error& error) {
        KWB_LOG << Message("AnnotationController::AddAnnotation") << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message("AnnotationController::AddAnnotation") << Message(error);
    } catch (...) {
        KWB_LOG << Message("AnnotationController::AddAnnotation") << Message("Some unknown exception is caught");
    }
    // Reached only after an exception, which has been logged by then; the caller sees the same
    // null as for a refused record.
    return nullptr;
}

} // namespace KWB
} // namespace Corvanta
