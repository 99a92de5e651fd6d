#pragma once
// What the document-view tests share: pages and documents of given sizes
// without a render thread, a content scale that makes one point one view
// pixel, and a view laid out at a given viewport size.

#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/BasicDocView.h"

#include <QApplication>
#include <QSizeF>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWBTest {

class FakeViewDoc;

class FakeViewPage : public KWB::IPage {
public:
    FakeViewPage(const FakeViewDoc* doc, quint32 no, QRectF crop, quint32 rotation)
        : m_doc(doc), m_no(no), m_crop(crop), m_rotation(rotation)
    {
    }
    bool operator==(const KWB::IPage& other) const override
    {
        return other.GetPageNo() == m_no && other.GetDoc() == GetDoc();
    }
    bool operator!=(const KWB::IPage& other) const override { return !(*this == other); }
    KWB::IReadOnlyDoc* GetDoc() const override;
    int GetPageType() const override { return 0; }
    quint32 GetPageNo() const override { return m_no; }
    quint32 GetRotation() const override { return m_rotation; }
    void SetRotation(quint16 rotation, KWB::Error*) override { m_rotation = rotation; }
    QRectF GetMediaBox() const override { return m_crop; }
    QRectF GetCropBox() const override { return m_crop; }
    qreal GetInchesInUnit() const override { return 1.0 / 72.0; }
    qreal GetPointsInUnit() const override { return 1.0; }
    void Render(QImage& image, KWB::IAbortEvent::Ptr, const QList<QRectF>&, bool) override { image.fill(Qt::gray); }

private:
    const FakeViewDoc* m_doc;
    quint32 m_no;
    QRectF m_crop;
    quint32 m_rotation;
};

// Pages of the given sizes (width, height in points; a third value in
// `rotations` turns a page), current page 1, no render thread.
class FakeViewDoc : public KWB::IReadOnlyDoc {
public:
    explicit FakeViewDoc(QVector<QSizeF> sizes, QVector<quint32> rotations = {})
        : m_sizes(std::move(sizes)), m_rotations(std::move(rotations))
    {
    }
    quint32 GetCurrentPage() const override { return m_current; }
    QString GetFilePath() const override { return QStringLiteral("/tmp/fake-view.pdf"); }
    QString GetFileName() const override { return QStringLiteral("fake-view.pdf"); }
    quint32 GetPageCount() const override { return quint32(m_sizes.size()); }
    std::shared_ptr<KWB::IPage> GetPage(quint32 n) const override
    {
        if (n == 0 || n > GetPageCount())
            return nullptr;
        const QSizeF s = m_sizes[int(n) - 1];
        const quint32 r = int(n) <= m_rotations.size() ? m_rotations[int(n) - 1] : 0;
        return std::make_shared<FakeViewPage>(this, n, QRectF(0, 0, s.width(), s.height()), r);
    }
    KWB::Renderer* GetRenderer() const override { return nullptr; }
    int GetType() const override { return 0; }
    void SetCurrentPage(quint32 pageNo) override { m_current = pageNo; }
    void InitializeForConversion() override {}
    bool IsLockedByCurrentThread() const override { return false; }
    void Lock() override {}
    void Unlock() override {}

private:
    QVector<QSizeF> m_sizes;
    QVector<quint32> m_rotations;
    quint32 m_current = 1;
};

inline KWB::IReadOnlyDoc* FakeViewPage::GetDoc() const
{
    return const_cast<FakeViewDoc*>(m_doc);
}

// One point is one pixel while it lives.
class PointIsPixel {
public:
    PointIsPixel() : m_saved(KWB::GetContentScaleFactor())
    {
        if (KWB::GetPhysicalDPI() <= 0)
            KWB::InitScaleValues();
        KWB::SetContentScaleFactor(72.0 / KWB::GetPhysicalDPI());
    }
    ~PointIsPixel() { KWB::SetContentScaleFactor(m_saved); }
    PointIsPixel(const PointIsPixel&) = delete;
    PointIsPixel& operator=(const PointIsPixel&) = delete;

private:
    double m_saved;
};

// Shows the view with a viewport of `viewport` pixels (the vertical bar
// beside it) and lays it out.
void ShowWithViewport(KWB::BasicDocView& view, QSize viewport);

} // namespace KWBTest
} // namespace Corvanta

namespace Corvanta {
namespace KWBTest {

// Ghostscript: `pages` pages cycling through Letter, A4, A4 landscape and a
// small 300 x 400 page, each with "Page n" and a coloured bar; every tenth
// page carries /Rotate 90. Empty when gs is missing.
QString MixedSizesPdf(int pages);
// One page, MediaBox 14,400 points square, then a Letter page.
QString HugePagePdf();
// One Letter page whose crop box has zero width.
QString ZeroWidthCropPdf();

// A view of the given mode, columns and source over any document.
class ModeView : public KWB::BasicDocView {
public:
    ModeView(KWB::IReadOnlyDoc* doc, int perRow, bool continuous, KWB::RenderJobSource source);
    int GetPagesPerRow() const override { return m_perRow; }

private:
    int m_perRow;
};

} // namespace KWBTest
} // namespace Corvanta
