#pragma once
// One request to render a page for a view, as a value that travels through
// queued signals ("RenderJob").
//
// The posting view fills every field: the page, the image size it wants, the
// scale and pixels per unit of its page item (which serve the form-field
// render and the job's identity), the view it comes from, a new abort event
// from the abort-event factory, the page areas to draw (none: the whole page)
// and optionally the image to draw into (null: a new image of `size`).
//
// Two jobs are equal when page, zoom, resolutions, size, source, areas
// (fuzzily compared), type and the annotation-item flag are; the abort
// event, the image and the form-field flag do not count.

#include "KWB/Util/Model/AbortEvent.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QSize>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class IPage;

// The view that posted a job.
enum RenderJobSource : quint32 {
    MainView = 0,
    ThumbnailView = 1,
};

struct RenderJob {
    // The queue a job goes to, served in the order Foreground,
    // PartialUpdate, Background.
    enum Type : quint32 {
        Foreground = 0,    // a page a view shows or prepares ahead
        Background = 1,    // a thumbnail prepared ahead; gives way to other threads
        PartialUpdate = 2, // changed areas of a page; never collapsed or withdrawn
    };

    RenderJob() = default;
    RenderJob(quint32 pageNo, double zoom, double xResolution, double yResolution, QSize size,
              RenderJobSource source, IAbortEvent::Ptr abortEvent, Type type, QImage image = QImage(),
              QList<QRectF> rects = QList<QRectF>(), bool renderFormFields = false);

    bool operator==(const RenderJob& other) const;
    bool operator!=(const RenderJob& other) const { return !(*this == other); }

    quint32 pageNo = 0;
    double zoom = 1.0;
    double xResolution = 1.0;
    double yResolution = 1.0;
    QSize size{-1, -1};
    RenderJobSource source = MainView;
    IAbortEvent::Ptr abortEvent;
    QList<QRectF> rects;
    QImage image;
    Type type = Foreground;
    bool renderFormFields = false;
    // A main-view job whose view draws annotations as items of its own: the
    // picture leaves out the kinds those items draw (PdfPage::RenderForView).
    bool annotationItems = false;

    // Given by the renderer when it queues the job, so that it can tell the
    // queued job itself from an equal later one; 0 before that.
    quint64 serial = 0;
};

using IPagePtr = std::shared_ptr<IPage>;
using ImageVector = QVector<QVector<QImage>>;

// Registers "RenderJob", "IPagePtr" and "ImageVector"; idempotent.
void RegisterRenderMetaTypes();

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::RenderJob)
Q_DECLARE_METATYPE(Corvanta::KWB::IPagePtr)
