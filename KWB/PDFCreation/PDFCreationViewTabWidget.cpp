#include "KWB/PDFCreation/PDFCreationViewTabWidget.h"

#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/SpinBox.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

using ViewOptions = PCR::Options::View;

ComboBox* EntriesComboBox(const QStringList& entries, const char* name)
{
    auto* box = NamedCreationControl(new ComboBox(), name);
    box->addItems(entries);
    return box;
}

void SelectIndex(ComboBox* box, int value)
{
    if (value >= 0 && value < box->count())
        box->setCurrentIndex(value);
}

} // namespace

CreationStartWithGroupBox::CreationStartWithGroupBox(PCROptions& options, PDFCreationOptions& creationOptions,
                                                     QWidget* parent)
    : GroupBox(tr("Start With"), parent), m_options(options), m_creationOptions(creationOptions),
      m_pageSpinBox(NamedCreationControl(new SpinBox(), "pageSpinBox")),
      m_zoomModeComboBox(EntriesComboBox({tr("Custom"), tr("Fit Window"), tr("Fit Width")}, "zoomModeComboBox")),
      m_zoomSpinBox(NamedCreationControl(new SpinBox(), "zoomSpinBox")),
      m_percentLabel(NamedCreationControl(new Label(QStringLiteral("%")), "zoomPercentLabel"))
{
    m_pageSpinBox->setRange(1, 1000000);
    m_pageSpinBox->setMinimumWidth(GetUIScaledSize(85));
    m_zoomModeComboBox->setMinimumWidth(GetUIScaledSize(90));
    // The engine takes zoom percentages from 10 to 800 only.
    m_zoomSpinBox->setRange(10, 800);
    m_zoomSpinBox->setMinimumWidth(GetUIScaledSize(60));
    auto* row = new QHBoxLayout();
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(new Label(tr("Page:")));
    row->addWidget(m_pageSpinBox);
    row->addSpacing(GetUIScaledSize(50));
    row->addWidget(new Label(tr("Zoom Mode:")));
    row->addWidget(m_zoomModeComboBox);
    row->addWidget(m_zoomSpinBox);
    row->addWidget(m_percentLabel);
    setLayout(row);
    connect(m_zoomModeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CreationStartWithGroupBox::EnableControls);
}

CreationStartWithGroupBox::~CreationStartWithGroupBox() = default;

void CreationStartWithGroupBox::EnableControls()
{
    const bool custom = m_zoomModeComboBox->currentIndex() == ViewOptions::ZOOM_CUSTOM;
    m_zoomSpinBox->setEnabled(custom);
    m_percentLabel->setEnabled(custom);
}

void CreationStartWithGroupBox::LoadSettings()
{
    const PCROptions::View& view = m_options.GetView();
    m_pageSpinBox->setValue(view.GetPageNumber());
    SelectIndex(m_zoomModeComboBox, view.GetZoomMode());
    m_zoomSpinBox->setValue(view.GetZoomPercentage());
    EnableControls();
}

void CreationStartWithGroupBox::SaveSettings()
{
    PCROptions::View& view = m_options.GetView();
    view.SetPageNumber(m_pageSpinBox->value());
    view.SetZoomMode(ViewOptions::ZoomMode(m_zoomModeComboBox->currentIndex()));
    view.SetZoomPercentage(m_zoomSpinBox->value());
}

