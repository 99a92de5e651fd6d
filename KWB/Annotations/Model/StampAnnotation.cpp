#include "KWB/Annotations/Model/StampAnnotation.h"

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Annotations/Model/StampLook.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/GeometricalShapeAnnotations/Stamp/stamp")

namespace {

struct StampRow {
    STAMP_TYPE type;
    const char* name;     // read and written
    double x0, y0, x1, y1; // default appearance box corners
};

// Kinds 14 to 35 in order; 21 is written but read as 99.
const StampRow kStampRows[] = {
    {STAMP_SB_APPROVED, "SBApproved", 157.551, 370.547, 321.051, 420.047},
    {STAMP_SB_COMPLETED, "SBCompleted", 219.551, 370.547, 395.426, 420.047},
    {STAMP_SB_CONFIDENTIAL, "SBConfidential", 202.551, 370.547, 412.174, 420.047},
    {STAMP_SB_DRAFT, "SBDraft", 250.103, 370.477, 363.246, 420.225},
    {STAMP_SB_FINAL, "SBFinal", 257.712, 370.742, 355.51, 420.49},
    {STAMP_SB_FOR_COMMENT, "SBForComment", 200.794, 370.295, 412.666, 419.795},
    {STAMP_SB_FOR_PUBLIC_RELEASE, "SBForPublicRelease", 162, 371.078, 452.036, 420.631},
    {STAMP_SB_INFORMATION_ONLY, "SBInformationOnly", 0, 0, 0, 0},
    {STAMP_SB_NOT_APPROVED, "SBNotApproved", 197.996, 370.586, 416.618, 420.086},
    {STAMP_SB_NOT_FOR_PUBLIC_RELEASE, "SBNotForPublicRelease", 134, 371.078, 480.036, 420.631},
    {STAMP_SB_PRELIMINARY_RESULTS, "SBPreliminaryResults", 155.329, 371.078, 459.365, 420.63},
    {STAMP_SB_VOID, "SBVoid", 261.373, 371.029, 352.408, 420.777},
    {STAMP_SB_REJECTED, "SBRejected", 295.736, 383.949, 318.42, 406.608},
    {STAMP_SH_ACCEPTED, "SHAccepted", 295.023, 385.055, 318.312, 405.507},
    {STAMP_SH_INITIAL_HERE, "SHInitialHere", 257.561, 380.469, 357.255, 410.806},
    {STAMP_SH_SIGN_HERE, "SHSignHere", 257.561, 380.469, 357.255, 410.806},
    {STAMP_SH_WITNESS, "SHWitness", 257.561, 380.469, 357.255, 410.806},
    {STAMP_D_APPROVED, "#DApproved", 179.22, 368.479, 434.857, 422.305},
    {STAMP_D_CONFIDENTIAL, "#DConfidential", 225.724, 366.453, 389.002, 423.55},
    {STAMP_D_RECEIVED, "#DReceived", 179.362, 368.01, 435, 423.119},
    {STAMP_D_REVIEWED, "#DReviewed", 179.62, 367.868, 435.258, 422.977},
    {STAMP_D_REVISED, "#DRevised", 264.947, 653.428, 392.417, 709.273},
};

const char* const kStandardNames[] = {
    "Approved", "AsIs",       "Confidential",     "Departmental", "Draft",
    "Experimental", "Expired", "Final",           "ForComment",   "ForPublicRelease",
    "NotApproved",  "NotForPublicRelease", "Sold", "TopSecret",
};

const StampRow* FindRow(STAMP_TYPE type)
{
    for (const StampRow& row : kStampRows)
        if (row.type == type)
            return &row;
    return nullptr;
}

} // namespace

const char* StampTypeWrittenName(STAMP_TYPE type)
{
    if (type >= STAMP_APPROVED && type <= STAMP_TOP_SECRET)
        return kStandardNames[type];
    const StampRow* row = FindRow(type);
    return row ? row->name : nullptr;
}

STAMP_TYPE StampTypeFromName(const QString& name)
{
    for (int i = 0; i <= STAMP_TOP_SECRET; ++i)
        if (name == QLatin1String(kStandardNames[i]))
            return STAMP_TYPE(i);
    for (const StampRow& row : kStampRows)
        if (row.type != STAMP_SB_INFORMATION_ONLY && name == QLatin1String(row.name))
            return row.type;
    // Writers that put "#DApproved" into a name unescaped store the byte
    // 0xDA (or 0xDC) and the rest: it decodes to U+FFFD and the rest.
    static const QString approved = QChar(0xFFFD) + QStringLiteral("pproved");
    static const QString confidential = QChar(0xFFFD) + QStringLiteral("onfidential");
    if (name == approved)
        return STAMP_D_APPROVED;
    if (name == confidential)
        return STAMP_D_CONFIDENTIAL;
    return STAMP_UNKNOWN;
}

