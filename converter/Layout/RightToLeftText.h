#pragma once
// Reading order of right-to-left text. A page gives its glyphs in the order
// they stand from left to right; Hebrew and Arabic are read from right to
// left, and a line mixing them with Latin words or digits is read in the
// order of the Unicode bidirectional algorithm. These functions turn a text
// in drawing order back into reading order:
// - the paragraph direction is that of the first strong character in reading
//   order: right to left when the rightmost strong character is Hebrew or
//   Arabic and so is the leftmost; left to right when both are of another
//   script; when they differ (a drawing only an explicit direction gives),
//   the script with more strong characters wins, left to right on a tie;
// - right-to-left runs are read from right to left, unit by unit: a mark
//   (Hebrew, Arabic or of any other script) stays after the character before
//   it, which the page's glyphs make its letter, and a surrogate pair stays
//   whole;
//   numbers, and Latin words inside right-to-left text, keep their
//   own left-to-right order; spaces and punctuation between runs take the
//   direction of the runs on both sides when these agree (digits counting as
//   right to left, as the algorithm's rule N1 says), else the paragraph's;
// - blanks leading or trailing the text stay where they are, so that a
//   token's trailing blank still parts it from the next token.
// A text without a right-to-left letter is left as it is.
//
// The writers whose output is read as text (plain text, word processors,
// spreadsheets, presentations, HTML, XML) call ArrangeRightToLeftText on their
// page's sequential chain once its positions are computed; the writers that
// place every glyph at its position (the searchable PDF's text layer, CAD)
// keep the drawing order.

#include <cstddef>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Token;

// The indices of the units of `drawn` (a text in drawing order) in reading
// order: element i is the index in `drawn` of the unit read at position i.
// The identity for a text without a right-to-left letter.
std::vector<std::size_t> ReadingOrderOfDrawnText(const std::u16string& drawn);
// `drawn` in reading order.
std::u16string DrawnTextInReadingOrder(const std::u16string& drawn);
// Puts the token's characters into reading order: the text, and with each
// character its font, its x and its ink; raised or lowered ranges and link
// ranges follow their characters. True when anything moved.
bool ArrangeRightToLeftText(Token& token);
// ArrangeRightToLeftText on every text token of the chain from `first`.
void ArrangeRightToLeftTextOfChain(Token* first);

} // namespace VUD
} // namespace Corvanta
