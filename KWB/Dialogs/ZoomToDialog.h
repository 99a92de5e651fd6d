#pragma once
// "Zoom To": asks for a magnification in a zoom box whose own Return
// handling is off, so nothing is applied before acceptance. The caller
// fills the box's text before exec() and reads it afterwards through
// GetComboBox(). User-interface thread only.

#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class ZoomComboBox;

class ZoomToDialog : public Dialog {
    Q_OBJECT

public:
    explicit ZoomToDialog(QWidget* parent = nullptr);
    ~ZoomToDialog() override;

    ZoomComboBox* GetComboBox() const { return m_zoom; }

private:
    ZoomComboBox* m_zoom;
};

} // namespace KWB
} // namespace Corvanta
