// Undo and redo of the cross-reference table between snapshots.

#include "DocumentTestFiles.h"

#include "DOD/COS/Object.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// Exercises snapshots, undo and redo on a small document that is opened afresh for each test, with
// the last argument of Open setting how many undo steps are kept. A snapshot opens a step, later
// deletions and allocations are recorded in the newest step, and Undo takes that step back,
// keeping it for Redo only when called with true. The tests follow the step counts, whether
// objects exist, and the modified flag, which goes back along with the entries.
std::string SixObjects()
{
    PdfBuilder b = SimpleDocument();
    b.Object(4, "(4)");
    b.Object(5, "(5)");
    b.Object(6, "(6)");
    b.ClassicXRef("/Root 1 0 R /Info 3 0 R");
    return b.data;
}

} // namespace

TEST_F(DocumentTest, UndoSwitchedOff)
{
    auto doc = Open(SixObjects(), false, nullptr, 0);
    EXPECT_EQ(doc->TakeSnapshot(), 0u);
    EXPECT_EQ(doc->GetUndoSteps(), 0u);
    ExpectDODError([&] { doc->Undo(true); }, ERR_OBJECT_NOT_FOUND);
    ExpectDODError([&] { doc->Redo(); }, ERR_OBJECT_NOT_FOUND);
}

TEST_F(DocumentTest, UndoStepLimit)
{
    auto doc = Open(SixObjects(), false, nullptr, 2);
    EXPECT_EQ(doc->TakeSnapshot(), 1u);
    doc->DeleteIndirectObject(4, 0); // recorded in the first step, which falls off
    EXPECT_EQ(doc->TakeSnapshot(), 2u);
    // The limit is 2, so this third snapshot pushes out the oldest step and the count stays at 2.
    // The deletion of object 4 went with that step, so the two undos below cannot bring it back.
    EXPECT_EQ(doc->TakeSnapshot(), 2u);
    EXPECT_EQ(doc->Undo(false), 1u);
    EXPECT_EQ(doc->Undo(false), 0u);
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(4, 0));
}

TEST_F(DocumentTest, UndoAndRedoOfFreedEntries)
{
    auto doc = Open(SixObjects(), false, nullptr, 10);
    EXPECT_FALSE(doc->IsModified());
    doc->TakeSnapshot();
    doc->DeleteIndirectObject(5, 0);
    doc->DeleteIndirectObject(6, 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Undo(true), 0u);
    EXPECT_TRUE(doc->CheckIfIndirectObjectExists(5, 0));
    EXPECT_TRUE(doc->CheckIfIndirectObjectExists(6, 0));
    EXPECT_EQ(doc->ReadIndirectObject(6, 0)->value, "6");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetRedoSteps(), 1u);

    EXPECT_EQ(doc->Redo(), 0u);
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(5, 0));
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(6, 0));
    // Freeing raised the generation number from 0 to 1, and Redo has to restore that as well as
    // the free state.
    EXPECT_EQ(doc->CRTGetEntry(5).genNum, 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetUndoSteps(), 1u);

    // Undo(true) then Redo is the identity; Undo(false) keeps no redo step.
    EXPECT_EQ(doc->Undo(false), 0u);
    EXPECT_EQ(doc->GetRedoSteps(), 0u);
    EXPECT_TRUE(doc->CheckIfIndirectObjectExists(5, 0));
}

TEST_F(DocumentTest, UndoOfAnAllocationLeavesTheNumberFree)
{
    auto doc = Open(SixObjects(), false, nullptr, 10);
    doc->TakeSnapshot();
    ObjectNumber n = 12;
    GenerationNumber g = 0;
    doc->CreateIndirectObject(n, g, true);
    EXPECT_TRUE(doc->CheckIfIndirectObjectExists(12, 0));
    doc->Undo(true);
    const CRTEntry& e = doc->CRTGetEntry(12);
    EXPECT_FALSE(e.IsInUse());
    // Taking back an allocation is not a deletion, so the generation number stays 0 rather than
    // going up to 1.
    EXPECT_EQ(e.genNum, 0);
    EXPECT_FALSE(doc->IsModified());
    doc->Redo();
    EXPECT_TRUE(doc->CheckIfIndirectObjectExists(12, 0));
}

TEST_F(DocumentTest, RedoStepsAreDroppedByNewChanges)
{
    auto doc = Open(SixObjects(), false, nullptr, 10);
    doc->TakeSnapshot();
    doc->DeleteIndirectObject(4, 0);
    doc->TakeSnapshot();
    doc->DeleteIndirectObject(5, 0);
    doc->Undo(true);
    EXPECT_EQ(doc->GetRedoSteps(), 1u);
    // A change while an undo step remains drops the redo step.
    doc->DeleteIndirectObject(6, 0);
    EXPECT_EQ(doc->GetRedoSteps(), 0u);

    doc->Undo(true);
    EXPECT_EQ(doc->GetUndoSteps(), 0u);
    EXPECT_EQ(doc->GetRedoSteps(), 1u);
    // With no undo step left, a change is not recorded and keeps redo.
    ObjectNumber n = 0;
    GenerationNumber g = 0;
    doc->CreateIndirectObject(n, g, false);
    EXPECT_EQ(doc->GetRedoSteps(), 1u);
    // The unrecorded change above left the redo step alone, but a new snapshot drops it, so
    // ClearRedoStack then runs on an empty stack.
    doc->TakeSnapshot();
    EXPECT_EQ(doc->GetRedoSteps(), 0u);
    doc->ClearRedoStack();
    EXPECT_EQ(doc->GetRedoSteps(), 0u);
}
