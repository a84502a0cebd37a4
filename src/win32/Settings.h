#pragma once

#include "commands/WindowSettings.h"

#include <string>
#include <vector>

namespace orbelin::win32 {

// The window's settings in the registry, where a Qt build on Windows keeps them too: "group/name"
// is the value name under HKCU\Software\Orbelin\Orbelin\group.
class Registry final : public SettingsStore
{
public:
    std::string remembered(const std::string& name) const override;
    void remember(const std::string& name, const std::string& value) override;
};

// The user's interface language, English for one the window does not speak.
Language systemWindowLanguage();

// Chooses the language the window speaks (WindowSettings.h) and takes "--lang ru|en" out of the
// program's arguments (its name first).
void chooseWindowLanguage(std::vector<std::wstring>& arguments);

} // namespace orbelin::win32
