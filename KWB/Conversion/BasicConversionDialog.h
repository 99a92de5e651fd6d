#pragma once
// The choice of a conversion variant: one row of choice cells, each with a
// button that closes the dialog as accepted and records its choice, and a
// Cancel button. The static creators build the dialog of each family of
// commands; the caller deletes it after use.

#include "KWB/Dialogs/Dialog.h"
#include "KWB/Widgets/ConversionDialogCellWidget.h"

#include <QMap>

class QHBoxLayout;
class QPushButton;

namespace Corvanta {
namespace KWB {

class FooterButton;

class BasicConversionDialog : public Dialog {
    Q_OBJECT
public:
    BasicConversionDialog(const char* helpPage, QWidget* parent);
    ~BasicConversionDialog() override;

    // Adds the cell of a choice; a value outside the choices adds nothing.
    void AddConversionOption(ConversionDialogCellWidget::DialogOption option);
    ConversionDialogCellWidget::DialogOption GetSelectedDialogOption() const { return m_selected; }
    QWidget* GetInitialInFocusButton() const { return m_initialFocus; }
    FooterButton* GetCancelButton() const { return m_cancelButton; }

    static BasicConversionDialog* CreateFirstExcelDialog(QWidget* parent);
    static BasicConversionDialog* CreateSecondExcelDialog(QWidget* parent);
    static BasicConversionDialog* CreateFirstWordDialog(QWidget* parent);
    static BasicConversionDialog* CreateSecondWordDialog(QWidget* parent);
    static BasicConversionDialog* CreateFirstPublisherDialog(QWidget* parent);
    static BasicConversionDialog* CreateSecondPublisherDialog(QWidget* parent);
    static BasicConversionDialog* CreateOpenOfficeDialog(QWidget* parent);

public slots:
    void OnOptionButtonClicked();

private:
    static BasicConversionDialog* Create(const char* helpPage, const QString& title,
                                         std::initializer_list<ConversionDialogCellWidget::DialogOption> options,
                                         QWidget* parent);

    QWidget* m_initialFocus = nullptr;
    FooterButton* m_cancelButton;
    ConversionDialogCellWidget::DialogOption m_selected = ConversionDialogCellWidget::AutomaticExel;
    QMap<QPushButton*, ConversionDialogCellWidget::DialogOption> m_options;
    QHBoxLayout* m_cells;
};

} // namespace KWB
} // namespace Corvanta
