#pragma once
// Actions of the document access layer: what the open action, a bookmark, a
// link, a push button or a screen annotation does. One factory, Create,
// reads any action dictionary into a typed object: go to, remote go to,
// launch, URI, submit form and reset form with their data; every other kind
// (JavaScript, Named, Hide, SetState, a misspelt /S...) becomes an action of
// type Other that holds the very dictionary it was read from. Each action
// carries its chain of following actions (/Next), read at once.
//
// Actions are values: made once, from a dictionary or from the
// application's values, never changed. MakeADPObject gives a new action
// dictionary for a carrier to store; one of an action read from a document
// starts from what the read dictionary held (keys the class does not model,
// private keys, /Fields and /Flags of form actions, /SD, /Mac and /Unix...)
// so that rewriting a carrier loses nothing; one of an action made from
// values holds only its own keys. A one-element /Next array comes back as a
// single dictionary; what a /Next held that is no action (an element of
// another kind, the rest of a chain nested deeper than the action
// dictionary reads) is written back where it stood.
//
// The library only describes actions: nothing here opens a file or an
// address, starts a program, submits a form or runs a script. Paths, URIs
// and parameters are handed over as read, decoded to UTF-8 (file names from
// PDF text strings; /DOS, /Mac, /Unix and launch parameters as UTF-8 where
// they are valid UTF-8, else PDFDocEncoding), never joined, unescaped or
// expanded, and never through the process's locale.
//
// A /Next chain that leads back to an action being read, or nests deeper
// than kMaxChain, is ERR_PDF_STRUCTURE. Callers hold the document's lock.

#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Destination.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Action {
public:
    using Ptr = std::shared_ptr<Action>;
    using ConstPtr = std::shared_ptr<const Action>;

    // The kind of an action object; 3 is never used.
    enum Type : std::int32_t {
        GoTo = 0,
        RemoteGoTo = 1,
        Launch = 2,
        URI = 4,
        SubmitForm = 5,
        ResetForm = 6,
        Rendition = 7,
        Other = 8,
    };

    // Actions in one /Next chain, at most.
    static constexpr std::size_t kMaxChain = 100;

    // The action object for the dictionary's /S, its /Next chain read too.
    // ERR_WRONG_PARAM for an empty dictionary or core; a chain that loops or
    // is too deep is ERR_PDF_STRUCTURE; the errors of the object's
    // constructor (and of the chain's actions) pass through.
    static Ptr Create(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core);

    // Reads the base of an action: its /Next chain, and for Other the
    // dictionary itself. ERR_WRONG_PARAM for an empty dictionary or core.
    Action(Type type, ADP::Dictionary_ActionPtr dictionary, Core::Ptr core);
    virtual ~Action();

    Type GetType() const { return m_type; }
    // The actions of /Next, in order; empty for an action made from values.
    std::vector<ConstPtr> GetNextActions() const;
    // A new action dictionary for storing (for Other, the dictionary read).
    virtual ADP::Dictionary_ActionPtr MakeADPObject() const;

protected:
    // An action made from values: no chain, no core.
    explicit Action(Type type);

    // The new dictionary of MakeADPObject before the subclass writes its
    // keys: a copy of the one read, or an empty one, with /S and /Next.
    ADP::Dictionary_ActionPtr MakeBase(ADP::Dictionary_Action::S kind) const;
    // Whether the action was read from a document.
    bool IsRead() const { return !m_read.IsEmpty(); }
    // The dictionary the action was read from (empty for one made from
    // values).
    const ADP::Dictionary_ActionPtr& Read() const { return m_read; }
    // ERR_INCONSISTENCY (raised at `function`) unless /S is `kind`.
    void CheckKind(ADP::Dictionary_Action::S kind, const char* function, unsigned line) const;

    std::vector<Ptr> m_next;
    Core::Ptr m_core;

private:
    Type m_type;
    ADP::Dictionary_ActionPtr m_dictionary; // Other only
    ADP::Dictionary_ActionPtr m_read;
};

// A place in this document.
class GoToAction : public Action {
public:
    using Ptr = std::shared_ptr<GoToAction>;

    // ERR_INCONSISTENCY unless /S is GoTo; ERR_PDF_STRUCTURE without /D.
    GoToAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core);
    // ERR_WRONG_PARAM for an empty destination.
    explicit GoToAction(Destination::ConstPtr destination);

    Destination::ConstPtr GetDestination() const { return m_destination; }
    ADP::Dictionary_ActionPtr MakeADPObject() const override;

