// Selecting what to convert with the mouse and the menu commands, on a real
// document view over a Ghostscript document of text lines at known places
// (and a copy turned by qpdf): what each gesture records, in the page's user
// space, and the text the conversion then gives, against pdftotext.

#include "kwb/Conversion/ConversionSupport.h"
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/MainView/MainViewSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/ConversionSelectionController.h"
#include "KWB/Dialogs/SelectPageRangeDialog.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Views/BasicScrollArea.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/MainTabWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace Corvanta {
namespace KWBTest {
namespace {

using Mode = KWB::DocumentInteractionMode;
using Sub = KWB::DocumentInteractionSubMode;

// Page n, line k (1 to 5) has the baseline at PDF y kLineY[k - 1] and two
// words: "PnLk left" at x 72 and "PnLk right" at x 360 (Helvetica 12).
const int kLineY[5] = {700, 580, 460, 340, 220};

QString LinesPdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("selection-lines.pdf"));
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("gs"))
        return QString();
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
    for (int page = 1; page <= 3; ++page) {
        ps += "/Helvetica findfont 12 scalefont setfont\n";
        for (int line = 1; line <= 5; ++line) {
            const QByteArray label = "P" + QByteArray::number(page) + "L" + QByteArray::number(line);
            const QByteArray y = QByteArray::number(kLineY[line - 1]);
            ps += "72 " + y + " moveto (" + label + " left) show 360 " + y + " moveto (" + label + " right) show\n";
        }
        ps += "showpage\n";
    }
    const QString source = WriteFixture(QStringLiteral("selection-lines.ps"), ps);
    const QString partial = path + QStringLiteral(".part");
    if (!PdfFromPostScript(source, partial) || !QFile::rename(partial, path))
        return QString();
    return path;
}

// The words of a text, lines joined.
QStringList Words(const QString& text)
{
    return text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// pdftotext -layout of page `page`: the words of the lines that start with
// one of `labels`, in page order.
QStringList OracleWords(const QString& pdf, int page, const QStringList& labels)
{
    QByteArray out;
    if (!RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                   QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")},
                    &out))
        return {};
    QStringList words;
    for (const QString& line : QString::fromUtf8(out).split(QLatin1Char('\n')))
        for (const QString& label : labels)
            if (line.trimmed().startsWith(label + QLatin1Char(' ')))
                words << Words(line);
    return words;
}

