/*
 * Reads and changes one PDF annotation through its library handle and turns the library's values
 * into Qt ones and back. Reads go through a wrapper that supplies a fallback value, while setters
 * compare with the matching getter first, write through Written and emit once the wrapper has
 * returned. Handle is the way to the library object; the work on replies, groups, pop-ups and
 * review states goes through the stricter OnPage instead. Relatives are wrapped in new models, and
 * whatever share of a library object is held here is given up under the document's lock.
 */
#include "KWB/Annotations/Model/Annotation.h"

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Annotations/Model/MarkupAnnotation.h"
#include "KWB/Annotations/Model/PopUpAnnotation.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/MarkupAnnotation.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Popup.h"
#include "DOD/DAL/Rendering/AnnotationAppearances.h"
#include "DOD/DAL/Rendering/OptionalContent.h"
#include "DOD/DAL/StickyNote.h"

#include <cmath>
#include <initializer_list>
#include <tuple>
#include <vector>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/annotation")

namespace {

using Flag = DOD::ADP::Dictionary_Annotation::F;

// A number a PDF file can hold: NaN and the infinities would be written
// into the file as they are.
void CheckFinite(std::initializer_list<double> values)
{
    // Called inside the lambdas given to Written, so the throw comes out there as false: nothing
    // is stored and no signal follows. One bad value rejects the whole list: {0, 0, inf, 5} throws
    // at the third number, before the library setter is reached.
    for (const double value : values)
        if (!std::isfinite(value))
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
}

// Runs a write under the lock; false after a failure, which is logged.
template <typename Write> bool Written(PdfDocument* document, const Wrappers::CallSite& site, Write&& write)
{
    // The lambda's true is what tells success from the fallback false, as the write itself returns
    // nothing. Setters emit only on true.
    return Wrappers::Guarded(document, site, nullptr, false, [&] {
        write();
        return true;
    });
}

// The argument types of the models' signals under the names the signals
// spell them with, so that queued connections can carry them.
void RegisterSignalTypes()
{
    // A function-local static is initialised once and thread-safely, so the first model registers
    // the types and later ones only pass the check. Each string must match the text in the
    // signal's declaration: StateChanged(StickyNoteState) is looked up as "StickyNoteState",
    // without its namespaces, and a queued connection fails for a name that is not registered.
    static const bool registered = [] {
        qRegisterMetaType<Annotation::ANNOTATION_FLAGS>("ANNOTATION_FLAGS");
        qRegisterMetaType<DashPattern>("KWB::DashPattern");
        qRegisterMetaType<StickyNoteState>("StickyNoteState");
        qRegisterMetaType<MarkupAnnotation*>("MarkupAnnotation*");
        qRegisterMetaType<QVector<QPointF>>("QVector<QPointF>");
        return true;
    }();
    (void)registered;
}

} // namespace

bool operator==(const AnnotationInfo& a, const AnnotationInfo& b)
{
    return a.pageNo == b.pageNo && a.type == b.type && a.index == b.index;
}

bool operator<(const AnnotationInfo& a, const AnnotationInfo& b)
{
    // The index is compared before the type, so on page 2 a highlight (8) at index 0 comes before
    // a sticky note (0) at index 3. An index of -1 sorts ahead of the valid positions of the same
    // page.
    return std::make_tuple(a.pageNo, a.index, qint32(a.type)) < std::make_tuple(b.pageNo, b.index, qint32(b.type));
}

Annotation::Annotation(std::shared_ptr<DOD::DAL::Annotation> annotation, PdfDocument* document, QObject* parent)
    : QObject(parent), m_document(document), m_annotation(std::move(annotation))
{
    // Done in the constructor so that the names are known before anyone can connect to this
    // object's signals.
    RegisterSignalTypes();
}

Annotation::Annotation(QObject* parent) : QObject(parent)
{
    RegisterSignalTypes();
}

