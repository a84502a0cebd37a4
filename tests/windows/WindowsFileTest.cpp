// The file layer on Windows: share modes between programs, the read-only attribute, devices,
// long paths and names outside the ANSI code page.
#include "TestSupport.h"
#include "WindowsSupport.h"
#include "convert/files/FileSystem.h"
#include "convert/files/TextFileError.h"
#include "convert/output/Txt2Htm.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace orbelin;
using namespace orbelin::test;

namespace {

const std::string Question = "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=1: fine\r\n";
const std::string OldPage = "an older page\r\n";

int errorCode(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TextFileError& e) {
        return e.code();
    }
    return 0;
}

class WindowsFiles : public testing::Test
{
protected:
    TempDir dir;
    std::string root = utf8Path(dir.root().wstring());
    std::string question = join(root, "quiz.txt");
    std::string page = join(root, "quiz.htm");

    void SetUp() override { writeFile(question, Question); }
};

TEST_F(WindowsFiles, PageHeldByAnotherProgramWithoutSharingIsASharingViolation)
{
    writeFile(page, OldPage);
    {
        const OtherProgramHolds other(page);
        ASSERT_TRUE(other.holding());
        EXPECT_EQ(errorCode([&] { Txt2Htm(question); }), 32);
    }
    EXPECT_EQ(readFile(page), OldPage);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"quiz.htm", "quiz.txt"})); // no temporary left
    EXPECT_EQ(Txt2Htm(question), page) << "converts once the other program lets go";
}

TEST_F(WindowsFiles, QuestionFileHeldByAnotherProgramIsASharingViolation)
{
    const OtherProgramHolds other(question);
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(errorCode([&] { Txt2Htm(question); }), 32);
    EXPECT_FALSE(exists(page));
}

TEST_F(WindowsFiles, QuestionFileBeingReadCannotBeReplaced)
{
    // The conversion reads the question file while it writes the page: a page name that leads to
    // the question file, by its own name or by a hard link, meets the conversion's own read.
    const std::string selfNamed = join(root, "self.htm");
    writeFile(selfNamed, Question);
    EXPECT_EQ(errorCode([&] { Txt2Htm(selfNamed); }), 32);
    EXPECT_EQ(readFile(selfNamed), Question);

    ASSERT_TRUE(::CreateHardLinkW(wide(page).c_str(), wide(question).c_str(), nullptr));
    EXPECT_EQ(errorCode([&] { Txt2Htm(question); }), 32);
    EXPECT_EQ(readFile(question), Question);
}

TEST_F(WindowsFiles, ReadOnlyPageIsAccessDeniedAndKept)
{
    writeFile(page, OldPage);
    ASSERT_TRUE(::SetFileAttributesW(wide(page).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(errorCode([&] { Txt2Htm(question); }), 5);
    EXPECT_EQ(readFile(page), OldPage);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"quiz.htm", "quiz.txt"}));
}

TEST_F(WindowsFiles, OnlyDiskFilesAreReadOrReplaced)
{
    FileSystem& fs = FileSystem::system();
    EXPECT_EQ(errorCode([&] { fs.openRead("NUL"); }), oscode::NotAFile);
    EXPECT_EQ(errorCode([&] { fs.openReplacement("NUL", ReplaceMode::Name); }), oscode::NotAFile);
    EXPECT_EQ(errorCode([&] { fs.openRead(root); }), 5);
    EXPECT_EQ(errorCode([&] { fs.openReplacement(root, ReplaceMode::Name); }), 5);
    EXPECT_EQ(fs.status("NUL").kind, FileKind::Other);
    EXPECT_EQ(fs.status(root).kind, FileKind::Folder);
    EXPECT_EQ(fs.status(question).kind, FileKind::Regular);
    EXPECT_EQ(fs.status(question).size, Question.size());
    EXPECT_EQ(fs.status(join(root, "absent.txt")).kind, FileKind::Missing);
}

