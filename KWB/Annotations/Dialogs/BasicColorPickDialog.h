#pragma once
// The small colour choice every annotation options dialog opens from its
// colour button: ten colour buttons, "No Color" (the fully transparent
// colour) and "Choose color...", which runs the platform colour dialog.
//
// The dialog keeps one colour: SetCurrentColor presets it (it is also where
// the platform dialog starts), every colour button overwrites it and accepts
// the dialog, SelectedColor reads it. A rejected dialog (Escape, the close
// button, a cancelled platform dialog) keeps what was preset. Callers read
// SelectedColor only after exec returned 1. GUI thread only.

#include <QColor>
#include <QDialog>

namespace Corvanta {

class Ui_BasicColorPickDialog;

class BasicColorPickDialog : public QDialog {
    Q_OBJECT

public:
    explicit BasicColorPickDialog(QWidget* parent = nullptr);
    ~BasicColorPickDialog() override;

    void SetCurrentColor(const QColor& color);
    QColor SelectedColor() const { return m_selectedColor; }

public slots:
    void Button1Clicked();
    void Button2Clicked();
    void Button3Clicked();
    void Button4Clicked();
    void Button5Clicked();
    void Button6Clicked();
    void Button7Clicked();
    void Button8Clicked();
    void Button9Clicked();
    void Button10Clicked();
    void ButtonNoColorClicked();
    // Hides this dialog (its own run ends when control returns to it) and
    // runs the platform colour dialog; its colour, when accepted, becomes
    // the selected one and this dialog is accepted.
    void ShowColorPickDialog();

private:
    Ui_BasicColorPickDialog* m_ui;
    QColor m_selectedColor;
};

} // namespace Corvanta
