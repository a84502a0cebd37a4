#include "convert/read/QuestionModel.h"

#include "convert/text/ByteSearch.h"

#include <algorithm>

namespace orbelin {

void ScoreBandReader::feed(std::string_view piece)
{
    for (const char c : piece) {
        if (m_state == State::Found || m_state == State::Failed) {
            return;
        }
        take(static_cast<unsigned char>(c));
    }
}

std::optional<ScoreRange> ScoreBandReader::range() const
{
    if (m_state != State::Found) {
        return std::nullopt;
    }
    return ScoreRange{std::min(m_low, m_high), std::max(m_low, m_high)};
}

// A number has at most nine digits; a tenth spoils the band.
bool ScoreBandReader::digit(unsigned char c, std::uint64_t& value)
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
void ScoreBandReader::dashOrColon(unsigned char c)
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

void ScoreBandReader::take(unsigned char c)
{
    switch (m_state) {
    case State::Lead:
        if (!isBlank(c)) {
            m_beganWithDigit = c >= '0' && c <= '9';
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
        if (!isBlank(c)) {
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
        if (!isBlank(c)) {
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
        } else if (!isBlank(c)) {
            m_state = State::Failed;
        }
        break;
    case State::Found:
    case State::Failed:
        break;
    }
}

} // namespace orbelin