TEST_F(WindowsFiles, ErrorCodesAreTheSystemsOwn)
{
    EXPECT_EQ(errorCode([&] { Txt2Htm(join(root, "absent.txt")); }), 2);
    EXPECT_EQ(errorCode([&] { Txt2Htm(join(root, "gone\\quiz.txt")); }), 3);
    EXPECT_EQ(errorCode([&] { Txt2Htm(join(root, "what?.txt")); }), 123); // ERROR_INVALID_NAME
    EXPECT_EQ(errorCode([&] { Txt2Htm(std::string("bad\xff.txt")); }), 123);
}

TEST_F(WindowsFiles, CyrillicAndJapaneseNamesConvert)
{
    const std::string cyrillic = join(root, "Тест по географии.txt");
    const std::string folder = join(root, "Папка");
    makeFolder(folder);
    const std::string japanese = join(folder, "日本語.txt");
    writeFile(cyrillic, Question);
    writeFile(japanese, Question);

    EXPECT_EQ(Txt2Htm(cyrillic), join(root, "Тест по географии.htm"));
    EXPECT_EQ(Txt2Htm(japanese), join(folder, "日本語.htm"));
    EXPECT_EQ(readFile(join(root, "Тест по географии.htm")), readFile(join(folder, "日本語.htm")));

    std::vector<FolderEntry> entries = FileSystem::system().list(folder);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "日本語.htm");
    EXPECT_EQ(entries[1].name, "日本語.txt");
    EXPECT_EQ(entries[1].kind, FileKind::Regular);
}

TEST_F(WindowsFiles, LongPathsConvert)
{
    const std::string top = join(root, "long");
    makeFolder(top);
    // Made here and removed here: the C++ library's own calls stop at 260 characters.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> removed(
        &top, [](const std::string* p) { removeTree(*p); });
    std::string folder = top;
    for (int i = 0; folder.size() < 300; ++i) {
        folder = join(folder, "a-rather-long-folder-name-" + std::to_string(i));
        makeFolder(folder);
    }
    const std::string deep = join(folder, "quiz.txt");
    writeFile(deep, Question);
    ASSERT_GT(deep.size(), static_cast<std::size_t>(MAX_PATH));
    EXPECT_EQ(Txt2Htm(deep), join(folder, "quiz.htm"));
    Txt2Htm(question);
    EXPECT_EQ(readFile(join(folder, "quiz.htm")), readFile(page));
}

TEST_F(WindowsFiles, PathsToOneFileResolveAlike)
{
    FileSystem& fs = FileSystem::system();
    makeFolder(join(root, "sub"));
    EXPECT_EQ(fs.resolve(question), fs.resolve(join(root, "QUIZ.TXT")));
    EXPECT_EQ(fs.resolve(question), fs.resolve(join(root, "sub\\..\\quiz.txt")));
    EXPECT_EQ(fs.resolve(question), fs.resolve(root + "/sub/../Quiz.txt"));
    EXPECT_NE(fs.resolve(question), fs.resolve(page));
    EXPECT_EQ(fs.resolve(join(root, "Папка.txt")), fs.resolve(join(root, "ПАПКА.TXT")));
}

TEST_F(WindowsFiles, SavedFileKeepsItsAttributes)
{
    ASSERT_TRUE(::SetFileAttributesW(wide(question).c_str(), FILE_ATTRIBUTE_HIDDEN));
    FileSystem& fs = FileSystem::system();
    const FileSystem::Handle file = fs.openReplacement(question, ReplaceMode::Contents, 3);
    EXPECT_EQ(errorCode([&] { fs.openRead(question); }), 32) << "nobody opens it while it is saved";
    fs.write(file, "new", 3);
    fs.close(file);
    EXPECT_EQ(readFile(question), "new");
    EXPECT_NE(::GetFileAttributesW(wide(question).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsFiles, DiscardedReplacementLeavesNothing)
{
    writeFile(page, OldPage);
    FileSystem& fs = FileSystem::system();
    const FileSystem::Handle file = fs.openReplacement(page, ReplaceMode::Name);
    fs.write(file, "half", 4);
    EXPECT_EQ(dir.names().size(), 3u) << "the new page is written beside the old one";
    fs.discard(file);
    EXPECT_EQ(readFile(page), OldPage);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"quiz.htm", "quiz.txt"}));
}

} // namespace
