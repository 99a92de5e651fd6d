#pragma once
// The "Options" pages of combo boxes and list boxes in the form-field
// properties dialog: the item list with exported values, sorting, the
// default selection and custom text or multiple selection. The two pages
// share their widgets and item editing (ChoiceFormFieldOptionTab) and
// differ in the fourth check box, the selection and the keys they report.
#include "KWB/Widgets/ListWidget.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidgetItem;
class QPushButton;

namespace Corvanta {
namespace KWB {

// Emits ContentChanged with the whole text after every key press.
class AddedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AddedLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

signals:
    void ContentChanged(QString text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Emits ExportedValueEdited with its text whenever it loses the focus.
class ExportedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ExportedLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

signals:
    void ExportedValueEdited(QString text);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// A plain click on an empty part of the list deselects everything; a click
// on an item or a gesture with a move does not.
class PropertyListWidget : public ListWidget {
    Q_OBJECT
public:
    explicit PropertyListWidget(QWidget* parent = nullptr) : ListWidget(parent) {}

    // Adds to the selection the first item of each text, in order.
    void Select(const QStringList& texts);
    void SetItemClicked(bool clicked) { m_itemClicked = clicked; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_itemClicked = false;
    bool m_moved = false;
};

class ListGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit ListGroupBox(QWidget* parent = nullptr);
    QLabel* GetLabel() const { return m_label; }

private:
    QLabel* m_label;
};

class ChoiceFormFieldOptionTab : public QWidget {
    Q_OBJECT
public:
    // `fourthBox`: the text of the check box below "Sort items".
    ChoiceFormFieldOptionTab(const QString& fourthBox, QWidget* parent);
    ~ChoiceFormFieldOptionTab() override;

    QStringList AllItems() const;

    AddedLineEdit* GetItemEdit() const { return m_itemEdit; }
    ExportedLineEdit* GetExportValueEdit() const { return m_exportEdit; }
    PropertyListWidget* GetList() const { return m_list; }
    QPushButton* GetAddButton() const { return m_add; }
    QPushButton* GetDeleteButton() const { return m_delete; }
    QPushButton* GetUpButton() const { return m_up; }
    QPushButton* GetDownButton() const { return m_down; }
    QCheckBox* GetSortBox() const { return m_sort; }

public slots:
    void EnableAllWidgets(bool enable);
    void AddNewItem();
    void DeleteItem();
    void SortItems(int state);
    void MoveUpThroughList();
    void MoveDownThroughList();
    void AddLineEditContentChange(QString text);
    void SelectionChanged();
    void CurrentItemChanged(QString text);
    void ListWidgetClicked();
    void ExportedValueEditingFinish(QString value);

protected:
    // Fills the list and the exported-value table and sets the two boxes
    // (each runs its handler when its state changes). Items past the end
    // of `exportedValues` export their own text.
    void Load(bool sorted, bool fourth, const QStringList& exportedValues, const QStringList& items);
    void EnableEditingButtons(bool enable);
    // The exported value of each item, empty where the table has none.
    QStringList ExportedValuesOf(const QStringList& items) const;
    void MoveCurrent(int step);

    QString m_lastAdded;
    QMap<QString, QString> m_exported;
    AddedLineEdit* m_itemEdit;
    ExportedLineEdit* m_exportEdit;
    PropertyListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_up;
    QPushButton* m_down;
    QCheckBox* m_sort;
    QCheckBox* m_fourth;
};

class DropDownFormFieldOptionTab : public ChoiceFormFieldOptionTab {
    Q_OBJECT
public:
    explicit DropDownFormFieldOptionTab(QWidget* parent = nullptr);
    ~DropDownFormFieldOptionTab() override;

    void SetInitialValues(bool editable, bool sorted, QString selection, QStringList exportedValues,
                          QStringList items);
    void CheckForChange(QMap<QString, QVariant>& changes);
    QCheckBox* GetCustomTextBox() const { return m_fourth; }

private:
    bool m_initialEditable = false;
    bool m_initialSorted = false;
    QString m_initialSelection;
    QStringList m_initialItems;
    QStringList m_initialExportedValues;
};

class ListBoxFormFieldOptionTab : public ChoiceFormFieldOptionTab {
    Q_OBJECT
public:
    explicit ListBoxFormFieldOptionTab(QWidget* parent = nullptr);
    ~ListBoxFormFieldOptionTab() override;

    void SetInitialValues(bool multiselection, bool sorted, QStringList selection, QStringList exportedValues,
                          QStringList items);
    void CheckForChange(QMap<QString, QVariant>& changes);
    QCheckBox* GetMultipleSelectionBox() const { return m_fourth; }

public slots:
    void ChangeSelectionModel(int state);

private:
    QStringList m_initialSelection;
    QStringList m_initialItems;
    QStringList m_initialExportedValues;
    bool m_initialMultiselection = false;
    bool m_initialSorted = false;
};

} // namespace KWB
} // namespace Corvanta
