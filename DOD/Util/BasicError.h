#pragma once
// One error-record shape shared by the three engines (PDF library, conversion
// engine, PDF-creation engine). Each engine instantiates it with its own code
// list, so the record types stay distinct and a code is only ever read together
// with the library it came from. What the engines share lives in
// `Corvanta::Common`, apart from the PDF library's own `DOD::Util`.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace Corvanta {
namespace Common {

template <typename CodeT, bool CanPushCode> class BasicError {
public:
    static constexpr unsigned kMaxEntries = 5;

    struct Entry {
        CodeT code = CodeT(0);
        const char* function = "";
        std::uint32_t line = 0;
        std::int64_t sec = 0;
        std::string description;

        void Clear()
        {
            code = CodeT(0);
            function = "";
            line = 0;
            sec = 0;
            description.clear();
        }
    };

    std::uint8_t count = 0;
    Entry entries[kMaxEntries];
    bool complete = true;

    BasicError() = default;

    BasicError(CodeT code, const char* function, unsigned line, const std::string& description = std::string())
        : BasicError(code, function, line, 0, description)
    {
    }

    BasicError(CodeT code, const char* function, unsigned line, std::int64_t sec,
               const std::string& description = std::string())
    {
        Entry& e = entries[0];
        e.code = code;
        e.function = function ? function : "";
        e.line = function ? line : 0;
        e.sec = sec;
        e.description = description;
        count = 1;
    }

    BasicError(const BasicError& other) { CopyFrom(other); }

    BasicError& operator=(const BasicError& other)
    {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }

    void Clear()
    {
        for (Entry& e : entries)
            e.Clear();
        count = 0;
        complete = true;
    }

    bool IsEmpty() const { return count == 0; }

    // True when the record reports a failure: it has an entry whose code is
    // not the success code.
    bool Failed() const { return count != 0 && entries[0].code != CodeT(0); }

    CodeT Code() const { return count ? entries[0].code : CodeT(0); }

    // Adds an outermost entry carrying only `code`. Only the PDF library's
    // record offers it.
    template <bool B = CanPushCode, typename = std::enable_if_t<B>> BasicError& Push(CodeT code)
    {
        for (unsigned k = count < kMaxEntries - 1 ? count : kMaxEntries - 1; k >= 1; --k)
            entries[k] = entries[k - 1];
        entries[0].Clear();
        entries[0].code = code;
        AddCount(1);
        return *this;
    }

    // Puts all entries of `other`, in order, in front of this record's entries.
    BasicError& Push(const BasicError& other)
    {
        const unsigned n = other.count;
        if (n == 0)
            return *this;
        // Pushing a record onto itself: work from a copy of its entries so the
        // shift below cannot overwrite what is still to be copied.
        Entry saved[kMaxEntries];
        for (unsigned i = 0; i < n; ++i)
            saved[i] = other.entries[i];
        const unsigned last = n + count - 1 < kMaxEntries - 1 ? n + count - 1 : kMaxEntries - 1;
        for (unsigned i = last; i >= n && i < kMaxEntries; --i)
            entries[i] = entries[i - n];
        for (unsigned i = 0; i < n && i < kMaxEntries; ++i)
            entries[i] = saved[i];
        AddCount(n);
        return *this;
    }

private:
    void CopyFrom(const BasicError& other)
    {
        count = other.count;
        complete = other.complete;
        for (unsigned i = 0; i < count; ++i)
            entries[i] = other.entries[i];
    }

    void AddCount(unsigned n)
    {
        unsigned total = count + n;
        if (total > kMaxEntries) {
            count = kMaxEntries;
            complete = false;
        } else {
            count = static_cast<std::uint8_t>(total);
        }
    }
};

// The name of `code` in `names`, a code list's names in the order of their
// values; "" for any value outside the list. Never null.
template <typename CodeT, std::size_t N> const char* CodeName(const char* const (&names)[N], CodeT code)
{
    const unsigned index = static_cast<unsigned>(code);
    return index < N ? names[index] : "";
}

// True when `values` are 0, 1, 2, ... in order: a code list whose names are
// looked up by value must have one entry per value.
template <std::size_t N> constexpr bool IsValueOrder(const int (&values)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] != static_cast<int>(i))
            return false;
    return true;
}

// For functions that report by the record they return instead of throwing
// (start-up and shut-down): runs `body`, which returns the record, and turns
// what it throws into the record returned. A thrown record is returned as it
// is, an allocation failure becomes ERR_NOT_ENOUGH_MEMORY and anything else
// ERR_UNKNOWN, both raised at `function` and `line`.
template <typename ErrorT, typename Body> ErrorT ReturnErrors(const char* function, unsigned line, Body&& body)
{
    using Code = decltype(ErrorT::Entry::code);
    try {
        return body();
    } catch (const ErrorT& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return ErrorT(Code::ERR_NOT_ENOUGH_MEMORY, function, line);
    } catch (...) {
        return ErrorT(Code::ERR_UNKNOWN, function, line);
    }
}

} // namespace Common
} // namespace Corvanta

// The place an error is raised: the raising function's full signature text as
// the compiler gives it, and the source line.
#define CORVANTA_HERE __PRETTY_FUNCTION__, __LINE__

// A library's code list is written once, as a macro LIST(CODE, RESERVED) that
// holds one CODE(name, value) per code, or RESERVED(name, value) for a value
// that is kept free and has no name, in value order from 0. The enumeration
// and the name look-up are both made from it.
#define CORVANTA_ERROR_ENUMERATOR_(name, value) name = value,
#define CORVANTA_ERROR_NAME_(name, value) #name,
#define CORVANTA_ERROR_NO_NAME_(name, value) "",
#define CORVANTA_ERROR_VALUE_(name, value) value,

// `enum ErrorCode : int` with the codes of LIST.
#define CORVANTA_ERROR_CODE_ENUM(LIST)                                                                                 \
    enum ErrorCode : int { LIST(CORVANTA_ERROR_ENUMERATOR_, CORVANTA_ERROR_ENUMERATOR_) }

// The definition of `const char* GetErrorCodeName(ErrorCode)`: the code's name
// as LIST spells it; "" for a reserved value or any value outside the list.
#define CORVANTA_ERROR_CODE_NAMES(LIST)                                                                                \
    const char* GetErrorCodeName(ErrorCode code)                                                                       \
    {                                                                                                                  \
        static constexpr const char* const kNames[] = {LIST(CORVANTA_ERROR_NAME_, CORVANTA_ERROR_NO_NAME_)};           \
        static constexpr int kValues[] = {LIST(CORVANTA_ERROR_VALUE_, CORVANTA_ERROR_VALUE_)};                         \
        static_assert(::Corvanta::Common::IsValueOrder(kValues), "codes listed in value order from 0");                \
        return ::Corvanta::Common::CodeName(kNames, code);                                                             \
    }
