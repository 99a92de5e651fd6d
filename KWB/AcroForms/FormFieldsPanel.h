#pragma once
// The side tool panel of form design: an image button per field type to
// add, the properties and delete buttons, then the sub tool boxes of the
// alignment, same-size, centring and distribution commands. Every button is
// bound to its command of the action registry, which carries it out and
// enables or disables it.
//
// AlignFormFieldsSubPanel: a compact grid of the four edge alignments, each
// button beside its label.

#include "KWB/ToolBox/ToolPanel.h"

#include <QWidget>

namespace Corvanta {
namespace KWB {

class FormFieldsPanel : public ToolPanel {
    Q_OBJECT
public:
    explicit FormFieldsPanel(ModeManager* manager, QWidget* parent = nullptr);
    ~FormFieldsPanel() override;

    QWidget* CreateAligmentWidget();
    QWidget* CreateSetToSameSizeWidget();
    QWidget* CreateCenterWidget();
    QWidget* CreateDistrtibuteWidget();
};

class AlignFormFieldsSubPanel : public QWidget {
    Q_OBJECT
public:
    explicit AlignFormFieldsSubPanel(QWidget* parent = nullptr);
};

} // namespace KWB
} // namespace Corvanta
