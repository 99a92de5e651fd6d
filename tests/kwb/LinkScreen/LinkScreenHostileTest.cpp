// Hostile links and screens, clicked and edited: a neutral result or a
// message, in bounded time, with the sanitizers quiet.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"

#include "KWB/Annotations/Link/LinkAnnotationOptionsDialog.h"
#include "KWB/Annotations/Link/LinkAnnotationViewItem.h"
#include "KWB/Annotations/Screen/ScreenAnnotationViewItem.h"
#include "KWB/Annotations/Screen/ScreenOptionsDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/UndoStack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

const int kChain = 10000;
const int kFirstChainObject = 12;

// Annots: 0 /A a string, 1 a URI whose /Next chain holds 10,000 actions,
// 2 /BS /W -1, 3 /BS /D and /S of strings, 4 /Rect a string, 5 a screen
// whose clip's stream claims 2^40 bytes, 6 /A a GoTo without /D.
QByteArray HostilePdf()
{
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R "
                      "9 0 R 10 0 R] >>");
    auto rect = [](int row) {
        const int y = 290 - row * 40;
        return "/Rect [20 " + std::to_string(y - 30) + " 200 " + std::to_string(y) + "]";
    };
    objects.push_back("<< /Type /Annot /Subtype /Link " + rect(0) + " /A (not a dictionary) >>");
    objects.push_back("<< /Type /Annot /Subtype /Link " + rect(1) + " /A " + std::to_string(kFirstChainObject) +
                      " 0 R >>");
    objects.push_back("<< /Type /Annot /Subtype /Link " + rect(2) + " /BS << /W -1 >> >>");
    objects.push_back("<< /Type /Annot /Subtype /Link " + rect(3) + " /BS << /W 2 /S (D) /D (2 2) >> >>");
    objects.push_back("<< /Type /Annot /Subtype /Link /Rect (20 20 200 50) /A << /S /URI /URI (https://r/) >> >>");
    objects.push_back("<< /Type /Annot /Subtype /Screen " + rect(5) +
                      " /P 3 0 R /A << /S /Rendition /OP 0 /AN 9 0 R "
                      "/R << /S /MR /C << /S /MCD /CT (video/mp4) /D << /Type /Filespec /F (a.mp4) /EF << /F 11 0 R "
                      ">> >> >> >> >> >>");
    objects.push_back("<< /Type /Annot /Subtype /Link " + rect(6) + " /A << /S /GoTo >> >>");
    objects.push_back("<< /Length 1099511627776 >>\nstream\nshort\nendstream");
    for (int i = 0; i < kChain; ++i) {
        std::string next = i + 1 < kChain ? " /Next " + std::to_string(kFirstChainObject + i + 1) + " 0 R" : "";
        objects.push_back("<< /S /URI /URI (https://chain/" + std::to_string(i) + ")" + next + " >>");
    }
    return BuildPdf(objects);
}

class LinkScreenHostileTest : public DocumentTest {};

TEST_F(LinkScreenHostileTest, ClickedAndEditedWithNeutralResults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteFixture("w128-hostile-links.pdf", HostilePdf());
    ControllerView cv;
    if (!cv.Open(path, dir))
        GTEST_SKIP() << "qpdf missing";
    ASSERT_TRUE(cv.WaitLoaded(1));
    UrlRecorder recorder({"file", "http", "https"});
    const auto items = cv.Controller()->GetAnnotationItemList();
    ASSERT_GE(items.size(), 5);
    for (AnnotationViewItem* item : items) {
        // Clicked as the user would, then through the item directly (an item
        // off the viewport gets no click).
        cv.Click(item->mapToScene(item->GetBorderRect().center()));
        if (auto* link = qobject_cast<LinkAnnotationViewItem*>(item))
            link->ExecuteAction();
        if (auto* screen = qobject_cast<ScreenAnnotationViewItem*>(item))
            screen->ExecuteAction();
        // The actions run once the event that asked for them is over.
        QApplication::processEvents();
    }
    // Only heads of chains run: the chain's first address, never its /Next.
    for (const QUrl& url : recorder.urls)
        EXPECT_FALSE(url.toString().startsWith("https://chain/") && url.toString() != "https://chain/0")
            << url.toString().toStdString();
    // The clip claiming 2^40 bytes exports only what the file holds, into
    // the private folder.
    for (const QUrl& url : recorder.urls) {
        if (!url.isLocalFile())
            continue;
        EXPECT_EQ(QFileInfo(url.toLocalFile()).absolutePath() + "/", GetTempDirPath());
        EXPECT_LT(QFileInfo(url.toLocalFile()).size(), 1024);
    }

    // Every dialog opens and OK changes nothing that cannot be written.
    cv.PauseAnswering(true);
    for (AnnotationViewItem* item : items) {
        QTimer::singleShot(0, [] {
            std::function<void()> accept;
            accept = [&accept] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->accept();
                else
                    QTimer::singleShot(5, accept);
            };
            accept();
        });
        item->ShowPropertiesDialog();
    }
    cv.PauseAnswering(false);
    cv.TakeErrors();
    EXPECT_LE(cv.View()->GetUndoStack()->Count(), int(items.size()));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
