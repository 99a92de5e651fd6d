// Sticky notes over the Ghostscript pages of TextMarkupFixtures.h in an
// offscreen document view: the model's icon, state and move tables, the
// tinted icons, the page item's painting (golden pictures at two zooms) and
// its upright icon on turned pages, real drags with QTest (the saved /Rect),
// the properties dialog answered by timers (icon list, re-tinting, a
// keyboard-chosen icon, cancel, OK without changes) and the command with
// undo and redo judged in the saved file.

#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/GoldenImage.h"
#include "kwb/Annotations/TextMarkupFixtures.h"

#include "KWB/Annotations/Dialogs/BasicColorPickDialog.h"
#include "KWB/Annotations/Model/StickyNoteAnnotationIconImageGenerator.h"
#include "KWB/Annotations/StickyNote/StickyNoteAnnotationPrediction.h"
#include "KWB/Annotations/StickyNote/StickyNoteAnnotationPropertyDialog.h"
#include "KWB/Annotations/StickyNote/StickyNoteAnnotationViewItem.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QTimer>

#include <QGraphicsScene>
#include <QJsonArray>

#include <cmath>
#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::StickyNoteAnnotationViewItem;
using KWB::Annotations::STICKY_NOTE_ICON_TYPE;

// Each test starts with the sticky note document loaded in m_cv, finds its notes by their /Annots
// index and acts on the model, the page item or the properties dialog. Results are read from the
// item and the undo stack, and in several tests from the saved file. Tests that need another
// document, or a fresh copy of this one, open a second ControllerView beside m_cv in the same
// directory.
class StickyNoteTest : public DocumentTest {
protected:
    void SetUp() override
    {
        m_fixture = StickyNotesPdf();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        ASSERT_TRUE(m_dir.isValid());
        if (!m_cv.Open(m_fixture, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv.WaitLoaded());
        // Switched back on in TearDown, which also runs when this method skipped or failed
        // earlier.
        m_cv.SetClosingBoxes(false);
    }
    void TearDown() override { m_cv.SetClosingBoxes(true); }

    StickyNoteAnnotationViewItem* Note(ControllerView& cv, qint32 index) const
    {
        for (KWB::AnnotationViewItem* item : cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == index)
                if (auto* note = dynamic_cast<StickyNoteAnnotationViewItem*>(item))
                    return note;
        return nullptr;
    }
    StickyNoteAnnotationViewItem* Note(qint32 index) { return Note(m_cv, index); }

    // Declared first, so it is constructed before the view and destroyed after it.
    OnePixelPerPoint m_scale;
    QString m_fixture;
    QTemporaryDir m_dir;
    ControllerView m_cv;
};

TEST_F(StickyNoteTest, IconNamesStatesAndMovesAsTables)
{
    // Entries 0 to 15 carry the sixteen icon names in the order of the enum, entry 16 an unknown
    // name and entry 17 no /Name. Entry 13, for example, must read as value 13, Star.
    for (qint32 i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        StickyNoteAnnotationViewItem* note = Note(i);
        ASSERT_TRUE(note);
        // An unknown name reads as Comment; a missing one as the library's
        // default, Note.
        const STICKY_NOTE_ICON_TYPE expected = i < 16    ? STICKY_NOTE_ICON_TYPE(i)
                                               : i == 16 ? KWB::Annotations::Comment
                                                         : KWB::Annotations::Note;
        EXPECT_EQ(note->GetStickyNoteAnnotation()->GetIconType(), expected);
        // The page item must report the same type as its model.
        EXPECT_EQ(note->GetIconType(), expected);
        EXPECT_EQ(note->GetStickyNoteAnnotation()->GetState(), KWB::STATE_UNREADABLE);
        EXPECT_EQ(note->GetStickyNoteAnnotation()->DefaultRectSize(), QSizeF(18, 18));
    }
    std::shared_ptr<KWB::StickyNoteAnnotation> bogus = Note(16)->GetStickyNoteAnnotation();
    QSignalSpy icon(bogus.get(), &KWB::StickyNoteAnnotation::IconTypeChanged);
    bogus->SetIconType(KWB::Annotations::Comment, false); // reads as Comment already
    EXPECT_EQ(icon.count(), 0);
    // With true as second argument the signal comes even though the type stays the same; with
    // false, as above, it does not.
    bogus->SetIconType(KWB::Annotations::Comment, true);
    EXPECT_EQ(icon.count(), 1);
    // Neither value 16 nor 200 is taken, the latter not even with true, so the count stays at 1.
    bogus->SetIconType(STICKY_NOTE_ICON_TYPE(16), false);
    bogus->SetIconType(STICKY_NOTE_ICON_TYPE(200), true);
    EXPECT_EQ(icon.count(), 1);
    std::shared_ptr<KWB::StickyNoteAnnotation> star = Note(13)->GetStickyNoteAnnotation();
    star->SetIconType(KWB::Annotations::Help, false);
    EXPECT_EQ(Note(13)->GetIconType(), KWB::Annotations::Help); // the item follows

    std::shared_ptr<KWB::StickyNoteAnnotation> first = Note(0)->GetStickyNoteAnnotation();
    const QRectF rect = first->GetBoundingRect();
    QSignalSpy moved(first.get(), &KWB::Annotation::AnnotationCoordinatesChanged);
    // A zero offset, or one so small that it is only rounding noise, must leave the rectangle as
    // it is. The signal still comes for each call, hence the count of 2 below.
    for (const QPointF& zero : {QPointF(0, 0), QPointF(1e-13, -1e-13)}) {
        first->MoveAnnotation(zero);
        EXPECT_EQ(first->GetBoundingRect(), rect);
    }
    ASSERT_EQ(moved.count(), 2);
    // The signal carries the rectangle as its first argument.
    EXPECT_EQ(moved.at(0).at(0).toRectF(), rect);

    const SavedAnnots saved = m_cv.Save(m_dir);
    // Entry 16 was set to the type it already read as, and its unknown name must still survive the
    // save. Reading entry 17 as Note must likewise not write a /Name.
    EXPECT_EQ(saved.annots.at(16).value(QStringLiteral("/Name")).toString(), QStringLiteral("/Bogus"));
    EXPECT_FALSE(saved.annots.at(17).contains(QStringLiteral("/Name")));
    EXPECT_EQ(saved.annots.at(13).value(QStringLiteral("/Name")).toString(), QStringLiteral("/Help"));
    // The same place as /Rect [20 342 38 360]: left, lower edge, width and height.
    EXPECT_EQ(RectOf(saved.annots.at(0)), QRectF(20, 342, 18, 18));
}

TEST_F(StickyNoteTest, GeneratedIconsKeepThePictureAlpha)
{
    // The sixteen listed icons and value 16, which the generator also has a picture for.
    for (quint32 t = 0; t < 17; ++t) {
        SCOPED_TRACE(t);
        const STICKY_NOTE_ICON_TYPE type = STICKY_NOTE_ICON_TYPE(t);
        // The plain picture is the reference for both generated icons. The three images are
        // brought to one format so that their pixels can be compared directly.
        const QImage source = KWB::StickyNoteAnnotationIconImageGenerator(type, Qt::red)
                                  .GetPicture()
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(source.size(), QSize(32, 32));
        const QImage red = KWB::StickyNoteAnnotationIconImageGenerator::GenerateIcon(type, QColor(255, 0, 0))
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
        // A fully transparent colour means no tint: opaque pixels must equal the source.
        const QImage none = KWB::StickyNoteAnnotationIconImageGenerator::GenerateIcon(type, QColor(Qt::transparent))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        int opaque = 0, transparent = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb s = source.pixel(x, y);
                // An assertion, so a wrong picture stops the test at its first bad pixel instead
                // of reporting up to 32 x 32 = 1024 of them.
                ASSERT_EQ(qAlpha(red.pixel(x, y)), qAlpha(s));
                // Colours are compared on opaque pixels; for partly transparent ones just the
                // alpha counts.
                if (qAlpha(s) == 255) {
                    EXPECT_EQ(none.pixel(x, y), s);
                    ++opaque;
                    // White becomes the colour, black stays black: no green or blue.
                    EXPECT_LE(qGreen(red.pixel(x, y)), qGreen(s));
                    // One step of blue is allowed for rounding.
                    EXPECT_LE(qBlue(red.pixel(x, y)), 1);
                } else if (qAlpha(s) == 0) {
                    ++transparent;
                }
            }
        // Guards against an empty picture, for which the colour checks above would pass without
        // having compared anything.
        EXPECT_GT(opaque, 20);
        // Comment and value 16 are exempt from the minimum of transparent pixels.
        if (type != KWB::Annotations::Comment && type < 16) {
            EXPECT_GT(transparent, 50);
        }
    }
}

