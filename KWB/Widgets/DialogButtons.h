#pragma once
// The four buttons of the application's dialogs: push buttons of the kit
// (PushButton.h) in hyphen naming with text of scaled 11 pixels, dark grey
// text (mid grey while disabled) and a fixed size of scaled 100 × 26 that
// layouts cannot change. The primary convert button draws
// ":/Images/Dialog/PrimaryButton-*.svg"; the other three the standard
// button, ":/Images/Dialog/StandardButton-*.svg".

#include "KWB/Widgets/PushButton.h"

namespace Corvanta {
namespace KWB {

// The shared construction of the four; not used on its own.
class DialogButton : public PushButton {
    Q_OBJECT

protected:
    DialogButton(const QString& imageName, const QString& text, QWidget* parent);
};

class ConvertPrimaryButton : public DialogButton {
    Q_OBJECT

public:
    explicit ConvertPrimaryButton(const QString& text, QWidget* parent = nullptr);
};

class ConvertSecondaryButton : public DialogButton {
    Q_OBJECT

public:
    explicit ConvertSecondaryButton(const QString& text, QWidget* parent = nullptr);
};

class StandardButton : public DialogButton {
    Q_OBJECT

public:
    explicit StandardButton(const QString& text, QWidget* parent = nullptr);
};

class FooterButton : public DialogButton {
    Q_OBJECT

public:
    explicit FooterButton(const QString& text, QWidget* parent = nullptr);
};

} // namespace KWB
} // namespace Corvanta
