#pragma once

namespace orbelin {

// The language the program speaks to its user: Russian for a Russian locale, English otherwise.
// The window's may be chosen (WindowSettings.h).
enum class Language { Russian, English };

// Picks the text in the run's language.
constexpr const char* say(Language language, const char* russian, const char* english)
{
    return language == Language::Russian ? russian : english;
}

} // namespace orbelin
