// Highlight, underline, squiggly, strike-out and caret annotations over the
// Ghostscript page of TextMarkupFixtures.h in an offscreen document view:
// the models' tables, the page items' painting against golden pictures at
// two zooms, the properties dialogs answered by timers with their live
// preview, cancel and OK, the commands with undo and redo judged in the
// saved file (qpdf --check, qpdf --json), the renders of the saved page
// (pdftoppm, mutool draw) and hostile entries.

#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/GoldenImage.h"
#include "kwb/Annotations/TextMarkupFixtures.h"

#include "KWB/Annotations/AnnotationTooltipDisplay.h"
#include "KWB/Annotations/Caret/CaretAnnotationDialog.h"
#include "KWB/Annotations/Caret/CaretAnnotationViewItem.h"
#include "KWB/Annotations/Dialogs/BasicColorPickDialog.h"
#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"
#include "KWB/Annotations/Highlight/HighlightAnnotationViewItem.h"
#include "KWB/Annotations/Squiggly/SquigglyAnnotationViewItem.h"
#include "KWB/Annotations/StrikeOut/StrikeOutAnnotationViewItem.h"
#include "KWB/Annotations/Underline/UnderlineAnnotationViewItem.h"
#include "KWB/Annotations/Underline/UnderlineOptionsDialog.h"
#include "KWB/UndoStack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsSceneHoverEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionGraphicsItem>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <QGraphicsScene>
#include <QJsonArray>

#include <cmath>
#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

