#pragma once
// The properties dialog of a file attachment, on the form of the attachment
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
#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotation.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

class QListWidget;
class QListWidgetItem;

namespace Corvanta {

class Ui_AttachedAnnotationsOptionsDialog;

class FileAttachmentPropertyDialog : public QDialog, public KWB::OptionsDialogKit::CommonFieldsOwner {
    Q_OBJECT

public:
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
        KWB::Annotations::FILE_ATTACHMENT_ICON icon = KWB::Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN;
    };

    explicit FileAttachmentPropertyDialog(QWidget* parent = nullptr);
    ~FileAttachmentPropertyDialog() override;

    // Appends the icon's tinted picture and text, once per icon.
    void AddIconChoice(const KWB::Annotations::FILE_ATTACHMENT_ICON& icon);
    void SetCurrentIcon(const KWB::Annotations::FILE_ATTACHMENT_ICON& icon);
    // The icon of the list's current row.
    KWB::Annotations::FILE_ATTACHMENT_ICON GetIconIndex() const;
    KWB::Annotations::FILE_ATTACHMENT_ICON GetCurrentIcon() const { return m_icons->Current(); }
    QListWidget* GetIconList() const;
    bool IsIconChanged() const { return m_icons->IsChosen(); }
    Values ChangedValues(const Values& model) const;

    // The list text of an icon ("" for one without a row).
    static QString IconText(KWB::Annotations::FILE_ATTACHMENT_ICON icon);

public slots:
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    void ShowColorPickDialog();
    void UpdateIcons();
    void EmitOpacityChanged(int value);
    void EmitIconChanged(QListWidgetItem* item);

signals:
    void OpacityChanged(double opacity);
    void IconChanged(KWB::Annotations::FILE_ATTACHMENT_ICON icon);
    void ColorChanged(QColor color);

private:
    Ui_AttachedAnnotationsOptionsDialog* m_ui;
    std::unique_ptr<KWB::Annotations::IconChoiceList<KWB::Annotations::FILE_ATTACHMENT_ICON>> m_icons;
};

} // namespace Corvanta
