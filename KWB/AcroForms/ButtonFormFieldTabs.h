#pragma once
// The push-button pages of the form-field properties dialog: the captions
// ("Option") and the actions per mouse or focus trigger ("Actions"), with
// the parameter dialogs of a go-to-page and a web-link action.
#include <QDialog>
#include <QGroupBox>
#include <QMap>
#include <QTreeWidgetItem>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Corvanta {
namespace KWB {

class ResetFormsDialog;
class TreeWidget;

class CaptionBox : public QGroupBox {
    Q_OBJECT
public:
    explicit CaptionBox(QWidget* parent = nullptr);
    QLineEdit* GetDownCaptionEdit() const { return m_down; }
    QLineEdit* GetNormalCaptionEdit() const { return m_normal; }

private:
    QLineEdit* m_down;
    QLineEdit* m_normal;
};

class ButtonFormFieldOptionTab : public QWidget {
    Q_OBJECT
public:
    explicit ButtonFormFieldOptionTab(QWidget* parent = nullptr);
    ~ButtonFormFieldOptionTab() override;

    void SetInitialValues(QString downCaption, QString normalCaption);
    void CheckForChange(QMap<QString, QVariant>& changes);
    CaptionBox* GetCaptionBox() const { return m_captions; }

private:
    QString m_initialDown;
    QString m_initialNormal;
    CaptionBox* m_captions;
};

// A tree item that knows whether the actions box gave it children.
class TreeWidgetItem : public QTreeWidgetItem {
public:
    TreeWidgetItem(QTreeWidget* parent, int type) : QTreeWidgetItem(parent, type) {}
    TreeWidgetItem(QTreeWidgetItem* parent, int type) : QTreeWidgetItem(parent, type) {}
    ~TreeWidgetItem() override;

    void AddChild(QTreeWidgetItem* child);
    bool HasChildren() const { return m_hasChildren; }

private:
    bool m_hasChildren = false;
};

class AddActionsGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit AddActionsGroupBox(QWidget* parent = nullptr);
    QComboBox* GetTriggerBox() const { return m_trigger; }
    QComboBox* GetActionBox() const { return m_action; }
    QPushButton* GetAddButton() const { return m_add; }

signals:
    void NewActionHasToBeAdded(QString trigger, QString action, quint32 type);

public slots:
    void PrepareActionsForAdding();

private:
    QComboBox* m_trigger;
    QComboBox* m_action;
    QPushButton* m_add;
};

class ActionsGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit ActionsGroupBox(QWidget* parent = nullptr);

    int GetWidth() const;
    TreeWidget* GetTree() const { return m_tree; }
    QTreeWidgetItem* GetCurrentEntry() const { return m_current; }
    ResetFormsDialog* GetResetFormsDialog() const { return m_resetDialog; }
    QPushButton* GetUpButton() const { return m_up; }
    QPushButton* GetDownButton() const { return m_down; }

public slots:
    void AddNewActionToTree(QString trigger, QString action, quint32 type);
    void UpdateButtonStates(QTreeWidgetItem*, QTreeWidgetItem*) {}
    void DeleteActionFromTree() {}
    void MoveUpThroughThree();
    void MoveDownThroughThree();
    void ItemClicked(QTreeWidgetItem* item, int column);

private:
    // Moves the current action among its siblings; a trigger, or nothing
    // current, stays.
    void MoveCurrent(int step);

    TreeWidget* m_tree;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_edit;
    QPushButton* m_delete;
    ResetFormsDialog* m_resetDialog;
    QTreeWidgetItem* m_current = nullptr;
};

class ButtonFormFieldActionsTab : public QWidget {
    Q_OBJECT
public:
    explicit ButtonFormFieldActionsTab(QWidget* parent = nullptr);
    AddActionsGroupBox* GetAddBox() const { return m_addBox; }
    ActionsGroupBox* GetActionsBox() const { return m_actionsBox; }

private:
    AddActionsGroupBox* m_addBox;
    ActionsGroupBox* m_actionsBox;
};

class GoToPageButtonActionDialog : public QDialog {
    Q_OBJECT
public:
    class GoToPageGroupBox : public QGroupBox {
    public:
        explicit GoToPageGroupBox(QWidget* parent = nullptr);
        void SetPageNumber(unsigned int count);
        QLabel* GetCountLabel() const { return m_countLabel; }
        QLineEdit* GetPageEdit() const { return m_page; }

    private:
        unsigned int m_count = 0;
        QLabel* m_countLabel;
        QLineEdit* m_page;
    };

    explicit GoToPageButtonActionDialog(QWidget* parent = nullptr);
    void SetPageNumber(unsigned int count) { m_box->SetPageNumber(count); }
    GoToPageGroupBox* GetGroupBox() const { return m_box; }

private:
    GoToPageGroupBox* m_box;
};

class EditUrlButtonActionDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditUrlButtonActionDialog(QWidget* parent = nullptr);
    QString GetUrl() const;
    QComboBox* GetUrlBox() const { return m_urls; }

private:
    QComboBox* m_urls;
};

} // namespace KWB
} // namespace Corvanta