// Types the text into the line edit as the user would (textEdited).
void TypeInto(QLineEdit* edit, const QString& text)
{
    // Select all plus Backspace empties the field through key events, and the keys then arrive one
    // by one, so a validator can refuse a single character. In the caret dialog test "101"
    // therefore ends as "10".
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Stops at the first pixel that is not opaque white. The alpha byte takes part in the comparison,
// so a white but transparent pixel counts as not white. An image without pixels counts as all
// white.
bool AllWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

using KWB::AnnotationViewItem;

// Each test gets its own open view of the same fixture and a baseline save made before any change.
// Tests then either work in m_cv directly, or replay their steps in a second view through History
// and compare that save with the baseline.
class TextMarkupTest : public DocumentTest {
protected:
    // A missing tool skips the test, while a document that fails to load fails it. Both happen
    // before the test body, so the bodies can use m_cv and m_before without checking them again.
    void SetUp() override
    {
        m_fixture = TextMarkupsPdf();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        ASSERT_TRUE(m_dir.isValid());
        m_cv = std::make_unique<ControllerView>();
        if (!m_cv->Open(m_fixture, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv->WaitLoaded());
        // The baseline is itself a save through the view, so later comparisons set one saved file
        // against another and not against the fixture's own bytes.
        m_before = m_cv->Save(m_dir);
        // The tests read indices 0 to 7 with at(), which must stay within the list, so the count
        // is settled here once.
        ASSERT_EQ(m_before.annots.size(), 8);
    }
    // Runs after a skipped or failed SetUp as well. When the fixture is empty the skip comes
    // before m_cv is created, hence the null check. Errors gathered by the view during the test
    // fail it here.
    void TearDown() override
    {
        if (m_cv) {
            const QStringList errors = m_cv->TakeErrors();
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
        }
    }

    // Looks an item up by its annotation's own index and not by its place in the item list. Pop-up
    // items are passed over, so one that reports the wanted index is never returned. Gives nullptr
    // when nothing matches, which the dynamic_casts in the tests pass on as null.
    AnnotationViewItem* Item(ControllerView& cv, qint32 index) const
    {
        for (AnnotationViewItem* item : cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == index &&
                item->GetAnnotation()->GetAnnotationType() != KWB::ANNOT_POP_UP)
                return item;
        return nullptr;
    }
    AnnotationViewItem* Item(qint32 index) const { return Item(*m_cv, index); }
    KWB::UndoStack* Stack() const { return m_cv->View()->GetUndoStack(); }

    // A fresh view of the fixture after `steps`, saved.
    SavedAnnots History(const std::function<void(ControllerView&)>& steps)
    {
        // A separate view keeps the undo stack and document of m_cv untouched, so several
        // histories can be run in one test, each starting from the unchanged fixture.
        ControllerView cv;
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns SavedAnnots. After a failure here the steps still run.
        EXPECT_TRUE(cv.Open(m_fixture, m_dir) && cv.WaitLoaded());
        // Both views are alive at this point, so the switch is turned off in both while the steps
        // answer their own dialogs, and turned on again before the save. Steps passed to History
        // need not touch it.
        cv.SetClosingBoxes(false);
        m_cv->SetClosingBoxes(false);
        steps(cv);
        m_cv->SetClosingBoxes(true);
        cv.SetClosingBoxes(true);
        return cv.Save(m_dir);
    }

    // Members are destroyed in reverse order, so the view goes before the temporary directory it
    // saves into and before the scale object. Keep m_cv declared after both.
    OnePixelPerPoint m_scale;
    QString m_fixture;
    QTemporaryDir m_dir;
    std::unique_ptr<ControllerView> m_cv;
    SavedAnnots m_before;
};

// A missing or non-numeric entry gives -99, which lies outside the opacity range. A lost /CA
// therefore cannot pass for the genuine 0 of the squiggly annotation.
double Number(const QJsonObject& annot, const char* key)
{
    return annot.value(QLatin1String(key)).toDouble(-99);
}

// Every key of `before` but `changed` is in `after` with the same value.
void ExpectKeptBut(const QJsonObject& before, const QJsonObject& after, const QStringList& changed)
{
    // The check runs one way: a key lost in `after` reads as undefined and fails, while a key that
    // only `after` has is not looked at.
    for (auto it = before.begin(); it != before.end(); ++it) {
        // /P refers to the page object, so its value is an object reference and not a property of
        // the markup itself.
        if (changed.contains(it.key()) || it.key() == QLatin1String("/P"))
            continue;
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(TextMarkupTest, ModelsReadTheirEntriesAndKeepTheirPlace)
{
    // Index 2 has a real opacity of 0, which must not be read as a missing entry. Indices 5 and 6
    // have no colour and are expected as transparent, not as black.
    struct Case {
        qint32 index;
        KWB::ANNOTATION_TYPE type;
        QColor color;
        double opacity;
    } cases[] = {
        {0, KWB::ANNOT_HIGHLIGHT, QColor(255, 0, 0), 0.4},
        {1, KWB::ANNOT_UNDERLINE, QColor::fromRgbF(0, 0.6, 0), 0.333},
        {2, KWB::ANNOT_SQUIGGLY, QColor(0, 0, 255), 0.0},
        {3, KWB::ANNOT_STRIKE_OUT, QColor(255, 0, 255), 0.5},
        {4, KWB::ANNOT_CARET, QColor(0, 0, 255), 1.0},
        {5, KWB::ANNOT_CARET, QColor(Qt::transparent), 1.0},
        {6, KWB::ANNOT_HIGHLIGHT, QColor(Qt::transparent), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto* item = dynamic_cast<KWB::MarkupAnnotationViewItem*>(Item(c.index));
        ASSERT_TRUE(item);
        KWB::MarkupAnnotationPtr model = item->GetMarkupAnnotation();
        EXPECT_EQ(model->GetAnnotationType(), c.type);
        // Colours are compared through rgba(), that is with 8 bits a channel: the green of 0.6
        // becomes 153. Alpha is included, so transparent, which is black with alpha 0, differs
        // from opaque black.
        EXPECT_EQ(model->GetColor().rgba(), c.color.rgba());
        EXPECT_NEAR(model->GetOpacity(), c.opacity, 1e-9);
        // The item keeps a colour and opacity of its own, which the dialogs change for their
        // preview, so it is checked apart from the model.
        EXPECT_EQ(item->GetColor().rgba(), c.color.rgba());
        EXPECT_NEAR(item->GetOpacity(), c.opacity, 1e-9);
        // A text markup or caret does not move.
        const QRectF rect = model->GetBoundingRect();
        QSignalSpy moved(model.get(), &KWB::Annotation::AnnotationCoordinatesChanged);
        model->MoveAnnotation(QPointF(15, -7));
        EXPECT_EQ(model->GetBoundingRect(), rect);
        EXPECT_EQ(moved.count(), 0);
    }
    // A real drag of the selected, editable item, and a move request
    // through the controller, change nothing either.
    for (qint32 index : {0, 4}) {
        AnnotationViewItem* item = Item(index);
        // The item is made editable and then clicked, so the drag meets an item in the state in
        // which dragging would be allowed. Without these steps the unchanged /Rect would prove
        // little.
        item->SetEditable(true);
        const QPointF centre = item->mapToScene(item->GetBorderRect().center());
        m_cv->Click(centre);
        m_cv->Drag(centre, centre + QPointF(40, 30));
        m_cv->Controller()->ProcessItemMoveRequest(item, QPointF(20, 20));
    }
    const SavedAnnots after = m_cv->Save(m_dir);
    EXPECT_EQ(after.annots.at(0).value(QStringLiteral("/Rect")), m_before.annots.at(0).value(QStringLiteral("/Rect")));
    EXPECT_EQ(after.annots.at(4).value(QStringLiteral("/Rect")), m_before.annots.at(4).value(QStringLiteral("/Rect")));
}

TEST_F(TextMarkupTest, CaretInnerRectangleAndParagraphSymbol)
{
    auto* withRd = dynamic_cast<KWB::CaretAnnotationViewItem*>(Item(4));
    auto* bare = dynamic_cast<KWB::CaretAnnotationViewItem*>(Item(5));
    ASSERT_TRUE(withRd && bare);
    std::shared_ptr<KWB::CaretAnnotation> caret = withRd->GetCaretAnnotation();
    std::shared_ptr<KWB::CaretAnnotation> plain = bare->GetCaretAnnotation();
    // Rect [250 330 280 360], /RD [1 2 3 4]: left 1, top 2, right 3, bottom 4.
    EXPECT_EQ(caret->GetInnerRect(), QRectF(251, -358, 26, 24));
    // Without /RD there is no inset.
    EXPECT_EQ(plain->GetInnerRect(), plain->GetBoundingRect());
    EXPECT_EQ(plain->GetInnerRect(), QRectF(300, -350, 20, 20));

    QSignalSpy inner(plain.get(), &KWB::CaretAnnotation::InnerRectChanged);
    // One unit inside the rectangle (300, -350, 20, 20) on each side, which is why the saved /RD
    // is expected further down as four ones.
    plain->SetInnerRect(QRectF(301, -349, 18, 18), false);
    ASSERT_EQ(inner.count(), 1);
    EXPECT_EQ(plain->GetInnerRect(), QRectF(301, -349, 18, 18));
    plain->SetInnerRect(QRectF(301, -349, 18, 18), false); // unchanged
    EXPECT_EQ(inner.count(), 1);
    // The second argument forces the signal: with false the same rectangle stays silent, with true
    // it is announced again although nothing changed.
    plain->SetInnerRect(QRectF(301, -349, 18, 18), true);
    EXPECT_EQ(inner.count(), 2);
    // Insets wider than the rectangle are refused: nothing written or announced.
    plain->SetInnerRect(QRectF(290, -360, 40, 40), false);
    // The rectangle just asked for spans x from 290 to 330 around an annotation that spans 300 to
    // 320, so the left inset would be 300 - 290 = -10. The earlier insets of 1 stay in place, and
    // the signal count stays at 2.
    EXPECT_EQ(inner.count(), 2);
    EXPECT_EQ(plain->GetInnerRect(), QRectF(301, -349, 18, 18));

    QSignalSpy symbol(caret.get(), &KWB::CaretAnnotation::ParagraphSymbolChanged);
    EXPECT_TRUE(caret->IsParagraphSymbol());
    EXPECT_FALSE(plain->IsParagraphSymbol());
    // The same rule as for the inner rectangle: setting the current value is silent unless the
    // last argument is true. The signal's first argument carries the state.
    caret->SetParagraphSymbol(true, false);
    EXPECT_EQ(symbol.count(), 0);
    caret->SetParagraphSymbol(true, true);
    ASSERT_EQ(symbol.count(), 1);
    EXPECT_TRUE(symbol.at(0).at(0).toBool());
    caret->SetParagraphSymbol(false, false);
    ASSERT_EQ(symbol.count(), 2);
    EXPECT_FALSE(caret->IsParagraphSymbol());
    EXPECT_FALSE(withRd->IsParagraphSymbol()); // the item follows

    const SavedAnnots saved = m_cv->Save(m_dir);
    const QJsonArray rd = saved.annots.at(5).value(QStringLiteral("/RD")).toArray();
    ASSERT_EQ(rd.size(), 4);
    for (const QJsonValue& v : rd)
        EXPECT_NEAR(v.toDouble(), 1.0, 0.01);
    // A missing /Sy reads as an empty string, so both removing the entry and writing another value
    // satisfy this check. The /RD compared next shows that switching the symbol leaves the insets
    // of the same caret alone.
    EXPECT_NE(saved.annots.at(4).value(QStringLiteral("/Sy")).toString(), QStringLiteral("/P"));
    EXPECT_EQ(saved.annots.at(4).value(QStringLiteral("/RD")), m_before.annots.at(4).value(QStringLiteral("/RD")));
}

TEST_F(TextMarkupTest, ItemsPaintTheirShapesAtTwoZooms)
{
    GoldenFont font;
    const struct {
        qint32 index;
        const char* name;
    } items[] = {{0, "highlight"}, {1, "underline"}, {2, "squiggly"},
                 {3, "strikeout"}, {4, "caret"},     {5, "caret-black"}};
    // The squiggly annotation has /CA 0: shown at full opacity for its picture.
    dynamic_cast<KWB::MarkupAnnotationViewItem*>(Item(2))->SetOpacity(1.0);
    for (const auto& entry : items) {
        // The zoom goes into the picture's name as a percentage, so the highlight at zoom 2 is
        // compared with textmarkup-highlight-200.
        for (int zoom : {1, 2}) {
            SCOPED_TRACE(entry.name);
            const QImage image = PaintAlone(Item(entry.index), zoom);
            // Checked apart from the golden picture, so an item that paints nothing fails even if
            // its golden picture were blank too.
            EXPECT_FALSE(AllWhite(image));
            ExpectGolden(image, QStringLiteral("textmarkup-%1-%2").arg(QLatin1String(entry.name)).arg(zoom * 100));
        }
    }
    // The whole view, for review by eye.
    const QString grabbed = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations/textmarkups-view.png");
    EXPECT_TRUE(m_cv->View()->grab().save(grabbed));
    // The underline outlines its whole rectangle and adds the selection frame.
    ExpectGolden(PaintAlone(Item(1), 1, true), QStringLiteral("textmarkup-underline-selected"));
    // A markup without a colour paints nothing visible, whatever its opacity.
    auto* colourless = dynamic_cast<KWB::MarkupAnnotationViewItem*>(Item(6));
    colourless->SetOpacity(1.0);
    EXPECT_TRUE(AllWhite(PaintAlone(colourless, 1)));
    EXPECT_TRUE(AllWhite(PaintAlone(colourless, 2)));
    // A change of the model's opacity repaints the highlight opaque.
    auto* highlight = dynamic_cast<KWB::HighlightAnnotationViewItem*>(Item(0));
    // Set on the model and not on the item, so the picture below also proves that the item follows
    // its model. At the former opacity of 0.4, red over white would give (255, 153, 153) and not
    // pure red.
    highlight->GetMarkupAnnotation()->SetOpacity(1.0, false);
    const QImage opaque = PaintAlone(highlight, 1);
    // Turns the centre from item coordinates into picture coordinates: the picture starts at the
    // top left of boundingRect(), shifted by 2 pixels each way. This holds at zoom 1, where one
    // unit is one pixel.
    const QPointF centre = highlight->GetBorderRect().center() - highlight->boundingRect().topLeft() + QPointF(2, 2);
    EXPECT_EQ(opaque.pixel(centre.toPoint()), qRgb(255, 0, 0));
    // The squiggly wave lies on the bottom edge, within the amplitude.
    auto* squiggly = dynamic_cast<KWB::SquigglyAnnotationViewItem*>(Item(2));
    const QRectF wave = squiggly->GetWave().boundingRect();
    // The two limits work together: a centre at most 1.01 from the bottom edge and a height of at
    // most 2.01 keep the whole wave within about 2 units of that edge.
    EXPECT_NEAR(wave.center().y(), squiggly->GetBorderRect().bottom(), 1.01);
    EXPECT_LE(wave.height(), 2.01);
}

TEST_F(TextMarkupTest, HoverShowsContentsUnlessControlIsHeld)
{
    AnnotationViewItem* highlight = Item(0); // has contents
    AnnotationViewItem* strike = Item(3);    // has none
    QGraphicsScene* scene = highlight->scene();
    ASSERT_TRUE(scene);
    // Sends the event straight to the item through the scene, so the result does not depend on
    // where the mouse pointer really is.
    auto hover = [&](AnnotationViewItem* item, QEvent::Type type, Qt::KeyboardModifiers modifiers) {
        QGraphicsSceneHoverEvent event(type);
        event.setModifiers(modifiers);
        scene->sendEvent(item, &event);
    };
    // The Control case comes first, while the tooltip has not been shown yet. The same item then
    // shows it without the key, so the first result is due to the modifier and not to missing
    // contents.
    hover(highlight, QEvent::GraphicsSceneHoverEnter, Qt::ControlModifier);
    EXPECT_FALSE(highlight->IsTooltipVisible());
    hover(highlight, QEvent::GraphicsSceneHoverEnter, Qt::NoModifier);
    EXPECT_TRUE(highlight->IsTooltipVisible());
    hover(highlight, QEvent::GraphicsSceneHoverLeave, Qt::NoModifier);
    // Lets events queued by the leave event run before the tooltip's visibility is read.
    QApplication::processEvents();
    EXPECT_FALSE(highlight->IsTooltipVisible());
    hover(strike, QEvent::GraphicsSceneHoverEnter, Qt::NoModifier);
    EXPECT_FALSE(strike->IsTooltipVisible());
    // A note's contents that look like HTML show as they are.
    AnnotationViewItem* note = Item(7);
    hover(note, QEvent::GraphicsSceneHoverEnter, Qt::NoModifier);
    ASSERT_TRUE(note->IsTooltipVisible());
    EXPECT_EQ(note->GetTooltip()->GetText(), QStringLiteral("<b>bold</b> & <i>not</i>"));
    hover(note, QEvent::GraphicsSceneHoverLeave, Qt::NoModifier);
}

// Per type: the dialog filled from the model, the live preview of opacity,
// Cancel restoring the item without a command.
TEST_F(TextMarkupTest, DialogsPreviewAndCancelWithoutCommand)
{
    m_cv->SetClosingBoxes(false);
    for (qint32 index : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(index);
        auto* item = dynamic_cast<KWB::MarkupAnnotationViewItem*>(Item(index));
        const double modelOpacity = item->GetMarkupAnnotation()->GetOpacity();
        double previewed = -1;
        QColor previewedColour;
        const QColor modelColour = item->GetMarkupAnnotation()->GetColor();
        QString title;
        // Must exist before ShowPropertiesDialog, which does not return until the dialog is
        // closed. The callback runs inside that call, so what it sees is stored in the captured
        // variables and compared afterwards.
        AnswerModal<QDialog> answer([&](QDialog* dialog) {
            title = dialog->findChild<QLineEdit*>(QStringLiteral("m_titleLineEdit"))->text();
            dialog->findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->setValue(35);
            // Read while the dialog is still open, since reject() puts the item back to the
            // model's values.
            previewed = item->GetOpacity();
            // The dialogs name their colour button differently; the underline dialog, for one, has
            // m_lineColorButton. Trying both names lets one callback serve all five types.
            QPushButton* colour = dialog->findChild<QPushButton*>(QStringLiteral("m_colorButton"));
            if (!colour)
                colour = dialog->findChild<QPushButton*>(QStringLiteral("m_lineColorButton"));
            // The colour picker is a second modal dialog on top of the first, so its answer has to
            // be prepared before the click that opens it.
            AnswerModal<BasicColorPickDialog> pick([](BasicColorPickDialog* d) {
                d->Button8Clicked(); // blue
                d->accept();
            });
            colour->click();
            previewedColour = item->GetColor();
            dialog->reject();
        });
        item->ShowPropertiesDialog();
        // If the dialog never opened, previewed would still be -1 and the title empty. Stopping
        // here gives the plain cause instead of a row of failed comparisons.
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(title, item->GetMarkupAnnotation()->GetTitle());
        EXPECT_NEAR(previewed, 0.35, 1e-9);
        EXPECT_NEAR(item->GetOpacity(), modelOpacity, 1e-9);
        EXPECT_EQ(previewedColour.rgba(), QColor(Qt::blue).rgba());
        EXPECT_EQ(item->GetColor().rgba(), modelColour.rgba());
        EXPECT_EQ(Stack()->Count(), 0);
    }
    // The colour of a preview goes back too (the caret's fill colour included).
    auto* caret = dynamic_cast<KWB::CaretAnnotationViewItem*>(Item(4));
    QColor shown;
    AnswerModal<CaretAnnotationDialog> answer([&](CaretAnnotationDialog* dialog) {
        AnswerModal<BasicColorPickDialog> pick([](BasicColorPickDialog* d) {
            d->Button1Clicked();
            d->accept();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("m_colorButton"))->click();
        // The fill colour is read during the preview and must differ from blue there. Otherwise
        // finding blue again after the cancel would not show that anything was restored.
        shown = caret->GetFillColor();
        dialog->reject();
    });
    caret->ShowPropertiesDialog();
    EXPECT_NE(shown.rgb(), QColor(0, 0, 255).rgb());
    EXPECT_EQ(caret->GetFillColor().rgba(), QColor(0, 0, 255).rgba());
    EXPECT_EQ(Stack()->Count(), 0);
    m_cv->SetClosingBoxes(true);
}

// OK without a change: one command each, and the saved dictionaries equal
// the ones before (/CA 0.333 and 0, /M included).
TEST_F(TextMarkupTest, OkWithoutChangesWritesNothing)
{
    const SavedAnnots saved = History([&](ControllerView& cv) {
        // 7 is the sticky note with contents that look like HTML.
        for (qint32 index : {0, 1, 2, 3, 4, 5, 7}) {
            auto* item = Item(cv, index);
            AnswerModal<QDialog> answer([](QDialog* dialog) { PressOk(dialog); });
            item->ShowPropertiesDialog();
            EXPECT_TRUE(answer.Answered());
        }
        // OK pushes a command even when nothing was changed, so seven dialogs leave seven
        // commands. The file comparison below shows that these commands carry the old values.
        EXPECT_EQ(cv.View()->GetUndoStack()->Count(), 7);
    });
    for (int i : {0, 1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(i);
        ExpectKeptBut(m_before.annots.at(i), saved.annots.at(i), {});
    }
    // The slider holds whole percents, so a value read back from it would be saved as 0.33, which
    // is 0.003 off and far outside the tolerance. Likewise 0 would come back as 0.01, since the
    // slider starts at 1.
    EXPECT_NEAR(Number(saved.annots.at(1), "/CA"), 0.333, 1e-6);
    EXPECT_NEAR(Number(saved.annots.at(2), "/CA"), 0.0, 1e-9);
}

// Opacity and title changed in each dialog; the file after the step, after
// its undo and after its redo.
TEST_F(TextMarkupTest, CommandsChangeUndoAndRedoInTheFile)
{
    // Opens the properties dialog of one annotation, changes opacity, title, subject and colour,
    // and presses OK. It takes the view as an argument because each History run brings its own.
    auto change = [&](ControllerView& cv, qint32 index) {
        AnswerModal<QDialog> answer([](QDialog* dialog) {
            dialog->findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->setValue(70);
            TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("m_titleLineEdit")), QStringLiteral("Zed"));
            TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("m_subjectLineEdit")), QStringLiteral("Subj"));
            // Null in dialogs without this box, so the step applies to the caret alone. Toggling
            // turns its symbol off, because the fixture has it on.
            if (auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("m_paragraphSymbolCheckBox")))
                box->setChecked(!box->isChecked());
            QPushButton* colour = dialog->findChild<QPushButton*>(QStringLiteral("m_colorButton"));
            if (!colour)
                colour = dialog->findChild<QPushButton*>(QStringLiteral("m_lineColorButton"));
            AnswerModal<BasicColorPickDialog> pick([](BasicColorPickDialog* d) {
                d->Button1Clicked(); // red
                d->accept();
            });
            colour->click();
            EXPECT_TRUE(pick.Answered());
            PressOk(dialog);
        });
        Item(cv, index)->ShowPropertiesDialog();
        EXPECT_TRUE(answer.Answered());
    };
    const QList<qint32> indices = {0, 1, 2, 3, 4};
    const SavedAnnots done = History([&](ControllerView& cv) {
        for (qint32 i : indices)
            change(cv, i);
    });
    const SavedAnnots undone = History([&](ControllerView& cv) {
        for (qint32 i : indices)
            change(cv, i);
        // Each OK pushes exactly one command, so undoing as many times as there are indices goes
        // back to the start. A dialog that pushed two would leave part of the change in the file.
        for (int n = 0; n < indices.size(); ++n)
            cv.View()->GetUndoStack()->Undo();
    });
    const SavedAnnots redone = History([&](ControllerView& cv) {
        for (qint32 i : indices)
            change(cv, i);
        for (int n = 0; n < indices.size(); ++n)
            cv.View()->GetUndoStack()->Undo();
        for (int n = 0; n < indices.size(); ++n)
            cv.View()->GetUndoStack()->Redo();
        // The items show the redone values.
        EXPECT_NEAR(dynamic_cast<KWB::MarkupAnnotationViewItem*>(Item(cv, 1))->GetOpacity(), 0.7, 1e-9);
    });
    for (qint32 i : indices) {
        SCOPED_TRACE(i);
        // The file after redo has to meet the same expectations as the file after the first run,
        // so one loop serves both.
        for (const SavedAnnots* s : {&done, &redone}) {
            EXPECT_NEAR(Number(s->annots.at(i), "/CA"), 0.7, 1e-6);
            EXPECT_EQ(QpdfText(s->annots.at(i), "/T"), QStringLiteral("Zed"));
            EXPECT_EQ(QpdfText(s->annots.at(i), "/Subj"), QStringLiteral("Subj"));
            EXPECT_EQ(s->annots.at(i).value(QStringLiteral("/C")).toArray(), QJsonArray({1, 0, 0}));
            // Lists the entries the dialog may change, with /Sy needed for the caret alone. All
            // other entries must survive the edit; after undo only /M may still differ.
            ExpectKeptBut(m_before.annots.at(i), s->annots.at(i), {"/CA", "/T", "/Subj", "/M", "/Sy", "/C"});
        }
        ExpectKeptBut(m_before.annots.at(i), undone.annots.at(i), {"/M"});
    }
    // An entry that the dialogs do not offer for editing must come through the edit with its text
    // intact.
    EXPECT_EQ(QpdfText(done.annots.at(0), "/PrivKey"), QStringLiteral("keep me"));
    // The caret's paragraph symbol was switched off, and back on by undo.
    EXPECT_NE(done.annots.at(4).value(QStringLiteral("/Sy")).toString(), QStringLiteral("/P"));
    EXPECT_EQ(undone.annots.at(4).value(QStringLiteral("/Sy")).toString(), QStringLiteral("/P"));
    EXPECT_NE(redone.annots.at(4).value(QStringLiteral("/Sy")).toString(), QStringLiteral("/P"));
}

TEST_F(TextMarkupTest, UnderlineAndCaretDialogControls)
{
    m_cv->SetClosingBoxes(false);
    // Underline: slider 1 to 100; a free text field read as a whole number.
    UnderlineOptionsDialog underline;
    auto* slider = underline.findChild<QSlider*>(QStringLiteral("m_opacitySlider"));
    auto* field = underline.findChild<QLineEdit*>(QStringLiteral("m_opacityLineEdit"));
    ASSERT_TRUE(slider && field && underline.findChild<QPushButton*>(QStringLiteral("m_lineColorButton")));
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(field->validator(), nullptr);
    // The form's texts.
    EXPECT_EQ(underline.windowTitle(), QStringLiteral("Dialog"));
    const struct {
        const char* object;
        const char* text;
    } texts[] = {{"m_colorLabel", "Color:"},     {"m_lineOpacityLabel", "Opacity:"}, {"m_titleLabel", "Title:"},
                 {"m_subjectLabel", "Subject:"}, {"m_modifyDateLabel", "Modified:"}, {"m_modifyDateValue", "Value"}};
    for (const auto& t : texts) {
        auto* label = underline.findChild<QLabel*>(QLatin1String(t.object));
        ASSERT_TRUE(label) << t.object;
        EXPECT_EQ(label->text(), QLatin1String(t.text)) << t.object;
    }
    EXPECT_EQ(underline.findChild<QCheckBox*>(QStringLiteral("m_lockedCheckBox"))->text(), QStringLiteral("Locked"));
    EXPECT_EQ(underline.findChild<QCheckBox*>(QStringLiteral("m_makePropsDefCheckBox"))->text(),
              QStringLiteral("Make Properties Default"));
    auto* tabs = underline.findChild<QTabWidget*>(QStringLiteral("m_tabWidget"));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Appearance"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("General"));
    const struct {
        // Return applies the text and clamps it to 1 to 100: "250" gives 100 and "0" gives 1,
        // while text that is no number gives 1 as well. Each expected value differs from the one
        // before it, so input that was ignored would show.
        const char* typed;
        int slider;
    } typed[] = {{"7", 7}, {"abc", 1}, {"250", 100}, {"0", 1}, {"55", 55}};
    for (const auto& t : typed) {
        TypeInto(field, QLatin1String(t.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(slider->value(), t.slider) << t.typed;
    }
    QSignalSpy opacity(&underline, &UnderlineOptionsDialog::OpacityChanged);
    underline.EmitOpacityChanged(35);
    ASSERT_EQ(opacity.count(), 1);
    EXPECT_NEAR(opacity.at(0).at(0).toDouble(), 0.35, 1e-12);
    // A cancelled colour pick emits nothing.
    QSignalSpy colour(&underline, &UnderlineOptionsDialog::ColorChanged);
    {
        // The inner block ends the life of this answer before the next modal dialog is prepared.
        AnswerModal<BasicColorPickDialog> pick([](BasicColorPickDialog* d) { d->reject(); });
        underline.ShowColorPickDialog();
        EXPECT_TRUE(pick.Answered());
    }
    EXPECT_EQ(colour.count(), 0);
    // The squiggly annotation with /CA 0 opens at 1 and keeps 0 after OK.
    double sliderAtOpen = -1;
    // The slider cannot go below 1, so an annotation with opacity 0 opens at 1. OK without
    // touching the slider must hand on the original 0.0 and not the 0.01 that the slider position
    // stands for.
    AnswerModal<UnderlineOptionsDialog> answer([&](UnderlineOptionsDialog* d) {
        sliderAtOpen = d->findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->value();
        PressOk(d);
    });
    auto* squigglyItem = dynamic_cast<KWB::SquigglyAnnotationViewItem*>(Item(2));
    ASSERT_TRUE(squigglyItem);
    // The spy sits on the item's request signal, whose third argument holds the new properties, so
    // the value is judged before any command or save is involved.
    QSignalSpy request(squigglyItem, &KWB::SquigglyAnnotationViewItem::InDialogPropertiesChanged);
    Item(2)->ShowPropertiesDialog();
    EXPECT_EQ(sliderAtOpen, 1);
    ASSERT_EQ(request.count(), 1);
    EXPECT_EQ(request.at(0).at(2).value<KWB::InDialogTextMarkupAnnotationProperties>().m_opacity, 0.0);

    // Caret: the opacity field is empty at 1, takes 100 or two digits.
    CaretAnnotationDialog caret;
    caret.SetOpacity(1.0);
    auto* caretField = caret.findChild<QLineEdit*>(QStringLiteral("m_opacityLineEdit"));
    EXPECT_TRUE(caretField->text().isEmpty());
    EXPECT_EQ(caret.findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->value(), 100);
    // "1" and "10" are accepted, but a third digit is possible only for 100, so the final 1 is
    // refused and "10" stays.
    TypeInto(caretField, QStringLiteral("101"));
    EXPECT_EQ(caretField->text(), QStringLiteral("10"));
    QSignalSpy caretOpacity(&caret, &CaretAnnotationDialog::OpacityChanged);
    TypeInto(caretField, QStringLiteral("7"));
    QTest::keyClick(caretField, Qt::Key_Return);
    EXPECT_EQ(caret.findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->value(), 7);
    // Typing the digit and pressing Return together announce the opacity once, as 7 / 100 = 0.07.
    ASSERT_EQ(caretOpacity.count(), 1);
    EXPECT_NEAR(caretOpacity.at(0).at(0).toDouble(), 0.07, 1e-12);
    caret.SetOpacity(0.5);
    EXPECT_EQ(caret.findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->value(), 50);
    QSignalSpy paragraph(&caret, &CaretAnnotationDialog::ParagraphCheckBoxChanged);
    caret.findChild<QCheckBox*>(QStringLiteral("m_paragraphSymbolCheckBox"))->click();
    EXPECT_EQ(paragraph.count(), 1);
    EXPECT_EQ(caret.maximumSize(), QSize(458, 270));
    m_cv->SetClosingBoxes(true);
}

TEST_F(TextMarkupTest, DestroyedItemsReleaseTheirModels)
{
    auto* strike = dynamic_cast<KWB::StrikeOutAnnotationViewItem*>(Item(3));
    auto* under = dynamic_cast<KWB::UnderlineAnnotationViewItem*>(Item(1));
    ASSERT_TRUE(strike && under);
    std::shared_ptr<KWB::StrikeOutAnnotation> strikeModel = strike->GetStrikeOutAnnotation();
    std::shared_ptr<KWB::UnderlineAnnotation> underModel = under->GetUnderlineAnnotation();
    // The counts are taken after the local pointers were made, so they already include those and
    // serve as the level to return to.
    const long strikeHeld = strikeModel.use_count();
    const long underHeld = underModel.use_count();
    QGraphicsItem* layer = strike->parentItem();
    // A second item on the same model and the same parent layer, so it can be deleted without
    // disturbing the item that the view owns.
    auto* extraStrike = new KWB::StrikeOutAnnotationViewItem(strikeModel, m_cv->Page(), layer);
    auto* extraUnder = new KWB::UnderlineAnnotationViewItem(underModel, m_cv->Page(), layer);
    EXPECT_GT(strikeModel.use_count(), strikeHeld);
    EXPECT_GT(underModel.use_count(), underHeld);
    delete extraStrike;
    delete extraUnder;
    // Counts back at their starting level mean that a deleted item leaves no reference to its
    // model behind, for example in a connection that captured the shared pointer.
    EXPECT_EQ(strikeModel.use_count(), strikeHeld);
    EXPECT_EQ(underModel.use_count(), underHeld);
}

// pdftoppm and mutool draw of the saved page against the bare text: each
// markup's colour over its quadrilateral, nothing in the band around its
// /Rect; mutool draws the carets.
TEST_F(TextMarkupTest, RendersOfTheSavedPageStayInTheirRectangles)
{
    const QString bare = TextMarkupsBarePdf();
    ASSERT_FALSE(bare.isEmpty());
    const SavedAnnots saved = History([&](ControllerView& cv) {
        // The squiggly annotation made visible.
        AnswerModal<QDialog> answer([](QDialog* dialog) {
            // With /CA 0 the squiggly line would leave no mark on the page, and the count of
            // changed pixels inside its rectangle would be 0.
            dialog->findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->setValue(100);
            PressOk(dialog);
        });
        Item(cv, 2)->ShowPropertiesDialog();
    });
    EXPECT_NEAR(Number(saved.annots.at(2), "/CA"), 1.0, 1e-6);
    const QString savedPath = m_dir.filePath(QStringLiteral("saved%1.pdf").arg(1));
    ASSERT_TRUE(QFile::exists(savedPath));
    for (const bool mutool : {false, true}) {
        const QImage render = mutool ? MutoolGray(savedPath, m_dir.path(), QStringLiteral("saved-mu"))
                                     : PopplerGray(savedPath, m_dir.path(), QStringLiteral("saved-pp"));
        const QImage reference = mutool ? MutoolGray(bare, m_dir.path(), QStringLiteral("bare-mu"))
                                        : PopplerGray(bare, m_dir.path(), QStringLiteral("bare-pp"));
        // Skipping leaves the test at once. pdftoppm takes the first round, so its checks have
        // already run when only mutool is missing.
        if (render.isNull() || reference.isNull()) {
            GTEST_SKIP() << "pdftoppm or mutool missing";
        }
        ASSERT_EQ(render.size(), QSize(400, 400));
        const QString kept = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations/textmarkups-saved-%1.png");
        QDir().mkpath(QFileInfo(kept).path());
        render.save(kept.arg(QLatin1String(mutool ? "mutool" : "pdftoppm")));
        reference.save(kept.arg(QLatin1String(mutool ? "mutool-bare" : "pdftoppm-bare")));
        // Index 6 is left out because a highlight without a colour leaves nothing to find. The
        // carets, 4 and 5, are looked for in the mutool picture only.
        QList<qint32> shown = {0, 1, 2, 3, 7};
        if (mutool)
            shown << 4 << 5;
        for (qint32 i : shown) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(mutool ? "mutool" : "pdftoppm").arg(i).toStdString());
            const ChangedPixels changed = CountChanged(render, reference, RectOf(saved.annots.at(i)), 400);
            // The threshold is low because a thin line changes few pixels. The next check is
            // strict: a single changed pixel in either count outside the rectangle fails.
            EXPECT_GT(changed.inside, 5);
            EXPECT_EQ(changed.band + changed.beyond, 0);
        }
    }
}

// Hostile entries: the page loads, the items paint, the models answer
// neutral values, and nothing is rewritten by looking.
TEST_F(TextMarkupTest, HostileEntriesLoadAndPaint)
{
    for (const char* kind : {"quad5", "rd3", "ca-1", "rdwide"}) {
        SCOPED_TRACE(kind);
        const QString path = HostileMarkupPdf(kind);
        ControllerView cv;
        ASSERT_TRUE(cv.Open(path, m_dir) && cv.WaitLoaded());
        // Makes sure that the at(0) below has an item to return, since each of these documents is
        // expected to hold one annotation.
        ASSERT_FALSE(cv.Controller()->GetAnnotationItemList().isEmpty());
        auto* item = dynamic_cast<KWB::MarkupAnnotationViewItem*>(cv.Controller()->GetAnnotationItemList().at(0));
        ASSERT_TRUE(item);
        (void)PaintAlone(item, 2);
        const double opacity = item->GetMarkupAnnotation()->GetOpacity();
        EXPECT_TRUE(opacity >= 0.0 && opacity <= 1.0) << opacity;
        if (auto* caret = dynamic_cast<KWB::CaretAnnotationViewItem*>(item)) {
            // Insets that cannot be used must give exactly the empty rectangle at the origin.
            // Otherwise the inner rectangle has to lie within the annotation's own, so a
            // half-applied inset fails.
            const QRectF inner = caret->GetCaretAnnotation()->GetInnerRect();
            const QRectF outer = caret->GetCaretAnnotation()->GetBoundingRect();
            // Insets wider than the rectangle read as the empty rectangle.
            if (std::string(kind) == "rdwide")
                EXPECT_EQ(inner, QRectF(0, 0, 0, 0));
            else
                EXPECT_TRUE(inner == QRectF(0, 0, 0, 0) || outer.contains(inner)) << inner.x() << " " << inner.width();
        }
        const SavedAnnots saved = cv.Save(m_dir);
        ASSERT_EQ(saved.annots.size(), 1);
        // TearDown looks at the errors of m_cv alone, so each view opened in this loop has to be
        // checked here before it goes out of scope.
        EXPECT_TRUE(cv.TakeErrors().isEmpty());
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
