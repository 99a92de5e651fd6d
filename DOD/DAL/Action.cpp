#include "DOD/DAL/Action.h"

#include "DOD/DAL/RenditionAction.h"

#include "DOD/ADP/ChainWalk.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Dictionary_WindowsLaunchParameter.h"
#include "DOD/ADP/Helpers.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringConv.h"

#include <memory>
#include <set>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using FileSpecPtr = ADP::Dictionary_FileSpecificationPtr;

// The actions a Create of this thread is inside: a /Next chain that leads
// back to one of them, or nests deeper than the limit, is damage.
struct ChainGuard {
    std::set<ADP::ChainKey> inside;
    std::size_t depth = 0;
};
thread_local ChainGuard* t_chain = nullptr;

class ChainEntry {
public:
    ChainEntry(const ADP::Dictionary_ActionPtr& action, const char* function, unsigned line)
    {
        const ADP::ChainKey key = ADP::ChainKeyOf(action);
        const bool indirect = key != ADP::ChainKey(0, 0);
        if (t_chain && (t_chain->depth >= Action::kMaxChain || (indirect && t_chain->inside.count(key))))
            throw Error(ERR_PDF_STRUCTURE, function, line);
        if (!t_chain) {
            m_own = std::make_unique<ChainGuard>();
            t_chain = m_own.get();
        }
        ++t_chain->depth;
        if (indirect) {
            t_chain->inside.insert(key);
            m_key = key;
            m_held = true;
        }
    }
    ~ChainEntry()
    {
        --t_chain->depth;
        if (m_held)
            t_chain->inside.erase(m_key);
        if (m_own)
            t_chain = nullptr;
    }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;

private:
    std::unique_ptr<ChainGuard> m_own;
    ADP::ChainKey m_key;
    bool m_held = false;
};

// Bytes of a text that names a file, as UTF-8: UTF-8 when they are valid
// UTF-8, else PDFDocEncoding.
Util::U8String BytesToU8(const Std::String& bytes)
{
    if (Util::IsLegalU8String(bytes))
        return bytes;
    Util::U16String text;
    for (unsigned char byte : bytes) {
        unsigned short unit = 0;
        if (!ADP::Helpers::PDFDocEncodingDecode(byte, unit))
            unit = 0xFFFD;
        text += static_cast<char16_t>(unit);
    }
    return Util::ToU8(text);
}

// A PDF text string (UTF-16BE with its byte-order mark, else
// PDFDocEncoding) as UTF-8.
Util::U8String TextToU8(const Std::String& bytes)
{
    Util::U16String text;
    if (!ADP::TextString::Decode(bytes, text))
        return BytesToU8(bytes);
    return Util::ToU8(text);
}

// An /F that the action keeps as read: a string (the simple form of a file
// spec), followed when given by reference. Null for anything else.
COS::ConstObjectPtr PlainFileName(const ADP::Dictionary_Action& action, Core& core)
{
    COS::ConstObjectPtr raw = action.Unmodelled.entries.Get("F");
    if (raw && raw->type == COS::OBJ_REFERENCE) {
        COS::ObjectPtr target;
        if (core.TypedDocument.GetCOSObject(COS::Object(raw->objNum, raw->genNum), target).Failed())
            return nullptr;
        raw = target;
    }
    return raw && raw->type == COS::OBJ_STRING ? raw : nullptr;
}

// The path a file spec names: /UF, else /F, else /DOS, /Mac, /Unix.
bool PathOf(const FileSpecPtr& spec, Util::U8String& path)
{
    ADP::Memory::AutoLockPtr pin(spec);
    const ADP::Dictionary_FileSpecification& fs = *spec.operator->();
    if (!fs.m_UF.IsEmpty()) {
        path = Util::ToU8(fs.m_UF->Value);
        return true;
    }
    if (!fs.m_F.IsEmpty()) {
        path = TextToU8(fs.m_F->Value);
        return true;
    }
    for (const ADP::ByteString::Ptr* platform : {&fs.m_DOS, &fs.m_Mac, &fs.m_Unix}) {
        if (!platform->IsEmpty()) {
            path = BytesToU8((*platform)->Get());
            return true;
        }
    }
    return false;
}

