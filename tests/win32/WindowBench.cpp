// Times the open and create commands on a large question file through the Win32 window, as the Qt
// window's bench does (the same file): how long each holds the window, and how long until its pane is
// filled. Under Wine the EDIT control lays out every line it is given, which is most of the time:
//   orbelin-win32-window-bench.exe [MiB [answer length [runs [whole]]]]     (default 5, 4, 1 and 0)
// With "whole" 1 it also times the source pane taking the whole text at once, as it did before it
// filled in parts. Prints the best of the runs in milliseconds. A box that comes is printed and
// closed.
#include "Tmainform.h"
#include "commands/PaneText.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <richedit.h>
#include <string>
#include <thread>

using orbelin::win32::Tmainform;

namespace {

std::string questionFile(std::size_t size, int answerLength)
{
    const std::string answer(static_cast<std::size_t>(answerLength), 'a');
    std::string text = "Benchmark\r\n";
    int n = 0;
    while (text.size() < size) {
        ++n;
        text += "?Question " + std::to_string(n) + "\r\n" + answer + "1\r\n+" + answer + "2\r\n" + answer + "3\r\n\r\n";
    }
    // A band for every score: the check after create finds nothing to say.
    text += "=0-" + std::to_string(n) + ": done\r\n";
    return text;
}

double milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <class Step> double timed(Step step)
{
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    step();
    QueryPerformanceCounter(&end);
    return milliseconds(start, end);
}

// Closes every box the window's thread shows, printing its text: the figures are then of a failure.
class BoxCloser
{
public:
    explicit BoxCloser(DWORD thread) : m_thread(thread), m_watcher([this] { watch(); }) {}
    ~BoxCloser()
    {
        m_stop = true;
        m_watcher.join();
    }
    bool closedOne() const { return m_closed; }

private:
    void watch()
    {
        while (!m_stop) {
            EnumThreadWindows(m_thread, &BoxCloser::visit, reinterpret_cast<LPARAM>(this));
            Sleep(50);
        }
    }
    static BOOL CALLBACK visit(HWND window, LPARAM self)
    {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
            std::fwprintf(stderr, L"box closed\n");
            PostMessageW(window, WM_COMMAND, IDOK, 0);
            reinterpret_cast<BoxCloser*>(self)->m_closed = true;
        }
        return TRUE;
    }

    DWORD m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_closed = false;
    std::thread m_watcher;
};

// The whole text streamed into a RichEdit 5.0 control in plain-text mode, the fastest way it takes
// text (WM_SETTEXT and EM_SETTEXTEX take minutes under Wine); its paragraphs end in CR alone.
double richEditFill(HWND parent, const std::wstring& text)
{
    LoadLibraryW(L"msftedit.dll");
    const HWND edit = CreateWindowExW(0, L"RICHEDIT50W", L"", WS_CHILD | ES_MULTILINE | WS_VSCROLL, 0, 0, 400, 200,
                                      parent, nullptr, nullptr, nullptr);
    if (!edit) {
        return -1;
    }
    SendMessageW(edit, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
    SendMessageW(edit, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    std::wstring paragraphs;
    paragraphs.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\n' || i == 0 || text[i - 1] != L'\r') {
            paragraphs += text[i];
        }
    }
    struct Source
    {
        const std::wstring& text;
        std::size_t at = 0;
    } source{paragraphs};
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = [](DWORD_PTR cookie, LPBYTE buffer, LONG room, LONG* given) -> DWORD {
        auto& from = *reinterpret_cast<Source*>(cookie);
        const std::size_t units = std::min(from.text.size() - from.at, static_cast<std::size_t>(room) / 2);
        std::memcpy(buffer, from.text.data() + from.at, units * 2);
        from.at += units;
        *given = static_cast<LONG>(units * 2);
        return 0;
    };
    const double time =
        timed([&] { SendMessageW(edit, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream)); });
    // Its length counts each paragraph's end as CR LF again.
    const bool whole = static_cast<std::size_t>(GetWindowTextLengthW(edit)) == text.size();
    DestroyWindow(edit);
    return whole ? time : -1;
}

void keepBest(double& best, double time)
{
    best = best < 0 ? time : std::min(best, time);
}

