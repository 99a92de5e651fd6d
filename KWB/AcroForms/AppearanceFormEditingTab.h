#pragma once
// The "Appearance" page of the form-field properties dialog: the field's
// appearance template, text size and text colour, and the colour swatch
// that opens the standard colour dialog.
#include "KWB/AcroForms/Model/AcroFormField.h"

#include <QColor>
#include <QGroupBox>
#include <QMap>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLabel;

namespace Corvanta {
namespace KWB {

// The coloured square inside a ColorButton; it never takes the focus and
// passes its presses and releases on to the button.
class ColorButtonContent : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButtonContent(QWidget* parent = nullptr);

    void SetColor(QColor color);
    QColor GetColor() const { return m_color; }
    void SetPressState(bool pressed);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_color = QColor(255, 255, 255, 255);
};

class ColorButton : public QWidget {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr);

    void SetColor(QColor color);
    QColor GetColor() const;
    ColorButtonContent* GetContent() const { return m_content; }
    bool IsHovered() const { return m_hovered; }
    bool HasFocusFrame() const { return m_focusFrame; }

signals:
    void ColorHasToBeChanged(QColor color);
    void Clicked();

public slots:
    void ShowColorDialog();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ColorButtonContent* m_content;
    bool m_hovered = false;
    bool m_focusFrame = false;
};

class TemplatesGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TemplatesGroupBox(QWidget* parent = nullptr);
    QComboBox* GetTemplatesBox() const { return m_templates; }
    QLabel* GetLabel() const { return m_label; }

private:
    QComboBox* m_templates;
    QLabel* m_label;
};

class TextGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TextGroupBox(QWidget* parent = nullptr);
    QComboBox* GetSizeBox() const { return m_size; }
    ColorButton* GetColorButton() const { return m_color; }
    QLabel* GetLabel() const { return m_label; }

private:
    QComboBox* m_size;
    ColorButton* m_color;
    QLabel* m_label;
};

class AppearanceFormEditingTab : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceFormEditingTab(QWidget* parent = nullptr);
    ~AppearanceFormEditingTab() override;

    void SetInitialValues(AcroFormField::GraphicsTemplates graphicsTemplate, double size, QColor color);
    // "GraphicsTemplates", "TextSize" and "TextColor" where they differ
    // from the initial values. A size is reported only as "Auto" or as a
    // finite number above 0 and at most 1,000 points: a field cannot take
    // any other, and keeps its size.
    void CheckForChange(QMap<QString, QVariant>& changes);

    static QString GetAppTemplateAsString(AcroFormField::GraphicsTemplates graphicsTemplate);
    static QString GetTextSizeAsString(double size);

    TemplatesGroupBox* GetTemplatesGroupBox() const { return m_templates; }
    TextGroupBox* GetTextGroupBox() const { return m_text; }

signals:
    void DodGraphicsTemplateApplied(bool applied);

public slots:
    void CheckGraphicsTemplate(int graphicsTemplate);

private:
    // A page never initialised compares against "Light Gray", "Auto" and
    // black.
    AcroFormField::GraphicsTemplates m_initialTemplate = AcroFormField::LightGray;
    AcroFormField::GraphicsTemplates m_currentTemplate = AcroFormField::LightGray;
    double m_initialSize = 0;
    QColor m_initialColor = QColor(0, 0, 0);
    TextGroupBox* m_text;
    TemplatesGroupBox* m_templates;
};

} // namespace KWB
} // namespace Corvanta
