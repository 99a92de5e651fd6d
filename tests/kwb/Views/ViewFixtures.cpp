/*
 * Brings a document view to an exact viewport size and builds the PDF files the view tests open.
 * The mixed document goes through Ghostscript and is kept for later runs, while the other two are
 * written directly and need no outside program. Sizing comes before the layout, because page
 * positions depend on the final viewport.
 */
#include "kwb/Views/ViewFixtures.h"

#include "KWB/Views/BasicScrollArea.h"

#include <QScrollBar>
#include <QTest>

namespace Corvanta {
namespace KWBTest {

void ShowWithViewport(KWB::BasicDocView& view, QSize viewport)
{
    view.show();
    QScrollBar* bar = view.GetScrollArea()->GetScrollBar(Qt::Vertical);
    const int barWidth = bar->sizeHint().width();
    // The bar takes its width from the view, so it is added on top: a 300 pixel viewport beside a
    // 17 pixel bar needs a view 317 wide.
    view.resize(viewport.width() + barWidth, viewport.height());
    view.GetScrollArea()->SetScrollBarVisible(Qt::Horizontal, false);
    // The new size reaches the viewport through events. The loop stops as soon as it fits, and
    // after five rounds the layout goes ahead with the size reached.
    for (int i = 0; i < 5 && view.GetViewportSize() != QSizeF(viewport); ++i)
        QApplication::processEvents();
    view.InitLayout();
}

} // namespace KWBTest
} // namespace Corvanta

#include "kwb/Wrappers/DocumentFixtures.h"

#include "KWB/Views/AbstractViewMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Corvanta {
namespace KWBTest {

QString MixedSizesPdf(int pages)
{
    const QString name = QStringLiteral("view-mixed-%1.pdf").arg(pages);
    const QString path = QDir(FixtureDir()).filePath(name);
    // The name holds only the page count, so after a change to the drawing below, an existing file
    // has to be deleted or the name changed.
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("gs"))
        return QString();
    static const int sizes[4][2] = {{612, 792}, {595, 842}, {842, 595}, {300, 400}};
    QByteArray ps = "%!PS\n";
    for (int n = 1; n <= pages; ++n) {
        const int* s = sizes[(n - 1) % 4];
        ps += "<< /PageSize [" + QByteArray::number(s[0]) + " " + QByteArray::number(s[1]) + "] >> setpagedevice\n";
        if (n % 10 == 0)
            ps += "[ {ThisPage} << /Rotate 90 >> /PUT pdfmark\n";
        ps += "/Helvetica findfont 40 scalefont setfont 30 " + QByteArray::number(s[1] - 80) + " moveto (Page " +
              QByteArray::number(n) + ") show\n";
        // Colour and bar length vary with the number so that a wrong page shows up in a pixel
        // comparison. Page 5 gets red 1 and blue 0; on page 40, 300 wide, the bar is cut from 400
        // to 240.
        ps += QByteArray::number((n % 3) / 2.0) + " 0.2 " + QByteArray::number(((n + 1) % 3) / 2.0) +
              " setrgbcolor 30 40 " + QByteArray::number(std::min(s[0] - 60, 10 * n)) + " 60 rectfill showpage\n";
    }
    const QString source = WriteFixture(name + QStringLiteral(".ps"), ps);
    const QString partial = path + QStringLiteral(".part");
    // Written under another name and renamed when complete, so an interrupted run leaves nothing
    // that the check at the top would accept. The option keeps Ghostscript from turning pages to
    // suit their text.
    if (source.isEmpty() || !PdfFromPostScript(source, partial, {QStringLiteral("-dAutoRotatePages=/None")}) ||
        !QFile::rename(partial, path))
        return QString();
    return path;
}

QString HugePagePdf()
{
    const std::string content = "0 0 1 rg 0 0 500 500 re f";
    const std::string stream =
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
    // References follow the order of this list: 3 and 5 are the pages and 4 is the content they
    // share. An object inserted in between shifts the numbers.
    const QByteArray bytes = BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 14400 14400] /Contents 4 0 R >>",
                                       stream,
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>"});
    return WriteFixture(QStringLiteral("view-huge-page.pdf"), bytes);
}

QString ZeroWidthCropPdf()
{
    return WriteFixture(QStringLiteral("view-zero-crop.pdf"),
                        OnePagePdf("/MediaBox [0 0 612 792] /CropBox [100 0 100 792]", "0 0 1 rg 0 0 300 300 re f"));
}

ModeView::ModeView(KWB::IReadOnlyDoc* doc, int perRow, bool continuous, KWB::RenderJobSource source)
    : BasicDocView(doc, nullptr, source, nullptr, nullptr, 0), m_perRow(perRow)
{
    // Runs after m_perRow is set, so the mode is handed a view that already knows its columns.
    // Otherwise the base class keeps its discrete mode.
    if (continuous) {
        auto* mode = new KWB::ContinuousViewMode(this);
        SetContinuousMode(mode);
        SetCurrentMode(mode);
    }
}

} // namespace KWBTest
} // namespace Corvanta
