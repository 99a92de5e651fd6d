// The form-field actions in the whole main window: with two form documents
// open, each action reaches the controller of the current tab only, also
// after switching A, B, A, and a closed tab's controller is reached by
// nothing.
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// One page with two text fields.
const char kTwoFields[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {a} /Rect [20 240 160 270] /Subtype /Widget /FT /Tx /T (first) /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {b} /Rect [20 190 160 220] /Subtype /Widget /FT /Tx /T (second) /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark
showpage
[/_objdef {form} /type /dict /OBJ pdfmark
[{form} << /Fields [{a} {b}] /DA (/Helv 0 Tf 0 g) >> /PUT pdfmark
[{Catalog} << /AcroForm {form} >> /PUT pdfmark
)";

class FormDesignWindowTest : public MainWindowTest {
protected:
    // The two documents open in tabs 0 and 1, in form design.
    bool OpenTwo()
    {
        const QString source = Ghostscript(QStringLiteral("form-window-two-fields.pdf"), kTwoFields);
        if (source.isEmpty())
            return false;
        for (const char* name : {"a.pdf", "b.pdf"}) {
            const QString copy = m_dir.filePath(QString::fromLatin1(name));
            if (!QFile::copy(source, copy))
                return false;
            m_paths << copy;
        }
        if (!Open(m_paths) || Tabs()->count() != 2)
            return false;
        m_controller->GetModeManager()->SetInteractionMode(DocumentInteractionMode::PDFEdit,
                                                           DocumentInteractionSubMode::EditAcroForms);
        return true;
    }
    MainFormFieldsControler* Forms(int tab) const
    {
        MainDocView* view = Tabs()->GetDocView(tab);
        return view ? view->GetMainFormFieldControler() : nullptr;
    }
    // Triggers "Add Text Field" (enabled by hand: its state follows the
    // selection) and tells which tabs started placing; ends the placing.
    QList<int> Placing()
    {
        Action* add = A(110);
        add->setEnabled(true);
        add->trigger();
        QList<int> placing;
        for (int tab = 0; tab < Tabs()->count(); ++tab)
            if (Forms(tab) && Forms(tab)->IsActiveAddFormOperation()) {
                placing << tab;
                Forms(tab)->CancelingAddOperation();
            }
        return placing;
    }

    QTemporaryDir m_dir;
    QStringList m_paths;
};

TEST_F(FormDesignWindowTest, EachActionReachesTheCurrentTabOnly)
{
    Boxes boxes;
    if (!HasProgram("gs"))
        GTEST_SKIP() << "gs missing";
    ASSERT_TRUE(OpenTwo());
    ASSERT_NE(Forms(0), nullptr);
    ASSERT_NE(Forms(1), nullptr);
    ASSERT_NE(Forms(0), Forms(1));

    // A, B, A and B again: one controller each time.
    const int order[] = {0, 1, 0, 1, 0};
    for (int tab : order) {
        SCOPED_TRACE(tab);
        Tabs()->setCurrentIndex(tab);
        ASSERT_EQ(Window()->GetCurrentView(), Tabs()->GetDocView(tab));
        EXPECT_EQ(Placing(), QList<int>{tab});
    }

    // A design command goes to the current tab's document alone: "Delete"
    // with both fields of each tab selected removes A's fields.
    for (int tab = 0; tab < 2; ++tab) {
        FormFieldsControler* page = Tabs()->GetDocView(tab)->GetPageItem(1)->GetFormFieldsControler();
        ASSERT_NE(page, nullptr);
        Forms(tab)->ManageActiveFormFieldControler(page);
        page->SelectAllFormFields();
        ASSERT_EQ(page->GetSelectedFields().size(), 2);
    }
    Action* remove = A(134);
    remove->setEnabled(true);
    remove->trigger();
    EXPECT_EQ(Tabs()->GetDocView(0)->GetUndoStack()->Count(), 1);
    EXPECT_EQ(Tabs()->GetDocView(1)->GetUndoStack()->Count(), 0);
    EXPECT_EQ(Tabs()->GetDocView(0)->GetPageItem(1)->GetFormFieldsControler()->GetNumberOfFormFields(), 0u);
    EXPECT_EQ(Tabs()->GetDocView(1)->GetPageItem(1)->GetFormFieldsControler()->GetNumberOfFormFields(), 2u);

    // B closed while it is not current: A alone is still reached. With A
    // closed as well (answering "no" to keeping its change), the action
    // reaches nothing and nothing breaks.
    Tabs()->setCurrentIndex(1);
    Tabs()->setCurrentIndex(0);
    ASSERT_TRUE(Tabs()->CloseTab(1));
    EXPECT_EQ(Placing(), QList<int>{0});
    boxes.SetPolicy([](QWidget* box) {
        Boxes::Answer(box, KWBNo);
        return qobject_cast<QuestionMessageDialog*>(box) != nullptr;
    });
    ASSERT_TRUE(Tabs()->CloseTab(0));
    EXPECT_EQ(Tabs()->count(), 0);
    EXPECT_TRUE(Placing().isEmpty());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
