/*
 * Builds and compares render jobs and registers their types with Qt. RegisterRenderMetaTypes has
 * to run before a queued connection carries a RenderJob, because Qt needs the registered type to
 * copy the argument.
 */
#include "KWB/Model/RenderJob.h"

#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/ErrorMetaTypes.h"

namespace Corvanta {
namespace KWB {

// Leaves annotationItems false and serial 0; both are set on the finished job.
RenderJob::RenderJob(quint32 pageNo_, double zoom_, double xResolution_, double yResolution_, QSize size_,
                     RenderJobSource source_, IAbortEvent::Ptr abortEvent_, Type type_, QImage image_,
                     QList<QRectF> rects_, bool renderFormFields_)
    : pageNo(pageNo_), zoom(zoom_), xResolution(xResolution_), yResolution(yResolution_), size(size_),
      source(source_), abortEvent(std::move(abortEvent_)), rects(std::move(rects_)), image(std::move(image_)),
      type(type_), renderFormFields(renderFormFields_)
{
}

// Zoom and resolutions are compared exactly, so 1.0 and 1.0000001 make different jobs. The serial
// does not count either.
bool RenderJob::operator==(const RenderJob& other) const
{
    // QRectF's own equality is Qt's fuzzy one.
    return pageNo == other.pageNo && zoom == other.zoom && xResolution == other.xResolution &&
           yResolution == other.yResolution && size == other.size && source == other.source && rects == other.rects &&
           type == other.type && annotationItems == other.annotationItems;
}

void RegisterRenderMetaTypes()
{
    // Once for the process, whichever renderer or view comes first.
    RegisterErrorMetaTypes();
    // The static's initialiser runs once, even when several threads arrive together.
    static const bool registered = [] {
        qRegisterMetaType<RenderJob>("RenderJob");
        qRegisterMetaType<IPagePtr>("IPagePtr");
        qRegisterMetaType<ImageVector>("ImageVector");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace KWB
} // namespace Corvanta
