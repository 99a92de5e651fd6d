// Names of codes and the one-line and multi-line descriptions of records.
#include "KWB/Util/Model/ErrorNames.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <functional>

namespace Corvanta {
namespace KWB {
namespace Util {
namespace {

// Pins down the exact text that codes and error records turn into, from a single code up to a
// sentence for the user. Records are built in place with a function, line, system number and
// message, then handed to the describing functions and compared with literal strings. The one-line
// layout is checked a second time as it passes through a QDataStream. The application and its
// engines number their codes separately, so the static type of an argument picks the name table as
// well as the heading.
TEST(KWBErrorNames, NamesOfCodes)
{
    EXPECT_EQ(GetErrorName(static_cast<ErrorCode>(0)), "ERR_SUCCESS");
    EXPECT_EQ(GetErrorName(ERR_PDF_WRONG_PASSWORD), "ERR_PDF_WRONG_PASSWORD");
    EXPECT_EQ(GetErrorName(static_cast<ErrorCode>(137)), "ERR_PRNINST_DELETE_PORT_MON");
    // 22, 27 and 68 lie between named codes but have no name themselves, so their decimal number
    // stands in. The same happens just past the last name (138) and below zero, where the sign is
    // kept.
    EXPECT_EQ(GetErrorName(static_cast<ErrorCode>(22)), "22");
    EXPECT_EQ(GetErrorName(static_cast<ErrorCode>(27)), "27");
    EXPECT_EQ(GetErrorName(static_cast<ErrorCode>(68)), "68");
    EXPECT_EQ(GetErrorName(static_cast<ErrorCode>(138)), "138");
    EXPECT_EQ(GetErrorName(static_cast<ErrorCode>(-1)), "-1");
    EXPECT_EQ(GetErrorName(static_cast<PCR::ErrorCode>(11)), "ERR_NO_GS");
    // 73 here and 137 above give the same name, so a number means nothing without its enum type.
    EXPECT_EQ(GetErrorName(static_cast<PCR::ErrorCode>(73)), "ERR_PRNINST_DELETE_PORT_MON");
    EXPECT_EQ(GetErrorName(static_cast<PCR::ErrorCode>(74)), "74");
    EXPECT_EQ(GetErrorName(VUD::ERR_MS_OFFICE_OLD), "ERR_MS_OFFICE_OLD");
    // These two overloads answer an unnamed code with empty text, not with its number, so callers
    // can test for emptiness.
    EXPECT_EQ(GetErrorName(static_cast<VUD::ErrorCode>(42)), "");
    EXPECT_EQ(GetErrorName(static_cast<DOD::ErrorCode>(52)), "");
    EXPECT_EQ(GetErrorName(TDL::ERR_FILE_NOT_OPEN), "ERR_FILE_NOT_OPEN");
}

// One row of the table, holding the two layouts expected from the same record.
struct DescriptionCase {
    const char* what;
    // Each row calls a different overload, so the call is wrapped. True asks for the one-line
    // layout, false for the multi-line one.
    std::function<QString(bool)> describe;
    QString oneLine;
    QString multiLine;
};

TEST(KWBErrorNames, DescriptionsTable)
{
    // The last pushed entry is printed as #1, so "a" comes before "b" in the expected text.
    VUD::Error twoEntries(VUD::ERR_ABORTED, "b", 2, 5);
    // The inner quotes are printed unescaped, and the byte \xe9 is read as Latin-1, which is why
    // the expected strings go through fromLatin1.
    twoEntries.Push(VUD::Error(VUD::ERR_FILE_OPEN, "a", 1, -2, "no \"x\" \xe9"));

    // Pushing puts the text-layer entry in front, and the heading follows that front entry: it
    // reads TDL although the record began as one of the application's own.
    Error mixed(ERR_FILE_IO, "k", 9, 13, "m");
    mixed.Push(Error(TDL::Error(TDL::ERR_FILE_OPEN, "t", 8)));

    const DOD::Error dod(DOD::ERR_WRONG_PARAM, "void f(int)", 12);

    // The rows also fix what is left out: a single entry gets no "#1", a system number of 0 gives
    // no SEC, and an empty message gives no Description. In the one-line layout a library error is
    // headed "Error" and an application record "error". The lambdas capture the records above by
    // reference, so those must outlive the table.
    const DescriptionCase cases[] = {
        {"library error, one entry", [&](bool one) { return GetCompleteErrorDescription(dod, one); },
         "[DOD Error:  Code: ERR_WRONG_PARAM Function: void f(int) Line: 12]",
         "DOD error\nCode:\tERR_WRONG_PARAM\nFunction:\tvoid f(int)\nLine:\t12\n"},
        {"application record from the library", [&](bool one) { return GetCompleteErrorDescription(Error(dod), one); },
         "[DOD error:  Code: ERR_WRONG_PARAM Function: void f(int) Line: 12]",
         "DOD error\nCode:\tERR_WRONG_PARAM\nFunction:\tvoid f(int)\nLine:\t12\n"},
        {"two entries, negative and positive SEC, a message",
         [&](bool one) { return GetCompleteErrorDescription(twoEntries, one); },
         QString::fromLatin1("[VUD Error: #1: Code: ERR_FILE_OPEN Function: a Line: 1 SEC: -2 Description: "
                             "\"no \"x\" \xe9\"; #2: Code: ERR_ABORTED Function: b Line: 2 SEC: 5]"),
         QString::fromLatin1("VUD error\n#1\nCode:\tERR_FILE_OPEN\nFunction:\ta\nLine:\t1\nSEC:\t-2\n"
                             "Description:\tno \"x\" \xe9\n#2\nCode:\tERR_ABORTED\nFunction:\tb\nLine:\t2\nSEC:\t5\n")},
        {"application record, text layer in front", [&](bool one) { return GetCompleteErrorDescription(mixed, one); },
         "[TDL error: #1: Code: ERR_FILE_OPEN Function: t Line: 8; #2: Code: ERR_FILE_IO Function: k Line: 9 SEC: 13 "
         "Description: \"m\"]",
         "TDL error\n#1\nCode:\tERR_FILE_OPEN\nFunction:\tt\nLine:\t8\n#2\nCode:\tERR_FILE_IO\nFunction:\tk\n"
         "Line:\t9\nSEC:\t13\nDescription:\tm\n"},
        {"application record from the PDF-creation engine",
         [&](bool one) { return GetCompleteErrorDescription(Error(PCR::Error(PCR::ERR_NO_GS, "g", 4)), one); },
         "[KWB error:  Code: ERR_NO_GS Function: g Line: 4]", "PCR error\nCode:\tERR_NO_GS\nFunction:\tg\nLine:\t4\n"},
        {"PDF-creation error",
         [&](bool one) { return GetCompleteErrorDescription(PCR::Error(PCR::ERR_NO_GS, "g", 4), one); },
         "[PCR Error:  Code: ERR_NO_GS Function: g Line: 4]", "PCR error\nCode:\tERR_NO_GS\nFunction:\tg\nLine:\t4\n"},
        {"text-layer error",
         [&](bool one) { return GetCompleteErrorDescription(TDL::Error(TDL::ERR_ABORTED, "h", 0, 0, ""), one); },
         "[TDL Error:  Code: ERR_ABORTED Function: h Line: 0]",
         "TDL error\nCode:\tERR_ABORTED\nFunction:\th\nLine:\t0\n"},
        {"application record of its own, unnamed code",
         [&](bool one) { return GetCompleteErrorDescription(Error(ERR_RESOURCE_DAMAGED, "r", 6), one); },
         "[KWB error:  Code: 22 Function: r Line: 6]", "KWB error\nCode:\t22\nFunction:\tr\nLine:\t6\n"},
        {"empty application record", [&](bool one) { return GetCompleteErrorDescription(Error(), one); },
         "[KWB error: ]", "KWB error\n"},
        {"empty library error", [&](bool one) { return GetCompleteErrorDescription(DOD::Error(), one); },
         "[DOD Error: ]", "DOD error\n"},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.describe(true), c.oneLine);
        EXPECT_EQ(c.describe(false), c.multiLine);
    }
}

TEST(KWBErrorNames, SentencesSayWhatHappenedAndName)
{
    const QString file = QStringLiteral("/data/book.pdf");
    // The sentence expected for this record speaks of the damaged structure, the entry it began
    // with, although a failed open is pushed afterwards.
    DOD::Error opened(DOD::ERR_PDF_STRUCTURE, "Document::Open()", 332);
    opened.Push(DOD::Error(DOD::ERR_FILE_OPEN, "Outer()", 3));
    // Unlike the descriptions table, the sentence is already computed while the table is built,
    // and the loop only compares.
    struct Case {
        const char* name;
        QString sentence;
        QString expected;
    };
    // A path held in the record's message wins over the file passed in: /data/gone.pdf is named,
    // not book.pdf. With neither, the sentence says "The file". A system number counts only for a
    // file operation, so ERR_ABORTED with 5 gives no sentence, and neither does a number without a
    // system text, such as 99999.
    const Case cases[] = {
        {"structure error of an open", GetErrorSentence(opened, file),
         QStringLiteral("\"/data/book.pdf\" is damaged or is not a PDF document.")},
        {"syntax error, no file known", GetErrorSentence(DOD::Error(DOD::ERR_PDF_SYNTAX, "f", 1)),
         QStringLiteral("The file is damaged or is not a PDF document.")},
        {"file gone, path recorded by the engine",
         GetErrorSentence(DOD::Error(DOD::ERR_FILE_OPEN, "File()", 29, 2, "/data/gone.pdf"), file),
         QStringLiteral("\"/data/gone.pdf\" no longer exists.")},
        {"wrong password", GetErrorSentence(KWB::Error(ERR_PDF_WRONG_PASSWORD, "f", 1), file),
         QStringLiteral("The password given for \"/data/book.pdf\" is wrong.")},
        {"full disk while writing", GetErrorSentence(VUD::Error(VUD::ERR_FILE_IO, "Write()", 103, 28), file),
         QStringLiteral("\"/data/book.pdf\" could not be written: No space left on device.")},
        {"save refused", GetErrorSentence(KWB::Error(ERR_FILE_SAVE, "f", 1, 13), file),
         QStringLiteral("\"/data/book.pdf\" could not be written: Permission denied.")},
        {"folder not made", GetErrorSentence(KWB::Error(ERR_DIR_CREATE, "f", 1, 13, "/data/out")),
         QStringLiteral("The folder \"/data/out\" cannot be made: Permission denied.")},
        {"number of no file operation", GetErrorSentence(VUD::Error(VUD::ERR_ABORTED, "f", 1, 5), file), QString()},
        {"unknown system number", GetErrorSentence(KWB::Error(ERR_FILE_IO, "f", 1, 99999), file), QString()},
        {"empty record", GetErrorSentence(KWB::Error(), file), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.sentence, c.expected);
    }
    // The system text has no full stop; the sentences above add their own.
    EXPECT_EQ(SystemErrorText(28), QStringLiteral("No space left on device"));
    EXPECT_EQ(SystemErrorText(0), QString());
}

TEST(KWBErrorNames, DataStreamWritesTheOneLineDescription)
{
    const DOD::Error dod(DOD::ERR_FILE_OPEN, "o", 3, 2);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Both overloads are used, one for an application record and one for a library error.
        out << Error(dod) << dod;
    }
    // Reading back plain QStrings works only if the operators write the description as a
    // serialised QString and nothing around it.
    QDataStream in(bytes);
    QString first, second;
    in >> first >> second;
    EXPECT_EQ(first, GetCompleteErrorDescription(Error(dod), true));
    // The literal shows that the library error keeps its own heading, "Error" with a capital,
    // instead of being converted first.
    EXPECT_EQ(second, "[DOD Error:  Code: ERR_FILE_OPEN Function: o Line: 3 SEC: 2]");
}

} // namespace
} // namespace Util
} // namespace KWB
} // namespace Corvanta
