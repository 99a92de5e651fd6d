#pragma once
// Tells a scanned page from a text page without rendering it: scans the
// page's content operators (and the form XObjects it draws, recursively)
// for visible text, images and painted vector graphics, and looks for
// patterns and shadings among its resources. A page needs character
// recognition (IsContentOCR) when it shows no visible text and has no form
// widgets, but draws an image, or paints paths while its resources offer no
// pattern.
//
// Text counts as visible outside render mode 3 when a string holds a byte
// other than the space. A path painted as the first painting after W or W*
// (the clip), or ended with n, is no vector graphics.
//
// What the document's optional content hides is not seen: text, paths,
// images and forms inside a marked-content section /OC ... BDC that is not
// shown, images and forms whose own "OC" is not shown, and widgets of
// hidden optional content (read as the renderer reads them; whatever
// cannot be read counts as shown). Sections end with the content, page or
// form, that opened them.
//
// The scan reads damaged content as the typed content model does: an
// operator whose operands do not fit is passed over, and content the raw
// parser cannot read further ends the scan with what was seen up to there.
// Nested forms keep a set of the forms they are inside and a depth limit; a
// form that draws itself is not entered again.

#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/COS/Content/Operators.h"
#include "DOD/DAL/Content.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Rendering/OptionalContent.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace PDF {

class BasicContentAnalyzer : public DOD::COS::Content::Operators {
public:
    // Forms nested deeper than this are not entered.
    static constexpr std::size_t kMaxFormDepth = 32;

    // ERR_WRONG_PARAM for a null core.
    explicit BasicContentAnalyzer(DOD::DAL::Core::Ptr core);
    ~BasicContentAnalyzer() override = default;

    // Analyses one page with its widgets; returns IsContentOCR.
    bool Analyze(DOD::ADP::Dictionary_PagePtr page,
                 const std::vector<DOD::ADP::Dictionary_InteractiveForm_FieldPtr>& widgets);
    // Analyses one form XObject; returns IsContentOCR.
    bool Analyze(DOD::ADP::Stream_XObject_FormPtr form);

    void SearchForPattern();
    void SearchForForm(const std::vector<DOD::ADP::Dictionary_InteractiveForm_FieldPtr>& widgets);
    // Scans a content the core holds already.
    void OpByOp(std::shared_ptr<const DOD::DAL::Content> content);
    bool OnOperatorCreated(DOD::COS::Content::Operator& op) override;

    bool IsContentOCR() const;
    bool IsTextSeen() const { return m_TextSeen; }
    bool IsImageSeen() const { return m_ImageSeen; }
    bool IsVGSeen() const { return m_VGSeen; }
    bool IsPatternSeen() const { return m_PatternSeen; }

private:
    DOD::DAL::Core::Ptr m_Core;
    DOD::ADP::Dictionary_ResourcePtr m_Resources;
    bool m_ClipPending = false;
    std::int32_t m_RenderMode = 0;
    bool m_TextSeen = false;
    bool m_ImageSeen = false;
    bool m_VGSeen = false;
    bool m_PatternSeen = false;
    bool m_FormsSeen = false;
    // What the document's optional content shows (one for the page and the
    // forms it draws), and the open marked-content sections of this
    // content, each true when it hides what it holds.
    std::shared_ptr<DOD::DAL::Rendering::OptionalContent> m_OptionalContent;
    std::vector<bool> m_Sections;
    std::size_t m_HidingSections = 0;
    // The forms being analysed around this analyzer (shared by the nested
    // ones), for the loop guard.
    std::shared_ptr<std::unordered_set<const void*>> m_Inside;
    std::size_t m_Depth = 0;

    void Reset();
    DOD::DAL::Rendering::OptionalContent& Shown();
    bool Hidden() const { return m_HidingSections > 0; }
    void OpenSection(bool hides);
    void CloseSection();
    // The raw scan of one content string.
    void Scan(const DOD::Std::String& data);
    // The rules of one operator; false once everything is seen.
    bool Rule(const DOD::COS::Content::Operator& op);
    // A path painted: vector graphics unless it is the painting that ends a
    // clip.
    void Painted();
    bool AllSeen() const { return m_TextSeen && m_ImageSeen && m_VGSeen; }
    void VisibleText(const DOD::COS::ObjectPtr& operand);
    void XObject(const DOD::Std::String& name);
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