// The file an action's /F names, in either form; false without one.
bool FileOf(const ADP::Dictionary_Action& action, const FileSpecPtr& spec, Core& core, Util::U8String& path)
{
    if (!spec.IsEmpty())
        return PathOf(spec, path);
    const COS::ConstObjectPtr plain = PlainFileName(action, core);
    if (!plain)
        return false;
    path = TextToU8(plain->value);
    return true;
}

// A new file spec for a path (/F its bytes, /UF the text), or for a URL.
FileSpecPtr FileSpecFor(const Util::U8String& path, bool url)
{
    auto* spec = new ADP::Dictionary_FileSpecification();
    FileSpecPtr made(spec);
    if (url)
        spec->m_FS = ADP::NamePtr(new ADP::Name("URL"));
    spec->m_F = ADP::StringPtr(new ADP::String(path));
    spec->m_UF = ADP::TextStringPtr(new ADP::TextString(Util::ToU16(path)));
    return made;
}

// Writes /F of a new dictionary: kept when the action was read with a file
// spec dictionary, else a new file spec (a plain string read becomes one).
void WriteFile(ADP::Dictionary_Action& made, FileSpecPtr& member, bool read, const Util::U8String& path, bool url)
{
    if (read && !member.IsEmpty())
        return;
    made.Unmodelled.entries.Erase("F");
    member = FileSpecFor(path, url);
}

// The two window enumerations share their values: NewWindow 0,
// ExistingWindow 1, UserPreference 2.
template <typename Window> Window WindowOf(const ADP::Boolean::Ptr& newWindow)
{
    if (newWindow.IsEmpty())
        return Window(2);
    return newWindow->Get() ? Window(0) : Window(1);
}

template <typename Window> void WriteWindow(ADP::Boolean::Ptr& member, Window window)
{
    if (window == Window(2))
        member.Reset(nullptr);
    else
        member = ADP::Boolean::Ptr(new ADP::Boolean(window == Window(0)));
}

// /D in its three forms, from the first that is present.
Destination::ConstPtr ReadDestination(bool remote, const ADP::DestinationPtr& array, const ADP::NamePtr& name,
                                      const ADP::ByteString::Ptr& string, const Core::Ptr& core)
{
    if (!array.IsEmpty())
        return std::make_shared<Destination>(remote, array, core);
    if (!name.IsEmpty())
        return std::make_shared<Destination>(remote, name, core);
    if (!string.IsEmpty())
        return std::make_shared<Destination>(remote, string, core);
    return nullptr;
}

void WriteDestination(const Destination& destination, ADP::DestinationPtr& array, ADP::NamePtr& name,
                      ADP::ByteString::Ptr& string)
{
    array.Reset(nullptr);
    name.Reset(nullptr);
    string.Reset(nullptr);
    if (destination.GetType() == Destination::KIND_EXPLICIT)
        array = destination.MakeADPObjectD();
    else if (!destination.GetName().empty())
        name = destination.MakeADPObjectN();
    else
        string = destination.MakeADPObjectS();
}

} // namespace

// --- Action -------------------------------------------------------------------------------------------

Action::Action(Type type) : m_type(type) {}

