#pragma once
// The tabs of the PDF-creation options dialog. Every tab edits the dialog's
// working copies of the two settings records: LoadSettings sets the tab's
// controls from them, SaveSettings writes every control back (disabled ones
// too), IsValuesValid says whether the values may be saved (only the Security
// tab can refuse). This header holds the base and the General, Fonts & Colors
// and Office tabs; the Office tab is not shown by the dialog.
// The controls carry object names so that their owner and tests can find
// them. GUI thread only.

#include "KWB/Widgets/Tab.h"

class QFormLayout;

namespace Corvanta {
namespace KWB {

class CheckBox;
class Label;
class LineEdit;
class PCROptions;
class PDFCreationOptions;
class RadioButton;
class SpinBox;
class TextEdit;

class PDFCreationOptionsDialogTabWidget : public Tab {
    Q_OBJECT
public:
    PDFCreationOptionsDialogTabWidget(PCROptions& options, PDFCreationOptions& creationOptions,
                                      QWidget* parent = nullptr);
    ~PDFCreationOptionsDialogTabWidget() override;

public slots:
    virtual void LoadSettings() = 0;
    virtual void SaveSettings() = 0;
    virtual bool IsValuesValid();
    virtual void UnitsChanged();

protected:
    PCROptions& m_options;
    PDFCreationOptions& m_creationOptions;
};

// A form of the tabs: spacing 10, fields growing, aligned left and top.
QFormLayout* CreateCreationFormLayout();

// Gives a new control of the tabs its object name.
template <typename T> T* NamedCreationControl(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

class PDFCreationGeneralTabWidget : public PDFCreationOptionsDialogTabWidget {
    Q_OBJECT
public:
    PDFCreationGeneralTabWidget(PCROptions& options, PDFCreationOptions& creationOptions, QWidget* parent = nullptr);
    ~PDFCreationGeneralTabWidget() override;

public slots:
    void LoadSettings() override;
    void SaveSettings() override;

private:
    LineEdit* m_titleEdit;
    LineEdit* m_authorEdit;
    LineEdit* m_subjectEdit;
    TextEdit* m_keywordsEdit;
};

class PDFCreationFontsAndColorsTabWidget : public PDFCreationOptionsDialogTabWidget {
    Q_OBJECT
public:
    PDFCreationFontsAndColorsTabWidget(PCROptions& options, PDFCreationOptions& creationOptions,
                                       QWidget* parent = nullptr);
    ~PDFCreationFontsAndColorsTabWidget() override;

public slots:
    void LoadSettings() override;
    void SaveSettings() override;
    void EnableControls();

private:
    CheckBox* m_embedCheckBox;
    CheckBox* m_subsetCheckBox;
    CheckBox* m_cmykCheckBox;
    SpinBox* m_percentageSpinBox;
    Label* m_percentLabel;
};

class PDFCreationMSOfficeTabWidget : public PDFCreationOptionsDialogTabWidget {
    Q_OBJECT
public:
    PDFCreationMSOfficeTabWidget(PCROptions& options, PDFCreationOptions& creationOptions, QWidget* parent = nullptr);
    ~PDFCreationMSOfficeTabWidget() override;

public slots:
    void LoadSettings() override;
    void SaveSettings() override;

private:
    CheckBox* m_hyperlinksCheckBox;
    CheckBox* m_bookmarksCheckBox;
    CheckBox* m_commentsCheckBox;
    RadioButton* m_currentSheetRadioButton;
    RadioButton* m_workbookRadioButton;
};

} // namespace KWB
} // namespace Corvanta
