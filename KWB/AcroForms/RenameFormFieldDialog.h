#pragma once
// The small yellow panel that renames a form field in place and marks it as
// required, carried into the view's scene by RenameDialogProxyWidget; the
// "All Properties" link (LinkLabel) looks like a hyperlink and opens
// nothing. The panel only remembers the values it was given and tells what
// changed.

#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace Corvanta {
namespace KWB {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    // Shows the text underlined.
    void SetText(QString text);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class RenameFormFieldDialog : public QWidget {
    Q_OBJECT
public:
    explicit RenameFormFieldDialog(QWidget* parent = nullptr);

    // The name before editing, shown selected so that typing replaces it.
    void SetName(QString name);
    QString GetName() const;
    bool IsRenamed() const;
    void SetRequired(bool required);
    bool IsRequiredField() const;
    bool IsRequirementChanged() const;
    bool ChangeMade() const;
    void SetEditingFocus();
    QLineEdit* GetNameEdit() const { return m_nameEdit; }
    QCheckBox* GetRequiredBox() const { return m_requiredBox; }
    LinkLabel* GetLink() const { return m_link; }

public slots:
    void DeselectLabelText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void enterEvent(QEvent*) override {}
    void leaveEvent(QEvent*) override {}

private:
    bool m_requiredBefore = false;
    QString m_nameBefore;
    QLabel* m_label = nullptr;
    LinkLabel* m_link = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QCheckBox* m_requiredBox = nullptr;
};

class RenameDialogProxyWidget : public QGraphicsProxyWidget {
    Q_OBJECT
public:
    explicit RenameDialogProxyWidget(QGraphicsItem* parent = nullptr);

    // The proxy owns the panel from then on.
    void SetRenameDialog(RenameFormFieldDialog* dialog);
    RenameFormFieldDialog* GetRenameDialog() const { return m_dialog; }
    void SetEditingFocus();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    RenameFormFieldDialog* m_dialog = nullptr;
};

} // namespace KWB
} // namespace Corvanta
