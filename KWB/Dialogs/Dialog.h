#pragma once
// The base of the application's dialogs: a light grey body (RGB 223, 223,
// 223) over a darker footer band (RGB 192, 192, 192, scaled 46 pixels high)
// that holds, left to right, an optional help button, an optional widget of
// the dialog, a stretch and up to four footer buttons. The window icon is
// the application's.
//
// A derived dialog adds its content to GetMainLayout() (margins and spacing
// scaled 10), creates its footer buttons and ends its constructor with
// FinishLayout, which installs the layout and fixes the dialog at its size
// hint. The help button exists only for a dialog built with a non-empty
// help page; a click opens that page of the help (HelpFile.h).
// User-interface thread only.

#include <QDialog>
#include <QString>

#include "KWB/Widgets/ImageButton.h"

class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class FooterButton;

class Dialog : public QDialog {
    Q_OBJECT

public:
    class HelpButton;

    // helpPage: a file name of the help ("Edit-Pages-Resize.htm"), or null
    // for a dialog without help.
    explicit Dialog(const char* helpPage, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Dialog() override;

    // Completes the layout; every argument may be null. Called once.
    void FinishLayout(QWidget* leftWidget = nullptr, FooterButton* button1 = nullptr, FooterButton* button2 = nullptr,
                      FooterButton* button3 = nullptr, FooterButton* button4 = nullptr);

    QVBoxLayout* GetMainLayout() const { return m_mainLayout; }
    const QString& GetHelpPage() const { return m_helpPage; }

public slots:
    void OnHelpButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

    QVBoxLayout* m_mainLayout;

private:
    QString m_helpPage;
};

// The help button of the footer: ":/Images/Dialog/HelpButton-*.svg",
// scaled 26 × 26, no keyboard focus.
class Dialog::HelpButton : public ImageButton {
    Q_OBJECT

public:
    explicit HelpButton(QWidget* parent = nullptr);
    ~HelpButton() override;
};

} // namespace KWB
} // namespace Corvanta