class SelectionControllerTest : public DocumentTest {
protected:
    void TearDown() override
    {
        m_tabs.reset();
        m_doc = nullptr;
    }
    // Opens `pdf` through the document factory in a view of a tab widget,
    // zoom `zoom`, in the conversion mode.
    bool Open(const QString& pdf, double zoom = 1.0, QSize viewport = QSize(700, 900))
    {
        m_pdf = pdf;
        m_doc = pdf.isEmpty() ? nullptr : OpenForConversion(pdf).release();
        if (!m_doc)
            return false;
        m_tabs.reset(new KWB::MainTabWidget(nullptr));
        m_view = new KWB::MainDocView(m_doc, m_tabs.get());
        m_tabs->addTab(m_view, QStringLiteral("doc"));
        m_tabs->resize(viewport + QSize(30, 40));
        m_tabs->show();
        QApplication::processEvents();
        m_view->InitLayout();
        m_view->SetZoomDouble(zoom);
        m_doc->SetDocumentInteractionMode(Mode::Conversion, Sub::Conversion);
        m_viewport = m_view->GetGraphicsView()->viewport();
        m_controller = m_view->GetConversionSelectionController();
        return Settle(1);
    }
    bool Settle(quint32 page)
    {
        m_view->GoToPage(page, true);
        // The page items learn their content's tokens with their images.
        return WaitFor([&] {
            for (quint32 p : m_view->GetVisiblePages())
                if (!m_view->GetPageItem(p)->HoldsImage())
                    return false;
            return !m_view->GetVisiblePages().isEmpty() && !m_view->IsPageJumpPending();
        });
    }
    // A point of page `page`'s user space in the scene.
    QPointF Scene(quint32 page, QPointF user) const
    {
        KWB::MainDocViewPageItem* item = m_view->GetPageItem(page);
        return item->mapToScene(QPointF(user.x() * item->GetPixelsPerUnitX(), user.y() * item->GetPixelsPerUnitY()));
    }
    // The middle of the glyphs of a word on line `line` at PDF x `x`, in the
    // page's user space (PDF units, y negated; a turned page keeps it, its
    // item is turned in the scene).
    static QPointF OnLine(int line, double x) { return QPointF(x, -(kLineY[line - 1] + 4)); }
    QPoint ToViewport(QPointF scene) const { return m_view->GetGraphicsView()->mapFromScene(scene); }
    void Press(QPointF scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(m_viewport, Qt::LeftButton, modifiers, ToViewport(scene));
    }
    // A move with the left button held, at a viewport point.
    void MoveTo(QPoint at)
    {
        QMouseEvent event(QEvent::MouseMove, at, m_viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_viewport, &event);
    }
    void Move(QPointF scene) { MoveTo(ToViewport(scene)); }
    void Release(QPointF scene) { QTest::mouseRelease(m_viewport, Qt::LeftButton, Qt::NoModifier, ToViewport(scene)); }
    void Drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press(from, modifiers);
        Move(to);
        Release(to);
    }
    void Click(QPointF scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { Drag(scene, scene, modifiers); }

    // The words the text conversion gives for the current selection.
    QStringList ConvertedWords()
    {
        KWB::Error error;
        m_doc->ApplyConversionSelection(&error);
        QString text;
        m_doc->ConvertToTextBuffer(text, nullptr, &error);
        EXPECT_TRUE(error.IsEmpty());
        return Words(text);
    }
    // The oracle's words of the lines "PnLk" given as {page, line} pairs, in
    // order.
    QStringList Expected(const QList<QPair<int, int>>& lines) const
    {
        QStringList words;
        for (const auto& line : lines)
            words << OracleWords(LinesPdf(), line.first,
                                 {QStringLiteral("P%1L%2").arg(line.first).arg(line.second)});
        return words;
    }
    bool AnyHighlight() const
    {
        for (quint32 p = 1; p <= m_view->GetPageCount(); ++p)
            if (!m_view->GetPageItem(p)->GetConversionSelectionPath().isEmpty())
                return true;
        return false;
    }

    PointIsPixel m_scale;
    QString m_pdf;
    KWB::BasicConversionDocument* m_doc = nullptr;
    std::unique_ptr<KWB::MainTabWidget> m_tabs;
    KWB::MainDocView* m_view = nullptr;
    QWidget* m_viewport = nullptr;
    KWB::ConversionSelectionController* m_controller = nullptr;
};

TEST_F(SelectionControllerTest, AClickSelectsTheContentOfItsBandOrOfItsPoint)
{
    for (int degrees : {0, 90}) {
        SCOPED_TRACE(degrees);
        const QString pdf = TurnedCopy(LinesPdf(), degrees);
        if (!Open(pdf))
            GTEST_SKIP() << "Ghostscript or qpdf is missing";
        ASSERT_EQ(m_view->GetPageCount(), 3u);
        EXPECT_FALSE(m_controller->IsAreaSelection());

        // Band: the whole line 3 of page 1, both words. The turned page is
        // shown turned, but its text runs along the page's own x axis (the
        // engine's rotation is 0), so the band follows that line too, down
        // the screen.
        const QPointF user = OnLine(3, 80);
        Click(Scene(1, user));
        const QList<QRectF> rects = m_doc->GetConversionSelectionFromPage(1);
        ASSERT_EQ(rects.size(), 1);
        EXPECT_TRUE(rects[0].contains(user));
        EXPECT_EQ(m_doc->GetConversionPage(1)->GetVUDRotation(nullptr), 0u);
        EXPECT_EQ(int(m_view->GetPageItem(1)->rotation()), degrees) << "shown turned";
        EXPECT_LT(rects[0].height(), 20) << "one line";
        EXPECT_GT(rects[0].width(), 300) << "both words of the line";
        EXPECT_TRUE(m_doc->CanDeselectLast());
        EXPECT_TRUE(m_view->GetPageItem(2)->GetConversionSelectionPath().isEmpty());
        EXPECT_FALSE(m_view->GetPageItem(1)->GetConversionSelectionPath().isEmpty()) << "the stored selection shows";
        EXPECT_EQ(ConvertedWords(), Expected({{1, 3}}));

        // Area: the content under a 1 x 1 rectangle, the left word only.
        m_controller->SetAreaSelection(true);
        Click(Scene(1, user));
        const QList<QRectF> area = m_doc->GetConversionSelectionFromPage(1);
        ASSERT_EQ(area.size(), 1);
        EXPECT_TRUE(area[0].contains(user));
        EXPECT_LT(area[0].width(), 100) << "the left word only";
        EXPECT_EQ(ConvertedWords(), Expected({{1, 3}}).mid(0, 2));
        m_controller->SetAreaSelection(false);

        // Between pages 1 and 2: nothing, and no highlight anywhere.
        const QRectF one = m_view->GetPageItem(1)->sceneBoundingRect();
        const QRectF two = m_view->GetPageItem(2)->sceneBoundingRect();
        ASSERT_GT(two.top(), one.bottom() + 1);
        Press(QPointF(one.center().x(), (one.bottom() + two.top()) / 2));
        EXPECT_FALSE(AnyHighlight());
        Release(QPointF(one.center().x(), (one.bottom() + two.top()) / 2));
        EXPECT_FALSE(m_doc->HasSelectionSet());
        EXPECT_FALSE(AnyHighlight());
        TearDown();
    }
}