Annotation::~Annotation()
{
    // The reset is explicit because members are destroyed after this body, when the lock is
    // already released. The catch is needed because an exception that leaves a destructor ends the
    // program.
    try {
        ScopedLock lock(m_document);
        m_annotation.reset();
    } catch (...) {
        // Should the document lock fail, the annotation's share goes with the
        // member; a destructor reports nothing.
    }
}

DOD::DAL::Annotation& Annotation::Handle() const
{
    // An unbound model fails here on its first library access, and the calling wrapper turns the
    // throw into its fallback value.
    if (!m_annotation)
        throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
    return *m_annotation;
}

// Takes no lock itself, so it must be called inside a wrapper's lambda, and the reference must not
// be kept beyond it.
DOD::DAL::Annotation& Annotation::OnPage() const
{
    DOD::DAL::Annotation& annotation = Handle();
    const DOD::DAL::Page::Ptr page = annotation.GetPage();
    if (!page)
        throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
    page->GetAnnotationIndex(m_annotation); // ERR_OBJECT_NOT_FOUND once removed
    return annotation;
}

qint32 Annotation::GetAnnotationIndex() const
{
    // The fallback -1 covers an unbound model, an annotation without a page and one its page no
    // longer lists, so a caller cannot tell these apart.
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, qint32(-1), [&] {
        const DOD::DAL::Page::Ptr page = Handle().GetPage();
        if (!page)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        return qint32(page->GetAnnotationIndex(m_annotation));
    });
}

quint32 Annotation::GetPageNo() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, quint32(0),
                             [&] { return quint32(Handle().GetPageNumber()); });
}

AnnotationInfo Annotation::GetAnnotationInfo() const
{
    // Put together from separate reads, each with its own fallback, so it can be partly filled:
    // index -1 may stand beside a correct type, which comes from the model's class and not from
    // the document.
    AnnotationInfo info;
    info.pageNo = GetPageNo();
    info.type = GetAnnotationType();
    info.index = GetAnnotationIndex();
    return info;
}

QString Annotation::GetAnnotationName() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QString(),
                             [&] { return Util::FromPDLU16(Handle().GetName()); });
}

QString Annotation::GetAnnotationContent() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QString(),
                             [&] { return Util::FromPDLU16(Handle().GetContents()); });
}

QDateTime Annotation::GetModificationDate() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QDateTime(), [&] {
        // The library fills either the date or the text; a non-empty text means that /M did not
        // parse. A missing /M leaves both empty, and ToQDateTime then answers the invalid
        // QDateTime.
        DOD::DAL::Date date;
        DOD::Util::U16String text;
        Handle().GetModificationDate(date, text);
        return text.empty() ? Annotations::ToQDateTime(date) : QDateTime();
    });
}

QPointF Annotation::GetPosition() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QPointF(), [&] {
        const DOD::DAL::RectangleDoubles rect = Handle().GetCoordinates();
        // With y pointing up the top edge is the larger y: a rectangle from (10, 20) to (110, 70)
        // gives (10, 70). GetBoundingRect flips the axis, so the two results must not be mixed.
        return QPointF(rect.x1, rect.y2);
    });
}

QRectF Annotation::GetBoundingRect() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QRectF(0, 0, 0, 0),
                             [&] { return Util::FlipY(Handle().GetCoordinates()); });
}

bool Annotation::GetFlag(ANNOTATION_FLAGS flag) const
{
    // No bool could stand for "unreadable", so the failure is passed on; SetFlag relies on this to
    // leave such a flag alone.
    return Wrappers::Throwing(m_document, KWB_SITE, Wrappers::kUnknownException, true,
                              [&] { return Handle().GetFlag(Flag(flag)); });
}

bool Annotation::IsShownByOptionalContent() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, true, [&] {
        DOD::DAL::Annotation& annotation = Handle();
        const DOD::DAL::Core::Ptr core = annotation.GetCore();
        if (!core)
            return true;
        // Built anew on each call, so no layer state is cached in the model.
        DOD::DAL::Rendering::OptionalContent shown(*core);
        return shown.ShowsAnnotation(annotation.GetAnnotationDictionary());
    });
}

