/*
 * Checks a set of path functions with a type-parameterized GoogleTest suite, so the same
 * expectations hold for whatever traits type is plugged in as the parameter. The first case works
 * mainly on strings, the second on real files and folders below the fixture's scratch folder. The
 * fixture keeps that folder's path in a narrow and a wide form: setup and checks on disk go
 * through the narrow one, the functions under test get the wide one, so a wrong conversion between
 * them shows as a failed expectation. Nothing runs until a program instantiates the suite.
 */
#pragma once
// The path operations both engines share (AppendTrailingDelimIfMissing,
// RemoveTrailingDelim, GetFileDirPath, GetFileStemName, GetFileExtension,
// FileDirExists, FileRemove, FileOpen, CreateDir), tested once for each
// engine: its test program names the engine with
// CORVANTA_ENGINE_PATH_TEST_TRAITS and instantiates EnginePathTest with it.
// EnginePathTest also serves as the engine's own fixture for its other path
// tests: a fresh folder (with a non-ASCII name) in the system's temporary
// directory.

#include "support/Caught.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Defines `NAME`, the traits of the engine in namespace Corvanta::NS, whose
// scratch folders are named from `STEM`.
#define CORVANTA_ENGINE_PATH_TEST_TRAITS(NAME, NS, STEM)                                                               \
    struct NAME {                                                                                                      \
        using Error = ::Corvanta::NS::Error;                                                                           \
        using Code = ::Corvanta::NS::ErrorCode;                                                                        \
        static constexpr const char* kStem = STEM;                                                                     \
        static std::wstring ToWStr(const std::string& utf8) { return ::Corvanta::NS::ToWStr(utf8); }                   \
        static constexpr auto AppendTrailingDelimIfMissing = &::Corvanta::NS::AppendTrailingDelimIfMissing;            \
        static constexpr auto RemoveTrailingDelim = &::Corvanta::NS::RemoveTrailingDelim;                              \
        static constexpr auto GetFileDirPath = &::Corvanta::NS::GetFileDirPath;                                        \
        static constexpr auto GetFileStemName = &::Corvanta::NS::GetFileStemName;                                      \
        static constexpr auto GetFileExtension = &::Corvanta::NS::GetFileExtension;                                    \
        static constexpr auto FileDirExists = &::Corvanta::NS::FileDirExists;                                          \
        static constexpr auto FileRemove = &::Corvanta::NS::FileRemove;                                                \
        static constexpr auto FileOpen = &::Corvanta::NS::FileOpen;                                                    \
        static constexpr auto CreateDir = &::Corvanta::NS::CreateDir;                                                  \
    }

// GoogleTest builds a new fixture for each test, so files left by one test are not seen by the
// next. The base class depends on the template parameter, which is why the tests reach these
// members through `this->`.
template <typename Engine> class EnginePathTest : public ::testing::Test {
protected:
    // Plain concatenation is enough because the folder path already ends in a delimiter; `name`
    // must therefore be relative, with no leading slash.
    std::wstring W(const std::wstring& name) const { return m_wdir + name; }
    std::string N(const std::string& name) const { return m_dir + name; }

    static void Write(const std::string& path, const std::string& content)
    {
        Corvanta::TestSupport::WriteFile(path, content);
    }
    static std::string Read(const std::string& path) { return Corvanta::TestSupport::ReadFile(path); }

    // The action is a template parameter so that both capturing lambdas and plain function
    // pointers can be passed.
    template <typename Action> static void ExpectError(Action action, typename Engine::Code code)
    {
        Corvanta::TestSupport::ExpectErrorCode<typename Engine::Error>(action, code);
    }

    // The next three members are initialized in the order they are declared, each from the one
    // before, so they must not be reordered.
    Corvanta::TestSupport::ScratchDir m_scratch{std::filesystem::temp_directory_path().string(), Engine::kStem};
    const std::string m_dir = m_scratch.Path(); // ends with "/"
    const std::wstring m_wdir = Engine::ToWStr(m_dir);
};

TYPED_TEST_SUITE_P(EnginePathTest);

