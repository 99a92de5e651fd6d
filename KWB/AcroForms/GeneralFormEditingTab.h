#pragma once
// The "General" page of the form-field properties dialog: name, tool tip,
// visibility, read-only and required flags; the orientation is shown only.
// SetInitialValues remembers what it shows; CheckForChange reports what the
// user changed against that.
#include <QGroupBox>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Corvanta {
namespace KWB {

class PropertiesGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit PropertiesGroupBox(QWidget* parent = nullptr);

    QComboBox* GetVisibilityBox() const { return m_visibility; }
    QComboBox* GetOrientationBox() const { return m_orientation; }
    QCheckBox* GetReadOnlyBox() const { return m_readOnly; }
    QCheckBox* GetRequiredBox() const { return m_required; }

private:
    QComboBox* m_visibility;
    QComboBox* m_orientation;
    QCheckBox* m_readOnly;
    QCheckBox* m_required;
};

class GeneralFormEditingTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralFormEditingTab(QWidget* parent = nullptr);
    ~GeneralFormEditingTab() override;

    // `visibility` true: the field is hidden.
    void SetInitialValues(bool readOnly, bool required, bool visibility, QString name, QString toolTip,
                          QString orientation);
    void CheckForChange(QMap<QString, QVariant>& changes);

    QLineEdit* GetNameEdit() const { return m_nameEdit; }
    QLineEdit* GetToolTipEdit() const { return m_toolTipEdit; }
    PropertiesGroupBox* GetPropertiesBox() const { return m_properties; }

private:
    bool m_readOnly = false;
    bool m_required = false;
    bool m_visibility = true;
    QString m_name;
    QString m_toolTip;
    QString m_orientation;
    QLineEdit* m_nameEdit;
    QLineEdit* m_toolTipEdit;
    QLabel* m_nameLabel;
    QLabel* m_toolTipLabel;
    PropertiesGroupBox* m_properties;
};

} // namespace KWB
} // namespace Corvanta