Action::Action(Type type, ADP::Dictionary_ActionPtr dictionary, Core::Ptr core) : m_core(std::move(core)), m_type(type)
{
    if (dictionary.IsEmpty() || !m_core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(dictionary);
    const ADP::Dictionary_Action& read = *dictionary.operator->();
    if (!read.m_NextArray.IsEmpty()) {
        ADP::Memory::AutoLockPtr pinArray(read.m_NextArray);
        const ADP::ActionArray& array = *read.m_NextArray.operator->();
        m_next.reserve(array.size());
        for (const auto& element : array) {
            // An element that is no action dictionary is kept raw by the
            // array; it has no action to follow.
            if (!element.IsEmpty())
                m_next.push_back(Create(element, m_core));
        }
    } else if (!read.m_Next.IsEmpty()) {
        m_next.push_back(Create(read.m_Next, m_core));
    }
    m_read = dictionary;
    if (type == Other)
        m_dictionary = dictionary;
}

Action::~Action() = default;

Action::Ptr Action::Create(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core)
{
    if (dictionary.IsEmpty() || !core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ChainEntry entry(dictionary, CORVANTA_HERE);
    ADP::Dictionary_Action::S kind;
    {
        ADP::Memory::AutoLockPtr pin(dictionary);
        kind = dictionary->m_S;
    }
    switch (kind) {
    case ADP::Dictionary_Action::S_GOTO:
        return std::make_shared<GoToAction>(dictionary, core);
    case ADP::Dictionary_Action::S_GOTO_R:
        return std::make_shared<RemoteGoToAction>(dictionary, core);
    case ADP::Dictionary_Action::S_LAUNCH:
        return std::make_shared<LaunchAction>(dictionary, core);
    case ADP::Dictionary_Action::S_URI:
        return std::make_shared<URIAction>(dictionary, core);
    case ADP::Dictionary_Action::S_SUBMIT_FORM:
        return std::make_shared<SubmitFormAction>(dictionary, core);
    case ADP::Dictionary_Action::S_RESET_FORM:
        return std::make_shared<ResetFormAction>(dictionary, core);
    case ADP::Dictionary_Action::S_RENDITION:
        return std::make_shared<RenditionAction>(dictionary, core);
    case ADP::Dictionary_Action::S_GOTO_E:
    case ADP::Dictionary_Action::S_THREAD:
    case ADP::Dictionary_Action::S_SOUND:
    case ADP::Dictionary_Action::S_MOVIE:
    case ADP::Dictionary_Action::S_HIDE:
    case ADP::Dictionary_Action::S_NAMED:
    case ADP::Dictionary_Action::S_IMPORT_DATA:
    case ADP::Dictionary_Action::S_JAVASCRIPT:
    case ADP::Dictionary_Action::S_SET_OCG_STATE:
    case ADP::Dictionary_Action::S_TRANS:
    case ADP::Dictionary_Action::S_GOTO_3D_VIEW:
    case ADP::Dictionary_Action::S_UNKNOWN:
        // Kinds the layer does not model are kept as the dictionary read.
        return std::make_shared<Action>(Other, dictionary, core);
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(kind));
}

std::vector<Action::ConstPtr> Action::GetNextActions() const
{
    return std::vector<ConstPtr>(m_next.begin(), m_next.end());
}

ADP::Dictionary_ActionPtr Action::MakeADPObject() const
{
    if (m_type == Other)
        return m_dictionary;
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(m_type));
}

void Action::CheckKind(ADP::Dictionary_Action::S kind, const char* function, unsigned line) const
{
    ADP::Memory::AutoLockPtr pin(m_read);
    if (m_read->m_S != kind)
        throw Error(ERR_INCONSISTENCY, function, line);
}

ADP::Dictionary_ActionPtr Action::MakeBase(ADP::Dictionary_Action::S kind) const
{
    ADP::Dictionary_ActionPtr made;
    // The /Next of the new dictionary: the chain read, in order, with what
    // the file held there that is no action (an element of another kind, a
    // chain nested deeper than the typed layer reads) kept where it stood.
    std::vector<ADP::ActionArray::Slot> chain;
    COS::ObjectPtr keptNext;
    std::size_t at = 0;
    if (IsRead()) {
        COS::ObjectPtr raw;
        {
            ADP::Memory::AutoLockPtr pin(m_read);
            const ADP::Dictionary_Action& read = *m_read.operator->();
            raw = read.SaveSerialize();
            if (!read.m_NextArray.IsEmpty()) {
                ADP::Memory::AutoLockPtr pinArray(read.m_NextArray);
                for (const auto& element : *read.m_NextArray.operator->()) {
                    if (!element.IsEmpty() && at < m_next.size())
                        chain.emplace_back(m_next[at++]->MakeADPObject());
                    else if (element.IsEmpty() && element.Raw)
                        chain.emplace_back(ADP::Dictionary_ActionPtr(), element.Raw);
                }
            } else if (read.m_Next.IsEmpty()) {
                const COS::ConstObjectPtr unread = read.Unmodelled.entries.Get("Next");
                if (unread)
                    keptNext = std::make_shared<COS::Object>(*unread);
            }
        }
        // What the file held, the chain aside (it is written from the list).
        raw->dictionary.Erase("Next");
        made = ADP::Dictionary_ActionPtr(new ADP::Dictionary_Action(m_core->TypedDocument, raw));
    } else {
        made = ADP::Dictionary_ActionPtr(new ADP::Dictionary_Action());
    }
    for (; at < m_next.size(); ++at)
        chain.emplace_back(m_next[at]->MakeADPObject());
    made->m_S = kind;
    made->m_Next.Reset(nullptr);
    made->m_NextArray.Reset(nullptr);
    made->Unmodelled.entries.Erase("Next");
    if (chain.size() == 1 && !chain.front().IsEmpty()) {
        made->m_Next = chain.front();
    } else if (!chain.empty()) {
        auto* array = new ADP::ActionArray();
        ADP::ActionArray::Ptr next(array);
        array->assign(chain.begin(), chain.end());
        made->m_NextArray = next;
    } else if (keptNext) {
        made->Unmodelled.entries.Set("Next", keptNext);
    }
    return made;
}

// --- Go to --------------------------------------------------------------------------------------------

GoToAction::GoToAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core) : Action(GoTo, dictionary, core)
{
    CheckKind(ADP::Dictionary_Action::S_GOTO, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(dictionary);
    m_destination =
        ReadDestination(false, dictionary->m_GoTo_D, dictionary->m_GoTo_DName, dictionary->m_GoTo_DString, m_core);
    if (!m_destination)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
}

GoToAction::GoToAction(Destination::ConstPtr destination) : Action(GoTo), m_destination(std::move(destination))
{
    if (!m_destination)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

ADP::Dictionary_ActionPtr GoToAction::MakeADPObject() const
{
    ADP::Dictionary_ActionPtr made = MakeBase(ADP::Dictionary_Action::S_GOTO);
    WriteDestination(*m_destination, made->m_GoTo_D, made->m_GoTo_DName, made->m_GoTo_DString);
    return made;
}

// --- Remote go to -------------------------------------------------------------------------------------

RemoteGoToAction::RemoteGoToAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core)
    : Action(RemoteGoTo, dictionary, core)
{
    CheckKind(ADP::Dictionary_Action::S_GOTO_R, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(dictionary);
    const ADP::Dictionary_Action& read = *dictionary.operator->();
    if (!FileOf(read, read.m_GoToR_F, *m_core, m_filePath))
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    m_destination = ReadDestination(true, read.m_GoToR_D, read.m_GoToR_DName, read.m_GoToR_DString, m_core);
    if (!m_destination)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    m_window = WindowOf<RemoteGoToAction::DestinationWindow>(read.m_GoToR_NewWindow);
}

RemoteGoToAction::RemoteGoToAction(const Util::U8String& filePath, Destination::ConstPtr destination,
                                   DestinationWindow window)
    : Action(RemoteGoTo), m_filePath(filePath), m_destination(std::move(destination)), m_window(window)
{
    if (m_filePath.empty() || !m_destination)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (m_destination->GetType() == Destination::KIND_EXPLICIT && m_destination->GetPageNo() == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

ADP::Dictionary_ActionPtr RemoteGoToAction::MakeADPObject() const
{
    ADP::Dictionary_ActionPtr made = MakeBase(ADP::Dictionary_Action::S_GOTO_R);
    WriteFile(*made.operator->(), made->m_GoToR_F, IsRead(), m_filePath, false);
    WriteDestination(*m_destination, made->m_GoToR_D, made->m_GoToR_DName, made->m_GoToR_DString);
    WriteWindow(made->m_GoToR_NewWindow, m_window);
    return made;
}

// --- Launch -------------------------------------------------------------------------------------------

LaunchAction::LaunchAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core) : Action(Launch, dictionary, core)
{
    CheckKind(ADP::Dictionary_Action::S_LAUNCH, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(dictionary);
    const ADP::Dictionary_Action& read = *dictionary.operator->();
    const bool haveFile = FileOf(read, read.m_Launch_F, *m_core, m_filePath);
    m_window = WindowOf<LaunchAction::DestinationWindow>(read.m_Launch_NewWindow);
    if (!read.m_Win.IsEmpty()) {
        ADP::Memory::AutoLockPtr pinWin(read.m_Win);
        const ADP::Dictionary_WindowsLaunchParameter& win = *read.m_Win.operator->();
        if (!haveFile && !win.m_F.IsEmpty())
            m_filePath = BytesToU8(win.m_F->Get());
        if (!win.m_D.IsEmpty())
            m_defaultDirectory = BytesToU8(win.m_D->Get());
        if (!win.m_O.IsEmpty()) {
            if (win.m_O->Value == "print")
                m_operation = Print;
            else if (win.m_O->Value != "open")
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        }
        if (!win.m_P.IsEmpty())
            m_parameters = BytesToU8(win.m_P->Get());
        if (!haveFile && win.m_F.IsEmpty())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    } else if (!haveFile) {
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    }
}

LaunchAction::LaunchAction(const Util::U8String& filePath, DestinationWindow window,
                           const Util::U8String& defaultDirectory, WinOperation operation,
                           const Util::U8String& parameters)
    : Action(Launch), m_filePath(filePath), m_window(window), m_defaultDirectory(defaultDirectory),
      m_operation(operation), m_parameters(parameters)
{
    if (m_filePath.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

ADP::Dictionary_ActionPtr LaunchAction::MakeADPObject() const
{
    ADP::Dictionary_ActionPtr made = MakeBase(ADP::Dictionary_Action::S_LAUNCH);
    WriteFile(*made.operator->(), made->m_Launch_F, IsRead(), m_filePath, false);
    WriteWindow(made->m_Launch_NewWindow, m_window);
    // An action read keeps its /Win as the file held it (its values are
    // what was read from it).
    if (IsRead())
        return made;
    if (m_defaultDirectory.empty() && m_operation == Open && m_parameters.empty())
        return made;
    auto* win = new ADP::Dictionary_WindowsLaunchParameter();
    made->m_Win = ADP::Dictionary_WindowsLaunchParameterPtr(win);
    win->m_F = ADP::ByteString::Ptr(new ADP::ByteString(m_filePath));
    if (!m_defaultDirectory.empty())
        win->m_D = ADP::ByteString::Ptr(new ADP::ByteString(m_defaultDirectory));
    if (m_operation == Print)
        win->m_O = ADP::StringPtr(new ADP::String("print"));
    if (!m_parameters.empty())
        win->m_P = ADP::ByteString::Ptr(new ADP::ByteString(m_parameters));
    return made;
}

// --- URI ----------------------------------------------------------------------------------------------

URIAction::URIAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core) : Action(URI, dictionary, core)
{
    CheckKind(ADP::Dictionary_Action::S_URI, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(dictionary);
    m_uri = dictionary->m_URI;
    m_isMap = dictionary->m_IsMap;
}

URIAction::URIAction(const Std::String& uri, bool isMap) : Action(URI), m_uri(uri), m_isMap(isMap)
{
    if (m_uri.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

ADP::Dictionary_ActionPtr URIAction::MakeADPObject() const
{
    ADP::Dictionary_ActionPtr made = MakeBase(ADP::Dictionary_Action::S_URI);
    made->m_URI = m_uri;
    made->m_IsMap = m_isMap;
    return made;
}

// --- Form actions -------------------------------------------------------------------------------------

SubmitFormAction::SubmitFormAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core)
    : Action(SubmitForm, dictionary, core)
{
    CheckKind(ADP::Dictionary_Action::S_SUBMIT_FORM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(dictionary);
    const ADP::Dictionary_Action& read = *dictionary.operator->();
    if (!FileOf(read, read.m_SubmitForm_F, *m_core, m_url))
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
}

SubmitFormAction::SubmitFormAction(const Util::U8String& url) : Action(SubmitForm), m_url(url)
{
    if (m_url.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

ADP::Dictionary_ActionPtr SubmitFormAction::MakeADPObject() const
{
    ADP::Dictionary_ActionPtr made = MakeBase(ADP::Dictionary_Action::S_SUBMIT_FORM);
    WriteFile(*made.operator->(), made->m_SubmitForm_F, IsRead(), m_url, true);
    return made;
}

ResetFormAction::ResetFormAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core)
    : Action(ResetForm, dictionary, core)
{
    CheckKind(ADP::Dictionary_Action::S_RESET_FORM, CORVANTA_HERE);
}

ResetFormAction::ResetFormAction() : Action(ResetForm) {}

ADP::Dictionary_ActionPtr ResetFormAction::MakeADPObject() const
{
    return MakeBase(ADP::Dictionary_Action::S_RESET_FORM);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
