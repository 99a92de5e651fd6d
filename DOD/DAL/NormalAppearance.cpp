/*
 * Makes a newly drawn form an annotation's normal appearance and deletes the form it replaces when
 * no other user is found. A form from NewPageSpaceForm has to be added to the document before
 * ReplaceNormalAppearance takes it. The search for other users walks the pages with
 * ForEachPageAnnotation and applies one FormTest to page resources and appearance dictionaries. It
 * runs after the new form is in place, so the slot the old form has just left does not count.
 */
#include "DOD/DAL/NormalAppearance.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// Whether anything but `annotation`'s normal appearance draws `form`.
bool DrawnElsewhere(Core& core, const ADP::Dictionary_AnnotationPtr& annotation,
                    const ADP::Stream_XObject_FormPtr& form)
{
    {
        // The caller has stored an appearance dictionary in m_AP by now, so this one is not empty.
        // /R and /D are compared here because the walk below leaves this annotation out.
        ADP::Dictionary_AppearancePtr own = annotation->m_AP;
        ADP::Memory::AutoLockPtr pin(own);
        if (SameObject(own->m_R, form) || SameObject(own->m_D, form))
            return true;
    }
    bool drawn = false;
    const FormTest isForm = [&](const ADP::Stream_XObject_FormPtr& f) { return SameObject(f, form); };
    ForEachPageAnnotation(core, [&](ADP::Dictionary_PagePtr& page, ADP::Dictionary_AnnotationPtr other) {
        if (other.IsEmpty())
            drawn = AnyPageForm(page, isForm);
        else if (!SameObject(other, annotation))
            drawn = AnyAppearanceForm(other->m_AP, isForm);
        // Stops the walk at the first hit, so that a later visit cannot set the result back to
        // false.
        return !drawn;
    });
    return drawn;
}

} // namespace

void ForEachPageAnnotation(Core& core,
                           const std::function<bool(ADP::Dictionary_PagePtr&, ADP::Dictionary_AnnotationPtr)>& visit)
{
    std::vector<ADP::Dictionary_PagePtr> pages;
    try {
        if (core.Catalog.IsEmpty())
            return;
        CollectPageObjs(core.Catalog->m_Pages, pages);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // A damaged page tree: the pages collected are visited.
    }
    for (ADP::Dictionary_PagePtr& page : pages) {
        try {
            ADP::Memory::AutoLockPtr pin(page);
            if (!visit(page, ADP::Dictionary_AnnotationPtr()))
                return;
            auto annots = page->m_Annots;
            if (annots.IsEmpty())
                continue;
            ADP::Memory::AutoLockPtr pinAnnots(annots);
            // The loop runs over a copy of the array, so a visit that changes the page's
            // annotations does not disturb it.
            const auto items = *annots.operator->();
            for (const auto& item : items)
                if (item.Value1.IsEmpty() && !item.Value2.IsEmpty())
                    if (!visit(page, item.Value2))
                        return;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // A page or annotation that cannot be read draws nothing.
        }
    }
}

bool AnyAppearanceForm(const ADP::Dictionary_AppearancePtr& ap, const FormTest& test)
{
    if (ap.IsEmpty())
        return false;
    ADP::Memory::AutoLockPtr pin(ap);
    // The test is also called for entries that are not set, so it must accept an empty reference.
    for (const ADP::Stream_XObject_FormPtr* single : {&ap->m_N, &ap->m_R, &ap->m_D})
        if (test(*single))
            return true;
    for (const ADP::AppearanceStates::Ptr* states : {&ap->m_NStates, &ap->m_RStates, &ap->m_DStates}) {
        if (states->IsEmpty())
            continue;
        ADP::AppearanceStates::Ptr held = *states;
        ADP::Memory::AutoLockPtr pinStates(held);
        for (const auto& entry : held->Entries)
            if (test(entry.second))
                return true;
    }
    return false;
}

bool AnyPageForm(const ADP::Dictionary_PagePtr& page, const FormTest& test)
{
    ADP::Dictionary_ResourcePtr resources = page->m_Resources;
    if (resources.IsEmpty())
        return false;
    ADP::Memory::AutoLockPtr pin(resources);
    for (const auto& entry : resources->m_XObject.Entries3)
        if (test(entry.second))
            return true;
    return false;
}

ADP::Stream_XObject_FormPtr NewPageSpaceForm(const std::array<double, 4>& rect)
{
    ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
    // For a rect of 100, 200, 300, 250 the box keeps these page coordinates and the matrix moves
    // by -100, -200, which puts the box at 0, 0, 200, 50.
    form->bBox = ADP::RectanglePtr(new ADP::Rectangle(rect[0], rect[1], rect[2], rect[3]));
    // /Matrix takes /BBox to the origin, where the annotation's /Rect is
    // laid over it.
    form->matrix = Matrix(1, 0, 0, 1, -rect[0], -rect[1]);
    return form;
}

void ReplaceNormalAppearance(Core& core, ADP::Dictionary_AnnotationPtr annotation, ADP::Stream_XObject_FormPtr form)
{
    ADP::Document& document = core.TypedDocument;
    ADP::Memory::AutoLockPtr pin(annotation);
    annotation.MarkModified();
    ADP::Dictionary_AppearancePtr ap = annotation->m_AP;
    bool own = true;
    if (ap.IsEmpty()) {
        ap = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    } else if (ap.IsIndirect()) {
        // The new /N goes into a direct copy, so other holders of the shared dictionary keep their
        // appearance. They may still draw the old form, hence own turns false and the deletion
        // below is skipped.
        own = false;
        ADP::Memory::AutoLockPtr pinShared(ap);
        const COS::ObjectPtr raw = ap->SaveSerialize();
        ap = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance(document, raw));
    }
    annotation->m_AP = ap;
    ADP::Memory::AutoLockPtr pinAP(ap);
    const ADP::Stream_XObject_FormPtr old = ap->m_N;
    // /N is either one form or a set of states, so the states have to go when a single form is
    // set.
    ap->m_NStates.Reset(nullptr);
    ap->m_N = form;
    // The new form is the annotation's own: later edits go into it.
    core.OwnAppearanceForms.insert({annotation.GetObjNum(), form.GetObjNum()});
    // The cheap tests come first, since DrawnElsewhere may walk the whole document. Setting the
    // form that is already there must not delete it, which the SameObject test prevents.
    if (own && !old.IsEmpty() && old.IsIndirect() && !SameObject(old, form) && !DrawnElsewhere(core, annotation, old))
        document.DeleteObject(old);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
