#pragma once
// The properties dialog of underline and squiggly annotations: the markup
// dialog's colour, title, subject and date, with an opacity slider from 1
// to 100 per cent and an opacity field without validator (its text read as
// a whole number, anything else as 0, which the slider raises to 1).
//
// Live preview and changed values as every dialog over the common fields
// (KWB/Annotations/Dialogs/CommonOptionsDialog.h): an opacity of 0, which
// the slider shows as 1, stays 0 unless the user moves it. GUI thread only.

#include "KWB/Annotations/Dialogs/CommonOptionsDialog.h"

#include <QColor>
#include <QString>

// The form, whose translation context is "UnderlineOptionsDialog".
class Ui_UnderlineOptionsDialog;

namespace Corvanta {

class UnderlineOptionsDialog : public CommonOptionsDialog {
    Q_OBJECT

public:
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
    };

    explicit UnderlineOptionsDialog(QWidget* parent = nullptr);
    ~UnderlineOptionsDialog() override;

    Values ChangedValues(const Values& model) const { return ChangedCommonValues(model); }

private:
    ::Ui_UnderlineOptionsDialog* m_ui;
};

} // namespace Corvanta