// Serves the window's messages until the pane is filled.
void waitForFill(const Tmainform& window, orbelin::Pane pane)
{
    MSG message;
    while (window.filling(pane) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const int mebibytes = argc > 1 ? std::atoi(argv[1]) : 5;
    const int answerLength = argc > 2 ? std::atoi(argv[2]) : 4;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    const bool whole = argc > 4 && std::atoi(argv[4]) != 0;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "orbelin-win32-bench";
    std::filesystem::create_directories(work);
    const std::filesystem::path quiz = work / "bench.txt";
    const std::string bytes = questionFile(static_cast<std::size_t>(mebibytes) << 20, answerLength);
    std::ofstream(quiz, std::ios::binary) << bytes;

    double open = -1, openFilled = -1, create = -1, createFilled = -1, setSource = -1, getSource = -1, richEdit = -1;
    // Every run fills the pane: its text is the file's, the line breaks CR LF already.
    const std::u16string text = orbelin::utf8ToUtf16(orbelin::paneContent(bytes).text);
    bool unfilled = false;
    BoxCloser closer(GetCurrentThreadId());
    for (int run = 0; run < runs; ++run) {
        Tmainform window(GetModuleHandleW(nullptr));
        window.show(SW_SHOWNORMAL);
        LARGE_INTEGER start, answers, filled;
        QueryPerformanceCounter(&start);
        window.openGivenFile(quiz.wstring());
        QueryPerformanceCounter(&answers);
        waitForFill(window, orbelin::Pane::Source);
        QueryPerformanceCounter(&filled);
        keepBest(open, milliseconds(start, answers));
        keepBest(openFilled, milliseconds(start, filled));
        QueryPerformanceCounter(&start);
        SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window.Txt2HtmButton), BN_CLICKED),
                     reinterpret_cast<LPARAM>(window.Txt2HtmButton));
        QueryPerformanceCounter(&answers);
        waitForFill(window, orbelin::Pane::Result);
        QueryPerformanceCounter(&filled);
        keepBest(create, milliseconds(start, answers));
        keepBest(createFilled, milliseconds(start, filled));
        // The source pane's text taken whole as a command takes it after the fill, and, when asked
        // for, set whole as open set it before panes filled in parts.
        std::wstring taken(static_cast<std::size_t>(GetWindowTextLengthW(window.SrcText)) + 1, L'\0');
        keepBest(getSource,
                 timed([&] { GetWindowTextW(window.SrcText, taken.data(), static_cast<int>(taken.size())); }));
        if (whole) {
            const std::wstring wide(text.begin(), text.end());
            keepBest(setSource, timed([&] { SetWindowTextW(window.SrcText, wide.c_str()); }));
            keepBest(richEdit, richEditFill(window.handle(), wide));
        }
        DestroyWindow(window.handle());
        // The window's end posts WM_QUIT, which would end the next run's wait before its pane fills.
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        if (taken.size() != text.size() + 1) {
            std::fprintf(stderr, "run %d: the source pane holds %zu characters, not %zu\n", run + 1, taken.size() - 1,
                         text.size());
            unfilled = true;
        }
    }
    std::error_code ignored;
    const auto pageSize = std::filesystem::file_size(work / "bench.htm", ignored);
    std::printf("question file      %zu bytes (answers of %d characters)\n", bytes.size(), answerLength + 1);
    std::printf("test page          %llu bytes\n", static_cast<unsigned long long>(pageSize));
    std::printf("open               %.0f ms (until the window answers again)\n", open);
    std::printf("open, pane filled  %.0f ms\n", openFilled);
    std::printf("  the pane's text  %.0f ms (taken whole from the filled pane)\n", getSource);
    if (whole) {
        std::printf("  set whole        %.0f ms (its EDIT control taking the text at once)\n", setSource);
        std::printf("  RichEdit 5.0     %.0f ms (a RICHEDIT50W control, plain text, taking it by EM_STREAMIN)\n",
                    richEdit);
    }
    std::printf("create             %.0f ms (until the window answers again)\n", create);
    std::printf("create, filled     %.0f ms (the result pane filled with the page's beginning)\n", createFilled);
    std::printf("open + create      %.0f ms\n", open + create);
    std::filesystem::remove_all(work, ignored);
    return closer.closedOne() || unfilled ? 1 : 0;
}
