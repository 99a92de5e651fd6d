/*
 * Provides the pieces of a simple dialog in the order they are used: create the buttons and the
 * main layout, fill the layout, then close it with the button row. The buttons are not connected
 * here, which is left to the caller. ReadPageNumber checks only the form of a number, so the
 * caller compares it with the page count.
 */
#include "KWB/OnWholePageEditing/PlainPageDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

PlainButtons MakePlainButtons(QDialog* dialog)
{
    PlainButtons buttons{new QPushButton(QDialog::tr("OK"), dialog), new QPushButton(QDialog::tr("Cancel"), dialog),
                         new QDialogButtonBox(dialog)};
    for (QPushButton* button : {buttons.ok, buttons.cancel}) {
        button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
        button->setFixedSize(122, 33);
    }
    buttons.box->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    buttons.box->addButton(buttons.ok, QDialogButtonBox::AcceptRole);
    buttons.box->addButton(buttons.cancel, QDialogButtonBox::RejectRole);
    return buttons;
}

QVBoxLayout* MakePlainMainLayout(QDialog* dialog)
{
    auto* layout = new QVBoxLayout(dialog);
    // The dialog is held at its size hint: the user cannot resize it, and it follows its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

void FinishPlainLayout(QVBoxLayout* layout, QHBoxLayout* leading, QDialogButtonBox* box)
{
    layout->addSpacing(10);
    QHBoxLayout* row = leading ? leading : new QHBoxLayout;
    row->addWidget(box);
    layout->addLayout(row);
}

bool ReadPageNumber(const QLineEdit* edit, unsigned int& number)
{
    bool ok = false;
    const QString text = edit->text();
    // Digits only: no sign, no spaces.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Empty text passes the loop but fails here, as does a number too large for unsigned int, such
    // as 4294967296. The number is then 0, while the return above leaves it untouched.
    number = text.toUInt(&ok, 10);
    return ok;
}

QString NoSuchPageMessage(const QString& page)
{
    return QDialog::tr("there is no page numbered '%1' in this document").arg(page);
}

} // namespace KWB
} // namespace Corvanta
