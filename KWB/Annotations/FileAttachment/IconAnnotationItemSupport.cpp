/*
 * Does the drag and rotation geometry of icon items and opens embedded media. During a drag,
 * DragPreview adds up clamped steps in the preview's transform, DraggedOffset reads the sum as a
 * user-space offset, and RealignPreview clears it, so they have to run in that order. Rotation is
 * handled by change: each page turn adds an opposite turn to the item's transform. Media is first
 * written to a temporary file, then classified, and only then handed to the desktop.
 */
#include "KWB/Annotations/FileAttachment/IconAnnotationItemSupport.h"

#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {
namespace Annotations {

namespace {

// The edge moved by `step`, kept within [low, high]; the movement made.
double ClampedStep(double edge, double step, double low, double high)
{
    // With edge 95, step 10 and limits 0 to 100 the result is 5. An edge already outside is pulled
    // back: 103 with step 2 gives -3.
    return std::max(low, std::min(edge + step, high)) - edge;
}

} // namespace

void PaintPreview(QPainter& painter, const QRectF& rect)
{
    painter.save();
    // One unit wider than the rectangle, because the pen is centred on the edge and its outer half
    // would otherwise be cut off.
    painter.setClipRect(rect.adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    QPen pen(Qt::blue);
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

void TurnAboutTopLeft(AnnotationViewItem& item, double degrees)
{
    if (degrees == 0.0 || !std::isfinite(degrees))
        return;
    const QPointF corner = item.GetBorderRect().topLeft();
    // QTransform applies the last call first: the corner goes to the origin, the turn happens
    // there, and the corner goes back, so it stays where it was.
    QTransform turn;
    turn.translate(corner.x(), corner.y());
    turn.rotate(degrees);
    turn.translate(-corner.x(), -corner.y());
    // The true combines the turn with the existing transform, so repeated calls add up.
    item.setTransform(turn, true);
}

void FollowPageRotation(AnnotationViewItem& item)
{
    MainDocViewPageItem* page = item.GetParentPageItem();
    if (!page)
        return;
    // Taken before the update below stores the new page rotation, after which the difference would
    // be 0. A page going from 0 to 90 gives 90, and the item turns by -90.
    const double change = page->rotation() - item.GetPageRotation();
    // The qualified name bypasses the virtual call; the icon items override UpdateTotalRotation
    // with this very function, so a plain call would recurse without end.
    item.AnnotationViewItem::UpdateTotalRotation();
    TurnAboutTopLeft(item, -change);
}

void DragPreview(AnnotationViewItem& item, AnnotationViewPrediciton& preview, QGraphicsSceneMouseEvent* event)
{
    MainDocViewPageItem* page = item.GetParentPageItem();
    if (!page)
        return;
    preview.SetVisible(true);
    // The step and the page's edges in the page item's coordinates, so the
    // preview stops at the edge however the page is turned.
    const QPointF step = item.mapToItem(page, event->pos()) - item.mapToItem(page, event->lastPos());
    const QRectF r = preview.mapRectToItem(page, preview.boundingRect());
    const QRectF p = page->boundingRect();
    // Only the edge that leads the movement is clamped: with the top at 5, a step of -8 and the
    // page's top at 0, dy becomes -5.
    const double dy = step.y() < 0 ? ClampedStep(r.top(), step.y(), p.top(), p.bottom())
                                   : ClampedStep(r.bottom(), step.y(), p.top(), p.bottom());
    const double dx = step.x() < 0 ? ClampedStep(r.left(), step.x(), p.left(), p.right())
                                   : ClampedStep(r.right(), step.x(), p.left(), p.right());
    // Subtracting the mapped origin removes the translation and leaves the step as a pure vector
    // in item coordinates.
    const QPointF inItem = item.mapFromItem(page, QPointF(dx, dy)) - item.mapFromItem(page, QPointF(0, 0));
    // Multiplying on the right applies the step after the earlier transform, hence along the
    // item's axes.
    preview.setTransform(preview.transform() * QTransform::fromTranslate(inItem.x(), inItem.y()));
    preview.update();
}

QPointF DraggedOffset(const AnnotationViewItem& item, const AnnotationViewPrediciton& preview)
{
    const QPointF corner = preview.mapToParent(preview.boundingRect().topLeft());
    return item.MapToUserSpace(corner) - item.MapToUserSpace(item.GetBorderRect().topLeft());
}

void RealignPreview(const AnnotationViewItem& item, AnnotationViewPrediciton& preview)
{
    preview.setTransform(QTransform());
    preview.SetBoundingRect(item.GetBorderRect());
}

QRect IconTarget(const QRectF& border)
{
    // Halves go up, so 2.5 becomes 3 and -2.5 becomes -2. Beyond a billion either way the value is
    // capped, as converting a double too large for int is undefined.
    const auto round = [](double v) {
        const double r = std::floor(v + 0.5);
        return r > 1e9 ? 1000000000 : r < -1e9 ? -1000000000 : int(r);
    };
    return QRect(round(border.x()), round(border.y()), round(border.width()), round(border.height()));
}

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta

#include "KWB/DebugLogger.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Error.h"
#include "KWB/FileSystem.h"
#include "KWB/Util/MimeData.h"

#include <QFile>
#include <QMimeDatabase>

namespace Corvanta {
namespace KWB {
namespace Annotations {

namespace {

// Dots and separators are dropped, not treated as breaks: "../a.mpeg4" becomes "ampeg4".
QString ReducedExtension(const QString& hint)
{
    QString extension;
    for (const QChar c : hint) {
        if (extension.size() == 8)
            break;
        if (c.unicode() < 128 && c.isLetterOrNumber())
            extension.append(c);
    }
    return extension;
}

bool IsMediaExtension(const QString& extension)
{
    if (extension.isEmpty())
        return false;
    // Iterating a QMap yields its values, so the extension is compared with those and not with the
    // keys.
    const QMap<QString, QString> table = MimeData::InitializeMimeExtension();
    for (const QString& known : table)
        if (known.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool PlayEmbeddedMedia(const std::function<bool(const QString& path)>& write, const QString& extensionHint)
{
    const QString extension = ReducedExtension(extensionHint);
    QString path;
    try {
        path = GetTempFilePath(QStringLiteral("media"), extension);
    } catch (const Error& error) {
        KWB_LOG << Message("No temporary name for the media") << Message(error);
        return false;
    }
    if (!write(path))
        return false;
    // Comes after the write because the file has to exist before its permissions can be set.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // MatchContent judges by the bytes alone, so the extension taken from the hint cannot
    // influence this type.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const bool media = IsMediaExtension(extension) || type.name().startsWith(QLatin1String("audio/")) ||
                       type.name().startsWith(QLatin1String("video/"));
    if (!media) {
        const QString question =
            QObject::tr("The embedded media is not audio or video (%1). Do you want to open it anyway?")
                .arg(type.name());
        if (QuestionMessageDialog::ShowQuestion(question, KWBYes | KWBNo) != 1)
            return false;
    }
    return ShellOpenFile(path);
}

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
