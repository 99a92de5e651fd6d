#pragma once
// The legal attestation of the document: counts of the content that can
// change what a reader sees (actions, external content, fonts, device-
// dependent graphics state, annotations, optional content) and the author's
// attestation. The six graphics-state counters are written under their
// "DevDepGS_" names; a file that gives one only under the graphics state's
// short name ("OP", "HT", "TR", "UCR", "BG", "FL") is read from it, and a
// short name beside its long form is kept as read.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_LegalAttestation(F)                                                                 \
    F(IntegerPtr, m_JavaScriptActions, "JavaScriptActions", Kit::Ref())                                                \
    F(IntegerPtr, m_LaunchActions, "LaunchActions", Kit::Ref())                                                        \
    F(IntegerPtr, m_URIActions, "URIActions", Kit::Ref())                                                              \
    F(IntegerPtr, m_MovieActions, "MovieActions", Kit::Ref())                                                          \
    F(IntegerPtr, m_SoundActions, "SoundActions", Kit::Ref())                                                          \
    F(IntegerPtr, m_HideAnnotationActions, "HideAnnotationActions", Kit::Ref())                                        \
    F(IntegerPtr, m_GoToRemoteActions, "GoToRemoteActions", Kit::Ref())                                                \
    F(IntegerPtr, m_AlternateImages, "AlternateImages", Kit::Ref())                                                    \
    F(IntegerPtr, m_ExternalStreams, "ExternalStreams", Kit::Ref())                                                    \
    F(IntegerPtr, m_TrueTypeFonts, "TrueTypeFonts", Kit::Ref())                                                        \
    F(IntegerPtr, m_ExternalRefXobjects, "ExternalRefXobjects", Kit::Ref())                                            \
    F(IntegerPtr, m_ExternalOPIdicts, "ExternalOPIdicts", Kit::Ref())                                                  \
    F(IntegerPtr, m_NonEmbeddedFonts, "NonEmbeddedFonts", Kit::Ref())                                                  \
    F(IntegerPtr, m_DevDepGS_OP, "DevDepGS_OP", Kit::Ref())                                                            \
    F(IntegerPtr, m_DevDepGS_HT, "DevDepGS_HT", Kit::Ref())                                                            \
    F(IntegerPtr, m_DevDepGS_TR, "DevDepGS_TR", Kit::Ref())                                                            \
    F(IntegerPtr, m_DevDepGS_UCR, "DevDepGS_UCR", Kit::Ref())                                                          \
    F(IntegerPtr, m_DevDepGS_BG, "DevDepGS_BG", Kit::Ref())                                                            \
    F(IntegerPtr, m_DevDepGS_FL, "DevDepGS_FL", Kit::Ref())                                                            \
    F(IntegerPtr, m_Annotations, "Annotations", Kit::Ref())                                                            \
    F(Boolean::Ptr, m_OptionalContent, "OptionalContent", Kit::Ref())                                                  \
    F(StringPtr, m_Attestation, "Attestation", Kit::Ref())

class Dictionary_LegalAttestation : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_LegalAttestation, DictionaryBase, CORVANTA_FIELDS_Dictionary_LegalAttestation)

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using Dictionary_LegalAttestationPtr = Dictionary_LegalAttestation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
