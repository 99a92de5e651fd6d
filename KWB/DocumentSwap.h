#pragma once
// The interface of every object that follows the current document tab: the
// action registry, the main window, the menu bar and its signal mapper, the
// footer tool bar with its zoom box, page-number entry and page-count label,
// the preview panel and the custom spreadsheet panel. The main controller
// calls DocumentChange on the registry, the main window and the menu bar's
// signal mapper whenever the current tab changes; the main window passes it
// on to its tool bars and panels. Either view may be null (no previous tab,
// or no tab left).
//
// Objects are never deleted through this interface, so it has no virtual
// destructor; the protected one keeps anyone from trying.

namespace Corvanta {
namespace KWB {

class MainDocView;

class DocumentSwap {
public:
    virtual void DocumentChange(MainDocView* previous, MainDocView* current) = 0;

protected:
    DocumentSwap() = default;
    DocumentSwap(const DocumentSwap&) = default;
    DocumentSwap& operator=(const DocumentSwap&) = default;
    ~DocumentSwap() = default;
};

} // namespace KWB
} // namespace Corvanta
