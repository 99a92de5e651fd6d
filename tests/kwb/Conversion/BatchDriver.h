#pragma once
// The batch dialog answered as a user answers it, for the tests that start
// a batch from the menu.
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"

#include "KWB/Conversion/BatchConversionDialog.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/ListWidget.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QTest>

namespace Corvanta {
namespace KWBTest {

// Drives one batch dialog: adds each path through the file panel, chooses
// the folder, picks the type and types the code in lower case, then
// converts; keeps what the dialog listed.
class BatchDriver {
public:
    // `typed`: a file the panel's filter hides, put on the list as it stands
    // there.
    BatchDriver(QStringList adds, QString folder, KWB::BatchConversionDialog::ConversionType type,
                QString typed = QString())
        : m_watch(
              [this, adds, folder, type, typed](KWB::BatchConversionDialog* dialog) {
                  if (!typed.isEmpty())
                      dialog->GetFileListWidget()->addItem(typed);
                  Drive(dialog, adds, folder, type);
                  return false;
              },
              0)
    {
    }
    QStringList listed;
    bool enabledBeforeCode = true;

private:
    void Drive(KWB::BatchConversionDialog* dialog, const QStringList& adds, const QString& folder,
               KWB::BatchConversionDialog::ConversionType type)
    {
        for (const QString& path : adds) {
            KWB::OptionsDialogTest::Panels panels(
                {[path](QFileDialog* p) { KWB::OptionsDialogTest::Panels::TypeAndAccept(p, path); }});
            dialog->GetAddButton()->click();
        }
        {
            KWB::OptionsDialogTest::Panels panels(
                {[folder](QFileDialog* p) { KWB::OptionsDialogTest::Panels::TypeAndAccept(p, folder); }});
            dialog->GetBrowseButton()->click();
        }
        KWB::ComboBox* box = dialog->GetTypeBox();
        box->setCurrentIndex(box->findData(QVariant::fromValue(qint32(type))));
        enabledBeforeCode = dialog->GetConvertButton()->isEnabled();
        QTest::keyClicks(dialog->GetCodeEdit(), dialog->GetCode().toLower());
        listed = dialog->GetFileList();
        if (dialog->GetConvertButton()->isEnabled())
            dialog->GetConvertButton()->click();
        else
            dialog->reject();
    }
    KWB::OptionsDialogTest::ModalWatch<KWB::BatchConversionDialog> m_watch;
};

} // namespace KWBTest
} // namespace Corvanta
