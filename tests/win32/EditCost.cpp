// Where an EDIT control's time goes under Wine, line by line: the device context it takes for each
// line it lays out, the line's shaping by Uniscribe, and the whole text set at once or appended in
// parts, in a plain EDIT control and in one whose class has a context of its own (CS_OWNDC), as the
// window's panes have. Prints milliseconds; no pass or fail.
//   orbelin-win32-edit-cost.exe [lines [line length]]      (default 200000 and 5)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <usp10.h>
#include <windows.h>

namespace {

template <class Step> void timed(const char* what, Step step)
{
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceCounter(&start);
    step();
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    std::printf("  %-44s %9.1f ms\n", what,
                1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
}

// The line's shaping as the EDIT control asks for it.
void shape(HDC dc, const std::wstring& line)
{
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    SCRIPT_TABDEF tabs = {0, 4, nullptr, 0};
    const int length = static_cast<int>(line.size());
    ScriptStringAnalyse(dc, line.c_str(), length, length * 3 / 2 + 16, -1,
                        SSA_LINK | SSA_FALLBACK | SSA_GLYPHS | SSA_TAB, -1, nullptr, nullptr, nullptr, &tabs, nullptr,
                        &analysis);
    ScriptStringFree(&analysis);
}

void appendInParts(HWND edit, const std::wstring& text)
{
    SetWindowTextW(edit, L"");
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t lineEnd = text.find(L'\n', std::min(text.size() - 1, at + 16 * 1024));
        const std::size_t end = lineEnd == std::wstring::npos ? text.size() : lineEnd + 1;
        const std::wstring part = text.substr(at, end - at);
        SendMessageW(edit, EM_SETSEL, at, at);
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(part.c_str()));
        at = end;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int length = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND top = CreateWindowExW(0, L"STATIC", L"EDIT cost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                     nullptr, nullptr, instance, nullptr);
    // The panes' font: "MS Sans Serif", 11 pixels.
    const HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    std::wstring line(static_cast<std::size_t>(length), L'a');
    line[0] = L'\x0416';
    std::wstring text;
    for (int i = 0; i < lines; ++i) {
        text += line + L"\r\n";
    }
    WNDCLASSEXW own = {};
    own.cbSize = sizeof own;
    GetClassInfoExW(nullptr, L"EDIT", &own);
    own.style |= CS_OWNDC;
    own.hInstance = instance;
    own.lpszClassName = L"OwnContextEdit";
    RegisterClassExW(&own);

    wchar_t face[64] = {};
    HDC screen = GetDC(top);
    SelectObject(screen, font);
    GetTextFaceW(screen, 64, face);
    ReleaseDC(top, screen);
    std::printf("%d lines of %d characters, the font shown as %ls\n", lines, length, face);
    constexpr int Calls = 5000;
    for (const wchar_t* name : {L"EDIT", L"OwnContextEdit"}) {
        const HWND edit =
            CreateWindowExW(0, name, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 500,
                            300, top, nullptr, instance, nullptr);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
        std::printf("%ls\n", name);
        timed("a context taken, its font selected, x5000", [&] {
            for (int i = 0; i < Calls; ++i) {
                HDC dc = GetDC(edit);
                const HGDIOBJ old = SelectObject(dc, font);
                SelectObject(dc, old);
                ReleaseDC(edit, dc);
            }
        });
        HDC dc = GetDC(edit);
        SelectObject(dc, font);
        timed("a line shaped, x5000", [&] {
            for (int i = 0; i < Calls; ++i) {
                shape(dc, line);
            }
        });
        ReleaseDC(edit, dc);
        timed("the text set whole", [&] { SetWindowTextW(edit, text.c_str()); });
        timed("the text appended in parts of 16 Ki", [&] { appendInParts(edit, text); });
        std::printf("  %d lines in the control\n", static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0)));
        DestroyWindow(edit);
    }
    return 0;
}
