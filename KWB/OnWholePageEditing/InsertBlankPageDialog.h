#pragma once
// Asks where to insert a blank page: after or before the first page, the
// last page or a typed page. RaiseDialog answers true once OK accepted the
// choice (a typed page must be 1 to the page count; otherwise OK shows why
// and the dialog stays open). No command uses it yet.

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Corvanta {
namespace KWB {

class InsertBlankPageDialog : public QDialog {
    Q_OBJECT

public:
    explicit InsertBlankPageDialog(QWidget* parent = nullptr);
    ~InsertBlankPageDialog() override;

    void SetPageNumber(unsigned int pageCount);
    unsigned int GetPageNumber() const { return m_pageCount; }
    void SetPageEdit(unsigned int page);
    unsigned int GetPageEdit() const;
    // 0 first, 1 last, 2 the typed page.
    int GetRadioStates() const;
    // True for "After".
    bool GetComboStates() const;
    bool RaiseDialog();

    QLineEdit* GetPageLineEdit() const { return m_pageEdit; }
    QRadioButton* GetFirstButton() const { return m_first; }
    QRadioButton* GetLastButton() const { return m_last; }
    QRadioButton* GetPageButton() const { return m_page; }
    QComboBox* GetLocationComboBox() const { return m_location; }
    QPushButton* GetOkButton() const { return m_ok; }

public slots:
    void OkButtonClicked();
    void CancelButtonClicked();
    bool ContentValidationEdit(QString& text);
    bool ValidationEditNumber();
    void DisableLineEdit();
    void EnableLineEdit();

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    bool m_showing = false;
    unsigned int m_pageCount = 0;
    QLabel* m_insertLabel;
    QLabel* m_blankPageLabel;
    QLabel* m_locationLabel;
    QLabel* m_pageCountLabel;
    QComboBox* m_location;
    QRadioButton* m_first;
    QRadioButton* m_last;
    QRadioButton* m_page;
    QGroupBox* m_pageGroup;
    QLineEdit* m_pageEdit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QDialogButtonBox* m_buttonBox;
};

} // namespace KWB
} // namespace Corvanta