TEST_F(SelectionControllerTest, DragsRecordOneStepOverThePagesTheyCover)
{
    if (!Open(LinesPdf(), 0.6))
        GTEST_SKIP() << "Ghostscript is missing";
    ASSERT_TRUE(Settle(2));
    ASSERT_TRUE(m_view->GetVisiblePages().contains(2) && m_view->GetVisiblePages().contains(3));

    // Page 2 line 4 into page 3 line 2: live highlight on both while down.
    Press(Scene(2, OnLine(4, 80)));
    Move(Scene(3, OnLine(2, 380)));
    EXPECT_FALSE(m_view->GetPageItem(2)->GetConversionSelectionPath().isEmpty());
    EXPECT_FALSE(m_view->GetPageItem(3)->GetConversionSelectionPath().isEmpty());
    EXPECT_TRUE(m_view->GetPageItem(1)->GetConversionSelectionPath().isEmpty());
    EXPECT_FALSE(m_doc->HasSelectionSet()) << "nothing recorded before the release";
    Release(Scene(3, OnLine(2, 380)));
    EXPECT_EQ(m_doc->GetConversionSelectionFromPage(2).size(), 1);
    EXPECT_EQ(m_doc->GetConversionSelectionFromPage(3).size(), 1);
    EXPECT_EQ(ConvertedWords(), Expected({{2, 4}, {2, 5}, {3, 1}, {3, 2}}));
    // One undo removes both pairs.
    m_controller->DeselectLast();
    EXPECT_FALSE(m_doc->HasSelectionSet());
    EXPECT_FALSE(m_doc->CanDeselectLast());

    // Without Control a drag clears first (also whole pages); with Control
    // it adds.
    m_controller->SelectAll();
    Click(Scene(2, OnLine(1, 80)));
    EXPECT_FALSE(m_doc->IsWholePageSelected(1));
    EXPECT_EQ(ConvertedWords(), Expected({{2, 1}}));
    Click(Scene(2, OnLine(3, 80)), Qt::ControlModifier);
    EXPECT_EQ(ConvertedWords(), Expected({{2, 1}, {2, 3}}));
    Click(Scene(2, OnLine(5, 80)));
    EXPECT_EQ(ConvertedWords(), Expected({{2, 5}}));

    // No vertical movement: that page only, one line high.
    Drag(Scene(2, OnLine(2, 80)), Scene(2, OnLine(2, 380)));
    EXPECT_EQ(ConvertedWords(), Expected({{2, 2}}));
    EXPECT_TRUE(m_doc->GetConversionSelectionFromPage(1).isEmpty() && m_doc->GetConversionSelectionFromPage(3).isEmpty());

    // A drag over a page area without content records nothing.
    Drag(Scene(2, QPointF(100, -780)), Scene(2, QPointF(300, -760)));
    EXPECT_FALSE(m_doc->HasSelectionSet());
    EXPECT_FALSE(AnyHighlight());
}

TEST_F(SelectionControllerTest, TheDragStopsAtTheViewsEdgeAndFollowsScrolling)
{
    // Zoom 2 in a narrow view: the right words lie beyond the view's right edge.
    if (!Open(LinesPdf(), 2.0, QSize(500, 700)))
        GTEST_SKIP() << "Ghostscript is missing";
    m_controller->SetAreaSelection(true);
    const QPointF left = Scene(1, OnLine(1, 76));
    ASSERT_LT(ToViewport(left).x(), 500);
    ASSERT_GT(ToViewport(Scene(1, OnLine(1, 365))).x(), m_view->width()) << "the right word is off the view";
    Press(left);
    MoveTo(QPoint(m_view->width() + 600, ToViewport(left).y() + 4));
    Release(left);
    EXPECT_EQ(ConvertedWords(), Expected({{1, 1}}).mid(0, 2)) << "nothing beyond the view's edge";
    m_controller->SetAreaSelection(false);
    TearDown();

    // The view scrolls one line (120 points) under the drag: the anchor stays
    // on line 2.
    if (!Open(LinesPdf(), 1.0, QSize(700, 500)))
        GTEST_SKIP();
    const QPointF anchor = Scene(1, OnLine(2, 80));
    Press(anchor);
    QScrollBar* bar = m_view->GetScrollArea()->GetScrollBar(Qt::Vertical);
    const QPointF before = m_view->GetPageItem(1)->scenePos();
    bar->setValue(bar->value() + 120);
    ASSERT_TRUE(WaitFor([&] { return m_view->GetPageItem(1)->scenePos() != before; }));
    ASSERT_NEAR(before.y() - m_view->GetPageItem(1)->scenePos().y(), 120, 1);
    Move(Scene(1, OnLine(3, 80)));
    Release(Scene(1, OnLine(3, 80)));
    EXPECT_EQ(ConvertedWords(), Expected({{1, 2}, {1, 3}}));
}

