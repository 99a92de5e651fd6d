// The hidden scale dialog, driven offscreen: it shows the stored factors,
// OK stores the spin boxes' values and writes the scale settings file while
// the "(current: %1)" labels keep the factors in force, Cancel writes nothing.
#include "KWB/Dialogs/AdvancedUIOptionsDialog.h"

#include "KWB/Options/Model/CommonUIOptions.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/Label.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWB {
namespace {

// Points the user data directory at a temporary one and keeps a copy of the shared options object,
// so that neither the user's settings file nor later tests are affected by the values stored here.
class ScaleDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldUser = qgetenv("CORVANTA_USER_DATA_DIR");
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(m_dir.path()));
        m_old = *CommonUIOptions::GetInstance();
        // These are the stored factors, set without touching the ones in force, so a test can tell
        // which of the two the dialog shows.
        CommonUIOptions::GetInstance()->SetUIScaleFactor(1.5);
        CommonUIOptions::GetInstance()->SetContentScaleFactor(2);
    }
    void TearDown() override
    {
        *CommonUIOptions::GetInstance() = m_old;
        qputenv("CORVANTA_USER_DATA_DIR", m_oldUser);
    }
    QString Path() const { return m_dir.filePath(QStringLiteral("Options.UI.Common.xml")); }

    QTemporaryDir m_dir;
    QByteArray m_oldUser;
    CommonUIOptions m_old;
};

QStringList LabelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const Label* label : dialog.findChildren<Label*>())
        texts << label->text();
    return texts;
}

TEST_F(ScaleDialog, OkWritesTheSpinBoxValuesAndTheLabelsKeepTheFactorsInForce)
{
    KitTest::ScopedScale scale(1.0);
    AdvancedUIOptionsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Advanced UI Options"));
    const QList<DoubleSpinBox*> spinBoxes = dialog.findChildren<DoubleSpinBox*>();
    // The spin boxes are told apart by their order as children: index 0 is the UI scale and 1 the
    // content scale.
    ASSERT_EQ(spinBoxes.size(), 2);
    EXPECT_EQ(spinBoxes[0]->value(), 1.5);
    EXPECT_EQ(spinBoxes[1]->value(), 2.0);
    const QString current = QStringLiteral("(current: %1)");
    // The free functions return the factors in force, while the options object holds the stored
    // ones, here 1.5 and 2.
    EXPECT_TRUE(LabelTexts(dialog).contains(current.arg(GetUIScaleFactor())));
    EXPECT_TRUE(LabelTexts(dialog).contains(current.arg(GetContentScaleFactor())));

    dialog.show();
    const QImage image = DialogTest::GrabAndKeep(&dialog, QStringLiteral("AdvancedUIOptionsDialog"));
    EXPECT_EQ(image.size(), dialog.size());
    EXPECT_EQ(dialog.size(), dialog.sizeHint()); // fixed at its size hint
    EXPECT_FALSE(DialogTest::IsOneFlatColour(image));

    // Five decimals must survive into the options and the file without rounding, and 0 must be
    // stored as it is.
    spinBoxes[0]->setValue(1.33333);
    spinBoxes[1]->setValue(0);
    QList<FooterButton*> buttons = dialog.findChildren<FooterButton*>();
    FooterButton* ok = nullptr;
    for (FooterButton* button : buttons)
        if (button->text() == QStringLiteral("&OK"))
            ok = button;
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(CommonUIOptions::GetInstance()->GetUIScaleFactor(), 1.33333);
    EXPECT_EQ(CommonUIOptions::GetInstance()->GetContentScaleFactor(), 0.0);
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The file is opened without text mode, so its line ends are seen as written: nine lines, each
    // closed by CR LF.
    EXPECT_EQ(text.count("\r\n"), 9);
    EXPECT_TRUE(text.contains("<UIScaleFactor>1.33333</UIScaleFactor>"));
    EXPECT_TRUE(text.contains("<ContentScaleFactor>0</ContentScaleFactor>"));
    // The stored factor is now 1.33333, but the label must still show the one in force.
    EXPECT_TRUE(LabelTexts(dialog).contains(current.arg(GetUIScaleFactor())));
}

TEST_F(ScaleDialog, CancelWritesNothing)
{
    AdvancedUIOptionsDialog dialog;
    dialog.findChildren<DoubleSpinBox*>().at(0)->setValue(3);
    for (FooterButton* button : dialog.findChildren<FooterButton*>())
        if (button->text() == QStringLiteral("&Cancel"))
            button->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The directory is new for each test, so the file could exist only if the dialog had written
    // it. The 3 typed above must be dropped and the stored 1.5 kept.
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_EQ(CommonUIOptions::GetInstance()->GetUIScaleFactor(), 1.5);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
