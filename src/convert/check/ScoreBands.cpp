#include "convert/check/ScoreBands.h"

#include <algorithm>

namespace orbelin::check {

// Bands written as numbers should name every score from 0 to the number of questions, and nothing beyond.
void checkBands(const std::vector<Band>& bands, Number most, Language language, CheckReport& report, FindingScope scope)
{
    std::vector<Band> sorted = bands;
    std::sort(sorted.begin(), sorted.end(), [](const Band& a, const Band& b) { return a.low < b.low; });
    std::vector<std::string> missing;
    Number next = 0; // the lowest score not yet named
    for (const Band& band : sorted) {
        if (band.low > next && next <= most) {
            const Number last = std::min(band.low - 1, most);
            missing.push_back(last == next ? str(next) : str(next) + "-" + str(last));
        }
        next = std::max(next, band.high + 1);
    }
    if (next <= most) {
        missing.push_back(next == most ? str(next) : str(next) + "-" + str(most));
    }
    const auto warn = [&](Number line, std::string message) {
        report.add({line, Severity::Warning, std::move(message), scope});
    };
    if (!missing.empty()) {
        const bool one = missing.size() == 1 && missing.front().find('-') == std::string::npos;
        const std::string scores = listOf(missing, language);
        warn(bands.front().line,
             language == Language::Russian
                 ? "ни одна оценка не называет счёт " + scores + ", а счёт бывает от 0 до " + str(most) +
                       " (по баллу за вопрос); допишите " + (one ? "его" : "их") + " в строки с «=»"
                 : "no score band names the score " + scores + ", and scores run from 0 to " + str(most) +
                       " (a point a question); add " + (one ? "it" : "them") + " to the lines with \"=\"");
    }
    for (const Band& band : bands) {
        if (band.high > most) {
            warn(band.line, language == Language::Russian
                                ? "оценка называет счёт " + str(band.high) + ", а наибольший счёт — " + str(most) +
                                      " (по баллу за вопрос); исправьте числа"
                                : "the score band names the score " + str(band.high) + ", but the highest score is " +
                                      str(most) + " (a point a question); correct the numbers");
        }
    }
}

} // namespace orbelin::check