TEST_F(SelectionControllerTest, InTheDiscreteModeHiddenPagesStayOutAndScrollingIsOffWhileDown)
{
    if (!Open(LinesPdf(), 0.6))
        GTEST_SKIP() << "Ghostscript is missing";
    m_view->SetViewMode(KWB::SinglePageView);
    ASSERT_TRUE(Settle(2));
    ASSERT_TRUE(m_view->IsDiscrete());
    ASSERT_EQ(m_view->GetVisiblePages(), QSet<quint32>{2});
    Press(Scene(2, OnLine(4, 80)));
    EXPECT_FALSE(m_view->GetScrollArea()->IsScrollingEnabled());
    MoveTo(QPoint(m_viewport->width() / 2, m_viewport->height() - 2));
    for (quint32 p : {1u, 3u})
        EXPECT_TRUE(m_view->GetPageItem(p)->GetConversionSelectionPath().isEmpty()) << p;
    Release(Scene(2, OnLine(4, 80)));
    EXPECT_TRUE(m_view->GetScrollArea()->IsScrollingEnabled());
    EXPECT_TRUE(m_doc->GetConversionSelectionFromPage(1).isEmpty());
    EXPECT_TRUE(m_doc->GetConversionSelectionFromPage(3).isEmpty());
    EXPECT_EQ(ConvertedWords(), Expected({{2, 4}, {2, 5}}));
}

// Types `text` into the page-range dialog and accepts it.
class RangeAnswer {
public:
    explicit RangeAnswer(QString text)
        : m_watch(
              [text](KWB::SelectPageRangeDialog* dialog) {
                  if (auto* field = dialog->findChild<QLineEdit*>())
                      field->setText(text);
                  dialog->accept();
                  return false;
              },
              0)
    {
    }

private:
    KWB::OptionsDialogTest::ModalWatch<KWB::SelectPageRangeDialog> m_watch;
};

