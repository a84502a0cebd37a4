// The file layer on Windows: share modes between programs, the read-only attribute, devices,
// long paths and names outside the ANSI code page.
#include "TestSupport.h"
#include "WindowsSupport.h"
#include "convert/Conversion.h"
#include "convert/check/Checker.h"
#include "convert/files/FileSystem.h"
#include "convert/files/TextFileError.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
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
    EXPECT_EQ(errorCode([&] { fs.openRead(root); }), oscode::IsAFolder) << "read as a file, a folder says what it is";
    EXPECT_EQ(errorCode([&] { fs.openReplacement(root, ReplaceMode::Name); }), 5);
    EXPECT_EQ(fs.status("NUL").kind, FileKind::Other);
    EXPECT_EQ(fs.status(root).kind, FileKind::Folder);
    EXPECT_EQ(fs.status(question).kind, FileKind::Regular);
    EXPECT_EQ(fs.status(question).size, Question.size());
    EXPECT_EQ(fs.status(join(root, "absent.txt")).kind, FileKind::Missing);
}

// Names Windows would take for a device, or shorten: refused before the system sees them.
TEST_F(WindowsFiles, DeviceNamesAndNamesWindowsShortensAreRefused)
{
    FileSystem& fs = FileSystem::system();
    makeFolder(join(root, "folder"));
    writeFile(join(root, "folder\\quiz.txt"), Question);
    const struct
    {
        std::string path;
        int code;
    } cases[] = {
        {"con.txt", oscode::NotAFile},
        {"PRN.txt", oscode::NotAFile},
        {"aux", oscode::NotAFile},
        {"lpt1.txt", oscode::NotAFile},
        {"Com9.quiz.txt", oscode::NotAFile},
        {"CONIN$", oscode::NotAFile},
        {"conout$.txt", oscode::NotAFile},
        {"\\\\.\\pipe\\x", oscode::NotAFile},
        {join(root, "nul.txt"), oscode::NotAFile},
        {join(root, "quiz.txt."), oscode::InvalidName},
        {join(root, "quiz.txt "), oscode::InvalidName},
        {join(root, "folder.\\quiz.txt"), oscode::InvalidName},
        {join(root, "console.txt"), 2}, // names that only begin like a device are names
        {join(root, "com10.txt"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(errorCode([&] { fs.openRead(c.path); }), c.code);
        EXPECT_EQ(errorCode([&] { fs.openReplacement(c.path, ReplaceMode::Name); }), c.code == 2 ? 0 : c.code);
        if (c.code == oscode::NotAFile) {
            EXPECT_EQ(fs.status(c.path).kind, FileKind::Other);
        }
    }
    EXPECT_EQ(readFile(question), Question);
}

// The unfinished page is hidden and its name, however long the page's, is one Windows and Wine take.
TEST_F(WindowsFiles, TemporaryPageIsHiddenAndItsNameFits)
{
    std::string cjk;
    for (int i = 0; i < 78; ++i) {
        cjk += "漢";
    }
    const std::string longQuestion = join(root, cjk + ".txt");
    writeFile(longQuestion, Question);
    EXPECT_EQ(Txt2Htm(longQuestion), join(root, cjk + ".htm"));

    FileSystem& fs = FileSystem::system();
    const FileSystem::Handle file = fs.openReplacement(page, ReplaceMode::Name);
    fs.write(file, "new", 3);
    for (const std::string& name : dir.names()) {
        if (name.ends_with(".part")) {
            EXPECT_NE(::GetFileAttributesW(wide(join(root, name)).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u) << name;
        }
    }
    fs.close(file);
    EXPECT_EQ(::GetFileAttributesW(wide(page).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(dir.names().size(), 4u); // both question files and their pages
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

// Wine's Unix name for a Windows path.
std::wstring unixName(const std::string& path)
{
    using UnixName = char*(__cdecl*)(const wchar_t*);
    const auto name =
        reinterpret_cast<UnixName>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    return name ? wide(name(wide(path).c_str())) : std::wstring();
}

// Starts a Unix program under Wine. start /unix neither waits for it nor tells when it ends, and Wine
// reports no change in a folder for it: its callers look until what it does is done.
void runUnix(std::wstring line)
{
    line = L"start.exe /unix " + line;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
}

// A junction: a folder whose reparse point names another folder.
bool makeJunction(const std::string& link, const std::string& target)
{
    if (!::CreateDirectoryW(wide(link).c_str(), nullptr)) {
        return false;
    }
    const std::wstring substitute = L"\\??\\" + wide(target);
    const std::wstring print = wide(target);
    const std::size_t names = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
    std::vector<char> buffer(20 + names);
    const auto put16 = [&](std::size_t at, std::size_t value) {
        buffer[at] = static_cast<char>(value & 0xFF);
        buffer[at + 1] = static_cast<char>(value >> 8);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(buffer.data(), &tag, 4);
    put16(4, 12 + names); // what follows the first 8 bytes
    put16(8, 0);
    put16(10, substitute.size() * sizeof(wchar_t));
    put16(12, (substitute.size() + 1) * sizeof(wchar_t));
    put16(14, print.size() * sizeof(wchar_t));
    std::memcpy(buffer.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
    std::memcpy(buffer.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.c_str(),
                (print.size() + 1) * sizeof(wchar_t));
    const HANDLE folder = ::CreateFileW(wide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    const bool made = folder != INVALID_HANDLE_VALUE &&
                      ::DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(16 + names),
                                        nullptr, 0, &returned, nullptr);
    if (folder != INVALID_HANDLE_VALUE) {
        ::CloseHandle(folder);
    }
    if (!made) {
        ::RemoveDirectoryW(wide(link).c_str());
    }
    return made;
}

// A link made the Windows way (a junction for a folder, a symbolic link for a file), or, where Wine
// makes none (Wine 8 has no reparse points), a Unix symbolic link, which Wine follows as Windows
// follows its own.
void makeLink(const std::string& link, const std::string& target, bool folder)
{
    const bool made = folder ? makeJunction(link, target)
                             : ::CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(),
                                                     SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    const DWORD attributes = ::GetFileAttributesW(wide(link).c_str());
    if (made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return;
    }
    ASSERT_FALSE(unixName(link).empty()) << "no link made to " << target;
    ASSERT_NO_FATAL_FAILURE(runUnix(L"/bin/ln -s \"" + unixName(target) + L"\" \"" + unixName(link) + L"\""));
    std::cout << "Wine made no reparse point; " << link << " is a Unix link" << std::endl;
    while (::GetFileAttributesW(wide(link).c_str()) == INVALID_FILE_ATTRIBUTES) {
        ::SwitchToThread();
    }
}

// Links go before the folders around them: a walk that removes a folder and everything in it would
// take a link the Windows way (or Wine's Unix link) for the folder it leads to.
void removeLink(const std::string& link)
{
    if (::RemoveDirectoryW(wide(link).c_str()) || ::DeleteFileW(wide(link).c_str())) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(runUnix(L"/bin/rm \"" + unixName(link) + L"\""));
    while (::GetFileAttributesW(wide(link).c_str()) != INVALID_FILE_ATTRIBUTES) {
        ::SwitchToThread();
    }
}

// A junction or a symbolic link counts for where it leads: a picture reached through one out of the
// question file's folder is refused on its line, one that stays inside is taken.
TEST_F(WindowsFiles, PicturesThroughJunctionsAndLinksStayInsideTheFolder)
{
    const std::string test = join(root, "test");
    const std::string secret = join(root, "secret");
    makeFolder(test);
    makeFolder(join(test, "pics"));
    makeFolder(secret);
    const std::string png = "\x89PNG\r\n\x1A\n";
    writeFile(join(secret, "secret.png"), png + "SECRET");
    writeFile(join(test, "pics\\map.png"), png + "INSIDE");
    ASSERT_NO_FATAL_FAILURE(makeLink(join(test, "out-folder"), secret, true));
    ASSERT_NO_FATAL_FAILURE(makeLink(join(test, "in-folder"), join(test, "pics"), true));
    ASSERT_NO_FATAL_FAILURE(makeLink(join(test, "out.png"), join(secret, "secret.png"), false));
    ASSERT_NO_FATAL_FAILURE(makeLink(join(test, "in.png"), join(test, "pics\\map.png"), false));
    const struct
    {
        const char* src;
        bool taken;
    } cases[] = {{"pics/map.png", true},
                 {"in-folder/map.png", true},
                 {"in.png", true},
                 {"out-folder/secret.png", false},
                 {"out.png", false}};
    const std::string file = join(test, "quiz.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src);
        writeFile(file, std::string("Quiz\r\n?Q1\r\n+<img src=\"") + c.src + "\" alt=\"x\">\r\nNo\r\n\r\n=0-1: x\r\n");
        const CheckReport report = Checker(FileSystem::system(), Language::English).check(file);
        if (c.taken) {
            EXPECT_TRUE(report.findings.empty()) << report.findings.front().message;
            continue;
        }
        ASSERT_EQ(report.findings.size(), 1u);
        EXPECT_EQ(report.findings[0].line, 3u);
        EXPECT_NE(report.findings[0].message.find("leads through a link out of the question file's folder"),
                  std::string::npos)
            << report.findings[0].message;
    }
    for (const char* link : {"out-folder", "in-folder", "out.png", "in.png"}) {
        removeLink(join(test, link));
    }
}

// A killed run's temporary page (Windows closes a killed program's files, so it is a plain file
// left behind) goes with the next run for that page once it is over a minute old.
TEST_F(WindowsFiles, NextRunRemovesStaleTemporaryPages)
{
    const auto made = [&](const std::string& name, int minutesAgo) {
        writeFile(join(root, name), "left behind");
        const HANDLE file =
            ::CreateFileW(wide(join(root, name)).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        FILETIME now;
        ::GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER when{{now.dwLowDateTime, now.dwHighDateTime}};
        when.QuadPart -= ULONGLONG(minutesAgo) * 60 * 10'000'000;
        const FILETIME then{when.LowPart, when.HighPart};
        const bool set = ::SetFileTime(file, nullptr, nullptr, &then);
        ::CloseHandle(file);
        ASSERT_TRUE(set);
    };
    made(".quiz.htm.0123456789abcdef.part", 2);
    made(".quiz.htm.fedcba9876543210.part", 0); // perhaps a run still going
    made(".other.htm.0123456789abcdef.part", 2);
    Txt2Htm(question);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{".other.htm.0123456789abcdef.part",
                                                     ".quiz.htm.fedcba9876543210.part", "quiz.htm", "quiz.txt"}));
}

} // namespace
