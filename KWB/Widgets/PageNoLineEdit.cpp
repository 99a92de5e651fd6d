/*
 * Shows the current view's page number and sends a typed one back to that view. DocumentChange
 * keeps both directions tied to one view, and setting the text from the view does not emit
 * PageNoChanged, so the two cannot chase each other.
 */
#include "KWB/Widgets/PageNoLineEdit.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"

#include <QIntValidator>

#include <limits>

namespace Corvanta {
namespace KWB {

PageNoLineEdit::PageNoLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // QLineEdit emits returnPressed only for text its validator accepts, so the validator decides
    // what reaches OnReturnPressed.
    setValidator(new QIntValidator(0, 2147483647, this));
    connect(this, &QLineEdit::returnPressed, this, &PageNoLineEdit::OnReturnPressed);
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setFixedHeight(GetUIScaledSize(22));
    setStyleSheet(QStringLiteral("QLineEdit{border: %2px solid rgb(255, 255, 255);border-radius: "
                                 "%2px;background-color: rgb(255, 255, 255);font-size: %1px;}"
                                 "QLineEdit:disabled{border: %2px solid rgb(128, 128, 128);border-radius: "
                                 "%2px;background-color: rgb(128, 128, 128);font-size: %1px;}")
                      .arg(GetUIScaledSize(11))
                      .arg(GetUIScaledSize(1)));
}

PageNoLineEdit::~PageNoLineEdit() = default;

void PageNoLineEdit::DocumentChange(MainDocView* previous, MainDocView* current)
{
    m_view = current;
    if (previous)
        disconnect(previous, &BasicDocView::CurrentPageNoChanged, this, &PageNoLineEdit::SetPageNo);
    // One connection to the current view's GoToPage at a time.
    disconnect(m_goToPage);
    m_goToPage = {};
    if (current) {
        // A lambda cannot be connected uniquely, hence the stored handle. With the view as context
        // object the connection ends when the view is destroyed, so the captured pointer is not
        // used after that.
        m_goToPage = connect(this, &PageNoLineEdit::PageNoChanged, current,
                             [view = current](quint32 pageNo) { view->GoToPage(pageNo); });
        connect(current, &BasicDocView::CurrentPageNoChanged, this, &PageNoLineEdit::SetPageNo, Qt::UniqueConnection);
    }
}

void PageNoLineEdit::ClearValue()
{
    setText(QString());
}

void PageNoLineEdit::SetPageNo(quint32 pageNo)
{
    setText(QString::number(pageNo));
}

void PageNoLineEdit::OnReturnPressed()
{
    bool ok = false;
    const qulonglong number = text().toULongLong(&ok, 10);
    // Text that is no number leaves ok false and gives 0; "4294967296" parses but is one above the
    // 32-bit maximum, so it gives 0 as well instead of wrapping around.
    const quint32 pageNo = ok && number <= std::numeric_limits<quint32>::max() ? static_cast<quint32>(number) : 0;
    emit PageNoChanged(pageNo);
    // Tested after the emit, because a handler may have changed or destroyed the view; the weak
    // pointer is then null or names the new one.
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

} // namespace KWB
} // namespace Corvanta
