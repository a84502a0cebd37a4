// A pane's file: loaded by the load rule, saved byte for byte, never left shortened.
#include "commands/PaneFile.h"

#include "CommandsTestSupport.h"
#include "TestSupport.h"
#include "commands/PaneText.h"
#include "convert/files/TextFileError.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

// The layer's own calls, with the paths and bytes these tests hold in Qt's types.
QByteArray loadPaneFile(const QString& path, std::size_t capacity = PaneCapacity, FileSystem& fs = FileSystem::system())
{
    return QByteArray::fromStdString(orbelin::loadPaneFile(path.toStdString(), capacity, fs).text);
}

void savePaneFile(const QString& path, const QByteArray& bytes, FileSystem& fs = FileSystem::system())
{
    orbelin::savePaneFile(path.toStdString(), bytes.toStdString(), fs);
}

void expectPaneError(const std::function<void()>& body, PaneError::Kind kind, const QString& message)
{
    try {
        body();
        ADD_FAILURE() << "no error, expected: " << message.toStdString();
    } catch (const PaneError& e) {
        EXPECT_EQ(e.kind(), kind);
        EXPECT_EQ(QString::fromUtf8(e.what()), message);
    }
}

// A file that fails: the layer's error, with the box's message and the code of the failure.
void expectFileError(const std::function<void()>& body, FileOp op, int code, const QString& message)
{
    try {
        body();
        ADD_FAILURE() << "no error, expected: " << message.toStdString();
    } catch (const TextFileError& e) {
        EXPECT_EQ(e.operation(), op);
        EXPECT_EQ(e.code(), code);
        EXPECT_EQ(QString::fromUtf8(e.what()), message);
    }
}

mode_t modeOf(const QString& path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Opening a file into a pane and creating from it without edits: the file keeps its bytes.
TEST(PaneFile, OpenedFileIsSavedBackByteForByte)
{
    QByteArray allBytes;
    for (int byte = 1; byte < 256; ++byte) {
        allBytes.append(static_cast<char>(byte));
    }
    struct Case
    {
        const char* name;
        QByteArray file;
        QByteArray pane;
        QByteArray saved = {}; // empty: the file as it was
    };
    const Case cases[] = {
        {"every byte value, Windows-1251", allBytes + "\r\n",
         QByteArray::fromStdString(
             decodePane(normaliseLineBreaks((allBytes + "\r\n").toStdString()), PaneEncoding::Windows1251)),
         QByteArray(allBytes).replace('\r', '\n') + "\n"}, // mixed: the first line end, LF, for all
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF\xD0\x92\xD0\xBE\r\n+\xD0\x94\xD0\xB0\r\n",
         "\xEF\xBB\xBF\xD0\x92\xD0\xBE\r\n+\xD0\x94\xD0\xB0\r\n"},
        {"LF only", "T\n?Q\n+A\n", "T\r\n?Q\r\n+A\r\n"},
        {"CR only", "T\r?Q\r+A\r", "T\r\n?Q\r\n+A\r\n"},
        {"mixed: the first line end for all", "T\r\n?Q\n+A\rB", "T\r\n?Q\r\n+A\r\nB", "T\r\n?Q\r\n+A\r\nB"},
        {"no final break", "T\r\n?Q", "T\r\n?Q"},
        {"Ctrl-Z in the middle", "T\r\n\x1a?Q\r\n", "T\r\n\x1a?Q\r\n"},
        {"UTF-16", QByteArray("\xFF\xFET\0\n\0", 6), "\xEF\xBB\xBFT\r\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const QString path = folder.path("quiz.txt");
        writeBytes(path, c.file);
        const PaneContent loaded = orbelin::loadPaneFile(path.toStdString());
        EXPECT_EQ(visible(loaded.text), visible(c.pane));
        EXPECT_EQ(loaded.notWhole, NotWhole::No);
        savePaneFile(path, QByteArray::fromStdString(paneFileBytes(loaded.text, loaded.form, path.toStdString())));
        EXPECT_EQ(visible(readBytes(path)), visible(c.saved.isEmpty() ? c.file : c.saved));
        EXPECT_EQ(folder.entries(), QStringList{"quiz.txt"});
    }
}

TEST(PaneFile, SaveWritesExactlyTheBytesAndKeepsPermissions)
{
    Folder folder;
    const QString created = folder.path("new.txt");
    savePaneFile(created, "\xD0\x90\r\nb");
    EXPECT_EQ(visible(readBytes(created)), visible(QByteArray("\xD0\x90\r\nb")));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(created), 0666 & ~mask) << "a new file is made as any program makes one";

    const QString existing = folder.path("old.txt");
    writeBytes(existing, "a much longer text than the new one");
    ::chmod(QFile::encodeName(existing).constData(), 0640);
    savePaneFile(existing, "new");
    EXPECT_EQ(readBytes(existing), "new");
    EXPECT_EQ(modeOf(existing), 0640u);
}

