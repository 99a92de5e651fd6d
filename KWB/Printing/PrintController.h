#pragma once
// Printing of the current document.
//
// Placeholder: Print and PageSetup write one log line each and show no
// dialog; the printing issue fills the class in place. GUI thread only.

#include <QObject>

namespace Corvanta {
namespace KWB {

class MainDocView;

class PrintController : public QObject {
    Q_OBJECT

public:
    explicit PrintController(QObject* parent = nullptr);
    ~PrintController() override;

    void Print(MainDocView* view);
    void PageSetup(MainDocView* view);
};

} // namespace KWB
} // namespace Corvanta
