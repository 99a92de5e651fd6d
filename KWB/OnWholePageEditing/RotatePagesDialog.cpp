/*
 * Builds a form of two page fields and a list of three angles, and hands the choice back through
 * getters. Each change of a page field runs IsStateValid() again and sets the Rotate button by it,
 * so the button works only for a range in order. The angle travels as the list's row number, which
 * must match the enumerator values both in the constructor and in GetRotationAngle().
 */
#include "KWB/OnWholePageEditing/RotatePagesDialog.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/OnWholePageEditing/PageRangeForm.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/SpinBox.h"

#include <QFormLayout>

namespace Corvanta {
namespace KWB {

RotatePagesDialog::RotatePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int pageCount,
                                     RotationAngleEnum angle, QWidget* parent)
    : Dialog("Edit-Pages-Rotate.htm", parent), m_pageCount(pageCount)
{
    setWindowTitle(tr("Rotate Pages"));
    RemoveContextHelpButton(this);
    const PageRangeForm range = AddPageRangeForm(this, firstPage, lastPage, pageCount);
    m_firstPage = range.firstPage;
    m_lastPage = range.lastPage;
    // Both slots use m_rotateButton, which is created further down, so no code between here and
    // there may change a page value.
    connect(m_firstPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &RotatePagesDialog::OnFirstPageChanged);
    connect(m_lastPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &RotatePagesDialog::OnLastPageChanged);
    m_angle = new ComboBox(this);
    m_angle->setMinimumWidth(GetUIScaledSize(140));
    // The UTF-8 bytes C2 B0 are the degree sign; the space after them also ends the hex escape,
    // which would otherwise take in the C of "Clockwise".
    m_angle->addItem(QString::fromUtf8("90\xc2\xb0 Clockwise"));
    m_angle->addItem(QString::fromUtf8("90\xc2\xb0 Counterclockwise"));
    m_angle->addItem(QString::fromUtf8("180\xc2\xb0"));
    m_angle->setCurrentIndex(static_cast<int>(angle));
    m_angle->setInsertPolicy(QComboBox::NoInsert);
    AddFormRow(range.form, tr("Angle:"), m_angle);

    m_rotateButton = new FooterButton(tr("&Rotate"), this);
    m_cancelButton = new FooterButton(tr("&Cancel"), this);
    connect(m_rotateButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    m_rotateButton->setEnabled(IsStateValid());
    FinishLayout(nullptr, m_rotateButton, m_cancelButton);
    FocusFirstPage(m_firstPage);
}

RotatePagesDialog::~RotatePagesDialog() = default;

int RotatePagesDialog::GetFirstPage() const
{
    return m_firstPage->value();
}

int RotatePagesDialog::GetLastPage() const
{
    return m_lastPage->value();
}

int RotatePagesDialog::GetRotationAngle() const
{
    switch (m_angle->currentIndex()) {
    case Angle90Clockwise:
        return 90;
    case Angle90Counterclockwise:
        return -90;
    case Angle180:
        return 180;
    // Reached with index -1, when nothing is selected; the 0 then means no turn.
    default:
        KWB_LOG << Message("Unhandled choice:") << Message(QString::number(m_angle->currentIndex()));
        return 0;
    }
}

bool RotatePagesDialog::IsStateValid() const
{
    return GetLastPage() >= GetFirstPage();
}

void RotatePagesDialog::OnFirstPageChanged(int)
{
    m_rotateButton->setEnabled(IsStateValid());
}

void RotatePagesDialog::OnLastPageChanged(int)
{
    m_rotateButton->setEnabled(IsStateValid());
}

} // namespace KWB
} // namespace Corvanta
