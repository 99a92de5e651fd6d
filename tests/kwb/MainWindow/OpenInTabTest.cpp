// PDFs that a document names or carries open in tabs of the main window,
// never through the desktop: a remote go-to target named ".txt", and a PDF
// attachment opened from the preview dock. The copies they open are titled
// after their source and are saved only under a name the user chooses.
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"

#include "KWB/Model/FileSystem.h"
#include "KWB/PreviewPanel/AttachmentsWidget.h"
#include "KWB/Widgets/TableWidget.h"
#include "KWB/Wrappers/Actions/PDFRemoteGoToAction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

TEST_F(MainWindowTest, NamedAndEmbeddedPdfsOpenInTabsOfTheirOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray inner = OnePagePdf("/MediaBox [0 0 200 300]", "0 0 1 rg 20 20 100 100 re f");
    {
        QFile file(dir.filePath(QStringLiteral("named.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(inner);
    }
    const std::string data(inner.constData(), std::size_t(inner.size()));
    const QString outer = dir.filePath(QStringLiteral("outer.pdf"));
    {
        QFile file(outer);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PagesPdf(1,
                            {"<< /Type /Filespec /F (inner.pdf) /UF (inner.pdf) /EF << /F 5 0 R >> >>",
                             "<< /Type /EmbeddedFile /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                                 "\nendstream"},
                            "/Names << /EmbeddedFiles << /Names [(inner.pdf) 4 0 R] >> >>"));
    }
    UrlRecorder desktop({QStringLiteral("file")});
    ASSERT_TRUE(Open(outer));
    ASSERT_EQ(Tabs()->count(), 1);
    MainDocView* view = Tabs()->GetDocView(0);
    auto* doc = qobject_cast<PdfDocument*>(view->GetDoc());
    ASSERT_TRUE(doc);

    auto* action = new PDFRemoteGoToAction(QStringLiteral("named.txt"), 1, false, doc);
    EXPECT_TRUE(action->ExecuteAction(view));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Tabs()->count(), 2) << OpeningState();

    // The dock follows the current tab: back to the document with the
    // attachment (listed once that document's first page has been shown).
    Tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    AttachmentsWidget* panel = Window()->GetPreviewPanel()->GetAttachmentsWidget();
    ASSERT_TRUE(panel);
    WaitFor([panel] { return panel->GetTable()->rowCount() > 0; });
    ASSERT_EQ(panel->GetTable()->rowCount(), 1);
    panel->GetTable()->setCurrentCell(0, 0);
    panel->OpenFileInProgram();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Tabs()->count(), 3) << OpeningState();

    EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
    const QString privateFolder = QDir(GetTempDirPath()).canonicalPath();
    for (int i = 1; i < 3; ++i) {
        auto* opened = qobject_cast<PdfDocument*>(Tabs()->GetDocView(i)->GetDoc());
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->GetPageCount(), 1u);
        // Unsaved copies: no file path of their own, titled after the
        // source, the working file in the private folder.
        EXPECT_EQ(opened->GetDocumentFileType(), BasicDocument::CreatedNotSaved);
        EXPECT_EQ(QFileInfo(opened->GetTempFilePath()).dir().canonicalPath(), privateFolder);
    }
    QStringList titles;
    for (int i = 0; i < Tabs()->count(); ++i)
        titles << Title(i);
    EXPECT_TRUE(titles.join(' ').contains(QStringLiteral("*named.pdf"))) << titles.join(' ').toStdString();
    EXPECT_TRUE(titles.join(' ').contains(QStringLiteral("*inner.pdf"))) << titles.join(' ').toStdString();
    // The user's own file is left as it was.
    QFile named(dir.filePath(QStringLiteral("named.txt")));
    ASSERT_TRUE(named.open(QIODevice::ReadOnly));
    EXPECT_EQ(named.readAll(), inner);
}

} // namespace
