#pragma once
// The rendition action (/S /Rendition): plays, stops, pauses or resumes a
// rendition in a screen annotation (/AN), or runs JavaScript (/JS).
//
// Read from a document, the action shares /R and /AN with it and reads
// neither further: an /AN whose own /A is this very action is not followed.
// Built from values, it turns a media rendition into a new rendition
// dictionary; a rendition read from a document (a selector one included)
// is written as the dictionary it was read from. The script is held as
// text only; nothing here plays media or runs a script.

#include "DOD/DAL/Action.h"
#include "DOD/DAL/Rendition.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Screen;

class RenditionAction : public Action {
public:
    using Ptr = std::shared_ptr<RenditionAction>;
    // /OP.
    enum Operation : std::int32_t { Play = 0, Stop = 1, Pause = 2, Resume = 3, PlayOrResume = 4 };

    // Longest script the value constructor takes, in UTF-16 code units.
    static constexpr std::size_t kMaxScript = 0x7FFF;

    // ERR_INCONSISTENCY unless /S is Rendition; ERR_PDF_STRUCTURE (the value
    // as extra value) for an /OP outside 0 to 4.
    RenditionAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core);
    // ERR_WRONG_PARAM for an empty screen or an operation out of range;
    // ERR_OBJECT_NOT_FOUND for a screen without its dictionary;
    // ERR_NOT_IMPLEMENTED for a script longer than kMaxScript.
    RenditionAction(Rendition::Ptr rendition, std::shared_ptr<Screen> screen, Operation operation,
                    const Util::U16String& javaScript);

    // The rendition of /R. ERR_WRONG_PARAM without /R or core.
    Rendition::Ptr GetRendition() const;
    // A new screen object over /AN, on the page its /P names. Fails without
    // /AN and as the screen's constructor does.
    std::shared_ptr<Screen> GetParentScreenAnnotation() const;
    Operation GetOperation() const { return m_operation; }
    // /JS as a text string, else as a stream, else empty.
    Util::U16String GetJavaScriptCode() const;

    ADP::Dictionary_ActionPtr MakeADPObject() const override;

private:
    ADP::Dictionary_RenditionPtr m_rendition;
    ADP::Dictionary_AnnotationPtr m_screen;
    Operation m_operation = Play;
    ADP::TextStringPtr m_script;
    ADP::TextStreamPtr m_scriptStream;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
