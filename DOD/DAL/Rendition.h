#pragma once
// Renditions of the document access layer: what a rendition action plays.
// A media rendition (/S /MR) plays one media clip in a window of a kind
// (the best-effort screen parameters /SP /BE /W); a selector rendition
// (/S /SR) lists alternatives.
//
// A rendition read from a document wraps its dictionary and the core. One
// built from values carries a name, a window type and a clip; the rendition
// action turns it into a new rendition dictionary, whose clip dictionary the
// rendition makes here from the clip's values. Renditions never change after
// construction.
//
// Callers hold the document's lock.

#include "DOD/ADP/Dictionary_Rendition.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/MediaClip.h"
#include "DOD/Util/StringTypes.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Rendition {
public:
    using Ptr = std::shared_ptr<Rendition>;

    // The rendition of the dictionary's /S. ERR_WRONG_PARAM for an empty
    // reference; ERR_INCONSISTENCY (the subtype as extra value) for another
    // kind.
    static Ptr Create(ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core);

    // From values.
    Rendition(ADP::Dictionary_Rendition::Subtype type, const Util::U16String& name);
    // Reading: ERR_WRONG_PARAM for an empty dictionary or core.
    Rendition(ADP::Dictionary_Rendition::Subtype type, ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core);
    Rendition(ADP::Dictionary_Rendition::Subtype type, const Util::U16String& name,
              ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core);
    virtual ~Rendition();

    // /S of a rendition read, else the subtype it was built with.
    ADP::Dictionary_Rendition::Subtype GetRenditionType() const;
    // /N of a rendition read (empty without it), else the name given.
    Util::U16String GetName() const;

    // The dictionary read; empty for a rendition built from values.
    ADP::Dictionary_RenditionPtr GetDictionary() const { return m_dictionary; }

protected:
    Core::Ptr m_core;
    ADP::Dictionary_RenditionPtr m_dictionary;
    ADP::Dictionary_Rendition::Subtype m_type;
    Util::U16String m_name;
};

class MediaRendition : public Rendition {
public:
    using Ptr = std::shared_ptr<MediaRendition>;
    // /SP /BE /W; Unspecified only for renditions built from values (no
    // screen parameters are written for it).
    enum WindowType : std::int32_t { Floating = 0, FullScreen = 1, Hidden = 2, AnnotationRect = 3, Unspecified = 4 };

    // From values: a new clip dictionary holds the clip's /CT, /P /TF and
    // its file spec as /D (a clip section gives an empty one).
    // ERR_WRONG_PARAM for an empty clip or a window type out of range.
    MediaRendition(const Util::U16String& name, WindowType window, MediaClip::Ptr clip);
    // Reading: /C and the window type (Floating when /SP /BE /W is absent or
    // not 0 to 3).
    MediaRendition(ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core);

    // The clip of /C. A rendition built from values has no core: the clip's
    // reading constructor refuses it with ERR_WRONG_PARAM.
    MediaClip::Ptr GetMediaClip() const;
    WindowType GetBestEffortWindowType() const { return m_window; }

    // The clip dictionary the rendition plays.
    ADP::Dictionary_MediaClipPtr GetClipDictionary() const { return m_clip; }

private:
    WindowType m_window = Floating;
    ADP::Dictionary_MediaClipPtr m_clip;
};

class SelectorRendition : public Rendition {
public:
    using Ptr = std::shared_ptr<SelectorRendition>;

    SelectorRendition(ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
