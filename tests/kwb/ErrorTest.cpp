// The application's error record: conversion of every engine's codes by
// name, Push, copies and the cleared values past the count.
#include "KWB/Model/Error.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/Util/Model/ErrorNames.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace Corvanta {
namespace KWB {
namespace {

// A record with `n` entries raised by the application, codes first, first+1, ...
Error Record(unsigned int n, int first)
{
    Error record;
    // Push puts new entries in front, so the loop runs from the highest code down: n = 3 and first
    // = 10 pushes 12, 11, 10 and leaves 10, 11, 12. Testing before the decrement ends the unsigned
    // counter at zero and makes n = 0 give an empty record.
    for (unsigned int i = n; i-- > 0;) {
        const std::string message = "m" + std::to_string(first + static_cast<int>(i));
        // CORVANTA_HERE fills two parameters, the function text and the line, so the 0 after it is
        // the system number.
        record.Push(Error(static_cast<ErrorCode>(first + static_cast<int>(i)), CORVANTA_HERE, 0, message));
    }
    return record;
}

// Lists the codes from index 0, the front entry, as plain ints so that a whole record can be
// compared with one braced list.
std::vector<int> Codes(const Error& record)
{
    std::vector<int> codes;
    for (unsigned int i = 0; i < record.GetCount(); ++i)
        codes.push_back(record.GetErrorCode(i));
    return codes;
}

// Checks that an index at or past the count reads as default values. The default source is
// SOURCE_KWB, the same as for a real application entry, so only the count tells whether an entry
// exists.
void ExpectCleared(const Error& record, unsigned int index)
{
    SCOPED_TRACE(index);
    EXPECT_EQ(record.GetErrorCode(index), ERR_SUCCESS);
    EXPECT_EQ(record.GetErrorSource(index), SOURCE_KWB);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(record.GetFunction(index), nullptr);
    EXPECT_STREQ(record.GetFunction(index), "");
    EXPECT_EQ(record.GetLine(index), 0u);
    EXPECT_EQ(record.GetSystemErrorCode(index), 0);
    EXPECT_EQ(record.GetErrorMessage(index), "");
}

// Every engine code converts to the application code of the same name, with
// the engine as source; codes the engine does not name become ERR_UNKNOWN.
template <typename EngineError, typename Code>
void ExpectMappedByName(int last, ErrorSource source, const std::function<QString(Code)>& engineName,
                        const std::vector<int>& exceptions = {})
{
    // The range runs one past the last code so that an unnamed value is tried too: for the
    // PDF-creation engine, 73 is the last name and 74 must become ERR_UNKNOWN.
    for (int code = 0; code <= last + 1; ++code) {
        SCOPED_TRACE(code);
        const Error converted(EngineError(static_cast<Code>(code), CORVANTA_HERE, 7, "x"));
        ASSERT_EQ(converted.GetCount(), 1u);
        EXPECT_EQ(converted.GetErrorSource(0), source);
        // An exception skips only the comparison of names; its count and source have been checked
        // by now.
        if (std::find(exceptions.begin(), exceptions.end(), code) != exceptions.end())
            continue;
        // An empty name is the sign for a code the engine does not know, so each name function
        // passed in has to return one for such codes.
        const QString name = engineName(static_cast<Code>(code));
        if (name.isEmpty())
            EXPECT_EQ(converted.GetErrorCode(0), ERR_UNKNOWN);
        else
            EXPECT_EQ(Util::GetErrorName(converted.GetErrorCode(0)), name);
    }
}

TEST(KWBError, EveryEngineCodeMapsToTheApplicationCodeOfItsName)
{
    // The expected names come from the engine's own table, not from the application's, so the two
    // sides of the comparison are independent.
    const auto dodName = [](DOD::ErrorCode c) { return QString::fromLatin1(DOD::GetErrorCodeName(c)); };
    // The engine's error type appears in no parameter and cannot be deduced, so the template
    // arguments are written out. Code 18 is exempt from the comparison of names.
    ExpectMappedByName<DOD::Error, DOD::ErrorCode>(DOD::ERR_MM_OUT_OF_RESOURCES, SOURCE_DOD, dodName, {18});
    const auto vudName = [](VUD::ErrorCode c) { return QString::fromLatin1(VUD::GetErrorCodeName(c)); };
    ExpectMappedByName<VUD::Error, VUD::ErrorCode>(VUD::ERR_MS_OFFICE_OLD, SOURCE_VUD, vudName);
    const auto tdlName = [](TDL::ErrorCode c) { return QString::fromLatin1(TDL::GetErrorCodeName(c)); };
    ExpectMappedByName<TDL::Error, TDL::ErrorCode>(TDL::ERR_FILE_NOT_OPEN, SOURCE_TDL, tdlName);
    // The PDF-creation engine has no names of its own; a value past its list
    // gives a number, which no application code is named.
    const auto pcrName = [](PCR::ErrorCode c) {
        const QString name = Util::GetErrorName(c);
        return name.startsWith("ERR_") ? name : QString();
    };
    ExpectMappedByName<PCR::Error, PCR::ErrorCode>(PCR::ERR_PRNINST_DELETE_PORT_MON, SOURCE_PCR, pcrName);

    // The PDF library's damaged resource has an application code without a
    // name; the conversion engine's reserved 42 is no code.
    EXPECT_EQ(Error(DOD::Error(DOD::ERR_RESOURCE_DAMAGED, CORVANTA_HERE)).GetErrorCode(0), ERR_RESOURCE_DAMAGED);
    // The application gives a number here, so comparing names could not succeed for this code.
    EXPECT_EQ(Util::GetErrorName(ERR_RESOURCE_DAMAGED), "22");
    EXPECT_EQ(Error(VUD::Error(static_cast<VUD::ErrorCode>(42), CORVANTA_HERE)).GetErrorCode(0), ERR_UNKNOWN);
    EXPECT_EQ(Error(VUD::Error(VUD::ERR_CORRUPTED_RESOURCE, CORVANTA_HERE)).GetErrorCode(0), ERR_CORRUPTED_RESOURCE);
}

TEST(KWBError, ConversionReversesTheEntriesAndKeepsEveryField)
{
    DOD::Error engine(DOD::ERR_FILE_OPEN, CORVANTA_HERE, 13, "c");        // C, the newest
    engine.Push(DOD::Error(DOD::ERR_PDF_SYNTAX, CORVANTA_HERE, -2, "b")); // B
    engine.Push(DOD::Error(DOD::ERR_PDF_WRONG_PASSWORD, "fn", 99, 0));    // A, the first
    ASSERT_EQ(engine.count, 3);

    const Error record = Util::KWBErrorFromDODError(engine);
    ASSERT_EQ(record.GetCount(), 3u);
    EXPECT_TRUE(record.IsComplete());
    // The entry the engine error was built with comes first and the last pushed one last, the
    // opposite of what the same pushes do on an application record.
    EXPECT_EQ(Codes(record), (std::vector<int>{ERR_FILE_OPEN, ERR_PDF_SYNTAX, ERR_PDF_WRONG_PASSWORD}));
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(record.GetErrorSource(i), SOURCE_DOD);
    EXPECT_EQ(record.GetSystemErrorCode(0), 13);
    EXPECT_EQ(record.GetErrorMessage(0), "c");
    // A negative system number keeps its sign.
    EXPECT_EQ(record.GetSystemErrorCode(1), -2);
    // Only this entry was given a fixed function and line, so it is the one whose place can be
    // compared literally.
    EXPECT_STREQ(record.GetFunction(2), "fn");
    EXPECT_EQ(record.GetLine(2), 99u);
    ExpectCleared(record, 3);

    // Five engine entries are all kept.
    VUD::Error five;
    // Five pushes fill an application record exactly, so nothing is dropped and it stays complete.
    for (int code = 1; code <= 5; ++code)
        five.Push(VUD::Error(static_cast<VUD::ErrorCode>(code), CORVANTA_HERE));
    const Error fromFive(five);
    EXPECT_EQ(Codes(fromFive), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(fromFive.IsComplete());

    // Nothing to convert: the empty record.
    const Error empty{TDL::Error()};
    EXPECT_EQ(empty.GetCount(), 0u);
    EXPECT_TRUE(empty.IsComplete());
}

TEST(KWBError, NullFunctionTextBecomesEmptyWithLineZero)
{
    PCR::Error engine(PCR::ERR_NO_GS, "f", 5);
    engine.entries[0].function = nullptr;
    // A line that is not zero shows that the conversion drops the line along with the missing
    // function text.
    engine.entries[0].line = 321;
    const Error record(engine);
    ASSERT_NE(record.GetFunction(0), nullptr);
    EXPECT_STREQ(record.GetFunction(0), "");
    EXPECT_EQ(record.GetLine(0), 0u);
    EXPECT_EQ(record.GetErrorCode(0), ERR_NO_GS);
}

TEST(KWBError, PushTable)
{
    // A row gives two record sizes, the codes expected from the front on, and whether all entries
    // were kept.
    struct Case {
        const char* what;
        unsigned int onto, pushed;
        std::vector<int> codes;
        bool complete;
    };
    // Records of `onto` entries with codes 10, 11, ... and of `pushed`
    // entries with codes 20, 21, ...
    const Case cases[] = {
        {"empty onto four", 4, 0, {10, 11, 12, 13}, true},
        {"three onto four", 4, 3, {20, 21, 22, 10, 11}, false},
        {"two onto three", 3, 2, {20, 21, 10, 11, 12}, true},
        {"two onto empty", 0, 2, {20, 21}, true},
        {"empty onto empty", 0, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Error record = Record(c.onto, 10);
        // The pushed entries go in front in their own order, and what exceeds five falls off the
        // old end. Three onto four makes seven, so 12 and 13 are lost and the record is no longer
        // complete; two onto three makes exactly five and stays complete.
        record.Push(Record(c.pushed, 20));
        EXPECT_EQ(Codes(record), c.codes);
        EXPECT_EQ(record.IsComplete(), c.complete);
        // Slots behind the count must hold no remains of entries that were moved.
        for (unsigned int i = record.GetCount(); i < Error::kMaxEntries; ++i)
            ExpectCleared(record, i);
    }

    // Pushing an empty record leaves even a lost completeness alone.
    Error incomplete = Record(4, 10);
    incomplete.Push(Record(3, 20));
    incomplete.Push(Error());
    EXPECT_FALSE(incomplete.IsComplete());

    // A record pushed onto itself.
    Error self = Record(2, 10);
    // Source and target are the same object here, so Push must not read entries it has already
    // overwritten.
    self.Push(self);
    EXPECT_EQ(Codes(self), (std::vector<int>{10, 11, 10, 11}));
    // The message moves along with its code when an entry is shifted back.
    EXPECT_EQ(self.GetErrorMessage(2), "m10");
    self.Push(self);
    // Four onto four makes eight; the first five stay, so the last 10 is the front entry of the
    // older half.
    EXPECT_EQ(Codes(self), (std::vector<int>{10, 11, 10, 11, 10}));
    EXPECT_FALSE(self.IsComplete());
}

// Compares two records through their getters, up to the capacity and not just the count, so that
// stale values behind the last entry show up as well.
void ExpectEqualFields(const Error& copy, const Error& original)
{
    ASSERT_EQ(copy.GetCount(), original.GetCount());
    EXPECT_EQ(copy.IsComplete(), original.IsComplete());
    for (unsigned int i = 0; i < Error::kMaxEntries; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copy.GetErrorCode(i), original.GetErrorCode(i));
        EXPECT_EQ(copy.GetErrorSource(i), original.GetErrorSource(i));
        // Compares the function texts, not the pointers.
        EXPECT_STREQ(copy.GetFunction(i), original.GetFunction(i));
        EXPECT_EQ(copy.GetLine(i), original.GetLine(i));
        EXPECT_EQ(copy.GetSystemErrorCode(i), original.GetSystemErrorCode(i));
        EXPECT_EQ(copy.GetErrorMessage(i), original.GetErrorMessage(i));
    }
}

TEST(KWBError, CopiesAreEqualFieldByField)
{
    // The two entries differ in source, sign of the system number and message, so a field left out
    // of a copy would show.
    Error two(ERR_FILE_IO, CORVANTA_HERE, 5, "disk");
    two.Push(Error(DOD::Error(DOD::ERR_PDF_SYNTAX, "g", 17, -3)));
    Error lost = Record(4, 10);
    lost.Push(Record(3, 20)); // five entries, no longer complete
    // Without a lost entry the copies below would not show whether the completeness flag is
    // carried over.
    ASSERT_FALSE(lost.IsComplete());

    // The list holds pointers because a list of records would itself be made by the copy
    // constructor under test.
    for (const Error* original : {&two, &lost}) {
        const Error constructed(*original);
        ExpectEqualFields(constructed, *original);
        // Assignment over a record with more entries clears the rest.
        Error assigned = Record(5, 30);
        assigned = *original;
        ExpectEqualFields(assigned, *original);
    }
    Error assigned = lost;
    // Going from five entries to two must clear indexes 2 to 4 and also turn the record complete
    // again.
    assigned = two;
    for (unsigned int i = 2; i < Error::kMaxEntries; ++i)
        ExpectCleared(assigned, i);
    EXPECT_TRUE(assigned.IsComplete());

    lost.Clear();
    EXPECT_EQ(lost.GetCount(), 0u);
    EXPECT_TRUE(lost.IsComplete());
    ExpectCleared(lost, 0);
    // Index 7 is beyond the capacity of five, and reading it still gives the cleared values.
    ExpectCleared(lost, 7);
}

TEST(KWBError, TravelsThroughAQueuedSignal)
{
    // The spy keeps signal arguments as QVariants, which needs the record registered as a meta
    // type before the spy is made.
    qRegisterMetaType<Error>("KWB::Error");
    ErrorHandler handler;
    EXPECT_EQ(handler.parent(), nullptr);
    EXPECT_EQ(handler.m_lastError.GetCount(), 0u);
    QSignalSpy spy(&handler, &ErrorHandler::ErrorThrown);
    handler.m_lastError = Error(ERR_MISSING_RESOURCE, CORVANTA_HERE);
    emit handler.ErrorThrown(handler.m_lastError);
    // Stops here if nothing arrived, since at(0) on an empty list is not allowed.
    ASSERT_EQ(spy.count(), 1);
    const Error received = spy.at(0).at(0).value<Error>();
    EXPECT_EQ(received.GetErrorCode(0), ERR_MISSING_RESOURCE);
    const ErrorHandler& constHandler = handler;
    // Resetting works through a const reference and still empties m_lastError.
    constHandler.ResetLastError();
    EXPECT_EQ(handler.m_lastError.GetCount(), 0u);
    // The count is still one, so resetting emits no signal.
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
