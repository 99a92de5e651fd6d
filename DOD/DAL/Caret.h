#pragma once
// The typed caret annotation: an inner indent /RD and an optional
// paragraph symbol /Sy. The quadrilateral operations it inherits refuse a
// caret (ERR_OBJ_NOT_SUPPORTED_OPERATION); so does every caret operation on
// a dictionary of another subtype.

#include "DOD/DAL/TextMarkup.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Caret : public TextMarkup {
public:
    using Ptr = std::shared_ptr<Caret>;

    Caret(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Caret() override;

    // /RD; all -1 when absent. ERR_INCONSISTENCY when it does not fit /Rect.
    InnerIndent GetInnerIndent() const;
    // Checks the indent against /Rect first (ERR_INCONSISTENCY; a negative
    // value ERR_WRONG_PARAM), drops /AP (the library's own look, when it had
    // one, is drawn again for the new indent); /M is kept.
    void SetInnerIndent(const InnerIndent& indent);
    // /Sy /P. The setter writes /Sy /P or /Sy /None and keeps /M and /AP.
    bool IsParagraphSymbol() const;
    void SetParagraphSymbol(bool symbol);

private:
    const ADP::Dictionary_Annotation::Caret& ReadCaret() const;
    ADP::Dictionary_Annotation::Caret& WriteCaret();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