TEST_F(StickyNoteTest, IconsPaintTintedAndStayUpright)
{
    GoldenFont font;
    // All sixteen at 100 % and 200 %, one alone at 200 %.
    for (int zoom : {1, 2}) {
        // Four by four cells of 32 pixels times the zoom: 128 pixels square at 100 %, 256 at 200
        // %.
        QImage sheet(4 * 32 * zoom, 4 * 32 * zoom, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        {
            // The block ends the painter before the sheet is compared.
            QPainter painter(&sheet);
            // Filled row by row: icon 6 at zoom 2 is in column 2 of row 1, so it is drawn at (128,
            // 64).
            for (int i = 0; i < 16; ++i)
                painter.drawImage(QPoint((i % 4) * 32 * zoom, (i / 4) * 32 * zoom), PaintAlone(Note(i), zoom));
        }
        ExpectGolden(sheet, QStringLiteral("stickynote-icons-%1").arg(zoom * 100));
    }
    ExpectGolden(PaintAlone(Note(13), 2), QStringLiteral("stickynote-star-200"));
    // This picture is for looking at. The test checks that it could be written, not what it shows.
    EXPECT_TRUE(m_cv.View()->grab().save(
        QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations/stickynotes-view.png")));

    // Turning the page turns the item back: the icon stays upright.
    StickyNoteAnnotationViewItem* note = Note(5);
    const QPointF corner = note->GetBorderRect().topLeft();
    // Ends with 0, so the return to the unturned page is checked as well.
    for (double turn : {90.0, 180.0, 270.0, 0.0}) {
        SCOPED_TRACE(turn);
        m_cv.Page()->setRotation(turn);
        QApplication::processEvents();
        // Ten units along the item's x axis, mapped to the scene. Upright means pointing right: an
        // item turned by 180 degrees would give a negative dx, one turned by 90 a dy far from 0.
        const QLineF xAxis(note->mapToScene(corner), note->mapToScene(corner + QPointF(10, 0)));
        EXPECT_NEAR(xAxis.dy(), 0, 0.01);
        EXPECT_GT(xAxis.dx(), 0);
    }
}

TEST_F(StickyNoteTest, TurnedPageShowsTheIconUpright)
{
    // Here the turn comes from the document, not from a rotation set on the page item after
    // loading, so the item must be upright from the start.
    const QString turned = RotatedNotePdf();
    ASSERT_FALSE(turned.isEmpty());
    ControllerView cv;
    // Loading is awaited only if the file could be opened.
    ASSERT_TRUE(cv.Open(turned, m_dir) && cv.WaitLoaded());
    ASSERT_EQ(cv.Controller()->GetAnnotationItemList().size(), 1);
    auto* note = dynamic_cast<StickyNoteAnnotationViewItem*>(cv.Controller()->GetAnnotationItemList().at(0));
    ASSERT_TRUE(note);
    const QPointF corner = note->GetBorderRect().topLeft();
    const QLineF xAxis(note->mapToScene(corner), note->mapToScene(corner + QPointF(10, 0)));
    EXPECT_GT(xAxis.dx(), 0);
    EXPECT_NEAR(xAxis.dy(), 0, 0.01);
}

TEST_F(StickyNoteTest, DragMovesByTheOffsetAndStopsAtTheEdge)
{
    StickyNoteAnnotationViewItem* note = Note(5); // Rect [60 302 78 320]
    ASSERT_TRUE(note);
    // The note is made editable and selected by a click before the drag; the end of this test
    // shows that a note that is not editable does not move.
    note->SetEditable(true);
    m_cv.Click(note->mapToScene(note->GetBorderRect().center()));
    ASSERT_TRUE(note->IsSelected());
    KWB::MainDocViewPageItem* page = m_cv.Page();
    // Turns a point in model space into scene coordinates. Offsets are made as the difference of
    // two such points, so the page's own position in the scene cancels out.
    auto sceneOf = [&](QPointF model) { return page->mapToScene(page->MapFromUserSpace(model)); };
    const QPointF from = note->mapToScene(note->GetBorderRect().center());
    // 50 to the right and 40 down in model space (PDF y goes down by 40).
    m_cv.Drag(from, from + sceneOf(QPointF(50, 40)) - sceneOf(QPointF(0, 0)), 5);
    // The preview belongs to the drag and must be hidden after the drop, which leaves one command.
    EXPECT_FALSE(note->GetPreview()->isVisible());
    ASSERT_EQ(m_cv.View()->GetUndoStack()->Count(), 1);
    // A drag far beyond the left and top edges stops the note there.
    StickyNoteAnnotationViewItem* other = Note(0); // Rect [20 342 38 360]
    other->SetEditable(true);
    m_cv.Click(other->mapToScene(other->GetBorderRect().center()));
    const QPointF start = other->mapToScene(other->GetBorderRect().center());
    // The note is 20 from the left edge and 400 - 360 = 40 from the top, so an offset of -300 both
    // ways goes far past them. The shorter move that remains still counts as a command.
    m_cv.Drag(start, start + sceneOf(QPointF(-300, -300)) - sceneOf(QPointF(0, 0)), 6);
    ASSERT_EQ(m_cv.View()->GetUndoStack()->Count(), 2);
    // A click (no movement) moves nothing.
    m_cv.Click(other->mapToScene(other->GetBorderRect().center()));
    EXPECT_EQ(m_cv.View()->GetUndoStack()->Count(), 2);
    // A drag with the right button, or of a note not in the edit state,
    // moves nothing.
    QWidget* viewport = m_cv.View()->GetGraphicsView()->viewport();
    const QPoint at = m_cv.ToViewport(other->mapToScene(other->GetBorderRect().center()));
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    // Built by hand so that the move names the right button as held.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 30), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_FALSE(other->GetPreview()->isVisible());
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at + QPoint(30, 30));
    other->SetEditable(false);
    // Drag takes scene points, so the viewport position is mapped back.
    m_cv.Drag(m_cv.View()->GetGraphicsView()->mapToScene(at),
              m_cv.View()->GetGraphicsView()->mapToScene(at) + QPointF(30, 30));
    EXPECT_EQ(m_cv.View()->GetUndoStack()->Count(), 2);

    const SavedAnnots saved = m_cv.Save(m_dir);
    const QRectF moved = RectOf(saved.annots.at(5));
    // Left is 60 + 50 = 110 and the lower edge 302 - 40 = 262. The tolerance of one unit leaves
    // room for mouse positions in whole pixels; the width must not change.
    EXPECT_NEAR(moved.left(), 110, 1.0);
    EXPECT_NEAR(moved.top(), 262, 1.0);
    EXPECT_NEAR(moved.width(), 18, 0.01);
    const QRectF clamped = RectOf(saved.annots.at(0));
    // The note ends in the upper left corner: left edge at 0 and upper edge at the page height of
    // 400.
    EXPECT_NEAR(clamped.left(), 0, 1.0);
    EXPECT_NEAR(clamped.top() + clamped.height(), 400, 1.0);
}

TEST_F(StickyNoteTest, DialogListsTintsAndAppliesIcons)
{
    StickyNoteAnnotationViewItem* note = Note(2); // Note, blue-ish
    ASSERT_TRUE(note);
    // Filled in while the dialog is open and checked after it has closed.
    int rows = 0;
    QString third;
    int currentAtOpen = -1;
    QRgb before = 0, after = 0;
    STICKY_NOTE_ICON_TYPE previewed = KWB::Annotations::Comment;
    // Must exist before ShowPropertiesDialog is called, because that call returns once the dialog
    // has been answered.
    AnswerModal<StickyNoteAnnotationPropertyDialog> answer([&](StickyNoteAnnotationPropertyDialog* d) {
        QListWidget* list = d->GetIconList();
        rows = list->count();
        third = list->item(4)->text();
        currentAtOpen = list->currentRow();
        // The middle pixel of the first icon, taken before and after the colour change, shows
        // whether the list was tinted anew.
        before = list->item(0)->icon().pixmap(32, 32).toImage().pixel(16, 16);
        // A click previews the icon on the page.
        const QRect cell = list->visualItemRect(list->item(13));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        previewed = note->GetIconType();
        // A picked colour re-tints the list and keeps the clicked row.
        AnswerModal<BasicColorPickDialog> pick([](BasicColorPickDialog* p) {
            p->Button1Clicked();
            p->accept();
        });
        d->findChild<QPushButton*>(QStringLiteral("m_colorButton"))->click();
        after = list->item(0)->icon().pixmap(32, 32).toImage().pixel(16, 16);
        EXPECT_EQ(list->currentRow(), 13);
        // The keyboard moves the row without a preview; OK applies it.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentRow(), 14);
        // The selected row is 14 by now, while the page still shows the clicked icon of row 13.
        EXPECT_EQ(note->GetIconType(), KWB::Annotations::Star);
        PressOk(d);
    });
    note->ShowPropertiesDialog();
    // Without an answer the variables would still hold their starting values and the checks below
    // would mislead.
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(rows, 16);
    EXPECT_EQ(third, QStringLiteral("New Paragraph"));
    EXPECT_EQ(currentAtOpen, 2);
    EXPECT_EQ(previewed, KWB::Annotations::Star);
    EXPECT_NE(before, after);
    // Icon and colour changed in one dialog make one command. The applied icon is that of the
    // keyboard row, not the previewed one.
    ASSERT_EQ(m_cv.View()->GetUndoStack()->Count(), 1);
    EXPECT_EQ(note->GetIconType(), KWB::Annotations::UpArrow);
    EXPECT_EQ(note->GetColor().rgb(), QColor(Qt::red).rgb());

    // Cancel after a previewed icon restores the item, without a command.
    StickyNoteAnnotationViewItem* key = Note(1);
    AnswerModal<StickyNoteAnnotationPropertyDialog> cancel([&](StickyNoteAnnotationPropertyDialog* d) {
        QListWidget* list = d->GetIconList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(7)).center());
        previewed = key->GetIconType();
        // Changed as well before the cancel, so that the opacity, not just the icon, has to come
        // back.
        d->findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->setValue(20);
        d->reject();
    });
    key->ShowPropertiesDialog();
    EXPECT_EQ(previewed, KWB::Annotations::Check);
    EXPECT_EQ(key->GetIconType(), KWB::Annotations::Key);
    EXPECT_NEAR(key->GetOpacity(), 1.0, 1e-9);
    // Still the one command from the first dialog.
    EXPECT_EQ(m_cv.View()->GetUndoStack()->Count(), 1);

    // The dialog's own rules.
    StickyNoteAnnotationPropertyDialog dialog;
    dialog.AddIconChoice(KWB::Annotations::Key);
    // A type that is already listed is not added a second time.
    dialog.AddIconChoice(KWB::Annotations::Key);
    EXPECT_EQ(dialog.GetIconList()->count(), 1);
    // An unlisted type leaves the current row at 0. The reported type is then Note, not the Key of
    // that row.
    dialog.SetCurrentIcon(KWB::Annotations::Star); // not in the list
    EXPECT_EQ(dialog.GetIconList()->currentRow(), 0);
    EXPECT_EQ(dialog.GetCurrentIconType(), KWB::Annotations::Note);
    QSignalSpy opacity(&dialog, &StickyNoteAnnotationPropertyDialog::OpacityChanged);
    // The slider's percent value is sent as a fraction: 35 becomes 0.35.
    dialog.EmitOpacityChanged(35);
    ASSERT_EQ(opacity.count(), 1);
    EXPECT_NEAR(opacity.at(0).at(0).toDouble(), 0.35, 1e-12);
    QSignalSpy colour(&dialog, &StickyNoteAnnotationPropertyDialog::ColorChanged);
    // A cancelled colour picker must not announce a colour.
    AnswerModal<BasicColorPickDialog> rejected([](BasicColorPickDialog* p) { p->reject(); });
    dialog.ShowColorPickDialog();
    EXPECT_EQ(colour.count(), 0);
}

