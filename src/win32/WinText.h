#pragma once

#include "convert/text/Encoding.h"

#include <string>
#include <windows.h>

namespace orbelin::win32 {

// The window's texts are UTF-8, the Win32 API's UTF-16.
inline std::wstring wide(const std::string& utf8)
{
    const std::u16string text = utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

inline std::string utf8(const std::wstring& text)
{
    return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// A control's whole text.
inline std::wstring windowText(HWND control)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace orbelin::win32