bool Annotation::IsShownInView() const
{
    // The flags are tested first, and the optional content is only consulted when they allow
    // drawing. That second check runs after this wrapper has returned and takes the lock by
    // itself.
    const bool flagged = Wrappers::Guarded(m_document, KWB_SITE, nullptr, true, [&] {
        DOD::DAL::Annotation& annotation = Handle();
        const DOD::ADP::Dictionary_AnnotationPtr dictionary = annotation.GetAnnotationDictionary();
        if (dictionary.IsEmpty())
            return true;
        DOD::ADP::Memory::AutoLockPtr pin(dictionary);
        return DOD::DAL::Rendering::AnnotationDrawn(dictionary->m_F, DOD::DAL::Rendering::OptionalContent::Usage::View);
    });
    return flagged && IsShownByOptionalContent();
}

QColor Annotation::GetColor()
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QColor(Qt::transparent), [&] {
        const std::vector<double> rgb = Handle().GetColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB);
        // {1, 0, 0} becomes opaque red, an empty vector becomes transparent. Transparent is also
        // the fallback after a failure, which is why SetColor reads the colour a second time.
        return rgb.size() == 3 ? QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0) : QColor(Qt::transparent);
    });
}

DashPattern Annotation::GetBorderDashPattern() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, DashPattern(), [&] {
        const std::vector<double> dashes = Handle().GetBorderDashPattern();
        DashPattern pattern;
        // One unit on and none off draws as a solid line, so callers always get a usable pattern
        // and need no case for an empty one.
        if (dashes.empty())
            pattern.dashes = {1.0, 0.0};
        else
            pattern.dashes = QVector<double>(dashes.begin(), dashes.end());
        return pattern;
    });
}

qreal Annotation::GetBorderLineWidth() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, qreal(1.0),
                             [&] { return qreal(Handle().GetBorderLineWidth()); });
}

void Annotation::SetAnnotationName(const QString& name, bool announce)
{
    // The comparison uses the virtual getter, so an override decides what counts as the current
    // value. An equal name leaves the document untouched.
    if (GetAnnotationName() == name) {
        if (announce)
            emit AnnotationNameChanged(name);
        return;
    }
    if (Written(m_document, KWB_SITE, [&] { Handle().SetName(Util::ToPDLU16(name)); }))
        emit AnnotationNameChanged(name);
}

void Annotation::SetAnnotationContent(const QString& text, bool announceOnly)
{
    // True means something else here than in SetAnnotationName: the text is neither compared nor
    // stored, while there a changed name is still written.
    if (announceOnly) {
        emit AnnotationContentChanged(text);
        return;
    }
    if (GetAnnotationContent() == text)
        return;
    if (Written(m_document, KWB_SITE, [&] { Handle().SetContents(Util::ToPDLU16(text)); }))
        emit AnnotationContentChanged(text);
}

void Annotation::SetBoundingRect(const QRectF& rect, bool announceOnly)
{
    if (announceOnly) {
        emit AnnotationCoordinatesChanged(rect);
        return;
    }
    // QRectF compares approximately, so a rectangle that differs only by rounding is neither
    // written nor announced. One with NaN counts as different and goes on to CheckFinite, which
    // rejects it.
    if (!(GetBoundingRect() != rect))
        return;
    if (Written(m_document, KWB_SITE, [&] {
            CheckFinite({rect.x(), rect.y(), rect.width(), rect.height()});
            Handle().SetCoordinates(Util::FlipY(rect));
        }))
        emit AnnotationCoordinatesChanged(rect);
}