private:
    Destination::ConstPtr m_destination;
};

// A place in another PDF file.
class RemoteGoToAction : public Action {
public:
    using Ptr = std::shared_ptr<RemoteGoToAction>;
    // /NewWindow true, false, absent.
    enum DestinationWindow : std::int32_t { NewWindow = 0, ExistingWindow = 1, UserPreference = 2 };

    // ERR_INCONSISTENCY unless /S is GoToR; ERR_PDF_STRUCTURE without /F (or
    // a file spec without a name) or /D.
    RemoteGoToAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core);
    // ERR_WRONG_PARAM for an empty path or destination, or an explicit
    // destination to page 0.
    RemoteGoToAction(const Util::U8String& filePath, Destination::ConstPtr destination,
                     DestinationWindow window = UserPreference);

    Util::U8String GetFilePath() const { return m_filePath; }
    Destination::ConstPtr GetDestination() const { return m_destination; }
    DestinationWindow GetDestinationWindow() const { return m_window; }
    ADP::Dictionary_ActionPtr MakeADPObject() const override;

private:
    Util::U8String m_filePath;
    Destination::ConstPtr m_destination;
    DestinationWindow m_window = UserPreference;
};

// A file to open or print with the system; the application asks the user.
class LaunchAction : public Action {
public:
    using Ptr = std::shared_ptr<LaunchAction>;
    enum DestinationWindow : std::int32_t { NewWindow = 0, ExistingWindow = 1, UserPreference = 2 };
    // /Win /O: "open" (or none), "print".
    enum WinOperation : std::int32_t { Open = 0, Print = 1 };

    // ERR_INCONSISTENCY unless /S is Launch; ERR_PDF_STRUCTURE without a path
    // in /F or /Win /F; ERR_PDF_SYNTAX for a /Win /O other than "open" and
    // "print" (compared exactly).
    LaunchAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core);
    // ERR_WRONG_PARAM for an empty path.
    LaunchAction(const Util::U8String& filePath, DestinationWindow window = UserPreference,
                 const Util::U8String& defaultDirectory = Util::U8String(), WinOperation operation = Open,
                 const Util::U8String& parameters = Util::U8String());

    Util::U8String GetFilePath() const { return m_filePath; }
    DestinationWindow GetDestinationWindow() const { return m_window; }
    Util::U8String GetWinDefDir() const { return m_defaultDirectory; }
    WinOperation GetWinOperation() const { return m_operation; }
    Util::U8String GetWinAppParams() const { return m_parameters; }
    ADP::Dictionary_ActionPtr MakeADPObject() const override;

private:
    Util::U8String m_filePath;
    DestinationWindow m_window = UserPreference;
    Util::U8String m_defaultDirectory;
    WinOperation m_operation = Open;
    Util::U8String m_parameters;
};

// A web address, as the file's bytes.
class URIAction : public Action {
public:
    using Ptr = std::shared_ptr<URIAction>;

    // ERR_INCONSISTENCY unless /S is URI; no /URI reads as empty.
    URIAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core);
    // ERR_WRONG_PARAM for an empty URI.
    explicit URIAction(const Std::String& uri, bool isMap = false);

    Std::String GetURI() const { return m_uri; }
    bool IsMap() const { return m_isMap; }
    ADP::Dictionary_ActionPtr MakeADPObject() const override;

private:
    Std::String m_uri;
    bool m_isMap = false;
};

// Where a form is sent to. Which fields go and how (/Fields, /Flags) is not
// modelled; an action read from a document keeps them when written back.
class SubmitFormAction : public Action {
public:
    using Ptr = std::shared_ptr<SubmitFormAction>;

    // ERR_INCONSISTENCY unless /S is SubmitForm; ERR_PDF_STRUCTURE without /F
    // or with a file spec that names nothing.
    SubmitFormAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core);
    // ERR_WRONG_PARAM for an empty URL.
    explicit SubmitFormAction(const Util::U8String& url);

    Util::U8String GetURL() const { return m_url; }
    ADP::Dictionary_ActionPtr MakeADPObject() const override;

private:
    Util::U8String m_url;
};

// Resets a form (an action read from a document keeps its /Fields and
// /Flags when written back; a new one resets every field).
class ResetFormAction : public Action {
public:
    using Ptr = std::shared_ptr<ResetFormAction>;

    // ERR_INCONSISTENCY unless /S is ResetForm.
    ResetFormAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core);
    ResetFormAction();

    ADP::Dictionary_ActionPtr MakeADPObject() const override;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
