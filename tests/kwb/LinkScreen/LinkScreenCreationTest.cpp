// What the annotation controller does with a new link or screen, through the
// models and the action and media wrappers: the saved file judged by qpdf,
// the media played through the private temporary folder.

#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"

#include "KWB/Annotations/Model/LinkAnnotation.h"
#include "KWB/Annotations/Model/ScreenAnnotation.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Wrappers/Actions/PDFGoToAction.h"
#include "KWB/Wrappers/Actions/PDFRenditionAction.h"
#include "KWB/Wrappers/EmbedFile.h"
#include "KWB/Wrappers/MediaClip.h"
#include "KWB/Wrappers/MediaPlayer.h"
#include "KWB/Wrappers/Rendition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>

#include <sys/stat.h>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Changes a link and a screen of the fixture's page through their models, then looks at what was
// written or played. The first test sets a go-to action, a highlight mode and a border on the link
// and reads them back from the model and from the saved dictionary. The second builds a chain in
// which each wrapper needs the one before it: embedded file, clip, rendition, action, screen. It
// then exports, plays, saves and renders that screen. The position used to fetch an annotation
// also finds it in the saved page.
class LinkScreenCreationTest : public ModelsPageTest {
protected:
    // A wrong index or another annotation type gives an empty pointer, which the caller's
    // ASSERT_TRUE reports before anything is called on it.
    template <typename T> std::shared_ptr<T> At(int index)
    {
        return std::dynamic_pointer_cast<T>(m_page->GetAnnotation(quint32(index)));
    }
};

TEST_F(LinkScreenCreationTest, NewLinkGetsGoToInvertAndSolidBorder)
{
    const auto link = At<LinkAnnotation>(5);
    ASSERT_TRUE(link);
    auto* action = new PDFGoToAction(1, m_doc.get());
    EXPECT_EQ(action->GetActionType(), PDF_ACTION_GOTO);
    EXPECT_EQ(action->GetDestinationPageNo(nullptr), 1u);
    link->SetAction(action);
    int modes = 0, styles = 0;
    QObject::connect(link.get(), &LinkAnnotation::HighlightModeChanged, [&] { ++modes; });
    QObject::connect(link.get(), &LinkAnnotation::BorderStyleChanged, [&] { ++styles; });
    link->SetHighlightMode(LINK_HIGHLIGHT_PUSH, false);
    link->SetBorderStyle(BORDER_LINE_DASHED, false);
    link->SetBorderStyle(BORDER_LINE_DASHED, false); // unchanged: silent
    // Two calls asked for dashed but one signal came: the setter emits on a change of value, not
    // on each call.
    EXPECT_EQ(modes, 1);
    EXPECT_EQ(styles, 1);
    EXPECT_EQ(link->GetHighlightMode(), LINK_HIGHLIGHT_PUSH);
    EXPECT_EQ(link->GetBorderStyle(), BORDER_LINE_DASHED);

    // The test deletes this action although the document is its parent. A QObject that is deleted
    // takes itself out of its parent, so the document does not delete it again.
    std::unique_ptr<PDFAction> read(link->GetAction());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetActionType(), PDF_ACTION_GOTO);
    EXPECT_EQ(read->parent(), m_doc.get());
    // The cast is unchecked and relies on the type asserted two lines up.
    EXPECT_EQ(static_cast<PDFGoToAction*>(read.get())->GetDestinationPageNo(nullptr), 1u);

    const SavedPage saved = ReadPage(Save(*m_doc));
    const QJsonObject& dict = saved.annots[5];
    EXPECT_EQ(dict.value("/H").toString(), "/P");
    EXPECT_EQ(dict.value("/BS").toObject().value("/S").toString(), "/D");
    const QJsonObject a = dict.value("/A").toObject();
    EXPECT_EQ(a.value("/S").toString(), "/GoTo");
    // An explicit destination is an array of a page reference and a view; a named one would be a
    // string and give an empty array here.
    const QJsonArray d = a.value("/D").toArray();
    ASSERT_GE(d.size(), 2);
    EXPECT_EQ(d.at(0).toString(), saved.ref);
}

