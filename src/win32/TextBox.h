#pragma once

#include <functional>
#include <optional>
#include <string>
#include <windows.h>

namespace orbelin::win32 {

// The multi-line edit control of the text box, and the prompt above it (as a message box's).
constexpr int TextBoxEdit = 100;
constexpr int TextBoxPrompt = 0xFFFF;

// The text box: `prompt` above a multi-line edit control (Enter starts a new line, a pasted tab
// stays), with OK and `cancelCaption`; Esc cancels, once `mayDrop` agrees when the control holds
// text. Modal to `owner`, centred on it. The text with CR LF line breaks, or nothing when cancelled.
std::optional<std::wstring> askForText(HWND owner, const std::wstring& title, const std::wstring& prompt,
                                       const std::wstring& cancelCaption, const std::function<bool()>& mayDrop = {});

} // namespace orbelin::win32
