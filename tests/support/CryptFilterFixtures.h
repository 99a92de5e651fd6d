#pragma once
// Encrypted files in the forms other writers make with crypt filters, for
// the tests that open, render and convert them: qpdf encrypts a small file
// of two pages, an information dictionary and an attachment (revisions 4
// with AES-128 or RC4, 5 and 6), and an incremental update then rewrites
// what the form needs: /CF and its crypt filter as objects of their own, a
// stream decrypted with a crypt filter it names, strings or streams left in
// clear under /Identity, an attachment under an embedded-file filter (/EFF)
// of its own. The objects rewritten are those qpdf shows decrypted, each
// encrypted again with the key qpdf shows, with the crypt filter the form
// gives it. qpdf reads every form back (the tests check that it does);
// the callers skip when qpdf is missing.

#include "support/DamagedObjectFixtures.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include "DOD/COS/Crypt/EncryptionAlgorithms.h"

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace Corvanta {
namespace TestSupport {

// The words of each page of the source, and the attachment's bytes.
inline const std::vector<std::string>& CryptFixturePageWords()
{
    static const std::vector<std::string> words = {"first page words under a crypt filter",
                                                   "second page words under a crypt filter"};
    return words;
}
inline const char* CryptFixtureAttachment()
{
    return "attached bytes of the file";
}
// The bytes attached to page 1's file attachment annotation.
inline const char* CryptFixtureNoteAttachment()
{
    return "bytes attached to a note on the page";
}
inline const char* CryptFixtureTitle()
{
    return "Secret title";
}

// A plain two-page file with a title, an attachment and a file attachment
// annotation on page 1.
inline std::string CryptFixtureSource()
{
    using namespace DamagedObjects;
    const std::string attachment = CryptFixtureAttachment();
    const std::string note = CryptFixtureNoteAttachment();
    return Build({{1, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(file.txt) 7 0 R] >> >> >>"},
                  {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] >>"},
                  {3, Page(2, 5, "/Annots [10 0 R]")},
                  {4, Page(2, 6)},
                  {5, Content(CryptFixturePageWords()[0])},
                  {6, Content(CryptFixturePageWords()[1])},
                  {7, "<< /Type /Filespec /F (file.txt) /UF (file.txt) /EF << /F 8 0 R >> >>"},
                  {8, "<< /Type /EmbeddedFile /Length " + std::to_string(attachment.size()) + " >>\nstream\n" +
                          attachment + "\nendstream"},
                  {9, std::string("<< /Title (") + CryptFixtureTitle() + ") >>"},
                  {10, "<< /Type /Annot /Subtype /FileAttachment /Rect [500 700 520 720] /Name /PushPin /FS 11 0 R >>"},
                  {11, "<< /Type /Filespec /F (note.txt) /UF (note.txt) /EF << /F 12 0 R >> >>"},
                  {12, "<< /Type /EmbeddedFile /Length " + std::to_string(note.size()) + " >>\nstream\n" + note +
                           "\nendstream"}},
                 true, "/Info 9 0 R");
}

// One revision of the standard security handler as qpdf writes it.
struct CryptRevision {
    const char* name;
    const char* bits;
    std::vector<std::string> options;
    // The method of qpdf's /StdCF, and another the same revision can take
    // (a different cipher where there is one).
    const char* method;
    const char* otherMethod;
    const char* length;      // /Length of a crypt filter of `method`
    const char* otherLength; // of `otherMethod`
};

inline const std::vector<CryptRevision>& CryptRevisions()
{
    static const std::vector<CryptRevision> revisions = {
        {"r4-aes128", "128", {"--use-aes=y"}, "AESV2", "V2", "16", "16"},
        {"r4-rc4", "128", {"--use-aes=n", "--force-V4"}, "V2", "AESV2", "16", "16"},
        {"r5-aes256", "256", {"--force-R5"}, "AESV3", "AESV3", "32", "32"},
        {"r6-aes256", "256", {}, "AESV3", "AESV3", "32", "32"},
    };
    return revisions;
}

// The forms of crypt filters the fixtures take.
enum class CryptForm {
    IndirectCF,           // /CF and its /StdCF objects of their own
    NamedStreamFilter,    // page 1's stream names another crypt filter of /CF
    IdentityStream,       // page 2's stream names /Identity and is in clear
    IdentityStrings,      // /StrF /Identity: every string in clear
    IdentityStreams,      // /StmF /Identity: streams in clear but page 1's, which names /StdCF
    EmbeddedFileOther,    // /EFF names another crypt filter, which the attachment takes
    EmbeddedFileClear,    // /EFF /Identity: the attachment in clear
    EmbeddedFilesOnly,    // /StmF and /StrF /Identity, /EFF /StdCF: only the attachment encrypted
    UntypedEmbeddedFiles, // /EFF names another crypt filter, which both attachments take, and
                          // their streams lack /Type: only the way to them tells them
};

// Whether the form gives the attachment a crypt filter of its own (/EFF),
// which qpdf, MuPDF and poppler do not honour when they read: they decrypt
// the attachment with /StmF.
inline bool HasOwnEmbeddedFileFilter(CryptForm form)
{
    return form == CryptForm::EmbeddedFileOther || form == CryptForm::EmbeddedFileClear ||
           form == CryptForm::EmbeddedFilesOnly || form == CryptForm::UntypedEmbeddedFiles;
}

struct CryptFormInfo {
    CryptForm form;
    const char* name;
};

inline const std::vector<CryptFormInfo>& CryptForms()
{
    static const std::vector<CryptFormInfo> forms = {
        {CryptForm::IndirectCF, "indirect-cf"},
        {CryptForm::NamedStreamFilter, "named-stream-filter"},
        {CryptForm::IdentityStream, "identity-stream"},
        {CryptForm::IdentityStrings, "identity-strings"},
        {CryptForm::IdentityStreams, "identity-streams"},
        {CryptForm::EmbeddedFileOther, "eff-other"},
        {CryptForm::EmbeddedFileClear, "eff-identity"},
        {CryptForm::EmbeddedFilesOnly, "embedded-files-only"},
        {CryptForm::UntypedEmbeddedFiles, "untyped-embedded-files"},
    };
    return forms;
}

// What qpdf made of the source, read back through qpdf.
class QpdfEncryptedFile {
public:
    // Encrypts `source` (a file) into `path` with user password "user" and
    // owner password "owner"; Error() says what failed.
    QpdfEncryptedFile(const std::string& source, const std::string& path, const CryptRevision& revision)
        : m_path(path), m_revision(revision)
    {
        std::vector<std::string> args = {
            "qpdf", "--allow-weak-crypto", "--object-streams=disable", "--encrypt", "user", "owner", revision.bits};
        args.insert(args.end(), revision.options.begin(), revision.options.end());
        args.insert(args.end(), {"--", source, path});
        const TestTools::Result made = TestTools::Run(args);
        if (made.status != 0) {
            m_error = "qpdf --encrypt: " + made.output;
            return;
        }
        m_bytes = ReadFile(path);
        std::smatch m;
        const std::size_t trailerAt = m_bytes.rfind("trailer");
        const std::string tail = trailerAt == std::string::npos ? std::string() : m_bytes.substr(trailerAt);
        if (!std::regex_search(tail, m, std::regex(R"(trailer\s*<<([\s\S]*)>>\s*startxref\s+(\d+))"))) {
            m_error = "no trailer";
            return;
        }
        m_trailer = m[1];
        m_startXRef = std::stol(m[2]);
        if (!std::regex_search(m_trailer, m, std::regex(R"(/Size (\d+))")))
            m_error = "no /Size";
        else
            m_size = std::stoi(m[1]);
        if (std::regex_search(m_trailer, m, std::regex(R"(/Info (\d+) 0 R)")))
            m_infoNum = std::stoi(m[1]);
        if (!std::regex_search(m_trailer, m, std::regex(R"(/Encrypt (\d+) 0 R)")))
            m_error = "no /Encrypt";
        else
            m_encryptNum = std::stoi(m[1]);
        const TestTools::Result shown =
            TestTools::Run({"qpdf", "--password=user", "--show-encryption", "--show-encryption-key", path});
        if (!std::regex_search(shown.output, m, std::regex(R"(Encryption key = ([0-9a-f]+))"))) {
            m_error = "no key: " + shown.output;
            return;
        }
        const std::string hex = m[1];
        for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
            m_key.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(k, 2), nullptr, 16)));
        for (int n = 1; n < m_size && m_error.empty(); ++n) {
            const std::string text = Show(n, {});
            static const std::string kStream = "Object is stream.  Dictionary:\n";
            if (n == m_encryptNum) {
                m_encrypt = Trimmed(text);
            } else if (text.compare(0, kStream.size(), kStream) == 0) {
                Stream s;
                s.dictionary = Trimmed(text.substr(kStream.size()));
                s.raw = Show(n, {"--raw-stream-data"});
                s.decoded = Show(n, {"--filtered-stream-data"});
                m_streams[n] = s;
            } else if (Trimmed(text) != "null") {
                m_objects[n] = Trimmed(text);
            }
        }
    }

    const std::string& Error() const { return m_error; }
    const std::string& Bytes() const { return m_bytes; }
    int InfoNumber() const { return m_infoNum; }

    // The file in `form`: qpdf's bytes and an update that rewrites what the
    // form needs.
    std::string InForm(CryptForm form) const
    {
        const CryptRevision& r = m_revision;
        const std::string stdCF =
            std::string("<< /Type /CryptFilter /AuthEvent /DocOpen /CFM /") + r.method + " /Length " + r.length + " >>";
        const std::string otherCF = std::string("<< /Type /CryptFilter /AuthEvent /DocOpen /CFM /") + r.otherMethod +
                                    " /Length " + r.otherLength + " >>";
        std::string cf = "<< /StdCF " + stdCF + " >>";
        std::string names = "/StmF /StdCF /StrF /StdCF";
        std::map<int, std::string> update;
        const int first = m_size;
        const int content1 = StreamHolding(CryptFixturePageWords()[0]);
        const int content2 = StreamHolding(CryptFixturePageWords()[1]);
        const int attachment = StreamHolding(CryptFixtureAttachment());
        const int note = StreamHolding(CryptFixtureNoteAttachment());
        switch (form) {
        case CryptForm::IndirectCF:
            cf = std::to_string(first) + " 0 R";
            update[first] = "<< /StdCF " + std::to_string(first + 1) + " 0 R >>";
            update[first + 1] = stdCF;
            break;
        case CryptForm::NamedStreamFilter:
            cf = "<< /StdCF " + stdCF + " /Other " + otherCF + " >>";
            update[content1] = StreamObject(content1, "/Other", r.otherMethod);
            break;
        case CryptForm::IdentityStream:
            update[content2] = StreamObject(content2, "/Identity", nullptr);
            break;
        case CryptForm::IdentityStrings:
            names = "/StmF /StdCF /StrF /Identity";
            for (const auto& o : m_objects)
                update[o.first] = o.second;
            break;
        case CryptForm::IdentityStreams:
            names = "/StmF /Identity /StrF /StdCF";
            for (const auto& s : m_streams)
                update[s.first] = s.first == content1 ? StreamObject(content1, "/StdCF", r.method)
                                                      : StreamObject(s.first, "", nullptr);
            break;
        case CryptForm::EmbeddedFileOther:
            cf = "<< /StdCF " + stdCF + " /EmbF " + otherCF + " >>";
            names += " /EFF /EmbF";
            update[attachment] = StreamObject(attachment, "", r.otherMethod);
            update[note] = StreamObject(note, "", r.otherMethod);
            break;
        case CryptForm::EmbeddedFileClear:
            names += " /EFF /Identity";
            update[attachment] = StreamObject(attachment, "", nullptr);
            update[note] = StreamObject(note, "", nullptr);
            break;
        case CryptForm::UntypedEmbeddedFiles:
            cf = "<< /StdCF " + stdCF + " /EmbF " + otherCF + " >>";
            names += " /EFF /EmbF";
            update[attachment] = StreamObject(attachment, "", r.otherMethod, true);
            update[note] = StreamObject(note, "", r.otherMethod, true);
            break;
        case CryptForm::EmbeddedFilesOnly:
            names = "/StmF /Identity /StrF /Identity /EFF /StdCF";
            for (const auto& o : m_objects)
                update[o.first] = o.second;
            for (const auto& st : m_streams)
                if (st.first != attachment && st.first != note)
                    update[st.first] = StreamObject(st.first, "", nullptr);
            break;
        }
        std::string encrypt = m_encrypt;
        encrypt = std::regex_replace(encrypt, std::regex(R"(/CF << /StdCF << [^>]* >> >>)"), "/CF " + cf);
        encrypt = std::regex_replace(encrypt, std::regex(R"(/StmF /StdCF /StrF /StdCF)"), names);
        update[m_encryptNum] = encrypt;
        return Updated(update);
    }

    // The decrypted data of the stream holding `text` (as qpdf decodes it).
    std::string DecodedStreamHolding(const std::string& text) const
    {
        const int n = StreamHolding(text);
        return n ? m_streams.at(n).decoded : std::string();
    }
    int StreamHolding(const std::string& text) const
    {
        for (const auto& s : m_streams)
            if (s.second.decoded.find(text) != std::string::npos)
                return s.first;
        return 0;
    }

