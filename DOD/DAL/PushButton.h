#pragma once
// A push button (/FT /Btn with the Pushbutton bit of /Ff): a field without
// a value that carries an action (the widget's /A), a normal and a down
// caption, and a normal and a down appearance.
//
// The captions live where PDF puts them, in the widget's /MK (/CA and
// /AC; for a button made here field and widget are one dictionary). A
// widget without /MK or without a caption shows the empty caption, and
// setting a caption makes what is missing.
//
// A button made here looks like a box of its template gray with a bevel:
// raised in the normal appearance (light band top left), sunken in the down
// appearance (dark band top left), the caption centred in both and broken
// into lines only at line feeds. A button of another producer, drawn anew,
// gets its background and border from /MK (no colour: nothing painted; the
// down appearance shows the background inverted) in streams of its own,
// never in streams it may share with other widgets. Both appearances are
// built before either is stored, so a failure leaves both as they were.
//
// The library only describes the action: nothing here follows, opens,
// submits or runs it. Callers hold the document lock around every call.

#include "DOD/DAL/Action.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

class PushButton : public FormField {
public:
    using Ptr = std::shared_ptr<PushButton>;

    // A new button merged with its widget at `rect` on the page, with empty
    // captions and both appearances drawn. ERR_WRONG_PARAM for a name
    // holding a period.
    PushButton(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name, const RectangleDoubles& rect);
    // An existing field and widget; nothing is written.
    PushButton(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget);
    ~PushButton() override;

    // A push button has no value: nothing to reset.
    void Reset();

    // ReadOnly, Required, Invisible, Locked; ERR_WRONG_PARAM (extra: the
    // flag) for another. No appearance changes.
    bool GetFlag(Flag flag) const;
    void SetFlag(Flag flag, bool on);

    // The widget's /A; empty without one. The errors of Action::Create pass
    // through.
    Action::Ptr GetAction() const;
    // Stores the action's dictionary as /A; an empty action removes /A.
    void SetAction(Action::ConstPtr action);

    // /CA and /AC of the widget's /MK; empty when either is missing.
    // ERR_OBJECT_NOT_FOUND without field or widget.
    Util::U16String GetNormalCaption() const;
    Util::U16String GetDownCaption() const;
    // Writes the caption (also an unchanged one) and draws both appearances
    // anew. ERR_OBJECT_NOT_FOUND without field or widget.
    void SetNormalCaption(const Util::U16String& caption);
    void SetDownCaption(const Util::U16String& caption);

    // The /N and /D streams of a button made here, where missing; an /AP
    // for a widget without one.
    void AllocateAP() override;
    // Draws the down and the normal appearance. ERR_OBJECT_NOT_FOUND
    // without field, widget or /Rect, and for a button made here without
    // /AP, /N or /D; the type setter's errors (a box too small) pass
    // through. A button made here has /MK /I and /IX point at its /N and /D.
    void RegenerateAP() override;
    // The normal appearance RegenerateAP would store, built without writing
    // it, for a reader that draws the widget. False for a button without a
    // normal caption (it shows nothing to read) and for one whose stored
    // appearance shows its /MK icon (the picture stays the button's own).
    bool GenerateNormalAppearance(Std::String& content, ADP::Dictionary_ResourcePtr& resources) const override;
    // Draws the widget into `pixels`, the box x1..x2, y1..y2 of the
    // widget's own space (0 0 width height) mapped onto them: a button made
    // here from its /N (normal, rollover) or /D (down) stream, nothing for
    // another appearance value; another producer's from its stored stream,
    // else its /MK /I, else the look built from /MK, else nothing.
    void Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                std::int32_t rotation, Rendering::RenderingOptions options) const override;

private:
    Util::U16String CaptionOf(ADP::TextStringPtr ADP::Dictionary_AppearanceCharacteristics::*entry,
                              const char* function, unsigned line) const;
    void SetCaptionOf(ADP::TextStringPtr ADP::Dictionary_AppearanceCharacteristics::*entry,
                      const Util::U16String& caption, const char* function, unsigned line);
    // The caption's text block: centred in the box, lines only at line
    // feeds, in the /DA font (its codes), size and colour.
    Std::String CaptionBlock(const Util::U16String& caption, double width, double height) const;
    // The content of the normal (down) appearance: the bevelled template
    // box of a button made here, else the look built from /MK.
    Std::String BuildContent(bool down, const Util::U16String& caption, double width, double height) const;
    // The widget's /MK, made when missing, taken for writing (a direct one
    // through the widget).
    ADP::Dictionary_AppearanceCharacteristicsPtr WritableMK();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
