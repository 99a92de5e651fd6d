/*
 * Shows the tips as a fixed run of pictures driven by one piece of state, m_step. OnNext raises
 * it, and ShowStep turns it into two resource names and loads them into the two image labels. The
 * constructor loads the pictures of step 1 itself, in agreement with m_step's initial value, so
 * ShowStep has nothing to do before the first Next.
 */
#include "KWB/Dialogs/QuickStartTipsDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/ImageLabel.h"

#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// Steps count from 1, the array from 0: step 2 reads entry 1, "select". The two functions below
// don't check the step, so callers keep it within 1 to 3.
const char* const kStepNames[] = {"open", "select", "convert"};

QString TabImage(int step)
{
    return QStringLiteral(":/Images/QuickStartTips/quick-start-dialog-tab-%1.svg")
        .arg(QLatin1String(kStepNames[step - 1]));
}

QString PictureImage(int step)
{
    return QStringLiteral(":/Images/QuickStartTips/quick-start-dialog-image-%1.svg")
        .arg(QLatin1String(kStepNames[step - 1]));
}

} // namespace

QuickStartTipsDialog::QuickStartTipsDialog(QWidget* parent)
    : Dialog("Help-QuickStartTips.htm", parent),
      m_tab(new ImageLabel(TabImage(1), GetUIScaledSize(430), GetUIScaledSize(22), this)),
      m_picture(new ImageLabel(PictureImage(1), GetUIScaledSize(430), GetUIScaledSize(270), this)),
      m_next(new FooterButton(QStringLiteral("&Next"), this)), m_close(new FooterButton(QStringLiteral("&Close"), this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Quick Start Tips"));
    m_mainLayout->addWidget(m_tab);
    m_mainLayout->addWidget(m_picture);
    connect(m_next, &QAbstractButton::clicked, this, &QuickStartTipsDialog::OnNext);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::close);
    FinishLayout(nullptr, m_next, m_close);
}

QuickStartTipsDialog::~QuickStartTipsDialog() = default;

void QuickStartTipsDialog::OnNext()
{
    // As a public slot this can be called while the button is hidden; a step of 4 would read past
    // kStepNames.
    if (m_step >= 3)
        return;
    ++m_step;
    ShowStep();
    if (m_step == 3)
        m_next->hide();
}

void QuickStartTipsDialog::ShowStep()
{
    m_tab->SetImageFileName(TabImage(m_step), GetUIScaledSize(430), GetUIScaledSize(22));
    m_picture->SetImageFileName(PictureImage(m_step), GetUIScaledSize(430), GetUIScaledSize(270));
}

} // namespace KWB
} // namespace Corvanta