private:
    struct Stream {
        std::string dictionary, raw, decoded;
    };

    static std::string Trimmed(const std::string& s)
    {
        const std::size_t a = s.find_first_not_of(" \r\n");
        const std::size_t b = s.find_last_not_of(" \r\n");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }

    std::string Show(int n, const std::vector<std::string>& options) const
    {
        std::vector<std::string> args = {"qpdf", "--password=user", "--show-object=" + std::to_string(n)};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(m_path);
        return TestTools::Run(args, TestTools::ErrorOutput::Passed).output;
    }

    // Stream `n` again: a Crypt filter naming `filter` at the head of its
    // chain (none for ""), its data encrypted with `method` (in clear for
    // null), without its /Type when `untyped`.
    std::string StreamObject(int n, const std::string& filter, const char* method, bool untyped = false) const
    {
        const Stream& s = m_streams.at(n);
        std::string data = s.raw;
        if (method) {
            const std::string m = method;
            if (m == "AESV3")
                DOD::COS::Encrypt_AESV3(data, m_key, false);
            else
                DOD::COS::Encrypt_Algorithm_3_1(data, static_cast<DOD::COS::ObjectNumber>(n), 0, m_key,
                                                m == "AESV2" ? DOD::COS::CipherAES : DOD::COS::CipherRC4, false);
        }
        std::string dictionary = std::regex_replace(s.dictionary, std::regex(R"( /Length \d+)"), "");
        if (untyped)
            dictionary = std::regex_replace(dictionary, std::regex(R"( /Type /EmbeddedFile)"), "");
        if (!filter.empty()) {
            const std::string crypt = "<< /Type /CryptFilterDecodeParms /Name " + filter + " >>";
            if (dictionary.find("/Filter /FlateDecode") != std::string::npos)
                dictionary = std::regex_replace(dictionary, std::regex("/Filter /FlateDecode"),
                                                "/Filter [ /Crypt /FlateDecode ] /DecodeParms [ " + crypt + " null ]");
            else
                dictionary.insert(2, " /Filter /Crypt /DecodeParms " + crypt);
        }
        dictionary.insert(2, " /Length " + std::to_string(data.size()));
        return dictionary + "\nstream\n" + data + "\nendstream";
    }

    // qpdf's file with an update holding `objects`.
    std::string Updated(const std::map<int, std::string>& objects) const
    {
        std::string pdf = m_bytes;
        if (pdf.back() != '\n')
            pdf += '\n';
        std::map<int, std::size_t> offsets;
        int size = m_size;
        for (const auto& o : objects) {
            offsets[o.first] = pdf.size();
            pdf += std::to_string(o.first) + " 0 obj\n" + o.second + "\nendobj\n";
            size = std::max(size, o.first + 1);
        }
        const std::size_t xref = pdf.size();
        pdf += "xref\n0 1\n0000000000 65535 f \n";
        for (const auto& o : offsets) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", o.second);
            pdf += std::to_string(o.first) + " 1\n" + line;
        }
        const std::string trailer =
            std::regex_replace(m_trailer, std::regex(R"(/Size \d+)"), "/Size " + std::to_string(size));
        pdf += "trailer\n<<" + trailer + " /Prev " + std::to_string(m_startXRef) + " >>\nstartxref\n" +
               std::to_string(xref) + "\n%%EOF\n";
        return pdf;
    }

    std::string m_path;
    CryptRevision m_revision;
    std::string m_error;
    std::string m_bytes;
    std::string m_trailer;
    long m_startXRef = 0;
    int m_size = 0;
    int m_encryptNum = 0;
    int m_infoNum = 0;
    DOD::COS::EncryptionData m_key;
    std::string m_encrypt;
    std::map<int, std::string> m_objects;
    std::map<int, Stream> m_streams;
};

} // namespace TestSupport
} // namespace Corvanta
