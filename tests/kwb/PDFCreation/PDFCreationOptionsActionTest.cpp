// folivex's "PDF Creation Options" command opens the options window over the
// application's settings, modally and with the main window as parent; OK
// hands the edited values to the settings the PDF-creation jobs copy.
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/PDFCreation/PDFCreationOptionsDialog.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/TabWidget.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"

#include <gtest/gtest.h>

namespace Corvanta {
namespace KWBTest {
namespace {

TEST_F(MainWindowTest, PDFCreationOptionsCommandEditsTheApplicationsSettings)
{
    struct Back {
        KWB::PCROptions pcr = KWB::PCROptions::GetInstance();
        KWB::PDFCreationOptions creation = KWB::PDFCreationOptions::GetInstance();
        ~Back()
        {
            KWB::PCROptions::GetInstance() = pcr;
            KWB::PDFCreationOptions::GetInstance() = creation;
        }
    } back;
    int tabs = 0;
    QWidget* parent = nullptr;
    KWB::OptionsDialogTest::ModalOf<KWB::PDFCreationOptionsDialog> answer([&](KWB::PDFCreationOptionsDialog* d) {
        tabs = d->GetTabWidget()->count();
        parent = d->parentWidget();
        d->findChild<QLineEdit*>(QStringLiteral("authorEdit"))->setText(QStringLiteral("From the menu"));
        d->findChild<QAbstractButton*>(QStringLiteral("okButton"))->click();
    });
    A(43)->trigger();
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(tabs, 5);
    EXPECT_EQ(parent, Window());
    EXPECT_EQ(KWB::PCROptions::GetInstance().GetDocument().GetAuthor(), QStringLiteral("From the menu"));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
