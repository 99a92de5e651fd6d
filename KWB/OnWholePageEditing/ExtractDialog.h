#pragma once
// Asks for a page range to extract ("From:", "To:"), with two switches that
// stay disabled. RaiseDialog answers true only when OK found both numbers
// within 1 to the page count and in order; otherwise OK shows why and the
// dialog stays open. No command uses it yet.

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Corvanta {
namespace KWB {

class ExtractDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExtractDialog(QWidget* parent = nullptr);
    ~ExtractDialog() override;

    void SetPageNumber(unsigned int pageCount);
    unsigned int GetPageNumber() const { return m_pageCount; }
    void SetBorderPages(unsigned int from, unsigned int to);
    unsigned int GetFromPage() const;
    unsigned int GetToPage() const;
    bool RaiseDialog();
    bool IsDeleteChecked() const;
    bool IsExtractCheched() const;

    QLineEdit* GetFromEdit() const { return m_fromEdit; }
    QLineEdit* GetToEdit() const { return m_toEdit; }
    QPushButton* GetOkButton() const { return m_ok; }
    QPushButton* GetCancelButton() const { return m_cancel; }

public slots:
    void OkButtonClicked();
    void CancelButtonClicked();
    bool BorderValidation();
    bool ContentValidationFrom(QString& text);
    bool ContentValidationTo(QString& text);
    bool ValidationPageNumberFrom();
    bool ValidationPageNumberTo();

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    bool m_showing = false;
    unsigned int m_pageCount = 0;
    QLabel* m_fromLabel;
    QLabel* m_toLabel;
    QLabel* m_pageCountLabel;
    QLineEdit* m_fromEdit;
    QLineEdit* m_toEdit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QDialogButtonBox* m_buttonBox;
    QCheckBox* m_deleteCheck;
    QCheckBox* m_separateCheck;
};

} // namespace KWB
} // namespace Corvanta
