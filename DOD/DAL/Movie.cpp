/*
 * Reads and edits a movie annotation directly in its dictionaries, caching nothing, and draws its
 * appearance. The value getters throw ERR_INCONSISTENCY for an absent entry instead of supplying a
 * default. Playback settings go through two helpers: ReadActivation demands an activation
 * dictionary, EditActivation creates one when needed and marks the object that holds the change.
 * SetFile embeds a media file and links it to the annotation; GetMovieStreamContent and
 * ExportMovie follow the same chain back to the bytes.
 */
#include "DOD/DAL/Movie.h"

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/Content/ColorOperators.h"
#include "DOD/ADP/Content/GraphicsStateOperators.h"
#include "DOD/ADP/Content/PathOperators.h"
#include "DOD/ADP/Dictionary_EmbeddedFileParameter.h"
#include "DOD/ADP/Dictionary_EmbeddedFileStreams.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Helpers.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/String.h"
#include "DOD/DAL/Attachment.h"
#include "DOD/DAL/MediaClip.h"
#include "DOD/DAL/OwnAppearance.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringConv.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// Offset of the play mode names in m_Names: the name of mode i stands at 13 + i, so the PlayMode
// values and that part of the table must keep the same order.
constexpr std::size_t kPlayModeNames = 13;

// The name as /F bytes: PDFDocEncoding when every character has a code
// there, else a UTF-16 text string, so that no letter is lost.
Std::String FileNameBytes(const Util::U16String& name)
{
    Std::String bytes;
    for (char16_t unit : name) {
        unsigned char byte = 0;
        // One unit without a code abandons the bytes gathered so far and encodes the whole name
        // again, because a string cannot mix both encodings. "film.avi" stays at eight bytes; a
        // name with a Cyrillic letter takes the other way.
        if (!ADP::Helpers::PDFDocEncodingEncode(static_cast<unsigned short>(unit), byte))
            return ADP::TextString::Encode(name);
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

} // namespace

Movie::Movie(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : Annotation(std::move(annotation), std::move(page), std::move(core))
{
}

Movie::~Movie() = default;

Util::U16String Movie::GetMovieTitle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::TextStringPtr title = m_Annotation->m_MovieT;
    if (title.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return title->Value;
}

// An empty title is stored like any other, so GetMovieTitle then returns empty text instead of
// failing.
void Movie::SetMovieTitle(const Util::U16String& title)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    SetModificationDate();
    MarkModified();
    m_Annotation->m_MovieT.Reset(new ADP::TextString(title));
}

bool Movie::IsBooleanActivated() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Boolean::Ptr value = m_Annotation->m_MovieA;
    if (value.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return value->Get();
}

void Movie::SetBooleanActivation(const bool value)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    SetModificationDate();
    MarkModified();
    m_Annotation->m_MovieA.Reset(new ADP::Boolean(value));
}

// When this is false, the getters for rate, volume, controls, play mode and synchronous playing
// throw. When it is true they can still throw, since each entry may be absent by itself.
bool Movie::IsActivationDictionaryPresent() const
{
    CheckDictionary(CORVANTA_HERE);
    return !m_Annotation->m_MovieActivation.IsEmpty();
}

