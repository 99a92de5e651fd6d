#pragma once
// "Go to Page": asks for a page number between 0 and the page count. The
// field takes digits only and starts with the current page, all selected.
// OK with an empty field or a number above the count (or beyond 32 bits)
// shows "Invalid Page Number!" and keeps the dialog open with the field's
// text selected. The caller reads GetPageNo() after an accepted exec();
// page 0 means no page. User-interface thread only.

#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class LineEdit;

class GoToPageDialog : public Dialog {
    Q_OBJECT

public:
    GoToPageDialog(unsigned pageCount, unsigned currentPage, QWidget* parent = nullptr);
    ~GoToPageDialog() override;

    // The field read as an unsigned decimal number, 0 when it is not one.
    unsigned GetPageNo() const;

public slots:
    void OnAccepted();

private:
    unsigned m_pageCount;
    LineEdit* m_pageNumber;
};

} // namespace KWB
} // namespace Corvanta