StampAnnotation::StampAnnotation(std::shared_ptr<DOD::DAL::Stamp> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

QString StampAnnotation::GetStampName() const
{
    const std::string bytes = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, std::string(), [&] {
        Handle();
        return GetDODStamp()->GetStampName();
    });
    // Names are UTF-8 by convention; decoding them through the process
    // locale would refuse the mangled dynamic-stamp names.
    return Util::FromPDLU8(bytes);
}

STAMP_TYPE StampAnnotation::GetStampType() const
{
    const QString name = GetStampName();
    return name.isEmpty() ? STAMP_UNKNOWN : StampTypeFromName(name);
}

void StampAnnotation::SetStampType(STAMP_TYPE type)
{
    const char* name = StampTypeWrittenName(type);
    if (!name)
        return;
    // The kind's picture as other readers are to show it: the library drops
    // the old appearance with the name, and a stamp without one is drawn as
    // "Draft" or its bare name elsewhere.
    const Annotations::StampLook look = Annotations::StampLookFor(type, GetBoundingRect().height(), 12);
    Wrappers::GuardedVoid(GetDocument(), KWB_SITE, nullptr, [&] {
        Handle();
        GetDODStamp()->SetStampName(std::string(name));
        // A kind drawn without a word of its own shows its name.
        const QString word = look.text.isEmpty() ? QString::fromLatin1(name) : look.text;
        const QColor color = look.color.isValid() ? look.color : QColor(0x20, 0x40, 0x90);
        GetDODStamp()->WriteWordAppearance(word.toLatin1().toStdString(),
                                           {color.redF(), color.greenF(), color.blueF()});
    });
}

QRectF StampAnnotation::GetAPBoundingBox() const
{
    bool read = false;
    const QRectF box = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QRectF(), [&] {
        Handle();
        const DOD::DAL::RectangleDoubles r = GetDODStamp()->GetAPBoundingBox();
        read = true;
        return QRectF(QPointF(r.x1, r.y2), QPointF(r.x2, r.y1)).normalized();
    });
    if (!read || !std::isfinite(box.x()) || !std::isfinite(box.y()) || !std::isfinite(box.width()) ||
        !std::isfinite(box.height()))
        return GetBoundingRect();
    return box;
}

void StampAnnotation::SetAPBoundingBox(const QRectF& box)
{
    Wrappers::GuardedVoid(GetDocument(), KWB_SITE, nullptr, [&] {
        Handle();
        DOD::DAL::RectangleDoubles r;
        r.x1 = box.x();
        r.y1 = box.y();
        r.x2 = box.x() + box.width();
        r.y2 = box.y() + box.height();
        GetDODStamp()->SetAPBoundingBox(r);
    });
}

QTransform StampAnnotation::GetTransformationMatrix() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QTransform(), [&] {
        Handle();
        const DOD::Matrix m = GetDODStamp()->GetTransformationMatrix();
        const QTransform t(m.a, -m.b, -m.c, m.d, 0, 0);
        for (double v : {m.a, m.b, m.c, m.d})
            if (!std::isfinite(v))
                return QTransform();
        return t;
    });
}

void StampAnnotation::SetTransformationMatrix(const QTransform& matrix, bool notifyOnly)
{
    if (!notifyOnly) {
        if (GetTransformationMatrix() == matrix)
            return;
        const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
            Handle();
            DOD::Matrix m;
            m.a = matrix.m11();
            m.b = -matrix.m12();
            m.c = -matrix.m21();
            m.d = matrix.m22();
            m.e = 0;
            m.f = 0;
            GetDODStamp()->SetTransformationMatrix(m);
            return true;
        });
        if (!written)
            return;
    }
    emit RotationChanged(matrix);
}

void StampAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
}

QRectF StampAnnotation::GetDefaultAP_BBox(STAMP_TYPE type)
{
    const StampRow* row = FindRow(type);
    if (!row || type == STAMP_SB_INFORMATION_ONLY)
        return QRectF(0, 0, 0, 0);
    return QRectF(QPointF(row->x0, row->y0), QPointF(row->x1, row->y1)).normalized();
}

} // namespace KWB
} // namespace Corvanta
