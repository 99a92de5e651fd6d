#pragma once
// The page interface: one page of a document, made anew by every GetPage.
// Rectangles are in page coordinates with the y axis pointing down (PDF user
// space with y negated, see KWB/Util/Model/Geometry.h). Render draws into an image
// the caller sized and made 24-bit RGB; the caller holds the document lock.

#include "KWB/Model/Error.h"
#include "KWB/Util/Model/AbortEvent.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>

namespace Corvanta {
namespace KWB {

class IReadOnlyDoc;

class IPage : public QObject {
    Q_OBJECT
public:
    explicit IPage(QObject* parent = nullptr) : QObject(parent) {}
    ~IPage() override = default;

    virtual bool operator==(const IPage& other) const = 0;
    virtual bool operator!=(const IPage& other) const = 0;
    virtual IReadOnlyDoc* GetDoc() const = 0;
    virtual int GetPageType() const = 0;
    virtual quint32 GetPageNo() const = 0;
    virtual quint32 GetRotation() const = 0;
    virtual void SetRotation(quint16 rotation, KWB::Error* error) = 0;
    virtual QRectF GetMediaBox() const = 0;
    virtual QRectF GetCropBox() const = 0;
    virtual qreal GetInchesInUnit() const = 0;
    virtual qreal GetPointsInUnit() const = 0;
    virtual void Render(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>& renderBoxes,
                        bool forPrinting) = 0;
};

} // namespace KWB
} // namespace Corvanta
