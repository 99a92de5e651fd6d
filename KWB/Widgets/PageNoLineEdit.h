#pragma once
// The page-number field of the footer tool bar: it shows the current page of
// the current tab's view and sends a confirmed number to that view.
//
// Return or Enter (accepted by the validator: 0 to 2147483647 with the
// field's own, any run of digits with the footer's) emits PageNoChanged with
// the text read as an unsigned decimal number; an empty text, and a number
// that does not fit in 32 bits, are sent as 0, which the view ignores. The
// field checks no range: the view ignores numbers that are no page.
//
// DocumentChange moves PageNoChanged -> GoToPage and the view's
// CurrentPageNoChanged -> SetPageNo from one view to the other, changing no
// text. After a number was sent the keyboard focus goes back to that view,
// so the window's shortcuts (Control+A, ...) reach it again. GUI thread only.

#include "KWB/DocumentSwap.h"

#include <QLineEdit>
#include <QPointer>

namespace Corvanta {
namespace KWB {

class PageNoLineEdit : public QLineEdit, public DocumentSwap {
    Q_OBJECT

public:
    explicit PageNoLineEdit(QWidget* parent = nullptr);
    ~PageNoLineEdit() override;

    void DocumentChange(MainDocView* previous, MainDocView* current) override;

signals:
    void PageNoChanged(quint32 pageNo);

public slots:
    void ClearValue();
    void SetPageNo(quint32 pageNo);
    void OnReturnPressed();

private:
    QPointer<MainDocView> m_view;
    QMetaObject::Connection m_goToPage; // PageNoChanged to the current view
};

} // namespace KWB
} // namespace Corvanta
