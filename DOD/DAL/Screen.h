#pragma once
// The typed screen annotation: the region of a page where a media rendition
// plays. Its title (/T), its action (/A, typically a rendition action), its
// border (/BS, with /Border as fall-back) and a generated normal appearance:
// a rectangle stroked along the inside of /Rect in the colour of /C (gray,
// RGB or CMYK), with the border's width and dash.
//
// No PDF defaults are supplied beyond what the methods say. Every operation
// checks first that the object still has its dictionary
// (ERR_OBJECT_NOT_FOUND).

#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/DAL/Action.h"
#include "DOD/DAL/Annotation.h"

#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Screen : public Annotation {
public:
    using Ptr = std::shared_ptr<Screen>;

    // The base's checks; a dictionary without /P belongs to the given page.
    Screen(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Screen() override;

    // /T; empty when absent. The setter keeps an existing /T object and
    // leaves /M alone.
    Util::U16String GetTitle() const;
    void SetTitle(const Util::U16String& title);
    // /A through Action::Create; empty when absent. The setter stamps /M and
    // stores the action's new dictionary; an empty action removes /A (and
    // changes nothing when there is none).
    Action::Ptr GetAction() const;
    void SetAction(Action::Ptr action);
    // /BS /W when there is /BS, else the /Border width.
    double GetBorderLineWidth();
    using Annotation::GetBorderLineWidth;
    // Refuses a negative width (ERR_WRONG_PARAM); a zero width drops /AP.
    // Creates /BS when absent; /BS /W and the /Border width become `width`.
    // The border setters draw the screen's look (see SaveAppearanceStream)
    // again when it had one, so it shows the new border.
    void SetBorderLineWidth(double width) override;
    // /BS /S; solid without /BS. The setter refuses a style above underline
    // (ERR_WRONG_PARAM), creates /BS when absent and copies the /Border dash
    // array into /BS /D.
    ADP::Dictionary_BorderStyle::S GetBorderStyle() const;
    void SetBorderStyle(ADP::Dictionary_BorderStyle::S style);
    // /BS /D, else the /Border dash array, else [1 0]; phase 0. The setter
    // refuses a phase other than 0 (ERR_WRONG_FORMAT), drops /AP, writes
    // /BS /D and the /Border dash array and draws the screen's look again
    // when it had one.
    LineDashPattern GetLineDashPattern() const;
    void SetLineDashPattern(const LineDashPattern& pattern);
    // The stroke colour of the normal appearance (the first G, RG or K),
    // converted; the colour of /C when there is no appearance form or it
    // sets no stroke colour.
    std::vector<double> GetLineColor(ColorModel model, ColorSpace space) const;
    // Writes a new normal appearance (see above) as /AP /N, deleting an old
    // indirect /N form. Nothing is written for a zero border width.
    void SaveAppearanceStream();

private:
    ADP::Dictionary_BorderStylePtr EditScreenBorderStyle();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
