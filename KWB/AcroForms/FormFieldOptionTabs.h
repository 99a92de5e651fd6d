/*
 * Declares the option pages and their helper widgets, which hold a set of starting values next to
 * the live widgets that the user edits. The caller fills a page through SetInitialValues, lets the
 * user work, then collects differences in a map through CheckForChange. The getters hand out
 * pointers to the page's own widgets, which live as long as the page does.
 */
#pragma once
// The "Options" pages of check boxes, radio buttons and text fields in the
// form-field properties dialog. Each remembers the values SetInitialValues
// shows and CheckForChange reports the options the user changed.
#include <QGroupBox>
#include <QMap>
#include <QString>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

// The header uses these types through pointers alone, so their full Qt headers stay in the source
// file.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Corvanta {
namespace KWB {

// An explanation in a box; the label is centred in it.
class CheckFormFieldGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit CheckFormFieldGroupBox(QWidget* parent = nullptr);
    // The label belongs to the box; callers must not delete it.
    QLabel* GetLabel() const { return m_label; }

private:
    QLabel* m_label;
};

class RadioFormFieldGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioFormFieldGroupBox(QWidget* parent = nullptr);
    QLabel* GetLabel() const { return m_label; }

private:
    QLabel* m_label;
};

class CheckFormFieldOptionTab : public QWidget {
    Q_OBJECT
public:
    explicit CheckFormFieldOptionTab(QWidget* parent = nullptr);
    ~CheckFormFieldOptionTab() override;

    void SetInitialValues(bool checked, QString exportedValue);
    // Adds to the map without clearing it; an unchanged option leaves no key.
    void CheckForChange(QMap<QString, QVariant>& changes);

    QLineEdit* GetExportedValueEdit() const { return m_exportedValue; }
    QCheckBox* GetCheckedBox() const { return m_checked; }

private:
    bool m_initialChecked = false;
    QString m_initialExportedValue;
    QLineEdit* m_exportedValue;
    QCheckBox* m_checked;
};

class RadioFormFieldOptionTab : public QWidget {
    Q_OBJECT
public:
    explicit RadioFormFieldOptionTab(QWidget* parent = nullptr);
    ~RadioFormFieldOptionTab() override;

    void SetInitialValues(bool checked, bool unison, bool noToggleOff);
    void CheckForChange(QMap<QString, QVariant>& changes);

    QCheckBox* GetCheckedBox() const { return m_checked; }
    QCheckBox* GetUnisonBox() const { return m_unison; }
    QCheckBox* GetNoToggleOffBox() const { return m_noToggleOff; }

private:
    bool m_initialChecked = false;
    bool m_initialUnison = false;
    // Starts as true while the box starts unticked, so CheckForChange before SetInitialValues
    // would insert RadioNoToggleOff as false.
    bool m_initialNoToggleOff = true;
    QCheckBox* m_checked;
    QCheckBox* m_unison;
    QCheckBox* m_noToggleOff;
};

// The default-value editor. A single-line field's value takes no line
// break: Return and keypad Enter are dropped unless the editor is
// multi-line.
class TextOptionTabTextWidget : public QTextEdit {
    Q_OBJECT
public:
    explicit TextOptionTabTextWidget(QWidget* parent = nullptr);
    ~TextOptionTabTextWidget() override;

    void SetMultiline(bool multiline);
    bool IsMultiline() const { return m_multiline; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Decides whether keyPressEvent passes Return on and must agree with the wrap mode, so
    // SetMultiline is the one place that changes both.
    bool m_multiline = false;
};

class TextFormFieldOptionsTab : public QWidget {
    Q_OBJECT
public:
    explicit TextFormFieldOptionsTab(QWidget* parent = nullptr);
    ~TextFormFieldOptionsTab() override;

    void SetInitialValues(bool multiline, bool scroll, bool limitCharacters, bool password, int limit, QString text);
    void CheckForChange(QMap<QString, QVariant>& changes);

    QComboBox* GetAlignmentBox() const { return m_alignment; }
    TextOptionTabTextWidget* GetDefaultValueEditor() const { return m_defaultValue; }
    QCheckBox* GetMultilineBox() const { return m_multiline; }
    QCheckBox* GetScrollBox() const { return m_scroll; }
    QCheckBox* GetLimitBox() const { return m_limit; }
    QCheckBox* GetPasswordBox() const { return m_password; }
    QLineEdit* GetCountEdit() const { return m_count; }

public slots:
    // Switches the page as a whole; the boxes keep their own enabled states underneath.
    void EnableAllWidgets(bool enable);
    // Connected to the multi-line box; calling it directly changes the dependent widgets but not
    // that box.
    void MultilineToggled(bool on);
    void PasswordToggled(bool on);
    void ScrollLongTextToggled(bool on);

private:
    // Starting values as last given to SetInitialValues; the user's edits stay in the widgets.
    bool m_initialMultiline = false;
    bool m_initialScroll = false;
    bool m_initialLimit = false;
    bool m_initialPassword = false;
    qint64 m_initialCount = 0;
    QString m_initialText;
    // Created in the constructor with the page as parent, so Qt deletes them with it.
    QComboBox* m_alignment;
    TextOptionTabTextWidget* m_defaultValue;
    QCheckBox* m_multiline;
    QCheckBox* m_scroll;
    QCheckBox* m_limit;
    QCheckBox* m_password;
    QLineEdit* m_count;
};

} // namespace KWB
} // namespace Corvanta