TYPED_TEST_P(EnginePathTest, DelimitersDirectoriesStemsAndExtensions)
{
    using E = TypeParam;
    // The directory part keeps its closing slash, so joining it with the file name gives the path
    // back: "/a/" and "b.txt". A bare name has an empty directory part, and the root is its own.
    EXPECT_EQ(E::GetFileDirPath(L"/a/b.txt"), L"/a/");
    EXPECT_EQ(E::GetFileDirPath(L"/x/y"), L"/x/");
    EXPECT_EQ(E::GetFileDirPath(L"b.txt"), L"");
    EXPECT_EQ(E::GetFileDirPath(L"/"), L"/");
    // One delimiter goes per call, not the whole run: "/a/b//" still ends in a slash afterwards.
    EXPECT_EQ(E::RemoveTrailingDelim(L"/a/b//"), L"/a/b/");
    EXPECT_EQ(E::RemoveTrailingDelim(L"/a/b"), L"/a/b");
    EXPECT_EQ(E::AppendTrailingDelimIfMissing(L"a"), L"a/");
    EXPECT_EQ(E::AppendTrailingDelimIfMissing(L"a/"), L"a/");
    // The split is at the last dot, which belongs to neither part: "b.tar.gz" gives "b.tar" and
    // "gz".
    EXPECT_EQ(E::GetFileStemName(L"/a/b.tar.gz"), L"b.tar");
    EXPECT_EQ(E::GetFileExtension(L"/a/b.tar.gz"), L"gz");
    EXPECT_EQ(E::GetFileStemName(L"/a/b"), L"b");
    EXPECT_EQ(E::GetFileExtension(L"/a/b"), L"");
    // Letters outside ASCII pass through unchanged, and the extension keeps its upper case.
    EXPECT_EQ(E::GetFileStemName(L"/d\u00E9j\u00E0/r\u00E9sum\u00E9.pdf"), L"r\u00E9sum\u00E9");
    EXPECT_EQ(E::GetFileExtension(L"x.\u00C4\u00D6"), L"\u00C4\u00D6");
    // A name that only starts with a dot has no extension.
    EXPECT_EQ(E::GetFileStemName(L"/home/u/.config"), L".config");
    EXPECT_EQ(E::GetFileExtension(L"/home/u/.config"), L"");
    EXPECT_EQ(E::GetFileExtension(L"archive."), L"");

    // These paths are not empty but lack the part asked for: the root has no delimiter to spare,
    // and a path ending in a slash has no file name. They get a code of their own, apart from the
    // one for empty paths below.
    this->ExpectError([] { E::RemoveTrailingDelim(L"/"); }, E::Code::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    this->ExpectError([] { E::GetFileStemName(L"/a/"); }, E::Code::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    this->ExpectError([] { E::GetFileExtension(L"/a/"); }, E::Code::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // Each lambda has its own type; the unary plus turns them all into the same function pointer
    // type, which the braced list needs to deduce its element type.
    for (auto fn : {+[] { E::AppendTrailingDelimIfMissing(L""); }, +[] { E::RemoveTrailingDelim(L""); },
                    +[] { E::GetFileDirPath(L""); }, +[] { E::GetFileStemName(L""); },
                    +[] { E::GetFileExtension(L""); }, +[] { E::FileDirExists(L""); }, +[] { E::FileRemove(L""); },
                    +[] { E::CreateDir(L""); }, +[] { E::FileOpen(L"", L"rb"); }})
        this->ExpectError(fn, E::Code::ERR_WRONG_PARAM);
    // A path with a lone surrogate cannot become UTF-8.
    this->ExpectError([] { E::FileDirExists(std::wstring(1, static_cast<wchar_t>(0xD800))); },
                      E::Code::ERR_WRONG_PARAM);
}

// The steps build on each other: the folders made here are reused by the later failure checks, so
// their order matters.
TYPED_TEST_P(EnginePathTest, ExistenceRemovalAndFolders)
{
    namespace fs = std::filesystem;
    using E = TypeParam;
    // The path passed here ends in a slash, so a folder must be found with its trailing delimiter
    // too.
    EXPECT_TRUE(E::FileDirExists(this->m_wdir));
    EXPECT_FALSE(E::FileDirExists(this->W(L"missing")));
    this->Write(this->N("f"), "x");
    EXPECT_TRUE(E::FileDirExists(this->W(L"f")));
    E::FileRemove(this->W(L"f"));
    EXPECT_FALSE(fs::exists(this->N("f")));
    E::FileRemove(this->W(L"f")); // nothing there: no failure

    // Neither "a" nor "a/b" exists yet, so the missing parents have to be created as well.
    E::CreateDir(this->W(L"a/b/c"));
    EXPECT_TRUE(fs::is_directory(this->N("a/b/c")));
    E::CreateDir(this->W(L"a/b/c/")); // exists: nothing happens
    E::CreateDir(this->W(L"p/q"));
    EXPECT_TRUE(fs::is_directory(this->N("p/q")));
    // This file serves three checks: it keeps its folder from being empty, it occupies a name, and
    // it stands where a parent folder would be needed.
    this->Write(this->N("a/b/c/file"), "x");
    // Removing a folder that still has content must fail rather than delete the content.
    this->ExpectError([&] { E::FileRemove(this->W(L"a/b/c")); }, E::Code::ERR_FILE_IO);
    // An existing path is accepted by CreateDir only when it is a folder; a regular file of that
    // name is an error.
    this->ExpectError([&] { E::CreateDir(this->W(L"a/b/c/file")); }, E::Code::ERR_FILE_IO);
    this->ExpectError([&] { E::CreateDir(this->W(L"a/b/c/file/sub")); }, E::Code::ERR_FILE_IO);

    // A file that cannot be opened is reported by a null pointer, not by an exception, unlike the
    // empty path in the other test.
    EXPECT_EQ(E::FileOpen(this->W(L"missing"), L"rb"), nullptr);
    std::FILE* f = E::FileOpen(this->W(L"\u00E9.txt"), L"wb");
    // A fatal assertion, since fclose must not be given a null pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fclose(f), 0);
    // The narrow name spells the UTF-8 bytes of U+00E9, which proves how the wide name was encoded
    // on disk.
    EXPECT_TRUE(fs::exists(this->N("\xC3\xA9.txt")));
}

// Every TYPED_TEST_P of the suite must be named here; GoogleTest aborts the program over one that
// is left out.
REGISTER_TYPED_TEST_SUITE_P(EnginePathTest, DelimitersDirectoriesStemsAndExtensions, ExistenceRemovalAndFolders);
