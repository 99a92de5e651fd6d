/*
 * Loads a settings file in the constructor and hands its bytes to one of two readers: Section with
 * the typed Read methods, or ReadEngineDocument. Trouble with the whole file goes to SetAside,
 * which moves the file away, logs it and adds it to a process-wide list guarded by a mutex.
 * Trouble with single keys goes to Missing and Refused, whose lists the destructor logs. Catch
 * clauses call SetAside while their exception is still being handled, because that is how it tells
 * a failure of the machine from a damaged file.
 */
#include "KWB/Options/Model/SettingsFile.h"

#include "DOD/Util/MachineFailure.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/MachineFailure.h"
#include "KWB/Util/Model/MoveAside.h"
#include "converter/Error.h"
#include "converter/XML/DOMCore.h"
#include "pdfcreator/Error.h"

#include <Poco/DOM/DOMWriter.h>
#include <Poco/DOM/NodeList.h>
#include <Poco/Exception.h>
#include <Poco/XML/XMLWriter.h>
#include <QSet>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <sstream>
#include <vector>

#include <mutex>

namespace Corvanta {
namespace KWB {

namespace {

// Guards the list behind Damaged(). Both are function-local statics, built on first use, so they
// also work for a settings file read during static initialisation.
QMutex& DamagedLock()
{
    static QMutex lock;
    return lock;
}

// Returns the shared list itself, so DamagedLock() must be held for as long as the reference is
// used.
QList<DamagedSettingsFile>& Damaged()
{
    static QList<DamagedSettingsFile> files;
    return files;
}

// A reason as one line of the log.
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

// For log lines and messages only; file operations use the path as it was given.
QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// ---- engine documents ----------------------------------------------------------

using Poco::XML::Element;
using Poco::XML::Node;

// Settings documents are a few levels deep; anything deeper is no settings
// document and is not walked.
constexpr int kMaxDepth = 16;

// The element pointer is borrowed from the parsed document and is good only while that document
// lives.
struct Leaf {
    std::string path; // below the section, "Group/Value"
    Element* element;
};

// Skips text and comments, so the whitespace between indented tags does not count as a child. The
// cast relies on the node type test before it.
Element* FirstElementChild(Node* node)
{
    for (Node* child = node->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == Node::ELEMENT_NODE)
            return static_cast<Element*>(child);
    return nullptr;
}

Element* NextElementSibling(Node* node)
{
    for (Node* next = node->nextSibling(); next; next = next->nextSibling())
        if (next->nodeType() == Node::ELEMENT_NODE)
            return static_cast<Element*>(next);
    return nullptr;
}

// The elements below `section` that hold no element, in document order,
// without recursion; false when the tree is deeper than kMaxDepth.
bool CollectLeaves(Element* section, std::vector<Leaf>& leaves)
{
    Element* first = FirstElementChild(section);
    if (!first)
        return true;
    // Depth-first: each level keeps the element being visited.
    std::vector<Element*> cursor{first};
    std::vector<std::string> names{first->nodeName()};
    // cursor and names grow and shrink together: entry i is the element being visited at level i
    // and its name. A null at the back means that level has no more siblings.
    while (!cursor.empty()) {
        Element* current = cursor.back();
        if (!current) {
            cursor.pop_back();
            names.pop_back();
            if (!cursor.empty()) {
                // The parent steps on to its next sibling as soon as its children are done.
                // Otherwise the walk would go down into the same children again.
                cursor.back() = NextElementSibling(cursor.back());
                if (cursor.back())
                    names.back() = cursor.back()->nodeName();
            }
            continue;
        }
        Element* child = FirstElementChild(current);
        if (child) {
            // With 16 levels open, a further child ends the walk. A leaf on the 16th level below
            // the section is still collected.
            if (int(cursor.size()) >= kMaxDepth)
                return false;
            cursor.push_back(child);
            names.push_back(child->nodeName());
            continue;
        }
        // Joins the open names: "Group" and "Value" give "Group/Value". Siblings of the same name
        // get the same path, so a path need not be unique.
        std::string path;
        for (const std::string& name : names)
            path += (path.empty() ? "" : "/") + name;
        leaves.push_back({path, current});
        cursor.back() = NextElementSibling(current);
        if (cursor.back())
            names.back() = cursor.back()->nodeName();
    }
    return true;
}

// The element at `path` ("A/B", empty for `from` itself); null when absent.
Element* Descend(Element* from, const std::string& path)
{
    Element* element = from;
    std::size_t start = 0;
    // For "A/B" the first round takes "A" and moves start to 2; the second finds no slash, takes
    // "B" and sets start to the size, 3, which ends the loop. A step that finds no child leaves
    // element null and ends it too.
    while (element && start < path.size()) {
        const std::size_t end = path.find('/', start);
        const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        element = Common::DOM::FirstChildElement(element, name);
        start = end == std::string::npos ? path.size() : end + 1;
    }
    return element;
}

// The value texts of a settings document's leaves below `section`, by path;
// false when the text is no such document.
bool LeafTexts(const std::string& text, const std::string& section, std::map<std::string, std::string>& texts)
{
    try {
        const Common::DOM::DocumentPtr doc = Common::DOM::Parse(text);
        Element* root = doc.isNull() ? nullptr : Common::DOM::FirstChildElement(doc.get());
        Element* holder = root ? Descend(root, section) : nullptr;
        std::vector<Leaf> leaves;
        if (!holder || !CollectLeaves(holder, leaves))
            return false;
        // emplace keeps the first text when two leaves share a path.
        for (const Leaf& leaf : leaves)
            texts.emplace(leaf.path, leaf.element->innerText());
        return true;
    } catch (...) {
        return false;
    }
}

// A document holding the root (with its attributes) and the chain of
// elements down to `last`; `last` with all it holds when `whole` (one value
// alone), else without it (the document without values).
std::string Chain(Element* root, Element* last, bool whole)
{
    std::vector<Element*> chain;
    // Climbs from last to just below the root, so the chain is in reverse: for root/A/B it holds
    // B, then A. When last is the root itself the chain stays empty and only the bare root is
    // written.
    for (Node* node = last; node && node != root; node = node->parentNode())
        chain.push_back(static_cast<Element*>(node));
    Poco::AutoPtr<Poco::XML::Document> doc = new Poco::XML::Document;
    Poco::AutoPtr<Node> top = doc->importNode(root, false);
    Node* parent = doc->appendChild(top.get());
    for (auto element = chain.rbegin(); element != chain.rend(); ++element) {
        // A shallow import brings an element with its attributes but without its children. Only
        // last is imported deep, and only when whole is set, so the siblings of the value never
        // reach the result.
        Poco::AutoPtr<Node> copy = doc->importNode(*element, whole && *element == last);
        parent = parent->appendChild(copy);
    }
    return Common::DOM::Serialize(doc);
}

bool ReadsAsBool(const std::string& text, bool& value)
{
    return Common::DOM::ParseBool(text, value);
}

bool ReadsAsNumber(const std::string& text, double& value)
{
    bool ok = false;
    value = QString::fromStdString(text).trimmed().toDouble(&ok);
    return ok;
}

// Whether two value texts say the same value.
bool SameValue(const std::string& a, const std::string& b)
{
    // Compares as trimmed text, then as booleans, then as numbers; a later kind is tried only when
    // both texts do not read as the earlier one.
    const QString left = QString::fromStdString(a).trimmed();
    const QString right = QString::fromStdString(b).trimmed();
    if (left == right)
        return true;
    bool x = false, y = false;
    if (ReadsAsBool(left.toStdString(), x) && ReadsAsBool(right.toStdString(), y))
        return x == y;
    double u = 0.0, v = 0.0;
    // The tolerance is relative: around 1000, a difference up to 0.000001 passes. The exact
    // comparison is needed for equal infinities, whose difference is not a number.
    if (ReadsAsNumber(a, u) && ReadsAsNumber(b, v))
        return u == v || std::fabs(u - v) <= 1e-9 * std::max(std::fabs(u), std::fabs(v));
    return false;
}

QString What(const std::exception& error)
{
    // For a Poco exception, displayText() carries the message, while what() gives only the kind of
    // exception.
    if (const auto* poco = dynamic_cast<const Poco::Exception*>(&error))
        return QString::fromStdString(poco->displayText());
    return QString::fromLocal8Bit(error.what());
}

// Inside a handler: whether the exception being handled is a failure of the
// machine (memory above all), never a sign of the file's damage.
bool HandlingMachineFailure()
{
    // Rethrows the current exception to sort it by type. Outside a handler this throw would end
    // the program, so the caller checks std::current_exception() first.
    try {
        throw;
    } catch (const Error& error) {
        return IsMachineFailure(error);
    } catch (const PCR::Error& error) {
        // The engines' records, as the application reads them.
        return IsMachineFailure(Error(error));
    } catch (const VUD::Error& error) {
        return IsMachineFailure(Error(error));
    } catch (...) {
        // Exceptions that are none of the three record types are left to
        // DOD::RethrowMachineFailure: if it throws, the failure is the machine's; if it returns,
        // it is not.
        try {
            DOD::RethrowMachineFailure();
        } catch (...) {
            return true;
        }
        return false;
    }
}

} // namespace

// ---- SettingsFile ----------------------------------------------------------------

SettingsFile::SettingsFile(const QString& path, qint64 maxSize) : m_path(path)
{
    const QFileInfo info(path);
    // A symbolic link whose target is gone does not exist for QFileInfo but is still a link. It is
    // not taken as missing; it fails the regular file test below and is set aside.
    if (!info.exists() && !info.isSymLink()) {
        m_missing = true;
        return;
    }
    if (!info.isFile()) {
        SetAside(QStringLiteral("it is no regular file"));
        return;
    }
    if (info.size() > maxSize) {
        SetAside(QStringLiteral("it holds %1 bytes, more than a settings file ever does").arg(info.size()));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetAside(QStringLiteral("it cannot be opened: ") + file.errorString());
        return;
    }
    // Asks for one byte more than allowed, so a file that grew after the size check is noticed.
    // With the default limit of 4194304 bytes, a read of 4194305 shows it is too large.
    m_bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError) {
        SetAside(QStringLiteral("it cannot be read: ") + file.errorString());
        return;
    }
    if (m_bytes.size() > maxSize) {
        SetAside(QStringLiteral("it is larger than a settings file ever is"));
        return;
    }
    // A file of nothing but whitespace counts as empty.
    if (m_bytes.trimmed().isEmpty())
        SetAside(QStringLiteral("it is empty"));
}

SettingsFile::~SettingsFile()
{
    // A file that was set aside already has its own log line, and the defaults then serve for all
    // its keys.
    if (m_setAside || (m_missingKeys.isEmpty() && m_refusedKeys.isEmpty()))
        return;
    // With A missing and B refused, the line ends "for the missing keys A and for the values of
    // the wrong kind or range B".
    QString line = QStringLiteral("Settings file \"%1\": the defaults are used").arg(Native(m_path));
    if (!m_missingKeys.isEmpty())
        line += QStringLiteral(" for the missing keys ") + m_missingKeys.join(QStringLiteral(", "));
    if (!m_refusedKeys.isEmpty())
        line += QString(m_missingKeys.isEmpty() ? QString() : QStringLiteral(" and")) +
                QStringLiteral(" for the values of the wrong kind or range ") +
                m_refusedKeys.join(QStringLiteral(", "));
    // Said once a run: a file read again (each options dialog reads its
    // file) says nothing new until it changes.
    static std::mutex lock;
    // Keyed by the complete line, so the same file is logged again when its list of keys differs.
    static QSet<QString> said;
    {
        // The lock covers only the set and is released before the line is logged.
        std::lock_guard<std::mutex> guard(lock);
        if (said.contains(line))
            return;
        said.insert(line);
    }
    KWB_LOG << Message(line);
}

bool SettingsFile::LeftForMachineFailure()
{
    // The test for a current exception must come first, as HandlingMachineFailure may run only
    // inside a handler.
    if (!std::current_exception() || !HandlingMachineFailure())
        return false;
    // The state changes and the line is logged only the first time. Later calls during a machine
    // failure still return true, so the caller stops reading in either case.
    if (!m_unread && !m_missing && !m_setAside) {
        m_unread = true;
        m_bytes.clear();
        m_missingKeys.clear();
        m_refusedKeys.clear();
        KWB_LOG << Message(QStringLiteral("Settings file \"%1\" could not be read for lack of memory or another "
                                          "failure of the system; the defaults are used for it in this run, and "
                                          "the file is left as it is")
                               .arg(Native(m_path)));
    }
    return true;
}

void SettingsFile::SetAside(const QString& reason)
{
    // The first verdict on a file stands; later reasons are dropped, so the file is moved and
    // listed at most once.
    if (m_setAside || m_missing || m_unread)
        return;
    // Memory that ran out says nothing of the file.
    if (LeftForMachineFailure())
        return;
    m_setAside = true;
    m_bytes.clear();
    m_missingKeys.clear();
    m_refusedKeys.clear();
    // An empty result means the file could not be moved; the log line and the user's notice both
    // choose their wording by it.
    m_keptAs = MoveFileAside(m_path);
    // The arguments go to one arg() call, which fills all markers in a single pass. Chained calls
    // would take a "%2" inside a path or reason for a marker.
    KWB_LOG << Message(QStringLiteral("Settings file \"%1\" cannot be read (%2); the defaults are used for it, %3")
                           .arg(Native(m_path), OneLine(reason),
                                m_keptAs.isEmpty()
                                    ? QStringLiteral("and it could not be set aside")
                                    : QStringLiteral("and it was set aside as \"%1\"").arg(Native(m_keptAs))));
    QMutexLocker lock(&DamagedLock());
    Damaged().append(DamagedSettingsFile{m_path, m_keptAs});
}

// Keeps each key once, in the order first reported.
void SettingsFile::Missing(const QString& key)
{
    if (!m_missingKeys.contains(key))
        m_missingKeys.append(key);
}

void SettingsFile::Refused(const QString& key)
{
    if (!m_refusedKeys.contains(key))
        m_refusedKeys.append(key);
}

XML::Node SettingsFile::Section(const QString& section)
{
    // A file that is missing, set aside or left unread gives an invalid node, and the typed
    // readers answer that by keeping the caller's defaults.
    if (!IsRead())
        return XML::Node();
    try {
        // The bytes are parsed anew on each call.
        const XML::Doc doc = XML::Doc::Parse(m_bytes);
        const XML::Node node = XML::GetSettingsSection(doc, section);
        if (node.IsValid())
            return node;
        SetAside(QStringLiteral("it holds no settings section \"Options/%1\"").arg(section));
    } catch (const Error& error) {
        // SetAside runs inside the handler on purpose: if the exception is a failure of the
        // machine, it leaves the file in place and ignores this reason.
        SetAside(QStringLiteral("it is no settings document: ") + QString::fromStdString(error.GetErrorMessage(0)));
    } catch (const std::exception& error) {
        SetAside(QStringLiteral("it is no well-formed XML document: ") + What(error));
    } catch (...) {
        SetAside(QStringLiteral("it is no well-formed XML document"));
    }
    return XML::Node();
}

bool SettingsFile::ReadBool(const XML::Node& node, const QString& name, const QString& key, bool& value)
{
    QString text;
    if (!node.IsValid() || !node.GetVar(name, text)) {
        Missing(key);
        return false;
    }
    // Parsed into a local first, so the caller's default survives a text that is refused.
    bool read = false;
    if (!Common::DOM::ParseBool(text.trimmed().toStdString(), read)) {
        Refused(key);
        return false;
    }
    value = read;
    return true;
}

bool SettingsFile::ReadInt(const XML::Node& node, const QString& name, const QString& key, int low, int high,
                           int& value)
{
    QString text;
    if (!node.IsValid() || !node.GetVar(name, text)) {
        Missing(key);
        return false;
    }
    bool ok = false;
    const int read = text.trimmed().toInt(&ok, 10);
    // Both bounds belong to the range: with low 1 and high 10, "10" is taken and "11" refused. An
    // empty text or "0x1F" is refused because it is no decimal number.
    if (!ok || read < low || read > high) {
        Refused(key);
        return false;
    }
    value = read;
    return true;
}

bool SettingsFile::ReadDouble(const XML::Node& node, const QString& name, const QString& key,
                              const std::function<bool(double)>& accept, double& value)
{
    QString text;
    if (!node.IsValid() || !node.GetVar(name, text)) {
        Missing(key);
        return false;
    }
    bool ok = false;
    const double read = text.trimmed().toDouble(&ok); // the "C" locale
    if (!ok || !std::isfinite(read) || (accept && !accept(read))) {
        Refused(key);
        return false;
    }
    value = read;
    return true;
}

bool SettingsFile::ReadText(const XML::Node& node, const QString& name, const QString& key, QString& value)
{
    // Text has no kind or range to check, so a key is only ever listed as missing here, not as
    // refused.
    if (!node.IsValid() || !node.GetVar(name, value)) {
        Missing(key);
        return false;
    }
    return true;
}

// Works in stages: parse, collect the value elements, probe the document without values, probe
// each value alone, load what is left, then compare. A failure up to the load returns false; once
// the load has succeeded, the comparison only adds to the key lists and the result is true.
bool SettingsFile::ReadEngineDocument(const EngineForm& form)
{
    if (!IsRead())
        return false;
    const std::string text(m_bytes.constData(), std::size_t(m_bytes.size()));
    // Declared outside the try because root, section and every Leaf below point into this
    // document.
    Common::DOM::DocumentPtr doc;
    try {
        doc = Common::DOM::Parse(text);
    } catch (const std::exception& error) {
        SetAside(QStringLiteral("it is no well-formed XML document: ") + What(error));
        return false;
    } catch (...) {
        SetAside(QStringLiteral("it is no well-formed XML document"));
        return false;
    }
    Element* root = doc.isNull() ? nullptr : Common::DOM::FirstChildElement(doc.get());
    // An empty form.section makes the root itself the section.
    Element* section = root ? Descend(root, form.section) : nullptr;
    if (!section) {
        SetAside(QStringLiteral("it holds no settings"));
        return false;
    }
    std::vector<Leaf> leaves;
    if (!CollectLeaves(section, leaves)) {
        SetAside(QStringLiteral("it is nested deeper than any settings document"));
        return false;
    }

    // The document without its values first: a root or a version the engine
    // refuses makes it no settings document of its kind.
    try {
        form.probe(Chain(root, section, false));
    } catch (const std::exception& error) {
        SetAside(QStringLiteral("it is no settings document of its kind: ") + What(error));
        return false;
    } catch (...) {
        SetAside(QStringLiteral("it is no settings document of its kind"));
        return false;
    }
    // Each value alone on the defaults: what the engine refuses is taken out.
    std::vector<Leaf> kept;
    // If A holds a good value and B a bad one, A's probe passes and A is kept, B's probe throws
    // and B is listed as refused, and load later gets the document with A alone.
    for (const Leaf& leaf : leaves) {
        try {
            form.probe(Chain(root, leaf.element, true));
            kept.push_back(leaf);
        } catch (...) {
            // A value is refused for what it says, never for the memory
            // its probe lacked: then nothing of the file is taken.
            if (LeftForMachineFailure())
                return false;
            Refused(QString::fromStdString(leaf.path));
        }
    }
    // Elements are removed only after all probes, since Chain climbs the tree through their
    // parents. They are matched by pointer, not by path, so of two elements with the same path
    // only the refused one goes.
    for (const Leaf& leaf : leaves) {
        const bool keep =
            std::any_of(kept.begin(), kept.end(), [&](const Leaf& k) { return k.element == leaf.element; });
        if (!keep && leaf.element->parentNode())
            leaf.element->parentNode()->removeChild(leaf.element);
    }
    try {
        // Values that passed one by one can still be refused in combination, and then the whole
        // file is set aside.
        form.load(Common::DOM::Serialize(doc));
    } catch (const std::exception& error) {
        SetAside(QStringLiteral("its values cannot be taken together: ") + What(error));
        return false;
    } catch (...) {
        SetAside(QStringLiteral("its values cannot be taken together"));
        return false;
    }

    std::map<std::string, std::string> written, defaults;
    try {
        // LeafTexts catches its own failures; the catch below is for form.written() and
        // form.defaults(), which run before it is entered.
        if (!LeafTexts(form.written(), form.section, written) || !LeafTexts(form.defaults(), form.section, defaults))
            return true;
    } catch (...) {
        // Without the record's own text the values are not compared.
        return true;
    }
    for (const Leaf& leaf : kept) {
        // Protected values (the passwords) are written anew each time.
        if (leaf.element->hasAttributes())
            continue;
        const auto w = written.find(leaf.path);
        const auto d = defaults.find(leaf.path);
        // A key has to be in both the written record and the defaults to be compared.
        if (w == written.end() || d == defaults.end())
            continue;
        const std::string value = leaf.element->innerText();
        // Finds values the engine ignored without throwing. With default 10 and "abc" in the file,
        // a written 10 differs from the file and equals the default, so the key is refused. If 200
        // was in the file and the engine wrote 100, the record did move off the default and
        // nothing is listed.
        if (!SameValue(value, w->second) && SameValue(w->second, d->second))
            Refused(QString::fromStdString(leaf.path));
    }
    if (form.listMissing) {
        for (const auto& entry : defaults) {
            // Searches leaves, not kept: a refused value was present in the file and must not be
            // listed as missing too.
            const bool present =
                std::any_of(leaves.begin(), leaves.end(), [&](const Leaf& leaf) { return leaf.path == entry.first; });
            if (!present)
                Missing(QString::fromStdString(entry.first));
        }
    }
    return true;
}

// Only writes the log line; leaving out the save is up to the caller.
void LogUnreadFileKept(const QString& path)
{
    KWB_LOG << Message(QStringLiteral("Settings file \"%1\" is not written: it could not be read in this run, and it "
                                      "keeps the values it holds")
                           .arg(Native(path)));
}

// ---- the notice --------------------------------------------------------------------

QList<DamagedSettingsFile> TakeDamagedSettingsFiles()
{
    QMutexLocker lock(&DamagedLock());
    QList<DamagedSettingsFile> files;
    // Taking and emptying the list is one step under the lock, so a file set aside meanwhile by
    // another thread is in this list or the next, not lost or told twice.
    files.swap(Damaged());
    return files;
}

// Works only on the list it is given, with a blank line between files; an empty list gives an
// empty text.
QString DamagedSettingsText(const QList<DamagedSettingsFile>& files)
{
    QStringList parts;
    for (const DamagedSettingsFile& file : files) {
        const QString name = Native(file.path);
        // The context and the English sentences are the keys for looking up translations, so a
        // changed wording no longer finds its translation. Each case is a full sentence of its own
        // rather than joined pieces.
        parts << (file.keptAs.isEmpty()
                      ? QCoreApplication::translate("Corvanta::KWB::SettingsFile",
                                                    "The settings file \"%1\" could not be read. The default settings "
                                                    "are used for it.")
                            .arg(name)
                      : QCoreApplication::translate("Corvanta::KWB::SettingsFile",
                                                    "The settings file \"%1\" could not be read. The default settings "
                                                    "are used for it; the damaged file was kept as \"%2\".")
                            .arg(name, Native(file.keptAs)));
    }
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace KWB
} // namespace Corvanta