PDFCreationViewTabWidget::PDFCreationViewTabWidget(PCROptions& options, PDFCreationOptions& creationOptions,
                                                   QWidget* parent)
    : PDFCreationOptionsDialogTabWidget(options, creationOptions, parent),
      m_hideToolbarCheckBox(NamedCreationControl(new CheckBox(tr("Hide Toolbar")), "hideToolbarCheckBox")),
      m_hideUICheckBox(NamedCreationControl(new CheckBox(tr("Hide Window User Interface")), "hideUICheckBox")),
      m_centerWindowCheckBox(NamedCreationControl(new CheckBox(tr("Center Window")), "centerWindowCheckBox")),
      m_hideMenubarCheckBox(NamedCreationControl(new CheckBox(tr("Hide Menubar")), "hideMenubarCheckBox")),
      m_resizeWindowCheckBox(
          NamedCreationControl(new CheckBox(tr("Resize Window to First Page Size")), "resizeWindowCheckBox")),
      m_showTitleCheckBox(NamedCreationControl(new CheckBox(tr("Show Document Title")), "showTitleCheckBox")),
      m_pageModeLabel(new Label(tr("Page Mode:"))),
      m_pageModeComboBox(EntriesComboBox(
          {tr("Normal View"), tr("Outline Panel"), tr("Thumbnail Panel"), tr("Full Screen")}, "pageModeComboBox")),
      m_afterFullScreenLabel(
          NamedCreationControl(new Label(tr("Page Mode after Full Screen:")), "afterFullScreenLabel")),
      m_afterFullScreenComboBox(EntriesComboBox({tr("Normal View"), tr("Outline Panel"), tr("Thumbnail Panel")},
                                                "afterFullScreenComboBox")),
      m_pageLayoutLabel(new Label(tr("Page Layout:"))),
      m_pageLayoutComboBox(EntriesComboBox({tr("Single Page"), tr("One Column"), tr("Two Columns, First Page on Left"),
                                            tr("Two Columns, First Page on Right")},
                                           "pageLayoutComboBox")),
      m_startWithGroupBox(new CreationStartWithGroupBox(options, creationOptions))
{
    m_pageLayoutComboBox->setMinimumWidth(GetUIScaledSize(250));
    m_startWithGroupBox->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    auto* grid = new QGridLayout();
    grid->setSpacing(GetUIScaledSize(10));
    grid->addWidget(m_hideToolbarCheckBox, 0, 0);
    grid->addWidget(m_hideMenubarCheckBox, 0, 1);
    grid->addWidget(m_hideUICheckBox, 1, 0);
    grid->addWidget(m_resizeWindowCheckBox, 1, 1);
    grid->addWidget(m_centerWindowCheckBox, 2, 0);
    grid->addWidget(m_showTitleCheckBox, 2, 1);
    QFormLayout* form = CreateCreationFormLayout();
    form->addRow(m_pageModeLabel, m_pageModeComboBox);
    form->addRow(m_afterFullScreenLabel, m_afterFullScreenComboBox);
    form->addRow(m_pageLayoutLabel, m_pageLayoutComboBox);
    auto* column = new QVBoxLayout();
    column->setSpacing(GetUIScaledSize(10));
    column->addLayout(grid);
    column->addLayout(form);
    column->addWidget(m_startWithGroupBox);
    column->addStretch();
    setLayout(column);
    connect(m_pageModeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PDFCreationViewTabWidget::EnableControls);
}

PDFCreationViewTabWidget::~PDFCreationViewTabWidget() = default;

void PDFCreationViewTabWidget::EnableControls()
{
    const bool fullScreen = m_pageModeComboBox->currentIndex() == ViewOptions::PAGE_MODE_FULL_SCREEN;
    m_afterFullScreenLabel->setEnabled(fullScreen);
    m_afterFullScreenComboBox->setEnabled(fullScreen);
}

void PDFCreationViewTabWidget::LoadSettings()
{
    const PCROptions::View& view = m_options.GetView();
    m_hideToolbarCheckBox->setChecked(view.GetHideToolbar());
    m_hideMenubarCheckBox->setChecked(view.GetHideMenubar());
    m_hideUICheckBox->setChecked(view.GetHideUI());
    m_resizeWindowCheckBox->setChecked(view.GetResizeWindowToPageSize());
    m_centerWindowCheckBox->setChecked(view.GetCenterWindow());
    m_showTitleCheckBox->setChecked(view.GetShowTitle());
    SelectIndex(m_pageModeComboBox, view.GetPageMode());
    SelectIndex(m_afterFullScreenComboBox, view.GetPageModeAfterFullScreen());
    SelectIndex(m_pageLayoutComboBox, view.GetPageLayout());
    m_startWithGroupBox->LoadSettings();
    EnableControls();
}

void PDFCreationViewTabWidget::SaveSettings()
{
    PCROptions::View& view = m_options.GetView();
    view.SetHideToolbar(m_hideToolbarCheckBox->isChecked());
    view.SetHideMenubar(m_hideMenubarCheckBox->isChecked());
    view.SetHideUI(m_hideUICheckBox->isChecked());
    view.SetResizeWindowToPageSize(m_resizeWindowCheckBox->isChecked());
    view.SetCenterWindow(m_centerWindowCheckBox->isChecked());
    view.SetShowTitle(m_showTitleCheckBox->isChecked());
    view.SetPageMode(ViewOptions::PageMode(m_pageModeComboBox->currentIndex()));
    view.SetPageModeAfterFullScreen(ViewOptions::PageModeAfterFullScreen(m_afterFullScreenComboBox->currentIndex()));
    view.SetPageLayout(ViewOptions::PageLayout(m_pageLayoutComboBox->currentIndex()));
    m_startWithGroupBox->SaveSettings();
}

} // namespace KWB
} // namespace Corvanta
