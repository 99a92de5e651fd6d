#pragma once
// The properties dialog of an annotation with an icon: the markup dialog's
// colour, opacity (1 to 100 per cent, no validator), title, subject and
// date, and a list of icons to choose from. The movie page item runs it;
// its form is also the sticky-note dialog's.
//
// Live preview and what the user changed: KWB/Annotations/Dialogs/
// CommonOptionsDialog.h. GUI thread only.

#include "KWB/Annotations/Dialogs/CommonOptionsDialog.h"

#include <QColor>
#include <QIcon>
#include <QString>

namespace Corvanta {

class Ui_AttachedAnnotationsOptionsDialog;

class AttachedAnnotationsOptionsDialog : public CommonOptionsDialog {
    Q_OBJECT

public:
    // The values the dialog edits.
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
        int iconIndex = -1;
    };

    explicit AttachedAnnotationsOptionsDialog(QWidget* parent = nullptr);
    ~AttachedAnnotationsOptionsDialog() override;

    // Appends an entry to the icon list.
    void AddIconChoice(const QIcon& icon, const QString& text);
    // Makes the row current (IconChanged when it changes).
    void SetCurrentIconIndex(unsigned int index);
    // The current row; -1 when there is none.
    int GetIconIndex() const;

    // Whether the user changed the row since the dialog was made.
    bool IsIconChanged() const { return m_iconChanged; }
    // `model` with the dialog's value for every control the user changed.
    Values ChangedValues(const Values& model) const;

signals:
    void IconChanged(int index);

private:
    Ui_AttachedAnnotationsOptionsDialog* m_ui;
    bool m_iconChanged = false;
};

} // namespace Corvanta
