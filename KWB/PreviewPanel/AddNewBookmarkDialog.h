#pragma once
// The plain dialog that asks for the name and the page number of a new
// bookmark. The page field takes only digits without a leading 0; an empty
// field, or a number beyond 32 bits, reads as page 0. OK is never disabled.

#include <QDialog>

class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace Corvanta {

class Ui_AddNewBookmarkDialog {
public:
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout;
    QLabel* label;
    QLineEdit* lineEdit;
    QHBoxLayout* horizontalLayout_2;
    QLabel* label_2;
    QLineEdit* lineEdit_2;
    QHBoxLayout* horizontalLayout_3;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class AddNewBookmarkDialog : public QDialog {
    Q_OBJECT

public:
    explicit AddNewBookmarkDialog(QWidget* parent = nullptr);
    ~AddNewBookmarkDialog() override;

    QString BookmarkName() const;
    unsigned int PageNumber() const;
    Ui_AddNewBookmarkDialog* GetUi() const { return m_ui; }

public slots:
    void Accept();

private:
    Ui_AddNewBookmarkDialog* m_ui;
};

} // namespace Corvanta
