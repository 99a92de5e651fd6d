#include "KWB/Annotations/Dialogs/BasicColorPickDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_BasicColorPickDialog.h"

#include <QColorDialog>

namespace Corvanta {

namespace {

// The colours of buttons 1 to 10 (Qt's global colours).
const QColor& StandardColor(int button)
{
    static const QColor colors[10] = {QColor(Qt::red),  QColor(Qt::black),     QColor(Qt::white), QColor(Qt::darkCyan),
                                      QColor(Qt::gray), QColor(Qt::lightGray), QColor(Qt::green), QColor(Qt::blue),
                                      QColor(Qt::cyan), QColor(Qt::magenta)};
    return colors[button - 1];
}

} // namespace

BasicColorPickDialog::BasicColorPickDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_BasicColorPickDialog)
{
    m_ui->setupUi(this);
    QPushButton* const buttons[10] = {m_ui->m_standardColor1, m_ui->m_standardColor2, m_ui->m_standardColor3,
                                      m_ui->m_standardColor4, m_ui->m_standardColor5, m_ui->m_standardColor6,
                                      m_ui->m_standardColor7, m_ui->m_standardColor8, m_ui->m_standardColor9,
                                      m_ui->m_standardColor10};
    void (BasicColorPickDialog::*const handlers[10])() = {
        &BasicColorPickDialog::Button1Clicked, &BasicColorPickDialog::Button2Clicked,
        &BasicColorPickDialog::Button3Clicked, &BasicColorPickDialog::Button4Clicked,
        &BasicColorPickDialog::Button5Clicked, &BasicColorPickDialog::Button6Clicked,
        &BasicColorPickDialog::Button7Clicked, &BasicColorPickDialog::Button8Clicked,
        &BasicColorPickDialog::Button9Clicked, &BasicColorPickDialog::Button10Clicked};
    for (int i = 0; i < 10; ++i) {
        buttons[i]->setIcon(KWB::OptionsDialogKit::ColorIcon(StandardColor(i + 1)));
        connect(buttons[i], &QPushButton::clicked, this, handlers[i]);
    }
    m_ui->m_noColorButton->setIcon(KWB::OptionsDialogKit::ColorIcon(QColor(0, 0, 0, 0)));
    m_ui->m_noColorButton->setText(QStringLiteral("No Color"));
    connect(m_ui->m_noColorButton, &QPushButton::clicked, this, &BasicColorPickDialog::ButtonNoColorClicked);
    connect(m_ui->m_openColorPickButton, &QPushButton::clicked, this, &BasicColorPickDialog::ShowColorPickDialog);
}

BasicColorPickDialog::~BasicColorPickDialog()
{
    delete m_ui;
}

void BasicColorPickDialog::SetCurrentColor(const QColor& color)
{
    m_selectedColor = color;
}

void BasicColorPickDialog::Button1Clicked()
{
    m_selectedColor = StandardColor(1);
}
void BasicColorPickDialog::Button2Clicked()
{
    m_selectedColor = StandardColor(2);
}
void BasicColorPickDialog::Button3Clicked()
{
    m_selectedColor = StandardColor(3);
}
void BasicColorPickDialog::Button4Clicked()
{
    m_selectedColor = StandardColor(4);
}
void BasicColorPickDialog::Button5Clicked()
{
    m_selectedColor = StandardColor(5);
}
void BasicColorPickDialog::Button6Clicked()
{
    m_selectedColor = StandardColor(6);
}
void BasicColorPickDialog::Button7Clicked()
{
    m_selectedColor = StandardColor(7);
}
void BasicColorPickDialog::Button8Clicked()
{
    m_selectedColor = StandardColor(8);
}
void BasicColorPickDialog::Button9Clicked()
{
    m_selectedColor = StandardColor(9);
}
void BasicColorPickDialog::Button10Clicked()
{
    m_selectedColor = StandardColor(10);
}

void BasicColorPickDialog::ButtonNoColorClicked()
{
    m_selectedColor = QColor(0, 0, 0, 0);
}

void BasicColorPickDialog::ShowColorPickDialog()
{
    QColorDialog colorDialog(this);
    colorDialog.setCurrentColor(m_selectedColor);
    hide();
    if (colorDialog.exec() == QDialog::Accepted) {
        m_selectedColor = colorDialog.selectedColor();
        accept();
    }
}

} // namespace Corvanta
