#pragma once

// The program's one encoding module: UTF-8 checked and decoded, UTF-8 and UTF-16 both ways, and
// Windows-1251 both ways. The reader, the pages, the panes, the Windows file layer and the command
// line all convert through it.

#include <cstddef>
#include <string>
#include <string_view>

namespace orbelin {

// Whether the bytes of a text are UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF),
// fed in pieces of any size.
class Utf8Detector
{
public:
    void feed(std::string_view bytes);
    // Ends a line: a character cut by the line's end is not valid.
    void endLine();
    // Valid UTF-8 with at least one byte above 127.
    bool isUtf8() const { return isValid() && m_sawHighByte; }
    // Valid UTF-8 so far, plain ASCII included.
    bool isValid() const { return m_valid && m_needed == 0; }
    bool sawHighByte() const { return m_sawHighByte; }
    // Within a character: the bytes fed so far end before its last byte.
    bool inCharacter() const { return m_needed > 0; }

private:
    bool m_valid = true;
    bool m_sawHighByte = false;
    unsigned m_needed = 0;      // continuation bytes the current character still needs
    unsigned char m_low = 0x80; // the range of the next continuation byte
    unsigned char m_high = 0xBF;
};

// Whether the bytes are UTF-8 as Utf8Detector takes it.
bool isValidUtf8(std::string_view bytes);

// One character of UTF-8 text. Surrogates are decoded like any other three-byte form, for the
// caller to judge.
struct DecodedCharacter
{
    static constexpr char32_t Malformed = 0xFFFFFFFF;
    char32_t codePoint = Malformed;
    std::size_t length = 1; // the bytes taken, 1 for a malformed sequence
};
DecodedCharacter decodeUtf8(std::string_view text, std::size_t at);
void appendUtf8(char32_t codePoint, std::string& out);

inline bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// UTF-16, as both windows and the Windows API hold text, to UTF-8. A lone surrogate keeps its place
// as its own three bytes, so that a pane's save can name it rather than write a replacement.
std::string utf16ToUtf8(std::u16string_view text);
// Well-formed UTF-8 (and such lone surrogates) to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// The code units of UTF-16 stored as bytes in the given order; an odd last byte is no unit and
// becomes U+FFFD.
std::u16string utf16Units(std::string_view bytes, bool bigEndian);

// The byte order of UTF-16 text stored without a byte-order mark, told by where its zero bytes fall.
// Latin and Cyrillic text in UTF-16 has a high byte of 0x00 or 0x04 in almost every unit, a line
// break among them; an 8-bit file has such a pattern in no order, stray NUL bytes or not. A NUL
// character or a control character other than tab, CR and LF is taken for no text.
enum class Utf16Order { None, LittleEndian, BigEndian };
Utf16Order unmarkedUtf16Order(std::string_view bytes);

#ifdef _WIN32
// The Windows API's wide strings are UTF-16.
std::string utf8FromWide(std::wstring_view wide);
#endif

// Windows-1251 text in UTF-8. Every byte has a character: 0x98, which the code page leaves
// unassigned, becomes U+0098 as browsers decode it.
std::string windows1251ToUtf8(std::string_view text);
// Appends the UTF-8 form of `text` to `out`.
void appendWindows1251AsUtf8(std::string_view text, std::string& out);
// The Windows-1251 byte of a character; -1 when the code page has none.
int windows1251ByteOf(char32_t codePoint);
// UTF-8 text in Windows-1251; throws std::invalid_argument at a character the code page lacks.
std::string utf8ToWindows1251(std::string_view utf8);
// Whether a byte is a Cyrillic letter in Windows-1251 (А..я, Ё, ё and the other Slavic letters).
bool isWindows1251Cyrillic(unsigned char byte);

// The 8-bit Cyrillic code pages a teacher's file comes in: Windows-1251, and the older ones that
// files from other systems and DOS still carry. ASCII is ASCII in each.
enum class CodePage { Windows1251, Koi8R, Cp866, Iso8859_5 };
// The name people know it by: "Windows-1251", "KOI8-R", "CP866", "ISO-8859-5".
std::string_view codePageName(CodePage page);
// The text in UTF-8; every byte has a character in each of them.
std::string codePageToUtf8(std::string_view text, CodePage page);
// The byte of a character in the code page; -1 when it has none.
int codePageByteOf(char32_t codePoint, CodePage page);

// Which of the code pages 8-bit Russian text is written in, told by what each makes of its bytes:
// the right one gives lower-case letters, most of them common ones, and capitals at the start of
// words; a wrong one gives capitals inside words and box-drawing or control characters. Fed in
// pieces of any size. Windows-1251 unless another is plainly better, so a text with few letters
// stays Windows-1251, and so do bytes that read as text in none of them and a file partly in UTF-8.
class CodePageGuess
{
public:
    void feed(std::string_view bytes);
    CodePage guess() const;

private:
    static constexpr int Pages = 4;
    long m_score[Pages] = {};
    unsigned long m_highBytes = 0;
    unsigned long m_utf8Letters = 0; // pairs that read as a Cyrillic letter in UTF-8
    bool m_afterUtf8Lead = false;
    bool m_afterLetter[Pages] = {};
    bool m_afterLower[Pages] = {};
};

} // namespace orbelin
