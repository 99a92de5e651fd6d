#pragma once
// A text field (/FT /Tx): its value and default value, maximum length,
// flags, the generated normal appearance and the drawing of its widget.
//
// The value is kept as the document's options say: with DirectFieldValues
// the field's /V is written and the appearances of all its widgets
// generated at once; without,
// the value waits in the core's pending values, which GetText and Render
// read first.
//
// Text reaches the appearance in the character codes of the /DA font (a
// character the font cannot show becomes "?"); in a multi-line field a line
// feed, a carriage return or both end a line and long lines wrap between
// words, also in a composite font; a password shows one
// asterisk per character; /MaxLen cuts between characters; the text is
// aligned as /Q says; a comb field shows each character in a cell of its
// own. A widget turned by /MK /R shows its text turned with it. The appearance of a widget made here is drawn in its
// template gray with a black frame; a widget of another producer keeps its
// /MK colours (no /BG: no background, no /BC: no frame) and, when it is
// regenerated, gets a stream of its own instead of rewriting one it may
// share with other widgets. Render draws another producer's stored
// appearance as long as it shows the value the field holds.

#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

class Text : public FormField {
public:
    using Ptr = std::shared_ptr<Text>;

    // A new field merged with its widget at `rect` on the page.
    // ERR_WRONG_PARAM for a name holding a period.
    Text(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name, const RectangleDoubles& rect);
    // An existing field and widget.
    Text(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget);
    ~Text() override;

    Util::U16String GetText() const;
    void SetText(const Util::U16String& text);
    // /MaxLen from the widget up; 0 for no limit.
    std::uint32_t GetMaxLength() const;
    void SetMaxLength(std::uint32_t length);
    Util::U16String GetDefaultText() const;
    void SetDefaultText(const Util::U16String& text);
    void Reset();

    // ReadOnly, Required, Invisible, Locked, DoNotSpellCheck, Multiline,
    // Password, FileSelect, DoNotScroll; ERR_WRONG_PARAM (extra: the flag)
    // for another.
    bool GetFlag(Flag flag) const;
    void SetFlag(Flag flag, bool on);

    void AllocateAP() override;
    void RegenerateAP() override;
    // The appearance RegenerateAP would store, built without writing it.
    bool GenerateNormalAppearance(Std::String& content, ADP::Dictionary_ResourcePtr& resources) const override;
    // Draws the widget into `pixels`, the box x1..x2, y1..y2 of the
    // widget's own space (0 0 width height) mapped onto it.
    void Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                std::int32_t rotation, Rendering::RenderingOptions options) const override;

private:
    // The appearance content of `value` (or the library's template look)
    // for a box of `width` by `height`.
    Std::String BuildContent(const Util::U16String& value, bool ownLook, double width, double height) const;
    std::uint32_t MaxLengthOf() const;
    // The cells of a comb field: /MaxLen when the comb flag is set and the
    // multi-line, password and file flags are not; else 0.
    std::uint32_t CombCells() const;
    // The text block of a comb field: the box less a frame line of 1 cut
    // into `cells` equal cells, each character centred in its own, the
    // first where /Q puts it (left: the first cell; centred: half the
    // missing characters' cells in; right: all of them in).
    Std::String CombBlock(const Util::U16String& value, std::uint32_t cells, double width, double height) const;
    // Another producer's comb field with a frame colour (/MK /BC): the
    // lines between its cells, in that colour at the frame's width, as
    // readers draw them.
    Std::String CombDividers(std::uint32_t cells, double width, double height) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