TEST_F(StickyNoteTest, CommandChangesUndoAndRedoInTheFile)
{
    // Saved from the unedited view of the fixture, as the reference for what the commands must not
    // touch.
    const SavedAnnots original = m_cv.Save(m_dir);
    // Each call opens the fixture file in a new view, makes the same two commands, steps back and
    // forward and returns the saved result, so the three runs do not influence each other.
    auto history = [&](int undos, int redos) {
        ControllerView cv;
        EXPECT_TRUE(cv.Open(m_fixture, m_dir) && cv.WaitLoaded());
        cv.SetClosingBoxes(false);
        // OK without a change: one command, nothing written.
        {
            // The inner block removes this answerer before the one for the next dialog is made.
            AnswerModal<StickyNoteAnnotationPropertyDialog> same(
                [](StickyNoteAnnotationPropertyDialog* d) { PressOk(d); });
            Note(cv, 3)->ShowPropertiesDialog();
        }
        AnswerModal<StickyNoteAnnotationPropertyDialog> answer([](StickyNoteAnnotationPropertyDialog* d) {
            QListWidget* list = d->GetIconList();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(list->item(9)).center());
            d->findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->setValue(45);
            QLineEdit* title = d->findChild<QLineEdit*>(QStringLiteral("m_titleLineEdit"));
            title->setFocus();
            QTest::keyClicks(title, QStringLiteral("Eve"));
            PressOk(d);
        });
        Note(cv, 2)->ShowPropertiesDialog();
        // OK counts as a command even when nothing was changed, so a single undo takes back the
        // second dialog and not the first.
        EXPECT_EQ(cv.View()->GetUndoStack()->Count(), 2);
        for (int i = 0; i < undos; ++i)
            cv.View()->GetUndoStack()->Undo();
        for (int i = 0; i < redos; ++i)
            cv.View()->GetUndoStack()->Redo();
        // (1, 0) ends undone and shows Note; (0, 0) and (1, 1) end with the change in place and
        // show Cross.
        const STICKY_NOTE_ICON_TYPE shown = undos > redos ? KWB::Annotations::Note : KWB::Annotations::Cross;
        EXPECT_EQ(Note(cv, 2)->GetIconType(), shown);
        cv.SetClosingBoxes(true);
        return cv.Save(m_dir);
    };
    const SavedAnnots done = history(0, 0);
    const SavedAnnots undone = history(1, 0);
    const SavedAnnots redone = history(1, 1);
    // A redo must give the same entry as the first run. The colour was not touched in the dialog,
    // so /C has to equal the original.
    for (const SavedAnnots* s : {&done, &redone}) {
        EXPECT_EQ(s->annots.at(2).value(QStringLiteral("/Name")).toString(), QStringLiteral("/Cross"));
        EXPECT_NEAR(s->annots.at(2).value(QStringLiteral("/CA")).toDouble(), 0.45, 1e-6);
        EXPECT_EQ(QpdfText(s->annots.at(2), "/T"), QStringLiteral("Eve"));
        EXPECT_EQ(s->annots.at(2).value(QStringLiteral("/C")), original.annots.at(2).value(QStringLiteral("/C")));
    }
    EXPECT_EQ(undone.annots.at(2).value(QStringLiteral("/Name")).toString(), QStringLiteral("/Note"));
    // The title was missing before, so the undo has to remove the key, not leave an empty text.
    EXPECT_FALSE(undone.annots.at(2).contains(QStringLiteral("/T")));
    for (const SavedAnnots* s : {&done, &undone, &redone}) {
        // Entry 3 got the OK without a change and must be the same in each run. /P, the reference
        // to the page, is left out of the comparison; the objects are copies, so the saved results
        // stay whole.
        QJsonObject a = s->annots.at(3), b = original.annots.at(3);
        a.remove(QStringLiteral("/P"));
        b.remove(QStringLiteral("/P"));
        EXPECT_EQ(a, b);
    }
}

TEST_F(StickyNoteTest, HostileNameLoadsAsCommentAndStays)
{
    const QString path = HostileMarkupPdf("name10k");
    ControllerView cv;
    ASSERT_TRUE(cv.Open(path, m_dir) && cv.WaitLoaded());
    ASSERT_EQ(cv.Controller()->GetAnnotationItemList().size(), 1);
    auto* note = dynamic_cast<StickyNoteAnnotationViewItem*>(cv.Controller()->GetAnnotationItemList().at(0));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetIconType(), KWB::Annotations::Comment);
    // The type it already reads as, set without force, must not replace the long name in the file.
    note->GetStickyNoteAnnotation()->SetIconType(KWB::Annotations::Comment, false);
    (void)PaintAlone(note, 1);
    const SavedAnnots saved = cv.Save(m_dir);
    // 10000 characters and the leading slash: the name is saved at full length.
    EXPECT_EQ(saved.annots.at(0).value(QStringLiteral("/Name")).toString().size(), 10001);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
