#pragma once
// The properties dialog of a sticky note, on the form of the attachment
// options dialog: the sixteen icons tinted in the note's colour, colour,
// opacity (1 to 100 per cent; the field takes 100 or at most two digits),
// title, subject and date. A click on an icon announces it (IconChanged,
// for the live preview); an icon chosen with the keyboard is not previewed
// but applies on OK. A picked colour re-tints the list.
//
// ChangedValues gives the dialog's value only for the controls the user
// changed (a setter is no change), so an opacity of 0.555, which the slider
// shows as 55, stays 0.555 unless the user moves it. GUI thread only.

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "KWB/Annotations/Model/StickyNoteIconType.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class QListWidget;
class QListWidgetItem;

namespace Corvanta {

class Ui_AttachedAnnotationsOptionsDialog;

class StickyNoteAnnotationPropertyDialog : public QDialog, public KWB::OptionsDialogKit::CommonFieldsOwner {
    Q_OBJECT

public:
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
        KWB::Annotations::STICKY_NOTE_ICON_TYPE icon = KWB::Annotations::Comment;
    };

    explicit StickyNoteAnnotationPropertyDialog(QWidget* parent = nullptr);
    ~StickyNoteAnnotationPropertyDialog() override;

    // Appends the type's tinted icon and text, once per type.
    void AddIconChoice(const KWB::Annotations::STICKY_NOTE_ICON_TYPE& type);
    // The type's row becomes current; a type not in the list selects row 0
    // and stores Note.
    void SetCurrentIcon(const KWB::Annotations::STICKY_NOTE_ICON_TYPE& type);
    // The type of the current row (Comment without one).
    KWB::Annotations::STICKY_NOTE_ICON_TYPE GetIconIndex() const;
    KWB::Annotations::STICKY_NOTE_ICON_TYPE GetCurrentIconType() const { return m_currentIcon; }
    QListWidget* GetIconList() const;

    bool IsIconChanged() const { return m_iconChanged; }
    Values ChangedValues(const Values& model) const;

public slots:
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    void ShowColorPickDialog();
    void EmitOpacityChanged(int value);
    void EmitIconChanged(QListWidgetItem* item);
    void UpdateIcons();

signals:
    void OpacityChanged(double opacity);
    void IconChanged(KWB::Annotations::STICKY_NOTE_ICON_TYPE index);
    void ColorChanged(QColor color);

private:
    Ui_AttachedAnnotationsOptionsDialog* m_ui;
    QVector<KWB::Annotations::STICKY_NOTE_ICON_TYPE> m_icons;
    KWB::Annotations::STICKY_NOTE_ICON_TYPE m_currentIcon = KWB::Annotations::Comment;
    bool m_iconChanged = false;
};

} // namespace Corvanta
