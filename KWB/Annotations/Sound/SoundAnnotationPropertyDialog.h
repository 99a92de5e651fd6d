#pragma once
// The properties dialog of a sound, on the form of the attachment
// options dialog: colour, opacity (1 to 100 per cent), the icons tinted in
// the colour, title, subject and date. A click on an icon announces it
// (IconChanged, for the live preview); a picked colour re-tints the list.
//
// ChangedValues gives the dialog's value only for the controls the user
// changed (a setter is no change), so an opacity of 0.333, which the slider
// shows as 33, stays 0.333 unless the user moves it, and an icon the list
// does not show stays unless the user picks one. GUI thread only.

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "KWB/Annotations/FileAttachment/IconChoiceList.h"
#include "KWB/Annotations/Sound/SoundAnnotation.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

class QListWidget;
class QListWidgetItem;

namespace Corvanta {

class Ui_AttachedAnnotationsOptionsDialog;

class SoundAnnotationPropertyDialog : public QDialog, public KWB::OptionsDialogKit::CommonFieldsOwner {
    Q_OBJECT

public:
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
        KWB::Annotations::SOUND_ANNOTATION_ICON icon = KWB::Annotations::SOUND_ANNOTATION_ICON_SPEAKER;
    };

    explicit SoundAnnotationPropertyDialog(QWidget* parent = nullptr);
    ~SoundAnnotationPropertyDialog() override;

    // Appends the icon's tinted picture and text, once per icon.
    void AddIconChoice(const KWB::Annotations::SOUND_ANNOTATION_ICON& icon);
    void SetCurrentIcon(const KWB::Annotations::SOUND_ANNOTATION_ICON& icon);
    // The icon of the list's current row.
    KWB::Annotations::SOUND_ANNOTATION_ICON GetIconType() const;
    KWB::Annotations::SOUND_ANNOTATION_ICON GetCurrentIcon() const { return m_icons->Current(); }
    QListWidget* GetIconList() const;
    bool IsIconChanged() const { return m_icons->IsChosen(); }
    Values ChangedValues(const Values& model) const;

    // The list text of an icon ("" for one without a row).
    static QString IconText(KWB::Annotations::SOUND_ANNOTATION_ICON icon);

public slots:
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    void ShowColorPickDialog();
    void UpdateIcons();
    void EmitOpacityChanged(int value);
    void EmitIconChanged(QListWidgetItem* item);

signals:
    void OpacityChanged(double opacity);
    void IconChanged(KWB::Annotations::SOUND_ANNOTATION_ICON icon);
    void ColorChanged(QColor color);

private:
    Ui_AttachedAnnotationsOptionsDialog* m_ui;
    std::unique_ptr<KWB::Annotations::IconChoiceList<KWB::Annotations::SOUND_ANNOTATION_ICON>> m_icons;
};

} // namespace Corvanta
