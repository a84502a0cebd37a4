#include "convert/check/ScoreBands.h"

#include <algorithm>

namespace orbelin::check {

void BandReader::feed(std::string_view piece)
{
    for (const char c : piece) {
        if (m_state == State::Found || m_state == State::Failed) {
            return;
        }
        take(static_cast<unsigned char>(c));
    }
}

std::optional<Band> BandReader::band() const
{
    if (m_state != State::Found) {
        return std::nullopt;
    }
    return Band{std::min(m_low, m_high), std::max(m_low, m_high), 0};
}

// A number has at most nine digits; a tenth spoils the band.
bool BandReader::digit(unsigned char c, Number& value)
{
    if (c < '0' || c > '9') {
        return false;
    }
    if (m_digits++ == 9) {
        m_state = State::Failed;
        return true;
    }
    value = value * 10 + (c - '0');
    return true;
}

// After the first number: a dash (ASCII, or the en or em dash in UTF-8 or Windows-1251) or the colon.
void BandReader::dashOrColon(unsigned char c)
{
    if (c == '-' || c == 0x96 || c == 0x97) {
        m_state = State::AfterDash;
    } else if (c == 0xE2) {
        m_state = State::DashE2;
    } else if (c == ':') {
        m_high = m_low;
        m_state = State::Found;
    } else {
        m_state = State::Failed;
    }
}

void BandReader::take(unsigned char c)
{
    switch (m_state) {
    case State::Lead:
        if (!isBlank(static_cast<char>(c))) {
            m_state = digit(c, m_low) ? State::Low : State::Failed;
        }
        break;
    case State::Low:
        if (!digit(c, m_low)) {
            m_state = State::AfterLow;
            take(c);
        }
        break;
    case State::AfterLow:
        if (!isBlank(static_cast<char>(c))) {
            dashOrColon(c);
        }
        break;
    case State::DashE2:
        m_state = c == 0x80 ? State::DashE280 : State::Failed;
        break;
    case State::DashE280:
        m_state = c == 0x93 || c == 0x94 ? State::AfterDash : State::Failed;
        break;
    case State::AfterDash:
        if (!isBlank(static_cast<char>(c))) {
            m_digits = 0;
            m_state = digit(c, m_high) ? State::High : State::Failed;
        }
        break;
    case State::High:
        if (!digit(c, m_high)) {
            m_state = State::AfterHigh;
            take(c);
        }
        break;
    case State::AfterHigh:
        if (c == ':') {
            m_state = State::Found;
        } else if (!isBlank(static_cast<char>(c))) {
            m_state = State::Failed;
        }
        break;
    case State::Found:
    case State::Failed:
        break;
    }
}

// Bands written as numbers should name every score from 0 to the number of questions, and nothing beyond.
void checkBands(const std::vector<Band>& bands, Number questions, bool zeroScores, Language language,
                CheckReport& report)
{
    // Answers before the first question form a group of their own, which scores like a question.
    const Number most = questions + (zeroScores ? 1 : 0);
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
        report.add({line, Severity::Warning, std::move(message)});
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
