#pragma once
// What the extract, insert-blank-page and split dialogs share: plain Qt
// widgets that lay themselves out by their widget rectangles, an OK and a
// Cancel button of 122 x 33 pixels in a button box, a main layout of fixed
// size ending with spacing 10 and the button row, and the page-number checks
// of the two dialogs that take page numbers.

#include <QString>
#include <QWidget>

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace Corvanta {
namespace KWB {

// Marks `widget` to lay out by its widget rectangle and returns it.
template <typename Widget> Widget* LaidOutByRect(Widget* widget)
{
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    return widget;
}

struct PlainButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QDialogButtonBox* box;
};

PlainButtons MakePlainButtons(QDialog* dialog);
// The main layout, fixed at its size, set on the dialog.
QVBoxLayout* MakePlainMainLayout(QDialog* dialog);
// Spacing 10 and a row holding `leading` (may be null) and the button box.
void FinishPlainLayout(QVBoxLayout* layout, QHBoxLayout* leading, QDialogButtonBox* box);

// A page number typed into an edit: true with the number when the text is
// an unsigned decimal number.
bool ReadPageNumber(const QLineEdit* edit, unsigned int& number);
// "there is no page numbered '%1' in this document".
QString NoSuchPageMessage(const QString& page);

} // namespace KWB
} // namespace Corvanta
