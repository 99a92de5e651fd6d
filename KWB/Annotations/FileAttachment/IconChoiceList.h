#pragma once
// The icon list of the file-attachment and sound property dialogs: one row
// per icon choice (its picture tinted in the dialog's colour and its text),
// no duplicates, the current icon, and whether the user chose a row (a row
// set by the dialog itself is no choice). GUI thread only.

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"

#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {
namespace Annotations {

template <typename Icon> class IconChoiceList {
public:
    using Picture = QPixmap (*)(Icon, const QColor&);
    using Text = QString (*)(Icon);

    IconChoiceList(QListWidget* list, OptionsDialogKit::CommonFields* fields, Picture picture, Text text,
                   Icon fallback)
        : m_list(list), m_fields(fields), m_picture(picture), m_text(text), m_current(fallback),
          m_fallback(fallback)
    {
    }

    // A row the user makes current (click or keys) is the user's choice.
    void Track(QObject* context)
    {
        QObject::connect(m_list, &QListWidget::currentRowChanged, context,
                         [this] { m_chosen |= !m_fields->InSetter(); });
    }

    void Add(Icon icon)
    {
        if (m_icons.contains(icon))
            return;
        m_icons.append(icon);
        const QIcon picture(m_picture(icon, m_fields->GetColor()));
        m_fields->Setting([&] { m_list->addItem(new QListWidgetItem(picture, m_text(icon))); });
    }

    // An icon not among the choices selects the first row and stands for
    // the fallback.
    void SetCurrent(Icon icon)
    {
        const int row = m_icons.indexOf(icon);
        m_current = row >= 0 ? icon : m_fallback;
        m_fields->Setting([&] { m_list->setCurrentRow(row >= 0 ? row : 0); });
    }

    // The icon of the current row; the fallback without one.
    Icon CurrentRowIcon() const
    {
        const int row = m_list->currentRow();
        return row >= 0 && row < m_icons.size() ? m_icons[row] : m_fallback;
    }

    // The clicked (current) row becomes the current icon; false without one.
    bool TakeCurrentRow()
    {
        const int row = m_list->currentRow();
        if (row < 0 || row >= m_icons.size())
            return false;
        m_current = m_icons[row];
        return true;
    }

    // Every choice again, in value order, drawn in the present colour.
    void Rebuild(const QVector<Icon>& all)
    {
        const Icon current = m_current;
        const bool chosen = m_chosen;
        m_fields->Setting([&] { m_list->clear(); });
        m_icons.clear();
        for (Icon icon : all)
            Add(icon);
        SetCurrent(current);
        m_chosen = chosen;
    }

    Icon Current() const { return m_current; }
    bool IsChosen() const { return m_chosen; }
    const QVector<Icon>& Icons() const { return m_icons; }

private:
    QListWidget* m_list;
    OptionsDialogKit::CommonFields* m_fields;
    Picture m_picture;
    Text m_text;
    QVector<Icon> m_icons;
    Icon m_current;
    Icon m_fallback;
    bool m_chosen = false;
};

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
