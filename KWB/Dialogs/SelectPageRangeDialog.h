#pragma once
// "Select Page Range": asks for a page-range text such as "4-9, 11, 14-19";
// GetUserInput() hands it back unparsed, the caller parses and reports a bad
// range itself. User-interface thread only.

#include "KWB/Dialogs/Dialog.h"

#include <QString>

namespace Corvanta {
namespace KWB {

class LineEdit;

class SelectPageRangeDialog : public Dialog {
    Q_OBJECT

public:
    explicit SelectPageRangeDialog(QWidget* parent = nullptr);
    ~SelectPageRangeDialog() override;

    QString GetUserInput() const;

private:
    LineEdit* m_range;
};

} // namespace KWB
} // namespace Corvanta
