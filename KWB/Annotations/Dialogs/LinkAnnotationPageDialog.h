#pragma once
// Asks for the target page of a new link annotation: digits without a
// leading zero; OK accepts a number from 1 to the document's page count
// (any positive number without a page item), otherwise "Invalid page
// number!" and the dialog stays open.

#include <QDialog>

namespace Corvanta {

namespace KWB {
class MainDocViewPageItem;
}

class Ui_LinkPageDialog;

class LinkAnnotationPageDialog : public QDialog {
    Q_OBJECT
public:
    LinkAnnotationPageDialog(KWB::MainDocViewPageItem* pageItem, QWidget* parent);
    ~LinkAnnotationPageDialog() override;

    int GetPageNo() const { return m_pageNo; }
    Ui_LinkPageDialog* GetForm() const { return m_ui; }

public slots:
    void OkButtonPressed();

private:
    Ui_LinkPageDialog* m_ui;
    int m_pageNo = 1;
    KWB::MainDocViewPageItem* m_pageItem;
};

} // namespace Corvanta
