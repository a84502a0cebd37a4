#pragma once

namespace orbelin {

// The language of what the command line tells its user: Russian for a Russian locale, English
// otherwise. The window speaks Russian always.
enum class Language { Russian, English };

// Picks the text in the run's language.
constexpr const char* say(Language language, const char* russian, const char* english)
{
    return language == Language::Russian ? russian : english;
}

} // namespace orbelin
