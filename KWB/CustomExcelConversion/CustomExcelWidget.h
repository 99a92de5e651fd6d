#pragma once
// The controls of the custom spreadsheet side panel: the groups "Page
// Range", "Tables", "Columns", "Rows" and "Header and Footer" in a scroll
// area, the two preview switches, and the footer row with "Convert" and
// "Cancel". The widget only builds its controls and binds the tool buttons
// to their registry actions; the panel wires and drives the rest.

#include "KWB/Conversion/Model/PageStructureTypes.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/RightSideWidget.h"

#include <QColor>

namespace Corvanta {
namespace KWB {

class CheckBox;
class ComboBox;
class ConvertPrimaryButton;
class StandardButton;

namespace RightSidePanel {
class ActionToolButton;
class ModeToolButton;
} // namespace RightSidePanel

// CustomExcelWidget::PageRangeLabel (the meta-object compiler does not take
// nested classes): the first and last page of a range on the range's
// colour, white on the colour at alpha 191, or black on nothing for a
// skipped (transparent) range. Empty until the first SetRange.
class CustomExcelPageRangeLabel : public Label {
    Q_OBJECT

public:
    explicit CustomExcelPageRangeLabel(QWidget* parent = nullptr);
    ~CustomExcelPageRangeLabel() override;

    void SetRange(const CEC::PageRange& range, const QColor& color);
};

class CustomExcelWidget : public RightSideWidget {
    Q_OBJECT

public:
    using PageRangeLabel = CustomExcelPageRangeLabel;

    explicit CustomExcelWidget(QWidget* parent = nullptr);
    ~CustomExcelWidget() override;

    void SetCurrentPageRange(const CEC::PageRange& range, const QColor& color);

    PageRangeLabel* pageRangeLabel;
    RightSidePanel::ModeToolButton* extendButton;
    RightSidePanel::ModeToolButton* excludeButton;
    RightSidePanel::ActionToolButton* addTableButton;
    RightSidePanel::ActionToolButton* deleteTableButton;
    RightSidePanel::ModeToolButton* replotButton;
    RightSidePanel::ActionToolButton* addColumnsButton;
    RightSidePanel::ActionToolButton* eraseColumnLineButton;
    ComboBox* splitModeBox;
    StandardButton* columnTypesButton;
    RightSidePanel::ActionToolButton* addRowsButton;
    RightSidePanel::ActionToolButton* eraseRowLineButton;
    CheckBox* showRowsBox;
    CheckBox* manualRowEditingBox;
    StandardButton* rowSettingsButton;
    RightSidePanel::ActionToolButton* editHeaderButton;
    RightSidePanel::ActionToolButton* editFooterButton;
    StandardButton* headerFooterSettingsButton;
    CheckBox* showPreviewBox;
    CheckBox* onlyCurrentPageBox;
    ConvertPrimaryButton* convertButton;
    StandardButton* cancelButton;
};

} // namespace KWB
} // namespace Corvanta
