#pragma once
// What the file-attachment and sound property dialogs share: the two are
// twins on the attached-annotation options form that differ only in the
// icon type, its choices (every value from the first, 0, to `kLast`, listed
// in value order) and the opacity field's validation. Here: the common
// fields and slots (KWB/Annotations/Dialogs/CommonOptionsDialog.h), the icon
// list (IconChoiceList.h, `kFallback` standing for an icon it does not
// show), and the slots that rebuild it and take a clicked icon.
//
// ChangedValues gives the dialog's value only for the controls the user
// changed (a setter is no change), so an icon the list does not show stays
// unless the user picks one. GUI thread only.

#include "KWB/Annotations/Dialogs/CommonOptionsDialog.h"
#include "KWB/Annotations/FileAttachment/IconChoiceList.h"

#include <QColor>
#include <QMetaType>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <memory>

class QListWidget;
class QListWidgetItem;

namespace Corvanta {

class Ui_AttachedAnnotationsOptionsDialog;

class IconPropertyDialog : public CommonOptionsDialog {
    Q_OBJECT

public:
    ~IconPropertyDialog() override;

    QListWidget* GetIconList() const;

public slots:
    // Every choice again, in value order, drawn in the present colour.
    void UpdateIcons();
    // The clicked (current) row becomes the current icon, announced.
    void EmitIconChanged(QListWidgetItem* item);

protected:
    explicit IconPropertyDialog(QWidget* parent);

    // The kind's icon list rebuilt; the clicked row taken and announced.
    virtual void RebuildIcons() = 0;
    virtual void TakeClickedIcon() = 0;
    void ColorPicked() override { UpdateIcons(); }

    Ui_AttachedAnnotationsOptionsDialog* m_ui;
};

template <typename Icon, Icon kFallback, Icon kLast> class IconPropertyDialogOf : public IconPropertyDialog {
public:
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
        Icon icon = kFallback;
    };

    // The choices in value order.
    static QVector<Icon> AllIcons()
    {
        QVector<Icon> all;
        for (int i = 0; i <= int(kLast); ++i)
            all.append(Icon(i));
        return all;
    }

    // Appends the icon's tinted picture and text, once per icon; nothing
    // for an icon without a text.
    void AddIconChoice(const Icon& icon)
    {
        if (!m_text(icon).isEmpty())
            m_icons->Add(icon);
    }
    void SetCurrentIcon(const Icon& icon) { m_icons->SetCurrent(icon); }
    Icon GetCurrentIcon() const { return m_icons->Current(); }
    bool IsIconChanged() const { return m_icons->IsChosen(); }
    Values ChangedValues(const Values& model) const
    {
        Values values = ChangedCommonValues(model);
        if (m_icons->IsChosen())
            values.icon = CurrentRowIcon();
        return values;
    }

protected:
    using Picture = QPixmap (*)(Icon, const QColor&);
    using Text = QString (*)(Icon);

    // `iconTypeName`: the icon type's name for queued signals.
    IconPropertyDialogOf(QWidget* parent, Picture picture, Text text, const char* iconTypeName)
        : IconPropertyDialog(parent), m_text(text)
    {
        static const int iconType = qRegisterMetaType<Icon>(iconTypeName);
        (void)iconType;
        m_icons = std::make_unique<KWB::Annotations::IconChoiceList<Icon>>(GetIconList(), m_fields.get(), picture, text,
                                                                           kFallback);
        m_icons->Track(this);
        m_fields->Track(this);
    }

    // The icon of the list's current row.
    Icon CurrentRowIcon() const { return m_icons->CurrentRowIcon(); }
    // Emits the kind's IconChanged.
    virtual void AnnounceIcon(Icon icon) = 0;

private:
    void RebuildIcons() override { m_icons->Rebuild(AllIcons()); }
    void TakeClickedIcon() override
    {
        if (m_icons->TakeCurrentRow())
            AnnounceIcon(m_icons->Current());
    }

    Text m_text;
    std::unique_ptr<KWB::Annotations::IconChoiceList<Icon>> m_icons;
};

} // namespace Corvanta
