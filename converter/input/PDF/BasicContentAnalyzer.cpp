/*
 * Judges whether a page or form looks like a scan: images or plain vector graphics, but no visible
 * text and no form fields. Analyze clears the findings, takes the resources and looks for
 * patterns, then runs the operators. Content the core already holds goes through OpByOp as typed
 * operators; other content is parsed by Scan, which reports through OnOperatorCreated. Both apply
 * the same rules and set the same flags. A drawn form gets a nested analyzer whose findings are
 * merged into its parent's, and IsContentOCR reads the verdict from the flags.
 */
#include "converter/input/PDF/BasicContentAnalyzer.h"

#include "converter/Error.h"

#include "DOD/ADP/Content/Operator.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/MachineFailure.h"

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace ADP = DOD::ADP;
namespace COS = DOD::COS;

BasicContentAnalyzer::BasicContentAnalyzer(DOD::DAL::Core::Ptr core)
    : COS::Content::Operators(core ? core->TypedDocument.GetFormat().version : DOD::PDF_VERSION_1_7, false),
      m_Core(std::move(core)), m_Inside(std::make_shared<std::unordered_set<const void*>>())
{
    if (!m_Core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

// Leaves m_OptionalContent, m_Inside and m_Depth alone, because XObject sets them on a nested
// analyzer before calling Analyze.
void BasicContentAnalyzer::Reset()
{
    m_ClipPending = false;
    m_FormsSeen = false;
    m_TextSeen = false;
    m_ImageSeen = false;
    m_VGSeen = false;
    m_PatternSeen = false;
    m_Sections.clear();
    m_HidingSections = 0;
}

DOD::DAL::Rendering::OptionalContent& BasicContentAnalyzer::Shown()
{
    // Built on first use, then kept and shared with the nested analyzers.
    if (!m_OptionalContent)
        m_OptionalContent = std::make_shared<DOD::DAL::Rendering::OptionalContent>(*m_Core);
    return *m_OptionalContent;
}

void BasicContentAnalyzer::OpenSection(bool hides)
{
    // Sections that hide nothing are pushed too, so that each EMC closes the right one. With a
    // hiding BDC around a BMC, the first EMC leaves the count at 1 and the second brings it to 0.
    m_Sections.push_back(hides);
    if (hides)
        ++m_HidingSections;
}

void BasicContentAnalyzer::CloseSection()
{
    // An EMC without an open section of this content is passed over.
    if (m_Sections.empty())
        return;
    if (m_Sections.back())
        --m_HidingSections;
    m_Sections.pop_back();
}

bool BasicContentAnalyzer::IsContentOCR() const
{
    // An image alone gives true, and so do vector graphics alone. Visible text or a form field
    // gives false, and so does content with nothing in it. Patterns count against vector graphics
    // only; with an image they change nothing.
    return !m_TextSeen && !m_FormsSeen && (m_ImageSeen || (m_VGSeen && !m_PatternSeen));
}

// Goes by what the resources list, not by what is drawn: an unused pattern or shading counts as
// well.
void BasicContentAnalyzer::SearchForPattern()
{
    if (m_Resources.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(m_Resources);
    if (!m_Resources->m_Pattern.Entries1.empty() || !m_Resources->m_Pattern.Entries2.empty() ||
        !m_Resources->m_Shading.Entries.empty()) {
        m_PatternSeen = true;
        return;
    }
    for (const auto& entry : m_Resources->m_ColorSpace.Entries)
        if (!entry.second.IsEmpty() && entry.second->type == ADP::ColorSpace::TYPE_PATTERN) {
            m_PatternSeen = true;
            return;
        }
}

void BasicContentAnalyzer::SearchForForm(const std::vector<ADP::Dictionary_InteractiveForm_FieldPtr>& widgets)
{
    DOD::DAL::Rendering::OptionalContent& shown = Shown();
    for (const ADP::Dictionary_InteractiveForm_FieldPtr& widget : widgets) {
        if (widget.IsEmpty())
            continue;
        ADP::Memory::AutoLockPtr pin(widget);
        // One field that is shown settles it, whatever its kind or value. Fields in hidden
        // optional content do not count.
        if (shown.Shows(widget->m_OCGroup, widget->m_OCMembership)) {
            m_FormsSeen = true;
            return;
        }
    }
}

bool BasicContentAnalyzer::Analyze(ADP::Dictionary_PagePtr page,
                                   const std::vector<ADP::Dictionary_InteractiveForm_FieldPtr>& widgets)
{
    Reset();
    if (page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    {
        ADP::Memory::AutoLockPtr pin(page);
        // Must be set before SearchForPattern and the scan, which look up patterns, sections and
        // XObjects in it.
        m_Resources = page->m_Resources;
    }
    SearchForPattern();
    SearchForForm(widgets);
    if (m_Core->ContentExists(page)) {
        // The destructor runs on return and on a throw alike. It must swallow errors, as one
        // leaving a destructor during unwinding would end the program.
        struct Release {
            DOD::DAL::Core& core;
            ~Release()
            {
                try {
                    core.ReleaseUnrefContent();
                } catch (...) {
                    // Only memory: the content stays loaded until the core lets
                    // it go.
                }
            }
        } release{*m_Core};
        // The content is not kept in a variable here, so no local reference to it is left when the
        // release runs.
        OpByOp(m_Core->GetContent(page));
        return IsContentOCR();
    }
    Scan(DOD::DAL::PageContentData(page, nullptr));
    return IsContentOCR();
}

bool BasicContentAnalyzer::Analyze(ADP::Stream_XObject_FormPtr form)
{
    Reset();
    if (form.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(form);
    m_Resources = form->resources;
    SearchForPattern();
    Scan(form->Data);
    return IsContentOCR();
}

void BasicContentAnalyzer::Scan(const DOD::Std::String& data)
{
    try {
        Load(std::make_shared<DOD::IO::ConstStringBuffer>(data));
    } catch (const DOD::Error& error) {
        // Content the parser cannot read further counts as what it showed up
        // to there.
        if (error.Code() == DOD::ERR_ABORTED || error.Code() == DOD::ERR_NOT_ENOUGH_MEMORY)
            throw;
    }
}

void BasicContentAnalyzer::OpByOp(std::shared_ptr<const DOD::DAL::Content> content)
{
    if (!content)
        return;
    namespace C = ADP::Content;
    COS::Content::Operator raw;
    for (const C::Operator* op : content->GetOperators().GetOperators()) {
        if (!op)
            continue;
        // One rule set for both scans: the typed operator as it would be
        // written. A typed class writes its own canonical name, so the
        // bare operators the rules know are judged by their class, the
        // classes no rule names are passed over, and only the others are
        // written out (damaged operators keep the name they came with).
        switch (op->GetTypeId()) {
        case C::OP_BMC:
            OpenSection(false);
            continue;
        case C::OP_BDC:
            // Without optional content groups nothing can be hidden, so the section is not looked
            // up.
            OpenSection(Shown().HasGroups() &&
                        !Shown().ShowsSection(static_cast<const C::Operator_BDC&>(*op), m_Resources));
            continue;
        case C::OP_EMC:
            CloseSection();
            continue;
        case C::OP_S:
        case C::OP_s:
        case C::OP_f:
        case C::OP_f_star:
        case C::OP_B:
        case C::OP_B_star:
        case C::OP_b:
        case C::OP_b_star:
            Painted();
            break;
        case C::OP_n:
            m_ClipPending = false;
            break;
        case C::OP_W:
        case C::OP_W_star:
            m_ClipPending = true;
            break;
        case C::OP_Tj:
        case C::OP_SingleQuote:
        case C::OP_DoubleQuote:
        case C::OP_TJ:
            // Same conditions under which Rule ignores text. Testing them here avoids writing out
            // operators that would change nothing; the rest fall through because Rule needs their
            // operands.
            if (m_TextSeen || m_RenderMode == 3 || Hidden())
                continue; // the text rule has nothing left to learn
            [[fallthrough]];
        case C::OP_Tr:
        case C::OP_BI_ID_EI:
        case C::OP_Do:
        case C::OP_UNDOCUMENTED:
            try {
                op->SaveSerialize(raw);
            } catch (const DOD::Error& caught) {
                // If this returns, the failure concerns only this operator, which is then skipped.
                DOD::RethrowMachineFailure(caught);
                continue;
            }
            Rule(raw);
            break;
        default:
            continue;
        }
        if (AllSeen())
            return;
    }
}

bool BasicContentAnalyzer::OnOperatorCreated(COS::Content::Operator& op)
{
    return Rule(op);
}

void BasicContentAnalyzer::VisibleText(const COS::ObjectPtr& operand)
{
    if (!operand || operand->type != COS::OBJ_STRING)
        return; // an operand that does not fit is passed over
    // Bytes are not decoded through the font: a string counts once it holds a byte other than a
    // space. "   " shows nothing, " a" is text.
    for (char c : operand->value)
        if (c != ' ') {
            m_TextSeen = true;
            return;
        }
}

// The order of the branches matters. Painting, clip, render mode and section operators come before
// the Hidden test, so their state stays right inside hidden sections; text, images and forms come
// after it. Returns false once nothing is left to learn.
bool BasicContentAnalyzer::Rule(const COS::Content::Operator& op)
{
    const DOD::Std::String& name = op.name;
    const auto& operands = op.operands;
    if (name == "S" || name == "s" || name == "f" || name == "F" || name == "f*" || name == "B" || name == "B*" ||
        name == "b" || name == "b*") {
        Painted();
    } else if (name == "n") {
        m_ClipPending = false;
    } else if (name == "W" || name == "W*") {
        m_ClipPending = true;
    } else if (name == "Tr") {
        if (operands.size() == 1 && operands[0] && operands[0]->type == COS::OBJ_NUMERIC) {
            const double value = operands[0]->ToDouble();
            // Integral reals read as integers; other values are passed over.
            if (value >= 0 && value <= 7 && value == static_cast<double>(static_cast<int>(value)))
                m_RenderMode = static_cast<std::int32_t>(value);
        }
    } else if (name == "BMC") {
        OpenSection(false);
    } else if (name == "BDC") {
        OpenSection(Shown().HasGroups() && !Shown().ShowsSection(operands, m_Resources));
    } else if (name == "EMC") {
        CloseSection();
    } else if (Hidden()) {
        // Hidden content shows no text, image or form; its state changes
        // (the render mode, a clip) still apply.
        if (op.IsInlineImage() || name == "Do")
            return true;
        if (name == "Tj" || name == "'" || name == "\"" || name == "TJ")
            return true;
    } else if (name == "Tj" || name == "'" || name == "\"" || name == "TJ") {
        // Mode 3 is invisible text, as laid over a scanned image to make it searchable, so such a
        // page still counts as a scan.
        if (!m_TextSeen && m_RenderMode != 3) {
            if (name == "TJ") {
                if (operands.size() == 1 && operands[0] && operands[0]->type == COS::OBJ_ARRAY)
                    for (const COS::ObjectPtr& item : operands[0]->array.items) {
                        VisibleText(item);
                        if (m_TextSeen)
                            break;
                    }
            } else if (name == "\"") {
                // The first two operands are word and character spacing; the third is the text.
                if (operands.size() == 3)
                    VisibleText(operands[2]);
            } else if (operands.size() == 1) {
                VisibleText(operands[0]);
            }
        }
    } else if (op.IsInlineImage()) {
        m_ImageSeen = true;
    } else if (name == "Do") {
        if (!m_Resources.IsEmpty() && operands.size() == 1 && operands[0] && operands[0]->type == COS::OBJ_NAME)
            XObject(operands[0]->value);
    }
    return !AllSeen();
}

// W only marks the current path as a clip, and the next painting operator ends that path. So in "W
// f" the fill is not counted, but the mark is cleared and a later "f" is.
void BasicContentAnalyzer::Painted()
{
    if (!m_ClipPending && !Hidden())
        m_VGSeen = true;
    m_ClipPending = false;
}

void BasicContentAnalyzer::XObject(const DOD::Std::String& name)
{
    ADP::Stream_XObject_FormPtr form;
    {
        ADP::Memory::AutoLockPtr pin(m_Resources);
        const auto& xobjects = m_Resources->m_XObject;
        const auto image = xobjects.Entries1.find(name);
        if (image != xobjects.Entries1.end()) {
            // An image entry that is empty still counts as an image. Once one has been seen, the
            // visibility lookup is skipped.
            if (!m_ImageSeen && (image->second.IsEmpty() || Shown().ShowsXObject(image->second.GetRef())))
                m_ImageSeen = true;
            return;
        }
        const auto found = xobjects.Entries3.find(name);
        if (found == xobjects.Entries3.end() || found->second.IsEmpty())
            return;
        // Copied out so that the lock on the resources ends before the nested scan starts.
        form = found->second;
    }
    if (!Shown().ShowsXObject(form.GetRef()))
        return;
    // A form that draws itself, directly or through others, is not entered
    // again; nesting is bounded.
    const void* key = form.GetRef();
    if (m_Depth + 1 >= kMaxFormDepth || m_Inside->count(key))
        return;
    // The set holds only the forms now being scanned, from the outermost inwards. If A draws B and
    // B draws A, the second A is skipped; if A draws B twice, B is scanned twice, because Leave
    // removes it after each scan, even on a throw.
    m_Inside->insert(key);
    struct Leave {
        std::unordered_set<const void*>& set;
        const void* key;
        ~Leave() { set.erase(key); }
    } leave{*m_Inside, key};
    BasicContentAnalyzer nested(m_Core);
    // Must be set before Analyze: sharing the set lets the nested analyzer recognise the forms
    // around it, and the depth limits how far it goes.
    nested.m_OptionalContent = m_OptionalContent;
    nested.m_Inside = m_Inside;
    nested.m_Depth = m_Depth + 1;
    nested.Analyze(form);
    // The nested verdict is ignored and only its findings are merged. m_FormsSeen is left out,
    // since analysing a form never sets it.
    m_ImageSeen = m_ImageSeen || nested.m_ImageSeen;
    m_TextSeen = m_TextSeen || nested.m_TextSeen;
    m_VGSeen = m_VGSeen || nested.m_VGSeen;
    m_PatternSeen = m_PatternSeen || nested.m_PatternSeen;
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