void Annotation::SetFlag(ANNOTATION_FLAGS flag, bool state, bool announce)
{
    bool current = false;
    // A flag that cannot be read is not overwritten: the setter returns without a write or a
    // signal, whereas SetColor replaces an unreadable colour.
    try {
        current = GetFlag(flag);
    } catch (const Error&) {
        return; // logged by GetFlag
    }
    if (current == state) {
        if (announce)
            emit AnnotationFlagChanged(flag, state);
        return;
    }
    if (Written(m_document, KWB_SITE, [&] { Handle().SetFlag(Flag(flag), state); }))
        emit AnnotationFlagChanged(flag, state);
}

void Annotation::SetColor(const QColor& color, bool announce)
{
    const QColor current = GetColor();
    // A stored colour that cannot be read (a damaged /C) is never equal, so
    // that a valid colour can replace it.
    bool readable = true;
    // GetColor hides a failure behind Qt::transparent, so the read is repeated bare, just to see
    // whether it throws. Without this, setting Qt::transparent over a damaged /C would look
    // unchanged and /C would stay.
    try {
        ScopedLock lock(m_document);
        Handle().GetColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB);
    } catch (...) {
        // Any failure: the colour is written whatever was stored, and the
        // write reports its own failure.
        readable = false;
    }
    // The stored colour reads back opaque, so a colour with partial alpha never compares equal and
    // is written and announced each time.
    if (readable && current == color) {
        if (announce)
            emit AnnotationColorChanged(color);
        return;
    }
    // Components left empty remove the colour. Opaque black is not that case: it is written as {0,
    // 0, 0}, while QColor(255, 0, 0, 128) is written as {1, 0, 0}.
    std::vector<double> components;
    if (color != QColor(Qt::transparent))
        components = {color.redF(), color.greenF(), color.blueF()};
    if (Written(m_document, KWB_SITE,
                [&] { Handle().SetColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, components); }))
        emit AnnotationColorChanged(color);
}

void Annotation::SetBorderDashPattern(const KWB::DashPattern& pattern, bool announce)
{
    const std::vector<double> dashes(pattern.dashes.begin(), pattern.dashes.end());
    if (GetBorderDashPattern() == pattern) {
        if (announce)
            emit AnnotationBorderDashPatternChanged(pattern);
        return;
    }
    if (Written(m_document, KWB_SITE, [&] {
            // The whole pattern is checked before the library call, so one bad dash leaves the
            // stored array as it was.
            for (const double dash : dashes)
                CheckFinite({dash});
            Handle().SetBorderDashPattern(dashes);
        }))
        emit AnnotationBorderDashPatternChanged(pattern);
}

void Annotation::SetBorderLineWidth(double width, bool announce)
{
    // An exact comparison, unlike that of the rectangles: the smallest difference is written. NaN
    // equals nothing, so it passes this test and is stopped by CheckFinite.
    if (GetBorderLineWidth() == width) {
        if (announce)
            emit AnnotationBorderLineWidthChanged(width);
        return;
    }
    if (Written(m_document, KWB_SITE, [&] {
            CheckFinite({width});
            Handle().SetBorderLineWidth(width);
        }))
        emit AnnotationBorderLineWidthChanged(width);
}

void Annotation::MoveAnnotation(QPointF) {}

std::shared_ptr<QVector<MarkupAnnotationPtr>> Annotation::GetVectorWithRelatives(RelationType relation) const
{
    auto result = std::make_shared<QVector<MarkupAnnotationPtr>>();
    // Any other relation answers an empty list without touching the document.
    if (relation != RELATION_REPLY && relation != RELATION_GROUP)
        return result;
    // Declared outside the lambda because the models are built after the wrapper has returned. The
    // vector still holds shares of library objects then, so both ways out clear it under the lock
    // instead of leaving that to its destructor.
    std::vector<DOD::DAL::Annotation::Ptr> handles;
    try {
        Wrappers::Throwing(m_document, KWB_SITE, Wrappers::kUnknownException, true, [&] {
            handles = relation == RELATION_GROUP ? OnPage().GetGroupList() : OnPage().GetReplayList();
        });
        for (const DOD::DAL::Annotation::Ptr& handle : handles) {
            // The cast is null both for a handle without a model and for a model that is no markup
            // annotation, such as a link; both are skipped.
            MarkupAnnotationPtr model =
                std::dynamic_pointer_cast<MarkupAnnotation>(Annotations::MakeAnnotationModel(handle, m_document));
            if (model)
                result->append(std::move(model));
        }
    } catch (...) {
        ScopedLock lock(m_document);
        handles.clear();
        throw;
    }
    ScopedLock lock(m_document);
    handles.clear();
    return result;
}

