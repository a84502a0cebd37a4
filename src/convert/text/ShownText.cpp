#include "convert/text/ShownText.h"

#include <algorithm>
#include <array>
#include <string>

namespace orbelin {

namespace {

struct CombiningRange
{
    char32_t first;
    char32_t last;
    int combiningClass;
};

struct Decomposition
{
    char32_t codePoint;
    char32_t first;
    char32_t second; // 0 for a decomposition to one character
    bool composes;   // the pair composes back to the code point (no exclusion)
};

struct NamedReference
{
    const char* name;
    char32_t first;
    char32_t second; // 0 for one character
};

#include "convert/text/TextTables.inc"

// Hangul syllables decompose and compose by their formula.
constexpr char32_t HangulFirst = 0xAC00, LeadFirst = 0x1100, VowelFirst = 0x1161, TrailFirst = 0x11A7;
constexpr char32_t Vowels = 21, Trails = 28, Syllables = 11172;

const Decomposition* decompositionOf(char32_t c)
{
    const auto* end = std::end(Decompositions);
    const auto* found = std::lower_bound(std::begin(Decompositions), end, c,
                                         [](const Decomposition& d, char32_t v) { return d.codePoint < v; });
    return found != end && found->codePoint == c ? found : nullptr;
}

// The pairs that compose, sorted by their two characters.
const std::vector<Decomposition>& compositions()
{
    static const std::vector<Decomposition> pairs = [] {
        std::vector<Decomposition> list;
        for (const Decomposition& d : Decompositions) {
            if (d.composes) {
                list.push_back(d);
            }
        }
        std::sort(list.begin(), list.end(), [](const Decomposition& a, const Decomposition& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
        return list;
    }();
    return pairs;
}

// Starters that compose with the character before them: a character held until they cannot come.
bool joinsBackward(char32_t c)
{
    static const std::vector<char32_t> seconds = [] {
        std::vector<char32_t> list;
        for (const Decomposition& d : compositions()) {
            if (combiningClass(d.second) == 0) {
                list.push_back(d.second);
            }
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return (c >= VowelFirst && c < VowelFirst + Vowels) || (c > TrailFirst && c < TrailFirst + Trails) ||
           std::binary_search(seconds.begin(), seconds.end(), c);
}

char32_t composed(char32_t first, char32_t second)
{
    if (first >= LeadFirst && first < LeadFirst + 19 && second >= VowelFirst && second < VowelFirst + Vowels) {
        return HangulFirst + ((first - LeadFirst) * Vowels + (second - VowelFirst)) * Trails;
    }
    if (first >= HangulFirst && first < HangulFirst + Syllables && (first - HangulFirst) % Trails == 0 &&
        second > TrailFirst && second < TrailFirst + Trails) {
        return first + (second - TrailFirst);
    }
    const std::vector<Decomposition>& pairs = compositions();
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), std::pair(first, second),
                                        [](const Decomposition& d, std::pair<char32_t, char32_t> v) {
                                            return d.first != v.first ? d.first < v.first : d.second < v.second;
                                        });
    return found != pairs.end() && found->first == first && found->second == second ? found->codePoint : 0;
}

void decompose(char32_t c, std::vector<char32_t>& out)
{
    if (c >= HangulFirst && c < HangulFirst + Syllables) {
        const char32_t index = c - HangulFirst;
        out.push_back(LeadFirst + index / (Vowels * Trails));
        out.push_back(VowelFirst + (index % (Vowels * Trails)) / Trails);
        if (index % Trails != 0) {
            out.push_back(TrailFirst + index % Trails);
        }
        return;
    }
    const Decomposition* d = c >= 0xC0 ? decompositionOf(c) : nullptr;
    if (d == nullptr) {
        out.push_back(c);
        return;
    }
    decompose(d->first, out);
    if (d->second != 0) {
        decompose(d->second, out);
    }
}

const NamedReference* namedReference(std::string_view name)
{
    const auto* end = std::end(NamedReferences);
    const auto* found = std::lower_bound(std::begin(NamedReferences), end, name,
                                         [](const NamedReference& r, std::string_view v) { return r.name < v; });
    return found != end && found->name == name ? found : nullptr;
}

bool isAsciiLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlnum(char32_t c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

// A numeric reference's character, as a browser takes it: none, a surrogate or beyond U+10FFFF is U+FFFD.
char32_t numericReference(std::u32string_view digits)
{
    const bool hexadecimal = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    digits.remove_prefix(hexadecimal ? 1 : 0);
    if (digits.empty()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (const char32_t d : digits) {
        const int digit = d >= '0' && d <= '9'                  ? static_cast<int>(d - '0')
                          : hexadecimal && d >= 'a' && d <= 'f' ? static_cast<int>(d - 'a' + 10)
                          : hexadecimal && d >= 'A' && d <= 'F' ? static_cast<int>(d - 'A' + 10)
                                                                : -1;
        if (digit < 0) {
            return 0;
        }
        value = std::min<std::uint32_t>(value * (hexadecimal ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
    }
    return value == 0 || value >= 0x110000 || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
}

} // namespace

int combiningClass(char32_t c)
{
    if (c < 0x300) {
        return 0;
    }
    const auto* end = std::end(CombiningClasses);
    const auto* found = std::lower_bound(std::begin(CombiningClasses), end, c,
                                         [](const CombiningRange& r, char32_t v) { return r.last < v; });
    return found != end && found->first <= c ? found->combiningClass : 0;
}

void HtmlTextDecoder::feed(char32_t c)
{
    switch (m_state) {
    case State::Text:
        break;
    case State::AfterLess:
        if (isAsciiLetter(c) || c == '/' || c == '!' || c == '?') {
            m_state = State::InTag;
            return;
        }
        m_out.codePoint('<');
        m_state = State::Text;
        break;
    case State::InTag:
        m_state = c == '>' ? State::Text : State::InTag;
        return;
    case State::Reference:
        // The longest name is 31 characters: a longer run is no reference.
        if ((isAsciiAlnum(c) || (c == '#' && m_reference.empty())) && m_reference.size() < 32) {
            m_reference += c;
            return;
        }
        endReference(c == ';');
        if (c == ';') {
            return;
        }
        break;
    }
    if (c == '<') {
        m_state = State::AfterLess;
    } else if (c == '&') {
        m_state = State::Reference;
        m_reference.clear();
    } else {
        m_out.codePoint(c);
    }
}

void HtmlTextDecoder::endReference(bool semicolon)
{
    m_state = State::Text;
    if (semicolon && m_reference.size() > 1 && m_reference[0] == '#') {
        if (const char32_t c = numericReference(std::u32string_view(m_reference).substr(1))) {
            m_out.codePoint(c);
            return;
        }
    }
    if (semicolon && !m_reference.empty() && m_reference[0] != '#') {
        const std::string name(m_reference.begin(), m_reference.end());
        if (const NamedReference* named = namedReference(name)) {
            m_out.codePoint(named->first);
            if (named->second != 0) {
                m_out.codePoint(named->second);
            }
            return;
        }
    }
    m_out.codePoint('&');
    for (const char32_t c : m_reference) {
        m_out.codePoint(c);
    }
    if (semicolon) {
        m_out.codePoint(';');
    }
}

void HtmlTextDecoder::end()
{
    if (m_state == State::AfterLess) {
        m_out.codePoint('<');
    } else if (m_state == State::Reference) {
        endReference(false);
    }
    m_state = State::Text;
}

void Composer::feed(char32_t c)
{
    std::vector<char32_t> parts;
    decompose(c, parts);
    for (const char32_t part : parts) {
        take(part);
    }
}

void Composer::take(char32_t c)
{
    // A starter ends what is held unless it may join it; a run of marks beyond any text's is passed on.
    if ((combiningClass(c) == 0 && !joinsBackward(c)) || m_held.size() >= 256) {
        flush();
    }
    m_held.push_back(c);
}

void Composer::end()
{
    flush();
}

void Composer::flush()
{
    // The marks after each starter in their canonical order, then every pair composed that may be.
    for (auto start = m_held.begin(); start != m_held.end();) {
        auto marks = std::find_if(start, m_held.end(), [](char32_t c) { return combiningClass(c) != 0; });
        auto next = std::find_if(marks, m_held.end(), [](char32_t c) { return combiningClass(c) == 0; });
        std::stable_sort(marks, next, [](char32_t a, char32_t b) { return combiningClass(a) < combiningClass(b); });
        start = next;
    }
    std::vector<char32_t> out;
    std::size_t starter = 0;
    bool haveStarter = false;
    int lastClass = 0;
    for (const char32_t c : m_held) {
        const int cc = combiningClass(c);
        if (haveStarter) {
            const bool adjacent = out.size() - 1 == starter;
            const bool blocked = !adjacent && (lastClass == 0 || lastClass >= cc);
            if (!blocked) {
                if (const char32_t both = composed(out[starter], c)) {
                    out[starter] = both;
                    continue;
                }
            }
        }
        if (cc == 0) {
            starter = out.size();
            haveStarter = true;
        }
        lastClass = cc;
        out.push_back(c);
    }
    m_held.clear();
    for (const char32_t c : out) {
        m_out.codePoint(c);
    }
}

} // namespace orbelin
