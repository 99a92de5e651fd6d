// Opens arbitrary bytes as a PDF file (an encrypted one with the empty user
// password) in the typed document and offers every indirect object to every
// typed dictionary and stream class of the document structure and of fonts
// whose checked Create takes it. Each class that takes it builds it, writes
// it, builds the written form again and must write the same. Every object
// is walked as a name and a number tree too. Any failure must be a clean
// DOD::Error.

#include "DOD/ADP/Destination.h"
#include "DOD/ADP/Dictionary_3D_Activation.h"
#include "DOD/ADP/Dictionary_3D_AnnotationsMarkupExternalData.h"
#include "DOD/ADP/Dictionary_3D_Background.h"
#include "DOD/ADP/Dictionary_3D_LightingScheme.h"
#include "DOD/ADP/Dictionary_3D_Reference.h"
#include "DOD/ADP/Dictionary_3D_View.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Dictionary_AdditionalActions.h"
#include "DOD/ADP/Dictionary_AlternateImage.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Dictionary_ApplicationData.h"
#include "DOD/ADP/Dictionary_Bead.h"
#include "DOD/ADP/Dictionary_BorderEffect.h"
#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/ADP/Dictionary_BoxColorInformation.h"
#include "DOD/ADP/Dictionary_BoxStyle.h"
#include "DOD/ADP/Dictionary_CID_Font.h"
#include "DOD/ADP/Dictionary_CID_SystemInfo.h"
#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_Collection.h"
#include "DOD/ADP/Dictionary_CollectionField.h"
#include "DOD/ADP/Dictionary_CollectionSchema.h"
#include "DOD/ADP/Dictionary_CollectionSort.h"
#include "DOD/ADP/Dictionary_CorvStdFonts.h"
#include "DOD/ADP/Dictionary_Destination.h"
#include "DOD/ADP/Dictionary_DocumentInformation.h"
#include "DOD/ADP/Dictionary_EmbeddedFileParameter.h"
#include "DOD/ADP/Dictionary_EmbeddedFileStreams.h"
#include "DOD/ADP/Dictionary_Encoding.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Dictionary_FixedPrint.h"
#include "DOD/ADP/Dictionary_FloatingWindowParameters.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Dictionary_FontDescriptor_CIDFonts_Style.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Dictionary_GroupAttributes.h"
#include "DOD/ADP/Dictionary_IconFit.h"
#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_LegalAttestation.h"
#include "DOD/ADP/Dictionary_MacOS_FileInformation.h"
#include "DOD/ADP/Dictionary_MarkInformation.h"
#include "DOD/ADP/Dictionary_MarkedContentReference.h"
#include "DOD/ADP/Dictionary_Measure.h"
#include "DOD/ADP/Dictionary_MediaClip.h"
#include "DOD/ADP/Dictionary_MediaOffset.h"
#include "DOD/ADP/Dictionary_Media_Criteria.h"
#include "DOD/ADP/Dictionary_Media_Duration.h"
#include "DOD/ADP/Dictionary_Media_PlayParameters.h"
#include "DOD/ADP/Dictionary_Media_ScreenParameters.h"
#include "DOD/ADP/Dictionary_MinimumBitDepth.h"
#include "DOD/ADP/Dictionary_MinimumScreenSize.h"
#include "DOD/ADP/Dictionary_Movie.h"
#include "DOD/ADP/Dictionary_MovieActivation.h"
#include "DOD/ADP/Dictionary_Name.h"
#include "DOD/ADP/Dictionary_NavigationNode.h"
#include "DOD/ADP/Dictionary_OC_Configuration.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_OC_Membership.h"
#include "DOD/ADP/Dictionary_OC_Property.h"
#include "DOD/ADP/Dictionary_OPI_1_3.h"
#include "DOD/ADP/Dictionary_OPI_2_0.h"
#include "DOD/ADP/Dictionary_OC_Usage.h"
#include "DOD/ADP/Dictionary_OPI_Version.h"
#include "DOD/ADP/Dictionary_ObjectReference.h"
#include "DOD/ADP/Dictionary_Outline.h"
#include "DOD/ADP/Dictionary_PDF_X_OutputIntent.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_PageLabel.h"
#include "DOD/ADP/Dictionary_PagePiece.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Dictionary_Pattern_Type2.h"
#include "DOD/ADP/Dictionary_Permissions.h"
#include "DOD/ADP/Dictionary_Projection.h"
#include "DOD/ADP/Dictionary_Reference.h"
#include "DOD/ADP/Dictionary_RelatedFiles.h"
#include "DOD/ADP/Dictionary_RenderMode.h"
#include "DOD/ADP/Dictionary_Rendition.h"
#include "DOD/ADP/Dictionary_Rendition_MH_BE.h"
#include "DOD/ADP/Dictionary_Requirement.h"
#include "DOD/ADP/Dictionary_RequirementHandler.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Dictionary_Separation.h"
#include "DOD/ADP/Dictionary_Signature.h"
#include "DOD/ADP/Dictionary_SignatureFieldLock.h"
#include "DOD/ADP/Dictionary_SignatureFieldSeedValue.h"
#include "DOD/ADP/Dictionary_Slideshow.h"
#include "DOD/ADP/Dictionary_SoftMask.h"
#include "DOD/ADP/Dictionary_SoftwareIdentifier.h"
#include "DOD/ADP/Dictionary_SourceInformation.h"
#include "DOD/ADP/Dictionary_StructureElement.h"
#include "DOD/ADP/Dictionary_StructureTreeRoot.h"
#include "DOD/ADP/Dictionary_Target.h"
#include "DOD/ADP/Dictionary_Thread.h"
#include "DOD/ADP/Dictionary_Timespan.h"
#include "DOD/ADP/Dictionary_Transition.h"
#include "DOD/ADP/Dictionary_URI.h"
#include "DOD/ADP/Dictionary_URL_Alias.h"
#include "DOD/ADP/Dictionary_UsageApplication.h"
#include "DOD/ADP/Dictionary_UserProperty.h"
#include "DOD/ADP/Dictionary_ViewerPreferences.h"
#include "DOD/ADP/Dictionary_Viewport.h"
#include "DOD/ADP/Dictionary_WebCapture_Command.h"
#include "DOD/ADP/Dictionary_WebCapture_CommandSettings.h"
#include "DOD/ADP/Dictionary_WebCapture_ContentSet.h"
#include "DOD/ADP/Dictionary_WebCapture_Information.h"
#include "DOD/ADP/Dictionary_WindowsLaunchParameter.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Halftone.h"
#include "DOD/ADP/Shading.h"
#include "DOD/ADP/Stream_CMap.h"
#include "DOD/ADP/Stream_File.h"
#include "DOD/ADP/Stream_FontFile.h"
#include "DOD/ADP/Stream_Font_ToUnicode.h"
#include "DOD/ADP/Stream_Pattern_Type1.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/ADP/Stream_XObject_PostScript.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"