TEST(PaneFile, SuperuserSavingKeepsTheOwner)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser gives a file away";
    }
    Folder folder;
    const QString path = folder.path("quiz.txt");
    writeBytes(path, "old");
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    savePaneFile(path, "new");
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

TEST(PaneFile, SaveThroughSymbolicLinkWritesItsTarget)
{
    Folder folder;
    writeBytes(folder.path("target.txt"), "old");
    QFile::link(folder.path("target.txt"), folder.path("link.txt"));
    savePaneFile(folder.path("link.txt"), "new");
    EXPECT_EQ(readBytes(folder.path("target.txt")), "new");
    EXPECT_TRUE(QFileInfo(folder.path("link.txt")).isSymLink());
}

TEST(PaneFile, LoadFailsWhereTheFileCannotBeOpened)
{
    Folder folder;
    writeBytes(folder.path("held.txt"), "held");
    const LockedOpen writer(folder.path("held.txt"), true);
    mkfifo(QFile::encodeName(folder.path("fifo.txt")).constData(), 0644);
    const std::pair<QString, int> cases[] = {
        {folder.path("missing.txt"), oscode::FileNotFound},  {folder.path(""), oscode::IsAFolder},
        {folder.path("held.txt"), oscode::SharingViolation}, {QString(), oscode::PathNotFound},
        {folder.path("fifo.txt"), oscode::NotAFile}, // refused at once: nothing writes into it
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name.toStdString());
        expectFileError([&] { loadPaneFile(name); }, FileOp::Open, code, "Cannot open file " + name);
    }
}

TEST(PaneFile, LoadSharesTheFileWithReaders)
{
    Folder folder;
    writeBytes(folder.path("quiz.txt"), "T\n");
    const LockedOpen reader(folder.path("quiz.txt"), false);
    EXPECT_EQ(loadPaneFile(folder.path("quiz.txt")), "T\r\n");
}

TEST(PaneFile, TextAboveCapacityIsRefused)
{
    struct Case
    {
        QByteArray file;
        qsizetype capacity;
        bool loads;
    };
    const Case cases[] = {
        {"abc", 3, true},
        {"abcd", 3, false},
        {"a\nb", 3, false}, // four bytes once the break is CR LF
        {QByteArray("ab\0cdef", 7), 3, false},
        {QByteArray("\xFF\xFE"
                    "a\0",
                    4),
         4, true},
        {QByteArray("\xFF\xFE\n\0", 4), 5, false}, // six bytes once the break is CR LF in UTF-16
    };
    Folder folder;
    const QString path = folder.path("quiz.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(visible(c.file));
        writeBytes(path, c.file);
        if (c.loads) {
            EXPECT_NO_THROW(loadPaneFile(path, c.capacity));
        } else {
            expectPaneError([&] { loadPaneFile(path, c.capacity); }, PaneError::Kind::Capacity,
                            "Text exceeds memo capacity");
        }
    }
    writeBytes(path, QByteArray(qsizetype(PaneCapacity), 'a'));
    EXPECT_EQ(std::size_t(loadPaneFile(path).size()), PaneCapacity);
    QFile::resize(path, PaneCapacity + 1);
    expectPaneError([&] { loadPaneFile(path); }, PaneError::Kind::Capacity, "Text exceeds memo capacity");
}

TEST(PaneFile, SaveThatCannotCreateLeavesEverythingAsItWas)
{
    Folder folder;
    const QString readOnly = folder.path("read-only.txt");
    writeBytes(readOnly, "kept");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    const QString held = folder.path("held.txt");
    writeBytes(held, "kept");
    const LockedOpen conversion(held, false);
    QDir(folder.path("")).mkdir("folder.txt");

    const QStringList before = folder.entries();
    const std::pair<QString, int> cases[] = {
        {QString(), oscode::PathNotFound},
        {readOnly, oscode::AccessDenied},
        {held, oscode::SharingViolation},
        {folder.path("folder.txt"), oscode::AccessDenied},
        {folder.path("gone/quiz.txt"), oscode::PathNotFound},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name.toStdString());
        expectFileError([&] { savePaneFile(name, "new text"); }, FileOp::Create, code, "Cannot create file " + name);
        EXPECT_EQ(folder.entries(), before);
    }
    EXPECT_EQ(readBytes(readOnly), "kept");
    EXPECT_EQ(readBytes(held), "kept");
}