// Embeds the file and makes it the movie's /F. The annotation is changed last, after the file has
// been read and its stream added to the document, so a failure before that leaves the annotation
// with its former movie.
void Movie::SetFile(const Util::U16String& path)
{
    CheckDictionary(CORVANTA_HERE);
    RunHoldingMedia(CORVANTA_HERE, [&] {
        ADP::Memory::AutoLockPtr pin(m_Annotation);
        // The embedded files tree hangs from the catalog, so a document without one is refused
        // before the file is read.
        if (m_Core->Catalog.IsEmpty())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        // The whole file first: a file that cannot be read changes nothing.
        ADP::Stream_FilePtr stream(new ADP::Stream_File());
        ReadWholeFile(Util::ToU8(path), stream->Data);
        stream->params.Reset(new ADP::Dictionary_EmbeddedFileParameter());
        stream->params->m_Size.Reset(new ADP::Integer(static_cast<long long>(stream->Data.size())));

        // Only the part after the last slash is stored: in "/media/clip.mov" the slash is at 6, so
        // the name starts at 7 and is "clip.mov". A path without a slash is taken whole.
        const std::size_t slash = path.find_last_of(u'/');
        const Util::U16String name = slash == Util::U16String::npos ? path : path.substr(slash + 1);
        ADP::Dictionary_FileSpecificationPtr spec(new ADP::Dictionary_FileSpecification());
        spec->m_F.Reset(new ADP::String(FileNameBytes(name)));
        spec->m_UF.Reset(new ADP::TextString(name));
        spec->m_EF.Reset(new ADP::Dictionary_EmbeddedFileStreams());

        EnsureEmbeddedFilesTree(*m_Core);
        // A PDF stream has to be an indirect object, so it joins the document before /EF refers to
        // it. The file spec is not added and stays inside the movie dictionary.
        m_Core->TypedDocument.AddNewObject(stream);
        spec->m_EF->m_F = stream;

        ADP::Dictionary_MoviePtr& movie = m_Annotation->m_Movie;
        // The mark belongs on the object that holds the change. A new or direct movie dictionary
        // is part of the annotation, so the annotation is marked; an indirect one is an object of
        // its own and is marked itself.
        if (movie.IsEmpty()) {
            MarkModified();
            movie.Reset(new ADP::Dictionary_Movie());
        } else if (movie.IsIndirect()) {
            movie.MarkModified();
        } else {
            MarkModified();
        }
        // Pinned only now, because before the branch above there may have been no dictionary to
        // pin. Just /F is replaced; other entries of an existing movie dictionary stay.
        ADP::Memory::AutoLockPtr moviePin(movie);
        movie->m_F = spec;
    });
}