#include "TypedDocumentInput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;

namespace {

// A bound on the objects read per input keeps each run short.
constexpr std::size_t kMaxObjects = 300;

// Reports a broken round trip and ends the process. It is marked noreturn because roundTrip relies
// on it: after the second catch block has called it, the code goes on to dereference `again`,
// which would still be null if control came back.
[[noreturn]] void Fail(const char* name, const char* what, const COS::Object& written)
{
    // Receives the written form through the StringBuffer below, so it must outlive the writer. It
    // holds the object as PDF syntax, which lets the failing case be read without opening the fuzz
    // input.
    std::string text;
    // The writer is a temporary and is destroyed at the end of this statement, so it is finished
    // with `text` before the next line prints it.
    COS::ReaderWriter(std::make_shared<IO::StringBuffer>(text), nullptr, PDF_VERSION_1_7, false).WriteObject(written);
    // The parts run from class to fault to object, for example "Shading: a written object does not
    // load: " followed by the written object.
    std::fprintf(stderr, "%s: %s: %s\n", name, what, text.c_str());
    // An abort, not an exception, so that no catch block on the way up can take the finding for
    // ordinary damaged input. The fuzzer sees the signal as a crash and keeps the input. The
    // standard error stream is unbuffered, so the message is already out by now.
    std::abort();
}

// One row of the class table. The C++ type is fixed inside the two functions, so ReadAll can loop
// over unrelated classes without knowing them. The two take different things: `takes` is given the
// indirect reference, `roundTrip` the object that the reference leads to.
struct Class {
    // Only the pointer is kept, so the text must live as long as the table; the rows pass string
    // literals. It is used for failure messages and plays no part in choosing a class.
    const char* name;
    // Whether the checked Create takes the reference.
    bool (*takes)(ADP::Document&, const COS::ConstObjectPtr&);
    // Builds the raw object, writes it, builds and writes again.
    void (*roundTrip)(ADP::Document&, const COS::ConstObjectPtr&, const char*);
};

// Makes the row for class C. C must offer a Create with a third argument whose result has IsEmpty,
// a constructor from a document and an object, and SaveSerialize; a class that lacks one of them
// stops the build at its row in the table.
template <typename C> Class Of(const char* name)
{
    // Neither lambda captures anything, which is what allows them to turn into plain function
    // pointers. That is why the name reaches the second one as its parameter `className` and is
    // not taken from `name` here.
    return Class{name,
                 [](ADP::Document& doc, const COS::ConstObjectPtr& reference) {
                     // An empty result means that the class declines the object. Create may also
                     // throw; nothing is caught here, and ReadAll counts an Error as a refusal as
                     // well.
                     return !C::Create(doc, reference, true).IsEmpty();
                 },
                 [](ADP::Document& doc, const COS::ConstObjectPtr& raw, const char* className) {
                     // Declared outside the try block because the second build, the comparison and
                     // the failure messages all need it.
                     COS::ObjectPtr written;
                     // This first pass works on fuzzed data, so an Error is an expected answer and
                     // ends the check quietly. Only Error is caught: a standard library exception,
                     // such as one for a bad index or a failed allocation, goes through and ends
                     // the run as a finding.
                     try {
                         // The C object is a temporary and is gone after this statement. Only its
                         // serialized form is kept, so the second build starts from what was
                         // written and not from members still in memory.
                         written = C(doc, raw).SaveSerialize();
                     } catch (const Error&) {
                         // Refused on building (the classes test less in
                         // Create than their constructors), or a direct
                         // stream member that cannot be written.
                         return;
                     }
                     // Stays null until the second pass succeeds; past the catch block below it
                     // has been assigned.
                     COS::ObjectPtr again;
                     // The same two steps as before, but now an Error is a fault. The input is no
                     // longer fuzzed data but something the class itself has just written, and a
                     // class must be able to load its own output.
                     try {
                         // Built from `written`, not from `raw`. Using `raw` again would only show
                         // that writing is repeatable, not that the written form can be read.
                         again = C(doc, written).SaveSerialize();
                     } catch (const Error&) {
                         // The object printed is the one that was refused, that is, the output of
                         // the first pass.
                         Fail(className, "a written object does not load", *written);
                     }
                     // The second output is compared with the first, never with `raw`, since a
                     // class may drop or tidy entries when it first loads them. If raw form A is
                     // written as B, then B must be written as B again; that A differs from B is
                     // no failure. Both tests have to pass: IsEqual must hold and the `value`
                     // members must match, and either one failing is enough to report.
                     if (!again->IsEqual(*written) || again->value != written->value)
                         Fail(className, "a written object loads to another form", *written);
                 }};
}

// Gives the table that ReadAll goes through for every object. The reference returned stays valid
// for later calls, because the vector is never rebuilt.
const std::vector<Class>& Classes()
{
    // Built on the first call and then shared by all later inputs in the process, so the rows are
    // not made again for each run. A new class needs a row here and a header that declares it. The
    // name is typed by hand beside the type, so a row copied from another must have both changed
    // or a failure will be reported under the wrong class.
    static const std::vector<Class> classes = {
        Of<ADP::Stream_File>("Stream_File"),
        Of<ADP::Dictionary_FileSpecification>("Dictionary_FileSpecification"),
        Of<ADP::Dictionary_EmbeddedFileStreams>("Dictionary_EmbeddedFileStreams"),
        Of<ADP::Dictionary_EmbeddedFileParameter>("Dictionary_EmbeddedFileParameter"),
        Of<ADP::Dictionary_MacOS_FileInformation>("Dictionary_MacOS_FileInformation"),
        Of<ADP::Dictionary_DocumentInformation>("Dictionary_DocumentInformation"),
        Of<ADP::Dictionary_MarkInformation>("Dictionary_MarkInformation"),
        Of<ADP::Dictionary_LegalAttestation>("Dictionary_LegalAttestation"),
        Of<ADP::Dictionary_Collection>("Dictionary_Collection"),
        Of<ADP::Dictionary_CollectionSchema>("Dictionary_CollectionSchema"),
        Of<ADP::Dictionary_CollectionField>("Dictionary_CollectionField"),
        Of<ADP::Dictionary_CollectionSort>("Dictionary_CollectionSort"),
        Of<ADP::Destination>("Destination"),
        Of<ADP::Dictionary_Action>("Dictionary_Action"),
        Of<ADP::Dictionary_AdditionalActions>("Dictionary_AdditionalActions"),
        Of<ADP::Dictionary_AlternateImage>("Dictionary_AlternateImage"),
        Of<ADP::Dictionary_Destination>("Dictionary_Destination"),
        Of<ADP::Dictionary_Appearance>("Dictionary_Appearance"),
        Of<ADP::Dictionary_AppearanceCharacteristics>("Dictionary_AppearanceCharacteristics"),
        Of<ADP::Dictionary_BorderEffect>("Dictionary_BorderEffect"),
        Of<ADP::Dictionary_BorderStyle>("Dictionary_BorderStyle"),
        Of<ADP::Dictionary_FixedPrint>("Dictionary_FixedPrint"),
        Of<ADP::Dictionary_IconFit>("Dictionary_IconFit"),
        Of<ADP::Dictionary_Target>("Dictionary_Target"),
        Of<ADP::Dictionary_WindowsLaunchParameter>("Dictionary_WindowsLaunchParameter"),
        Of<ADP::Dictionary_InteractiveForm>("Dictionary_InteractiveForm"),
        Of<ADP::Dictionary_OC_Group>("Dictionary_OC_Group"),
        Of<ADP::Dictionary_OC_Membership>("Dictionary_OC_Membership"),
        Of<ADP::Dictionary_OC_Property>("Dictionary_OC_Property"),
        Of<ADP::Dictionary_OC_Usage>("Dictionary_OC_Usage"),
        Of<ADP::Dictionary_OPI_Version>("Dictionary_OPI_Version"),
        Of<ADP::Dictionary_OPI_1_3>("Dictionary_OPI_1_3"),
        Of<ADP::Dictionary_OPI_2_0>("Dictionary_OPI_2_0"),
        Of<ADP::Dictionary_Outline>("Dictionary_Outline"),
        Of<ADP::Dictionary_PDF_X_OutputIntent>("Dictionary_PDF_X_OutputIntent"),
        Of<ADP::Dictionary_Page>("Dictionary_Page"),
        Of<ADP::Dictionary_PageLabel>("Dictionary_PageLabel"),
        Of<ADP::Dictionary_PagePiece>("Dictionary_PagePiece"),
        Of<ADP::Dictionary_PageTreeNode>("Dictionary_PageTreeNode"),
        Of<ADP::Dictionary_Permissions>("Dictionary_Permissions"),
        Of<ADP::Dictionary_Projection>("Dictionary_Projection"),
        Of<ADP::Dictionary_Reference>("Dictionary_Reference"),
        Of<ADP::Dictionary_RelatedFiles>("Dictionary_RelatedFiles"),
        Of<ADP::Dictionary_RenderMode>("Dictionary_RenderMode"),
        Of<ADP::Dictionary_Rendition>("Dictionary_Rendition"),
        Of<ADP::Dictionary_Rendition_MH_BE>("Dictionary_Rendition_MH_BE"),
        Of<ADP::Dictionary_Requirement>("Dictionary_Requirement"),
        Of<ADP::Dictionary_RequirementHandler>("Dictionary_RequirementHandler"),
        Of<ADP::Dictionary_Resource>("Dictionary_Resource"),
        Of<ADP::Dictionary_Slideshow>("Dictionary_Slideshow"),
        Of<ADP::Dictionary_SoftMask>("Dictionary_SoftMask"),
        Of<ADP::Dictionary_SoftwareIdentifier>("Dictionary_SoftwareIdentifier"),
        Of<ADP::Dictionary_SourceInformation>("Dictionary_SourceInformation"),
        Of<ADP::Dictionary_Signature>("Dictionary_Signature"),
        Of<ADP::Dictionary_SignatureFieldLock>("Dictionary_SignatureFieldLock"),
        Of<ADP::Dictionary_SignatureFieldSeedValue>("Dictionary_SignatureFieldSeedValue"),
        Of<ADP::Dictionary_CertificateSeedValue>("Dictionary_CertificateSeedValue"),
        Of<ADP::Dictionary_StructureTreeRoot>("Dictionary_StructureTreeRoot"),
        Of<ADP::Dictionary_StructureElement>("Dictionary_StructureElement"),
        Of<ADP::Dictionary_UserProperty>("Dictionary_UserProperty"),
        Of<ADP::Dictionary_Thread>("Dictionary_Thread"),
        Of<ADP::Dictionary_Timespan>("Dictionary_Timespan"),
        Of<ADP::Dictionary_URL_Alias>("Dictionary_URL_Alias"),
        Of<ADP::Dictionary_URI>("Dictionary_URI"),
        Of<ADP::Dictionary_UsageApplication>("Dictionary_UsageApplication"),
        Of<ADP::Dictionary_ViewerPreferences>("Dictionary_ViewerPreferences"),
        Of<ADP::Dictionary_WebCapture_ContentSet>("Dictionary_WebCapture_ContentSet"),
        Of<ADP::Dictionary_WebCapture_Command>("Dictionary_WebCapture_Command"),
        Of<ADP::Dictionary_WebCapture_CommandSettings>("Dictionary_WebCapture_CommandSettings"),
        Of<ADP::Dictionary_WebCapture_Information>("Dictionary_WebCapture_Information"),
        Of<ADP::Dictionary_Catalog>("Dictionary_Catalog"),
        Of<ADP::Dictionary_CorvStdFonts>("Dictionary_CorvStdFonts"),
        Of<ADP::Dictionary_Name>("Dictionary_Name"),
        Of<ADP::DestinationNameTree>("DestinationNameTree"),
        Of<ADP::ActionNameTree>("ActionNameTree"),
        Of<ADP::FormNameTree>("FormNameTree"),
        Of<ADP::PageNameTree>("PageNameTree"),
        Of<ADP::FileSpecificationNameTree>("FileSpecificationNameTree"),
        Of<ADP::PageLabelNumberTree>("PageLabelNumberTree"),
        Of<ADP::Stream_XObject_Image>("Stream_XObject_Image"),
        Of<ADP::Stream_XObject_PostScript>("Stream_XObject_PostScript"),
        Of<ADP::Stream_XObject_Form>("Stream_XObject_Form"),
        Of<ADP::Dictionary_GroupAttributes>("Dictionary_GroupAttributes"),
        Of<ADP::Stream_Pattern_Type1>("Stream_Pattern_Type1"),
        Of<ADP::Dictionary_3D_Activation>("Dictionary_3D_Activation"),
        Of<ADP::Dictionary_3D_AnnotationsMarkupExternalData>("Dictionary_3D_AnnotationsMarkupExternalData"),
        Of<ADP::Dictionary_3D_Background>("Dictionary_3D_Background"),
        Of<ADP::Dictionary_3D_LightingScheme>("Dictionary_3D_LightingScheme"),
        Of<ADP::Dictionary_3D_Reference>("Dictionary_3D_Reference"),
        Of<ADP::Dictionary_3D_View>("Dictionary_3D_View"),
        Of<ADP::Dictionary_ApplicationData>("Dictionary_ApplicationData"),
        Of<ADP::Dictionary_Bead>("Dictionary_Bead"),
        Of<ADP::Dictionary_BoxColorInformation>("Dictionary_BoxColorInformation"),
        Of<ADP::Dictionary_BoxStyle>("Dictionary_BoxStyle"),
        Of<ADP::Dictionary_FloatingWindowParameters>("Dictionary_FloatingWindowParameters"),
        Of<ADP::Dictionary_MarkedContentReference>("Dictionary_MarkedContentReference"),
        Of<ADP::Dictionary_Measure>("Dictionary_Measure"),
        Of<ADP::Dictionary_NavigationNode>("Dictionary_NavigationNode"),
        Of<ADP::Dictionary_OC_Configuration>("Dictionary_OC_Configuration"),
        Of<ADP::Dictionary_ObjectReference>("Dictionary_ObjectReference"),
        Of<ADP::Dictionary_Font>("Dictionary_Font"),
        Of<ADP::Dictionary_FontDescriptor>("Dictionary_FontDescriptor"),
        Of<ADP::Dictionary_FontDescriptor_CIDFonts_Style>("Dictionary_FontDescriptor_CIDFonts_Style"),
        Of<ADP::Dictionary_Encoding>("Dictionary_Encoding"),
        Of<ADP::Dictionary_CID_Font>("Dictionary_CID_Font"),
        Of<ADP::Dictionary_CID_SystemInfo>("Dictionary_CID_SystemInfo"),
        Of<ADP::Stream_CMap>("Stream_CMap"),
        Of<ADP::Stream_Font_ToUnicode>("Stream_Font_ToUnicode"),
        Of<ADP::Stream_FontFile>("Stream_FontFile"),
        Of<ADP::Dictionary_GraphicsStateParameter>("Dictionary_GraphicsStateParameter"),
        Of<ADP::Halftone>("Halftone"),
        Of<ADP::Shading>("Shading"),
        Of<ADP::Dictionary_Transition>("Dictionary_Transition"),
        Of<ADP::Dictionary_Viewport>("Dictionary_Viewport"),
        Of<ADP::Dictionary_Separation>("Dictionary_Separation"),
        Of<ADP::Dictionary_Pattern_Type2>("Dictionary_Pattern_Type2"),
        Of<ADP::Dictionary_Annotation>("Dictionary_Annotation"),
        Of<ADP::Dictionary_InteractiveForm_Field>("Dictionary_InteractiveForm_Field"),
        Of<ADP::Dictionary_MediaClip>("Dictionary_MediaClip"),
        Of<ADP::Dictionary_MediaOffset>("Dictionary_MediaOffset"),
        Of<ADP::Dictionary_Media_ClipData_MH_BE>("Dictionary_Media_ClipData_MH_BE"),
        Of<ADP::Dictionary_Media_ClipSection_MH_BE>("Dictionary_Media_ClipSection_MH_BE"),
        Of<ADP::Dictionary_Media_Criteria>("Dictionary_Media_Criteria"),
        Of<ADP::Dictionary_Media_Duration>("Dictionary_Media_Duration"),
        Of<ADP::Dictionary_Media_Permissions>("Dictionary_Media_Permissions"),
        Of<ADP::Dictionary_Media_PlayerInfo>("Dictionary_Media_PlayerInfo"),
        Of<ADP::Dictionary_Media_Players>("Dictionary_Media_Players"),
        Of<ADP::Dictionary_Media_PlayParameters>("Dictionary_Media_PlayParameters"),
        Of<ADP::Dictionary_Media_PlayParameters_MH_BE>("Dictionary_Media_PlayParameters_MH_BE"),
        Of<ADP::Dictionary_Media_ScreenParameters>("Dictionary_Media_ScreenParameters"),
        Of<ADP::Dictionary_Media_ScreenParameters_MH_BE>("Dictionary_Media_ScreenParameters_MH_BE"),
        Of<ADP::Dictionary_MinimumBitDepth>("Dictionary_MinimumBitDepth"),
        Of<ADP::Dictionary_MinimumScreenSize>("Dictionary_MinimumScreenSize"),
        Of<ADP::Dictionary_Movie>("Dictionary_Movie"),
        Of<ADP::Dictionary_MovieActivation>("Dictionary_MovieActivation"),
    };
    return classes;
}

// Walks the tree under `reference` as a tree of each kind (the walk loads
// the nodes on its path); a cycle or excess depth must end in an error.
template <typename Node> void WalkTree(ADP::Document& doc, const COS::ConstObjectPtr& reference)
{
    // The block covers Create as well as Walk, since either can meet damage. As in the round trip,
    // only Error is accepted as a clean end.
    try {
        // Lives outside the visitor and is captured by reference, so the count runs across the
        // whole walk and not per node.
        std::size_t items = 0;
        // The visitor looks at no item; reaching it is the whole test. Its answer limits the
        // number of items: the count is 1 at the first item, still gives true at 99,999 and gives
        // false at 100,000. A small file whose nodes share their children could otherwise list a
        // huge number of items without containing a cycle.
        Node::Walk(Node::Create(doc, reference, true), [&](const typename Node::Item&) { return ++items < 100000; });
    } catch (const Error&) {
        // Damage, reported cleanly.
    }
}

// Runs one input: for each object the class table comes first, then the tree walks. Objects are
// handled independently, with no local state carried from one to the next.
void ReadAll(std::string bytes)
{
    // The string is moved in to save a second copy of the input, so `bytes` must not be used after
    // this line.
    FuzzSupport::TypedDocumentInput input(std::move(bytes));
    // Every row of the table is offered each object, so the cost is objects times classes. With
    // the limit of 300 objects, one more row adds up to 300 more calls of `takes` per input,
    // besides the round trips that follow from them.
    input.ForEachObject(kMaxObjects, [](ADP::Document& doc, const COS::ObjectPtr& reference) {
        // Loaded only when some class takes the object, then shared by the later classes. If the
        // first three rows decline and the fourth accepts, it is fetched at the fourth and reused
        // from there on. An object that no class wants is not fetched here at all.
        COS::ObjectPtr raw;
        // A match does not end the loop. Several classes may accept the same object, and each of
        // them must pass its own round trip.
        for (const Class& c : Classes()) {
            // Guards only the acceptance test and the fetch. The round trip stays outside because
            // it decides for itself which errors are harmless.
            try {
                // This comes before the fetch so that `raw` is loaded only on demand.
                if (!c.takes(doc, reference))
                    continue;
                // The null test comes first, so GetCOSObject is skipped once `raw` is set. If the
                // fetch reports failure or yields nothing, no class could be built from the
                // object, and the return gives up on it altogether, tree walks included. It leaves
                // only the lambda, not ReadAll.
                if (!raw && (doc.GetCOSObject(*reference, raw).Failed() || !raw))
                    return;
            } catch (const Error&) {
                // A thrown Error costs only this class, unlike the failed fetch above, which drops
                // the object. If the fetch threw and left `raw` null, the next class that accepts
                // the object tries it again.
                continue;
            }
            // Here `raw` is never null: it was either fetched just now or kept from an earlier
            // row. It is passed as a pointer to a const object, so one class cannot alter through
            // it what the next class is given.
            c.roundTrip(doc, raw, c.name);
        }
        // The walks do not depend on which classes accepted the object. These three tree types are
        // in the table too, but there a node is only built and written, while Walk goes through
        // the items below it. They are given the reference, as Create expects, and not `raw`.
        WalkTree<ADP::DestinationNameTree>(doc, reference);
        // A second name tree with another kind of value, so the same nodes are read again with a
        // different item type.
        WalkTree<ADP::FileSpecificationNameTree>(doc, reference);
        // The number tree among the three: its keys are integers, where the other two are keyed by
        // strings.
        WalkTree<ADP::PageLabelNumberTree>(doc, reference);
    });
}

} // namespace

// The entry point that libFuzzer looks up by name, hence the C linkage. It is called many times in
// one process, so a run must not leave state behind that changes the next; here only the constant
// class table remains.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The buffer belongs to the fuzzer and must not be changed, so the run works on its own copy.
    // The length is passed explicitly because PDF data may contain zero bytes, at which a plain C
    // string would end; a size of 0 gives an empty string.
    ReadAll(std::string(reinterpret_cast<const char*>(data), size));
    // Zero is returned for refused input too, which lets libFuzzer keep it in the corpus if it
    // reached new code. Faults are signalled by ending the process, not by this value.
    return 0;
}
