#pragma once
// One operator of a content stream: its keyword as the stream holds it and
// its operands as PDF objects, in stream order. An inline image is one
// operator named "BI ID EI" with two operands: the image dictionary (keys as
// written) and a string holding the image data exactly as stored.

#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Content {

// The name an inline image operator carries.
inline constexpr char kInlineImageName[] = "BI ID EI";

// Whether `text` equals the string literal `literal` (which holds no NUL):
// a keyword test that runs once per operator.
template <std::size_t N> bool IsLiteralText(const Std::String& text, const char (&literal)[N])
{
    return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

class Operator {
public:
    Std::String name;
    // Never holds an empty pointer.
    std::vector<ObjectPtr> operands;

    Operator() = default;
    // Deep copies: the copy shares no operand object with its source.
    Operator(const Operator& other);
    Operator& operator=(const Operator& other);
    Operator(Operator&& other) noexcept = default;
    Operator& operator=(Operator&& other) noexcept = default;
    virtual ~Operator() = default;

    void Clear();

    bool IsInlineImage() const { return IsLiteralText(name, kInlineImageName); }

    // Builders: each replaces the operator by the one named. Numbers are
    // written as reals, "Tr" as an integer; fonts and XObjects are names.
    void Make_q();
    void Make_Q();
    void Make_cm(const double* m);
    void Make_cm(double a, double b, double c, double d, double e, double f);
    void Make_BT();
    void Make_ET();
    void Make_Tc(double charSpacing);
    void Make_Tw(double wordSpacing);
    void Make_Tz(double scale);
    void Make_TL(double leading);
    // ERR_WRONG_PARAM for an empty font name (or one holding a NUL byte); the
    // operator is then unchanged.
    void Make_Tf(const std::string& font, double size);
    void Make_Tr(int mode);
    void Make_Ts(double rise);
    void Make_Tm(const double* m);
    void Make_Tm(double a, double b, double c, double d, double e, double f);
    void Make_T_star();
    void Make_Tj(const std::string& text);
    void Make_SingleQuote(const std::string& text);
    void Make_DoubleQuote(double wordSpacing, double charSpacing, const std::string& text);
    void Make_Do(const std::string& xobject);

private:
    void Set(const char* keyword, std::vector<ObjectPtr> args);
};

} // namespace Content
} // namespace COS
} // namespace DOD
} // namespace Corvanta