ino_t inode(const QString& path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// The superuser writes into any folder; in the child that proves the in-place save it gives that up.
void becomeOrdinaryUser()
{
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        throw std::runtime_error("cannot drop the superuser's rights");
    }
}

void fillDiskAt(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::runtime_error("cannot limit the file size");
    }
}

TEST(PaneFile, FileInFolderThatTakesNoNewFileIsRewrittenInPlace)
{
    struct Case
    {
        const char* name;
        mode_t folderMode;
    };
    // A file in a sticky folder may be replaced by its owner alone; the superuser owns this one.
    const bool superuser = ::geteuid() == 0;
    for (const Case& c : {Case{"read-only folder", 0555}, Case{"sticky folder", superuser ? 01777u : 0u}}) {
        if (c.folderMode == 0) {
            continue;
        }
        SCOPED_TRACE(c.name);
        Folder folder;
        const QString inner = folder.path("quiz");
        QDir().mkdir(inner);
        const QString path = inner + "/quiz.txt";
        writeBytes(path, "a longer old text");
        ::chmod(QFile::encodeName(path).constData(), 0666);
        ::chmod(QFile::encodeName(inner).constData(), c.folderMode);
        const ino_t before = inode(path);

        EXPECT_EQ(messageFromChild([&] {
                      becomeOrdinaryUser();
                      savePaneFile(path, "new");
                  }),
                  "");
        EXPECT_EQ(readBytes(path), "new");
        EXPECT_EQ(inode(path), before);
        EXPECT_EQ(QDir(inner).entryList(QDir::Files | QDir::Hidden), QStringList{"quiz.txt"});
        ::chmod(QFile::encodeName(inner).constData(), 0755);
    }
}

TEST(PaneFile, FullDiskLeavesTheFileWhole)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "rewritten in place" : "replaced by a copy");
        Folder folder;
        const QString inner = folder.path("quiz");
        QDir().mkdir(inner);
        const QString path = inner + "/quiz.txt";
        writeBytes(path, "T\r\n?Q\r\n+A");
        ::chmod(QFile::encodeName(path).constData(), 0666);
        ::chmod(QFile::encodeName(inner).constData(), inPlace ? 0555 : 0777);

        EXPECT_EQ(messageFromChild([&] {
                      if (inPlace) {
                          becomeOrdinaryUser();
                      }
                      fillDiskAt(1000);
                      savePaneFile(path, QByteArray(4000, 'x'));
                  }),
                  "Stream write error");
        EXPECT_EQ(readBytes(path), "T\r\n?Q\r\n+A");
        EXPECT_EQ(QDir(inner).entryList(QDir::Files | QDir::Hidden), QStringList{"quiz.txt"});
        ::chmod(QFile::encodeName(inner).constData(), 0755);
    }
}

} // namespace

namespace {

// Fails each file operation of a save and of a load in turn: every one is checked, the box gets the
// window's message for it, and the file on disk is the old one, with nothing left beside it.
TEST(PaneFile, EveryFileOperationOfASaveAndALoadIsChecked)
{
    Folder folder;
    const QString path = folder.path("quiz.txt");
    const QByteArray old = "T\r\n?Q\r\n+A\r\n";
    const QByteArray text = QByteArray(200000, 'x'); // several writes
    writeBytes(path, old);
    FaultyFileSystem counting;
    savePaneFile(path, text, counting);
    loadPaneFile(path, PaneCapacity, counting);
    const int operations = counting.calls();
    ASSERT_GT(operations, 4);

    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        writeBytes(path, old);
        FaultyFileSystem faulty;
        faulty.failAt = n;
        faulty.failCode = oscode::DiskFull;
        try {
            savePaneFile(path, text, faulty);
            EXPECT_EQ(loadPaneFile(path, PaneCapacity, faulty), text);
            ADD_FAILURE() << "no error";
        } catch (const TextFileError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message == "Cannot create file " + path || message == "Stream write error" ||
                        message == "Cannot open file " + path || message == "Stream read error")
                << e.what();
            EXPECT_EQ(e.code(), oscode::DiskFull);
        }
        EXPECT_EQ(faulty.openHandles(), 0);
        const QByteArray left = readBytes(path);
        EXPECT_TRUE(left == old || left == text);
        EXPECT_EQ(folder.entries(), QStringList{"quiz.txt"});
    }
}

} // namespace
