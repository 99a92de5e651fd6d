#pragma once
// Renders the pages of a print job one at a time, on the renderer thread:
// each page unrotated into the printable area's shape (proportions kept),
// then turned by its rotation, under the document's lock. The image stays
// valid until the next Render, which only the print service's Printed(true)
// asks for, so one page is in flight at a time.
//
// The image is sized in 64 bits before it is allocated: when the printer's
// resolution would need more than kMaxImageBytes, the resolution is halved
// until it fits, never below 72 dpi; the image then carries the printer-pixel
// size it stands for (texts "TargetWidth", "TargetHeight"). Below 72 dpi the
// job fails (Failed). A page whose crop box has no width or height, or is not
// finite, prints blank; so does a page the engines fail to render.
//
// A page is rendered at most at the renderer's highest resolution (600 dpi
// unless the printer's settings ask for more, see ImageResolutionCap), and a
// page without colour goes as a grey image.

#include <QImage>
#include <QObject>
#include <QSizeF>

#include <memory>

namespace Corvanta {
namespace KWB {

class IReadOnlyDoc;

class PrintRenderer : public QObject {
    Q_OBJECT

public:
    // The largest page image, in bytes.
    static constexpr qint64 kMaxImageBytes = qint64(512) * 1024 * 1024;

    // The highest image resolution when the printer's settings name none.
    static constexpr int kDefaultMaxResolution = 600;

    // `resolution`: the printer's dots per inch for `renderSize`;
    // `maxResolution`: the highest the image is rendered at (0: the
    // printer's).
    PrintRenderer(IReadOnlyDoc* document, quint32 first, quint32 last, QSizeF renderSize, int resolution,
                  QObject* parent = nullptr, int maxResolution = kDefaultMaxResolution);
    ~PrintRenderer() override;

    // The image size for a page of `cropWidth` x `cropHeight` turned by
    // `rotation` in a box of `box` printer pixels at `resolution` dpi, and
    // the resolution it is rendered at (0: none fits above 72 dpi).
    // The rendering starts at `maxResolution` when that is lower (0: no
    // limit).
    static QSize ImageSize(double cropWidth, double cropHeight, quint32 rotation, QSizeF box, int resolution,
                           int& renderResolution, QSizeF& target, int maxResolution = 0);

    // The highest image resolution for a printer at `printerResolution` whose
    // settings chose `chosenResolution` dpi (0: none chosen): what was
    // chosen, else at most kDefaultMaxResolution.
    static int ImageResolutionCap(int printerResolution, int chosenResolution);

    // `image` as an 8-bit grey image when every pixel is grey; else as it is.
    static QImage GreyWhenColourless(const QImage& image);

signals:
    void Rendered(quint32 page, const QImage* image, bool more);
    void Cancelled();
    void Finished();
    void Failed(QString message);

public slots:
    void Render(bool proceed = true);

private:
    IReadOnlyDoc* m_document;
    quint32 m_current;
    quint32 m_last;
    std::unique_ptr<QImage> m_image;
    QSizeF m_renderSize;
    int m_resolution;
    int m_maxResolution;
};

} // namespace KWB
} // namespace Corvanta