std::shared_ptr<QVector<MarkupAnnotationPtr>> Annotation::GetReplayList() const
{
    return GetVectorWithRelatives(RELATION_REPLY);
}

std::shared_ptr<QVector<MarkupAnnotationPtr>> Annotation::GetGroupList() const
{
    return GetVectorWithRelatives(RELATION_GROUP);
}

PopUpAnnotationPtr Annotation::GetPopUpAnnotation() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, PopUpAnnotationPtr(), [&] {
        // The share is moved into the new model while the lock is held; from then on the model's
        // own destructor releases it.
        std::shared_ptr<DOD::DAL::Popup> popup = OnPage().GetPopup();
        return popup ? std::make_shared<PopUpAnnotation>(std::move(popup), m_document, nullptr) : PopUpAnnotationPtr();
    });
}

StickyNoteAnnotation* Annotation::AddReplay()
{
    StickyNoteAnnotation* reply = Wrappers::Guarded(m_document, KWB_SITE, nullptr, (StickyNoteAnnotation*)nullptr, [&] {
        std::shared_ptr<DOD::DAL::StickyNote> note = OnPage().AddReplay();
        if (!note)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        return new StickyNoteAnnotation(std::move(note), m_document, nullptr);
    });
    // Emitted before the caller has the pointer, so a slot must neither delete the reply nor keep
    // it.
    if (reply)
        emit ReplayAdded(reply);
    return reply;
}

void Annotation::DeleteReplay(MarkupAnnotationPtr reply)
{
    // Tested up front because the lambda dereferences the reply. This annotation must still be on
    // its page as well, or OnPage throws and nothing is deleted. No signal reports the removal,
    // unlike in AddReplay.
    if (!reply) {
        Message(DebugLogger::GetLoggingMessagePrefix("KWB/Annotations/annotation", __LINE__, __PRETTY_FUNCTION__))
            << Message("Error! NULL pointer received.");
        return;
    }
    Wrappers::GuardedVoid(m_document, KWB_SITE, nullptr,
                          [&] { OnPage().DeleteReplay(reply->GetDODMarkupAnnotation()); });
}

StickyNoteState Annotation::GetAnnotationState() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, STATE_UNREADABLE,
                             [&] { return StickyNoteState(OnPage().GetAnnotationState()); });
}

StickyNoteAnnotation* Annotation::SetAnnotationState(StickyNoteState state)
{
    StickyNoteAnnotation* holder = Wrappers::Guarded(m_document, KWB_SITE, nullptr, (StickyNoteAnnotation*)nullptr, [&] {
        // Checked before the page is touched. STATE_UNREADABLE (7) is refused too, so an answer of
        // GetAnnotationState cannot be handed back unchecked.
        if (state < STATE_NONE || state > STATE_COMPLETED)
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
        std::shared_ptr<DOD::DAL::StickyNote> note =
            OnPage().SetAnnotationState(DOD::DAL::StickyNoteState(state));
        if (!note)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        return new StickyNoteAnnotation(std::move(note), m_document, nullptr);
    });
    // There is no comparison with the earlier state, so setting the same state again is announced
    // again.
    if (holder)
        emit StateChanged(state);
    return holder;
}

} // namespace KWB
} // namespace Corvanta