// Walks from the annotation over the movie and its file spec to /EF, pinning each dictionary
// before reading the next reference; a missing link throws ERR_INCONSISTENCY.
Std::String Movie::GetMovieStreamContent() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_MoviePtr movie = m_Annotation->m_Movie;
    if (movie.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr moviePin(movie);
    const ADP::Dictionary_FileSpecificationPtr spec = movie->m_F;
    if (spec.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr specPin(spec);
    const ADP::Dictionary_EmbeddedFileStreamsPtr ef = spec->m_EF;
    if (ef.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr efPin(ef);
    // The order of the list is the order of preference: /F first, then /UF, /Mac and /Unix.
    return FirstNonEmptyData({ef->m_F, ef->m_UF, ef->m_Mac, ef->m_Unix});
}

void Movie::ExportMovie(const Util::U8String& path)
{
    RunHoldingMedia(CORVANTA_HERE, [&] { ExportEmbeddedData(GetMovieStreamContent(), path); });
}

// Takes the caller's function and line so that the error names the getter that was called. Callers
// have already checked the dictionary and pinned the annotation.
const ADP::Dictionary_MovieActivation& Movie::ReadActivation(const char* function, unsigned line) const
{
    const ADP::Dictionary_MovieActivationPtr& activation = m_Annotation->m_MovieActivation;
    if (activation.IsEmpty())
        throw Error(ERR_INCONSISTENCY, function, line);
    return *activation.operator->();
}

// Gives the setters a dictionary to write to, with the marking already done, so they need only
// replace their entry. Arguments must be checked before this call, as it may create the dictionary
// and it sets the modification date.
ADP::Dictionary_MovieActivation& Movie::EditActivation()
{
    ADP::Dictionary_MovieActivationPtr& activation = m_Annotation->m_MovieActivation;
    if (activation.IsEmpty()) {
        MarkModified();
        activation.Reset(new ADP::Dictionary_MovieActivation());
    } else if (activation.IsIndirect()) {
        activation.MarkModified();
    } else {
        MarkModified();
    }
    SetModificationDate();
    return *activation.operator->();
}

// The rate is returned as stored, negative values included; neither this method nor SetRate limits
// its range, unlike the volume.
double Movie::GetRate() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::NumberPtr rate = ReadActivation(CORVANTA_HERE).m_Rate;
    if (rate.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return rate->GetAsDouble();
}

void Movie::SetRate(const double rate)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditActivation().m_Rate.Reset(new ADP::Number(rate));
}

double Movie::GetVolume() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::NumberPtr volume = ReadActivation(CORVANTA_HERE).m_Volume;
    if (volume.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const double value = volume->GetAsDouble();
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. The value comes from the file, hence a syntax error here and ERR_WRONG_PARAM in
    // SetVolume.
    if (!(value >= -1.0 && value <= 1.0))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return value;
}

void Movie::SetVolume(const double volume)
{
    CheckDictionary(CORVANTA_HERE);
    // Tested before EditActivation, so a refused volume neither creates an activation dictionary
    // nor changes the date.
    if (!(volume >= -1.0 && volume <= 1.0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditActivation().m_Volume.Reset(new ADP::Number(volume));
}

bool Movie::GetShowControls() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Boolean::Ptr show = ReadActivation(CORVANTA_HERE).m_ShowControls;
    if (show.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return show->Get();
}

void Movie::SetShowControls(const bool show)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditActivation().m_ShowControls.Reset(new ADP::Boolean(show));
}

Movie::PlayMode Movie::GetPlayMode() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::NamePtr mode = ReadActivation(CORVANTA_HERE).m_Mode;
    if (mode.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // Surrounding blanks are ignored, but the comparison is otherwise exact, letter case included.
    // A name outside the table is a syntax error and does not fall back to Once.
    const Std::String name = TrimBlanks(mode->Value);
    for (std::int32_t i = Once; i <= Palindrome; ++i)
        if (name == m_Names[kPlayModeNames + i])
            return static_cast<PlayMode>(i);
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

void Movie::SetPlayMode(const PlayMode mode)
{
    CheckDictionary(CORVANTA_HERE);
    // The mode becomes an index into m_Names below, so a value cast from outside the enumeration
    // must stop here.
    if (mode < Once || mode > Palindrome)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditActivation().m_Mode.Reset(new ADP::Name(m_Names[kPlayModeNames + mode]));
}

// Throws when the entry is absent, so a caller can tell that from a stored false.
bool Movie::IsSynchronous() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Boolean::Ptr value = ReadActivation(CORVANTA_HERE).m_Synchronous;
    if (value.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return value->Get();
}

void Movie::SetSynchronous(const bool synchronous)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    EditActivation().m_Synchronous.Reset(new ADP::Boolean(synchronous));
}

void Movie::SaveAppearanceStream()
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    double w = 0, h = 0;
    // An annotation without a usable rectangle is refused before anything is built or marked.
    if (!RectangleSize(m_Annotation, w, h))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    namespace C = ADP::Content;
    auto operators = NewAppearanceOperators(*m_Core);
    auto& list = operators->GetOperators();
    // Where the movie plays: a translucent magenta area in a black frame,
    // as the application shows it.
    const double frame = std::min(2.0, std::min(w, h) / 4);
    // The gs operator and the resource entry below must use the same name, or the opacity is not
    // found.
    const std::string state = "R0";
    list.push_back(new C::Operator_q());
    list.push_back(new C::Operator_gs(state));
    list.push_back(new C::Operator_rg(1, 0, 1));
    list.push_back(new C::Operator_re(0, 0, w, h));
    list.push_back(new C::Operator_f());
    // Restoring the state ends the translucency and the magenta fill, so neither carries over to
    // the frame.
    list.push_back(new C::Operator_Q());
    list.push_back(new C::Operator_G(0));
    list.push_back(new C::Operator_w(frame));
    // A stroke is centred on its path, so the rectangle is inset by half the frame width to keep
    // the line inside the form. At 100 by 40 with frame 2 it is 1 1 98 38, and the line covers 0
    // to 2 and 98 to 100 across.
    list.push_back(new C::Operator_re(frame / 2, frame / 2, w - frame, h - frame));
    list.push_back(new C::Operator_S());

    ADP::Dictionary_GraphicsStateParameterPtr gs(new ADP::Dictionary_GraphicsStateParameter());
    // Sets the alpha for fills only, about 0.27. The operands are floating point because 70 / 255
    // in integers would be 0 and hide the area.
    gs->nonStrokeAlpha.Reset(new ADP::Number(70.0 / 255.0));
    ADP::Dictionary_ResourcePtr resources(new ADP::Dictionary_Resource());
    resources->m_ExtGState.Entries[state] = gs;
    MarkModified();
    PutOwnForm(*m_Core, m_Annotation, w, h, operators, resources);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