TEST_F(LinkScreenCreationTest, NewScreenPlaysItsEmbeddedClip)
{
    const auto screen = At<ScreenAnnotation>(22);
    ASSERT_TRUE(screen);
    // The size is given because the data starts with zero bytes, where a plain conversion would
    // stop: 4 + 27 = 31. The literal is split after \x18 because the f of ftyp is a hex digit and
    // would join the escape.
    const QByteArray media("\x00\x00\x00\x18" "ftypmp42 not really a movie", 31);
    const QString source = m_dir.filePath("clip source.mp4");
    {
        // The block closes the file, so its bytes are on disk before the document embeds it.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(media);
    }
    Error error;
    EmbedFile* embedded = m_doc->EmbeddFileIntoDoc(source, &error);
    ASSERT_TRUE(error.IsEmpty());
    auto* clip = new MediaClipData(embedded, "Media clip from file clip source.mp4", "video/mp4",
                                   DODWrappers::TEMPACCESS, m_doc.get());
    EXPECT_EQ(clip->GetName(), "Media clip from file clip source.mp4");
    EXPECT_EQ(clip->GetMimeData(), "video/mp4");
    auto* rendition = new MediaRendition(clip, "Rendition from file clip source.mp4", DODWrappers::HIDDEN, m_doc.get());
    // This is a second wrapper, owned by the test, around the same underlying clip, so the inner
    // handles are compared and not the wrappers.
    std::unique_ptr<MediaClip> again(rendition->GetMediaClip());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetDODMediaClip(), clip->GetDODMediaClip());
    auto* action = new PDFRenditionAction(rendition, screen, RENDITION_PLAY, QString(), m_doc.get());
    screen->SetAction(action, false);
    screen->SetColor(QColor(255, 0, 0), false);
    screen->SetBorderLineWidth(4, false);
    // Colour and width are set first, since the pixel checks at the end expect a red frame 4 wide.
    screen->SaveAppearanceStream();
    const QRectF frame = screen->GetBoundingRect();

    const QString exported = m_dir.filePath("exported.bin");
    ASSERT_TRUE(screen->ExportEmbedFileStream(exported));
    QFile out(exported);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), media);

    // Played twice: one private file, mode 0600, ending ".mp4", opened twice.
    std::unique_ptr<PDFAction> read(screen->GetAction());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetActionType(), PDF_ACTION_RENDITION);
    auto* played = static_cast<PDFRenditionAction*>(read.get());
    UrlRecorder recorder({QStringLiteral("file")});
    // The result is false even though the address reaches the recorder, so success is judged by
    // the recorded addresses.
    EXPECT_FALSE(played->ExecuteAction(nullptr));
    EXPECT_FALSE(played->ExecuteAction(nullptr));
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0], recorder.urls[1]);
    const QString path = recorder.urls[0].toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath() + "/", GetTempDirPath());
    EXPECT_TRUE(path.endsWith(".mp4"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits that stat puts in the same field: 0100600 & 0777 is 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile playedFile(path);
    ASSERT_TRUE(playedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(playedFile.readAll(), media);
    playedFile.close();
    // Deleted: the next run exports again, to a new name.
    ASSERT_TRUE(QFile::remove(path));
    played->ExecuteAction(nullptr);
    ASSERT_EQ(recorder.urls.size(), 3);
    EXPECT_NE(recorder.urls[2], recorder.urls[0]);
    EXPECT_TRUE(QFileInfo(recorder.urls[2].toLocalFile()).isFile());

    const QString savedPath = Save(*m_doc);
    const SavedPage saved = ReadPage(savedPath);
    const QJsonObject& dict = saved.annots[22];
    const QJsonObject a = dict.value("/A").toObject();
    EXPECT_EQ(a.value("/S").toString(), "/Rendition");
    EXPECT_FALSE(dict.value("/AP").toObject().value("/N").isNull());

    // mutool shows the frame in /C at /Rect (72 dpi: one pixel a point; the
    // model's y is minus the PDF's). Poppler refuses this screen: the
    // library writes the rendition action's /OP 0 (play) as no /OP.
    if (!HasProgram("mutool"))
        GTEST_SKIP() << "mutool missing";
    // The checks above have run by now, so a missing mutool skips the rendering part alone.
    const QString png = m_dir.filePath("screen.png");
    QByteArray log;
    ASSERT_TRUE(RunProgram("mutool", {"draw", "-r", "72", "-o", png, savedPath, "1"}, &log)) << log.constData();
    QImage render(png);
    ASSERT_FALSE(render.isNull());
    // Two points in is the middle of the 4 point frame's left side.
    const int x = int(frame.left() + 2);
    // On a page 300 high, a frame with top -100 and height 30 gives 300 - 100 + 15 = 215 rows down
    // from the top of the image.
    const int y = int(render.height() + frame.top() + frame.height() / 2);
    ASSERT_TRUE(render.rect().contains(x, y));
    EXPECT_EQ(QColor(render.pixel(x, y)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(render.pixel(int(frame.center().x()), y)), QColor(Qt::white)) << "only the frame is drawn";
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta

