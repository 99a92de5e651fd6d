// The whole-page operations end to end: actions 51 to 55 triggered over a
// real view, their dialogs answered, and the saved file judged by qpdf,
// pdftotext, pdfinfo and pdftoppm after every command, undo and redo; the
// conversion document follows the page count; the move target arithmetic
// and the edge cases of the controller.
#include "KWB/OnWholePageEditing/DeletePagesDialog.h"
#include "KWB/OnWholePageEditing/MovePagesDialog.h"
#include "KWB/OnWholePageEditing/OnWholePageEditingController.h"
#include "KWB/OnWholePageEditing/ResizePagesDialog.h"
#include "KWB/OnWholePageEditing/RotatePagesDialog.h"
#include "KWB/OnWholePageEditing/ScalePagesDialog.h"
#include "KWB/OnWholePageEditing/WholePageCommands.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/UndoStack.h"
#include "KWB/Util/Model/Units.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/SpinBox.h"
#include "KWB/Wrappers/TextDocument.h"
#include "converter/input/PDF/Document.h"
#include "kwb/MainView/MainViewSupport.h"
#include "kwb/PDFCreation/ErrorBoxes.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::ActionManager;

// Reads the label printed on each page, one pdftotext run per page, so the result shows which
// original page stands at which position. A page without a label gives an empty string, which
// keeps the later entries at their right index.
QStringList PageTexts(const QString& path)
{
    QStringList pages;
    const int count = PdfInfoPageCount(path);
    for (int n = 1; n <= count; ++n) {
        QByteArray text;
        RunProgram(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
                    QStringLiteral("-layout"), path, QStringLiteral("-")},
                   &text);
        const int at = text.indexOf("Page ");
        // Seven characters are "Page " and up to two digits. For a one-digit page the seventh is
        // whatever follows the number, such as a line break, and trimmed() drops it.
        pages << (at < 0 ? QString() : QString::fromLatin1(text.mid(at, 7)).trimmed());
    }
    return pages;
}

// The numbers are the labels from the fixture, not positions: {5, 6, 1, 4} means that the page
// printed "Page 5" now comes first.
QStringList Pages(std::initializer_list<int> numbers)
{
    QStringList pages;
    for (int n : numbers)
        pages << QStringLiteral("Page %1").arg(n);
    return pages;
}

// Holds one controller and, for the current document copy, one view. Members are destroyed in
// reverse order, so the controller goes before the view it points to, and the directory with the
// files goes last. m_doc is replaced on each call of Fresh, so a pointer taken from it must not be
// kept across that call.
class PageOperations : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Missing tools skip the test instead of failing it. The skip leaves SetUp before the
        // controller exists, which is why TearDown checks the pointer.
        if (!HasProgram("qpdf") || !HasProgram("pdftotext") || !HasProgram("pdfinfo") || !HasProgram("pdftoppm"))
            GTEST_SKIP() << "qpdf or poppler-utils missing";
        m_path = EditableCopy(m_dir, 6);
        if (m_path.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        m_controller = std::make_unique<KWB::OnWholePageEditingController>(nullptr);
        // The actions are connected once per test; Fresh then merely exchanges the view behind the
        // controller.
        m_controller->ConnectActions();
        Fresh();
    }
    // A new view over a new copy of the fixture.
    void Fresh()
    {
        // The controller must let go of the view before it is destroyed, or it would keep a
        // dangling pointer.
        m_controller->SetDocView(nullptr);
        m_view.reset();
        // QFile::copy does not overwrite an existing file, so every copy gets its own number.
        const QString copy = m_dir.filePath(QStringLiteral("work%1.pdf").arg(++m_copies));
        ASSERT_TRUE(QFile::copy(m_path, copy));
        m_doc = new KWB::PdfDocument(copy, QString(), QString(), nullptr);
        m_view = std::make_unique<KWB::MainDocView>(m_doc);
        m_controller->SetDocView(m_view.get());
    }
    void TearDown() override
    {
        // A test that provokes an error box on purpose has to clear the list before it ends, or it
        // fails here.
        EXPECT_EQ(m_errors.Count(), 0) << m_errors.Messages().join("\n").toStdString();
        if (m_controller)
            m_controller->DisconnectActions();
        KWB::SetCommonUnit(m_oldUnit);
    }
    // The resize dialog keeps the unit the user picks; the suites after this
    // one expect the unit they started with.
    KWB::CommonUnit m_oldUnit = KWB::GetCommonUnit();

    // Saves the document to a new file and checks it with qpdf.
    QString Save()
    {
        // Each save goes to a new name, so that an earlier result, such as the untouched original,
        // stays available for comparison.
        const QString target = m_dir.filePath(QStringLiteral("saved%1.pdf").arg(++m_saves));
        KWB::Error error;
        m_doc->SaveTo(target, &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}));
        return target;
    }
    // Returns -1 if there is no conversion document of the PDF type. That matches no page count,
    // so the comparison fails instead of a null pointer being used.
    int ConversionPages() const
    {
        const auto vud = std::dynamic_pointer_cast<VUD::PDF::Document>(m_doc->GetVUDDocument());
        return vud ? int(vud->GetPagesNum()) : -1;
    }
    // Triggers `action` and answers its dialog with `answer`.
    void Trigger(unsigned action, const std::function<void(QWidget*)>& answer)
    {
        KWB::KitTest::ScopedScale scale(1.0);
        // The answerer must exist before the action is triggered, because the dialog is run and
        // answered within trigger(). If no dialog came up, Answered() is false and the test fails.
        KWB::DialogTest::ModalAnswer answerer(answer);
        ActionManager::GetInstance()->GetAction(action)->trigger();
        EXPECT_TRUE(answerer.Answered());
    }

    QTemporaryDir m_dir;
    QString m_path;
    KWB::PdfDocument* m_doc = nullptr;
    std::unique_ptr<KWB::MainDocView> m_view;
    std::unique_ptr<KWB::OnWholePageEditingController> m_controller;
    int m_saves = 0;
    int m_copies = 0;
    // No operation here shows an error.
    KWB::PDFCreationTest::ErrorBoxes m_errors;
};

// Renders both pages at 30 dpi and compares the image files byte by byte. A failed rendering or an
// unreadable file counts as different. The two output files are reused by each call, so the
// results cannot be kept.
bool SamePpm(const QString& a, int pageA, const QString& b, int pageB, QTemporaryDir& dir)
{
    const QString pa = dir.filePath(QStringLiteral("a")), pb = dir.filePath(QStringLiteral("b"));
    for (const auto& [path, page, out] : {std::make_tuple(a, pageA, pa), std::make_tuple(b, pageB, pb)})
        if (!RunProgram(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"), QString::number(page),
                         QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), path, out}))
            return false;
    // With -singlefile pdftoppm adds just the extension to the given name and no page number, so
    // the file names are known in advance.
    QFile fa(pa + ".ppm"), fb(pb + ".ppm");
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

TEST_F(PageOperations, CommandsUndoAndRedoKeepTheFileAndTheConversionDocument)
{
    const QString original = Save();
    ASSERT_EQ(PageTexts(original), Pages({1, 2, 3, 4, 5, 6}));

    // The order is the complete page order after this step and all steps before it, not the effect
    // of the step alone. The check is optional and looks at what the order cannot show, such as
    // rotation or size.
    struct Step {
        const char* what;
        unsigned action;
        std::function<void(QWidget*)> answer;
        QStringList order;
        std::function<void(const QString&)> check;
    };
    // The steps build on each other: deleting 2 to 3 leaves 1 4 5 6, moving positions 3 to 4 to
    // the front gives 5 6 1 4, and moving the first page to the end gives 6 1 4 5. Changing or
    // inserting a step shifts the expectations of those behind it.
    const std::vector<Step> steps = {
        {"rotate page 4 by 90", 51,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::RotatePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(d->GetFirstPage(), 1); // opened on the current page
             // The end of the range is raised before its start, so the range is never reversed in
             // between.
             d->GetLastPageSpinBox()->setValue(4);
             d->GetFirstPageSpinBox()->setValue(4);
             d->GetRotateButton()->click();
         },
         Pages({1, 2, 3, 4, 5, 6}),
         [](const QString& saved) {
             PdfInfoPage page;
             ASSERT_TRUE(PdfInfo(saved, 4, page));
             EXPECT_EQ(page.rotation, 90);
             // The neighbouring page must still be upright, which shows that the rotation did not
             // spread beyond the selected page.
             ASSERT_TRUE(PdfInfo(saved, 3, page));
             EXPECT_EQ(page.rotation, 0);
         }},
        {"delete pages 2 to 3", 52,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::DeletePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             d->GetLastPageSpinBox()->setValue(3);
             d->GetFirstPageSpinBox()->setValue(2);
             d->GetDeleteButton()->click();
         },
         Pages({1, 4, 5, 6}), nullptr},
        {"move pages 3 to 4 before page 1", 53,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::MovePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             d->GetLastPageSpinBox()->setValue(4);
             d->GetFirstPageSpinBox()->setValue(3);
             d->GetPutBeforeSpinBox()->setValue(1);
             d->GetMoveButton()->click();
         },
         Pages({5, 6, 1, 4}), nullptr},
        {"move page 1 to the end", 53,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::MovePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             d->GetFirstPageSpinBox()->setValue(1);
             d->GetLastPageSpinBox()->setValue(1);
             d->GetPutBeforeSpinBox()->setValue(5); // "End of Document"
             d->GetMoveButton()->click();
         },
         Pages({6, 1, 4, 5}), nullptr},
        {"resize page 1 to 400 x 500 points", 54,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::ResizePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             // The dialog opens in the common unit, so points are chosen before the field's text
             // is compared and new sizes are typed.
             d->GetUnitComboBox()->setCurrentIndex(1); // points
             EXPECT_EQ(d->GetWidthEdit()->text(), QStringLiteral("612.0"));
             d->GetWidthEdit()->setText(QStringLiteral("400"));
             emit d->GetWidthEdit()->editingFinished();
             d->GetHeightEdit()->setText(QStringLiteral("500"));
             emit d->GetHeightEdit()->editingFinished();
             d->GetResizeButton()->click();
         },
         Pages({6, 1, 4, 5}),
         [](const QString& saved) {
             PdfInfoPage page;
             ASSERT_TRUE(PdfInfo(saved, 1, page));
             // pdfinfo's x1 y1 x2 y2 in the rectangle's four numbers.
             EXPECT_NEAR(page.crop.width() - page.crop.x(), 400, 0.01);
             EXPECT_NEAR(page.crop.height() - page.crop.y(), 500, 0.01);
         }},
        {"scale page 2 by 150 %", 55,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::ScalePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             d->GetFirstPageSpinBox()->setValue(2);
             d->GetLastPageSpinBox()->setValue(2);
             d->GetScaleSpinBox()->setValue(150);
             d->GetScaleButton()->click();
         },
         Pages({6, 1, 4, 5}),
         [this](const QString&) {
             // The sizes come from the open document, not from the saved file. Index 1 is the
             // second page, and its expected size is 918 x 1188 points. m_doc is read when the
             // check runs, so it refers to the copy made by the latest Fresh.
             QVector<QSizeF> sizes(4);
             m_doc->GetPageSizes(sizes, 1, 4);
             EXPECT_NEAR(sizes[1].width(), 612 * 1.5, 0.01);
             EXPECT_NEAR(sizes[1].height(), 792 * 1.5, 0.01);
         }},
    };
    // A save rebases the library's history, so each state is reached in a
    // run of its own and saved once: n steps, then u undos, then r redos.
    const auto run = [&](size_t n, size_t undos, size_t redos) {
        Fresh();
        // The stack belongs to the view, so it is fetched after Fresh has created the new one.
        KWB::UndoStack* stack = m_view->GetUndoStack();
        for (size_t i = 0; i < n; ++i) {
            Trigger(steps[i].action, steps[i].answer);
            EXPECT_EQ(ConversionPages(), steps[i].order.size());
            EXPECT_EQ(int(m_view->GetPageCount()), steps[i].order.size());
        }
        // Each operation must leave exactly one entry on the stack, even if it covers several
        // pages, or the undo counts below would no longer match the steps.
        EXPECT_EQ(stack->Count(), int(n));
        for (size_t k = 0; k < undos; ++k) {
            stack->Undo();
            // With 6 steps the first undo gives at = 5, so the state is that of steps[4]. At 0
            // nothing is applied any more and the fixture's 6 pages must be back.
            const size_t at = n - k - 1; // steps still applied
            EXPECT_EQ(ConversionPages(), at ? steps[at - 1].order.size() : 6);
        }
        for (size_t k = 0; k < redos; ++k) {
            stack->Redo();
            // Redoing starts at the first undone step. With 6 steps all undone, k = 1 is steps[1],
            // the deletion, which brings the count to 4.
            EXPECT_EQ(ConversionPages(), steps[n - undos + k].order.size());
        }
        return Save();
    };
    // Here `applied` is a number of steps, not an index, and 0 stands for the untouched document.
    const auto expectState = [&](const QString& saved, size_t applied) {
        EXPECT_EQ(PageTexts(saved), applied ? steps[applied - 1].order : Pages({1, 2, 3, 4, 5, 6}));
        if (applied && steps[applied - 1].check)
            steps[applied - 1].check(saved);
    };
    for (size_t n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(steps[n - 1].what);
        expectState(run(n, 0, 0), n);
    }
    // Moving and deleting are possible with more than one page.
    EXPECT_TRUE(ActionManager::GetInstance()->GetAction(52)->isEnabled());
    for (size_t u = 1; u <= steps.size(); ++u) {
        SCOPED_TRACE(testing::Message() << u << " undone");
        const QString saved = run(steps.size(), u, 0);
        expectState(saved, steps.size() - u);
        if (u == steps.size()) {
            // The page labels cannot reveal a rotation or size that was not undone, so after the
            // last undo every page is also compared as an image with the original.
            for (int page = 1; page <= 6; ++page)
                EXPECT_TRUE(SamePpm(original, page, saved, page, m_dir)) << "page " << page;
        }
    }
    // Redo states 1, 3 and 5 are sampled. Every run opens a new copy and replays all steps through
    // their dialogs before it undoes and redoes them.
    for (size_t r = 1; r <= steps.size(); r += 2) {
        SCOPED_TRACE(testing::Message() << r << " redone");
        expectState(run(steps.size(), steps.size(), r), r);
    }
}

TEST_F(PageOperations, DeletingDownToOnePageSwitchesMoveAndDeleteOff)
{
    auto* del = ActionManager::GetInstance()->GetAction(52);
    auto* move = ActionManager::GetInstance()->GetAction(53);
    // The command is run directly, without the dialog. Deleting 2 to 6 leaves one page, and a
    // document must keep at least one, so both actions have nothing left to work on.
    m_view->ExecuteCommand(new KWB::DeletePagesCommand(m_view.get(), nullptr, m_doc, 2, 6));
    EXPECT_EQ(ConversionPages(), 1);
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(move->isEnabled());
    m_view->GetUndoStack()->Undo();
    EXPECT_EQ(ConversionPages(), 6);
    EXPECT_TRUE(del->isEnabled());
    EXPECT_TRUE(move->isEnabled());
    m_view->GetUndoStack()->Redo();
    EXPECT_EQ(ConversionPages(), 1);
    EXPECT_FALSE(del->isEnabled());
    // The action manager is shared by the whole process; this undo brings the six pages back and
    // with them the enabled state of both actions.
    m_view->GetUndoStack()->Undo();
}

TEST_F(PageOperations, MoveTargetsAndRotationArithmetic)
{
    // [1..6]: pages 4..5 before page 2 gives target 2; pages 2..3 to the end
    // (7) gives target 6.
    const struct {
        // The target is given in the numbering before the move, where 7 is the place behind page
        // 6.
        int first, last, before;
        QStringList order;
    } moves[] = {{4, 5, 2, Pages({1, 4, 5, 2, 3, 6})}, {2, 3, 7, Pages({1, 4, 5, 6, 2, 3})}};
    for (const auto& m : moves) {
        Trigger(53, [&](QWidget* w) {
            auto* d = qobject_cast<KWB::MovePagesDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->GetLastPageSpinBox()->setValue(m.last);
            d->GetFirstPageSpinBox()->setValue(m.first);
            d->GetPutBeforeSpinBox()->setValue(m.before);
            d->GetMoveButton()->click();
        });
        // The file is saved after an undo and a redo, so the order that is checked is the one
        // produced by Redo.
        m_view->GetUndoStack()->Undo();
        m_view->GetUndoStack()->Redo();
        EXPECT_EQ(PageTexts(Save()), m.order);
        Fresh();
    }
    // -90 from 0 gives 270; undo gives 0.
    for (bool undo : {false, true}) {
        Trigger(51, [](QWidget* w) {
            auto* d = qobject_cast<KWB::RotatePagesDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->GetAngleComboBox()->setCurrentIndex(1);
            d->GetRotateButton()->click();
        });
        if (undo)
            m_view->GetUndoStack()->Undo();
        PdfInfoPage page;
        ASSERT_TRUE(PdfInfo(Save(), 1, page));
        EXPECT_EQ(page.rotation, undo ? 0 : 270);
        Fresh();
    }
}

TEST_F(PageOperations, AConversionDocumentThatRefusesDuringUndoClosesTheDocument)
{
    m_view->ExecuteCommand(new KWB::DeletePagesCommand(m_view.get(), nullptr, m_doc, 2, 2));
    ASSERT_EQ(ConversionPages(), 5);
    // In the custom spreadsheet mode the conversion document takes no page.
    const auto vud = std::dynamic_pointer_cast<VUD::PDF::Document>(m_doc->GetVUDDocument());
    ASSERT_NE(vud, nullptr);
    {
        // The lock covers just the direct access to the conversion document and is released at the
        // end of the block, before Undo runs.
        KWB::ScopedLock lock(m_doc);
        vud->EnableCustSpreadsheetMode(VUD::Document::ForecastNone, nullptr);
    }
    QSignalSpy closing(m_view.get(), &KWB::MainDocView::CloseDocumentSignal);
    // Undo has to put the deleted page back into the conversion document too. When that refuses,
    // the two would differ in their pages, so the view asks once to be closed and one error is
    // shown.
    m_view->GetUndoStack()->Undo();
    EXPECT_EQ(closing.size(), 1);
    ASSERT_EQ(m_errors.Count(), 1);
    EXPECT_TRUE(m_errors.Messages()[0].contains(QStringLiteral("ERR_OBJ_NOT_SUPPORTED_OPERATION")))
        << m_errors.Messages()[0].toStdString();
    // The error was expected; left in the list it would fail the check in TearDown.
    m_errors.Clear();
    {
        KWB::ScopedLock lock(m_doc);
        vud->DisableCustSpreadsheetMode();
    }
}

TEST_F(PageOperations, CancelsOtherIdsAndNoViewDoNothing)
{
    KWB::UndoStack* stack = m_view->GetUndoStack();
    for (unsigned action : {51u, 52u, 53u, 54u, 55u}) {
        Trigger(action, [](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        // A rejected dialog must not leave an entry on the stack, not even an empty one.
        EXPECT_EQ(stack->Count(), 0) << action;
    }
    // 56 is one past the last page operation, and the controller has to ignore it although a view
    // is set.
    m_controller->DoOnWholePageEditingOperation(56);
    m_controller->SetDocView(nullptr);
    bool shown = false;
    {
        // The answerer is there to notice a dialog that should not appear, and closes it so that a
        // failure does not block the test.
        KWB::DialogTest::ModalAnswer answer([&shown](QWidget* w) {
            shown = true;
            w->close();
        });
        ActionManager::GetInstance()->GetAction(52)->trigger();
        // Gives the event loop time to bring up a dialog that was opened with a delay.
        QTest::qWait(50);
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(PageTexts(Save()), Pages({1, 2, 3, 4, 5, 6}));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
