#pragma once
// The properties dialog of a markup annotation: colour, opacity, title and
// subject, and the modification date shown. The highlight, strike-out and
// stamp page items run it (the stamp with colour picking switched off).
//
// Live preview and what the user changed: KWB/Annotations/Dialogs/
// CommonOptionsDialog.h. GUI thread only.

#include "KWB/Annotations/Dialogs/CommonOptionsDialog.h"

#include <QColor>
#include <QString>

namespace Corvanta {

class Ui_MarkupAnnotationOptionsDialog;

class MarkupAnnotationOptionsDialog : public CommonOptionsDialog {
    Q_OBJECT

public:
    // The values the dialog edits.
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
    };

    explicit MarkupAnnotationOptionsDialog(QWidget* parent = nullptr);
    ~MarkupAnnotationOptionsDialog() override;

    void SetColorPickEnabled(bool enabled);
    // `model` with the dialog's value for every control the user changed.
    Values ChangedValues(const Values& model) const { return ChangedCommonValues(model); }

private:
    Ui_MarkupAnnotationOptionsDialog* m_ui;
};

} // namespace Corvanta