TEST_F(SelectionControllerTest, TheMenuCommandsSelectPagesRangesAllAndUndo)
{
    if (!Open(SeveralPagesPdf(10), 0.3))
        GTEST_SKIP() << "Ghostscript is missing";
    KWB::ActionManager* actions = KWB::ActionManager::GetInstance();
    actions->DocumentChange(nullptr, m_view);
    auto A = [&](unsigned id) { return actions->GetAction(id); };

    {
        RangeAnswer answer(QStringLiteral("3,5-7"));
        A(15)->trigger();
    }
    for (quint32 p = 1; p <= 10; ++p)
        EXPECT_EQ(m_doc->IsWholePageSelected(p), p == 3 || (p >= 5 && p <= 7)) << p;
    A(19)->trigger(); // undo: pages 5 to 7 go, 3 stays
    for (quint32 p = 1; p <= 10; ++p)
        EXPECT_EQ(m_doc->IsWholePageSelected(p), p == 3) << p;
    {
        RangeAnswer answer(QStringLiteral("12"));
        MessageCloser closer;
        A(15)->trigger();
        ASSERT_TRUE(WaitFor([&] { return closer.count == 1; }));
        EXPECT_TRUE(closer.texts.contains(QStringLiteral("Invalid page range. Please enter a valid page range.")))
            << closer.texts.join('|').toStdString();
    }
    EXPECT_TRUE(m_doc->IsWholePageSelected(3)) << "an invalid range selects nothing";

    // The current page: with rectangles it becomes whole without a step.
    A(18)->trigger();
    EXPECT_FALSE(m_doc->HasSelectionSet());
    m_doc->AddSelection({qMakePair(1u, QRectF(10, -300, 300, 200))});
    ASSERT_FALSE(m_doc->GetConversionSelectionFromPage(1).isEmpty());
    ASSERT_EQ(m_view->GetCurrentPageNo(), 1u);
    A(17)->trigger();
    EXPECT_TRUE(m_doc->IsWholePageSelected(1));
    EXPECT_TRUE(m_doc->GetConversionSelectionFromPage(1).isEmpty());
    A(19)->trigger(); // the earlier step (the rectangle) goes with the whole mark
    EXPECT_FALSE(m_doc->HasSelectionSet());
    A(17)->trigger(); // nothing on the page: a step
    EXPECT_TRUE(m_doc->IsWholePageSelected(1));
    EXPECT_TRUE(m_doc->CanDeselectLast());

    A(16)->trigger();
    for (quint32 p = 1; p <= 10; ++p)
        EXPECT_TRUE(m_doc->IsWholePageSelected(p)) << p;
    A(18)->trigger();
    EXPECT_FALSE(m_doc->HasSelectionSet());

    // Page moves and rotations clear the selection and its history.
    A(16)->trigger();
    m_view->OnDocumentPagesMoved(2, 2, 2, true, false);
    EXPECT_FALSE(m_doc->HasSelectionSet());
    EXPECT_FALSE(m_doc->CanDeselectLast());
    A(16)->trigger();
    m_view->OnDocumentPagesRotated(1, 1);
    EXPECT_FALSE(m_doc->HasSelectionSet());

    // "Select Area" sets the controller's mode; a view change shows the
    // controller's own.
    ASSERT_TRUE(A(67)->isCheckable());
    A(67)->setChecked(true);
    EXPECT_TRUE(m_controller->IsAreaSelection());
    m_controller->SetAreaSelection(false);
    actions->DocumentChange(m_view, m_view);
    EXPECT_FALSE(A(67)->isChecked());
    actions->DocumentChange(m_view, nullptr);
}

// The whole window: Control+A in the view, then convert to Word writes the
// document's text.
class SelectionWindowTest : public MainWindowTest {};

TEST_F(SelectionWindowTest, ControlASelectsAllAndWordConversionWritesTheFile)
{
    const QString pdf = LinesPdf();
    if (pdf.isEmpty() || !HasPythonModule("docx"))
        GTEST_SKIP() << "Ghostscript or python3-docx is missing";
    KWB::ConversionOptions::GetInstance()->SetMSWordFormat(KWB::MSWordFormat2007);
    KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(false);
    Window()->show();
    ASSERT_TRUE(Open(pdf));
    KWB::MainDocView* view = Tabs()->GetDocView(0);
    ASSERT_TRUE(view);
    auto* doc = view->GetConversionDocument();
    ASSERT_TRUE(doc);
    QApplication::setActiveWindow(Window());
    view->GetGraphicsView()->setFocus();
    QTest::keyClick(view->GetGraphicsView()->viewport(), Qt::Key_A, Qt::ControlModifier);
    for (quint32 p = 1; p <= 3; ++p)
        EXPECT_TRUE(doc->IsWholePageSelected(p)) << p;
    ASSERT_TRUE(A(73)->isEnabled());

    const QString dir = NewFolder(QStringLiteral("selection-word"));
    const QString out = QDir(dir).filePath(QStringLiteral("lines.docx"));
    Boxes boxes;
    boxes.SetPolicy([&](QWidget* box) {
        if (!qobject_cast<QFileDialog*>(box))
            return false;
        Boxes::TypeFileAndAccept(box, out);
        return true;
    });
    A(73)->trigger();
    ASSERT_TRUE(WaitFor([&] {
        return QFileInfo::exists(out) && doc->GetDocumentInteractionMode() == KWB::DocumentInteractionMode::Conversion;
    }));
    QByteArray text;
    ASSERT_TRUE(Python(QStringLiteral("import docx,sys\nprint('\\n'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs))"),
                       {out}, &text));
    const QStringList words = Words(QString::fromUtf8(text));
    // Every line's two words, the document's whole text.
    for (int page = 1; page <= 3; ++page)
        for (int line = 1; line <= 5; ++line) {
            const QString label = QStringLiteral("P%1L%2").arg(page).arg(line);
            EXPECT_EQ(words.count(label), 2) << label.toStdString();
        }
    EXPECT_EQ(words.count(QStringLiteral("left")), 15);
    EXPECT_EQ(words.count(QStringLiteral("right")), 15);
    EXPECT_FALSE(boxes.Seen().join('|').contains(QStringLiteral("error"))) << boxes.Seen().join('|').toStdString();
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
