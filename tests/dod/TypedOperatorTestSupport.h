#pragma once
// Shared by the typed operator and content model tests: raw operators parsed
// from content text, typed operators built from them, and an operator's
// written form.

#include "ObjectTestEnv.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CorvantaTest {

namespace Typed = Corvanta::DOD::ADP::Content;
namespace RawContent = Corvanta::DOD::COS::Content;

// The single operator of `text`, parsed by a strict raw list.
inline RawContent::Operator RawOperator(const std::string& text)
{
    RawContent::Operators list(Corvanta::DOD::PDF_VERSION_1_7, true);
    list.Load(std::make_shared<Corvanta::DOD::IO::ConstStringBuffer>(text));
    if (list.operators.size() != 1) {
        ADD_FAILURE() << "not one operator: " << text;
        return RawContent::Operator();
    }
    return list.operators.front();
}

inline Typed::Operator::Ptr Create(const std::string& text,
                                   Corvanta::DOD::PDFVersion version = Corvanta::DOD::PDF_VERSION_1_7,
                                   bool strict = false)
{
    return Typed::Operator::Create(RawOperator(text), version, strict);
}

// The typed operator of `text` as class T; null (and a failure) for another
// class.
template <class T>
std::unique_ptr<T> CreateAs(const std::string& text)
{
    Typed::Operator::Ptr op = Create(text);
    T* typed = dynamic_cast<T*>(op.get());
    if (!typed) {
        ADD_FAILURE() << "not of the expected class: " << text << " (type id " << op->GetTypeId() << ")";
        return nullptr;
    }
    op.release();
    return std::unique_ptr<T>(typed);
}

// The code `Create` fails with; ERR_SUCCESS (and a failure) when it builds.
inline Corvanta::DOD::ErrorCode CreateError(const std::string& text,
                                            Corvanta::DOD::PDFVersion version = Corvanta::DOD::PDF_VERSION_1_7,
                                            bool strict = false)
{
    try {
        Create(text, version, strict);
    } catch (const Corvanta::DOD::Error& e) {
        return e.Code();
    }
    return Corvanta::DOD::ERR_SUCCESS;
}

// A raw operator as the content writer writes it, without the trailing
// separator.
inline std::string WrittenRaw(const RawContent::Operator& raw)
{
    std::string out;
    Corvanta::DOD::IO::Stream::Ptr stream = std::make_shared<Corvanta::DOD::IO::StringBuffer>(out);
    Corvanta::DOD::COS::ReaderWriter writer(stream, nullptr, Corvanta::DOD::PDF_VERSION_1_7, true);
    writer.SetWritePos(0);
    const Corvanta::DOD::Error error = RawContent::Operators::WriteOperator(raw, stream, writer);
    EXPECT_FALSE(error.Failed()) << "write failed with code " << error.Code();
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

inline std::string Written(const Typed::Operator& op)
{
    RawContent::Operator raw;
    op.SaveSerialize(raw);
    return WrittenRaw(raw);
}

} // namespace CorvantaTest
