#include "PaneText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <vector>

namespace orbelin {

namespace {

// Windows-1251 as the system's converter knows it, checked byte by byte: a byte that does not
// come back from its own character gets a private-use character of its own, so no byte is lost
// whatever the converter's tables say.
class Cp1251
{
public:
    static const Cp1251& instance()
    {
        static const Cp1251 table;
        return table;
    }

    char16_t toUnicode(unsigned char byte) const { return m_toUnicode[byte]; }

    // -1 when the encoding has no byte for the character.
    int fromUnicode(char16_t ch) const { return m_fromUnicode[ch]; }

private:
    static constexpr char16_t PrivateUseBase = 0xF700;

    Cp1251() : m_fromUnicode(0x10000, -1)
    {
        QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
        QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
        for (int byte = 0; byte < 256; ++byte) {
            const int ch = converted(decoder, encoder, static_cast<char>(byte));
            const char16_t kept = (ch >= 0 && m_fromUnicode[ch] < 0) ? char16_t(ch) : char16_t(PrivateUseBase + byte);
            m_toUnicode[byte] = kept;
            m_fromUnicode[kept] = static_cast<std::int16_t>(byte);
        }
    }

    // The byte's character when it is a single one that encodes back to the byte, -1 otherwise.
    static int converted(QStringDecoder& decoder, QStringEncoder& encoder, char byte)
    {
        if (!decoder.isValid() || !encoder.isValid()) {
            return static_cast<unsigned char>(byte) < 0x80 ? byte : -1;
        }
        const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
        const bool single = !decoder.hasError() && decoded.size() == 1 && !decoded[0].isSurrogate();
        decoder.resetState();
        if (!single) {
            return -1;
        }
        const QByteArray back = encoder.encode(decoded);
        const bool same = !encoder.hasError() && back.size() == 1 && back[0] == byte;
        encoder.resetState();
        return same ? decoded[0].unicode() : -1;
    }

    std::array<char16_t, 256> m_toUnicode{};
    std::vector<std::int16_t> m_fromUnicode;
};

QString encodingName(PaneEncoding encoding)
{
    return encoding == PaneEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1251");
}

[[noreturn]] void failUnencodable(char32_t codePoint, PaneEncoding encoding, const QString& fileName)
{
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
    const bool showable = QChar::isPrint(codePoint) && !QChar::isSpace(codePoint) && !QChar::isSurrogate(codePoint);
    const QString character = showable ? QStringLiteral("«%1» (%2)").arg(QString::fromUcs4(&codePoint, 1), code) : code;
    const QString file = fileName.isEmpty() ? QStringLiteral("файл") : QStringLiteral("файл ") + fileName;
    throw PaneError(
        PaneError::Kind::Unencodable,
        QStringLiteral("В кодировке %1 нет символа %2, %3 не записан").arg(encodingName(encoding), character, file));
}

// The code point at `i`, a surrogate pair taken whole; a lone surrogate is returned as itself.
char32_t codePointAt(const QString& text, qsizetype i)
{
    const QChar ch = text[i];
    if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(ch, text[i + 1]);
    }
    return ch.unicode();
}

QByteArray encodeUtf8(const QString& text, const QString& fileName)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t codePoint = codePointAt(text, i);
        if (QChar::isSurrogate(codePoint)) {
            failUnencodable(codePoint, PaneEncoding::Utf8, fileName);
        }
        if (codePoint > 0xFFFF) {
            ++i;
        }
    }
    return text.toUtf8();
}

QByteArray encodeCp1251(const QString& text, const QString& fileName)
{
    const Cp1251& table = Cp1251::instance();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = table.fromUnicode(text[i].unicode());
        if (byte < 0) {
            failUnencodable(codePointAt(text, i), PaneEncoding::Windows1251, fileName);
        }
        bytes[i] = static_cast<char>(byte);
    }
    return bytes;
}

QString decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

PaneEncoding detectEncoding(const QByteArray& bytes)
{
    return decodeUtf8(bytes).toUtf8() == bytes ? PaneEncoding::Utf8 : PaneEncoding::Windows1251;
}

PaneEncoding defaultPaneEncoding()
{
    return PaneEncoding::Utf8;
}

QString decodePane(const QByteArray& bytes, PaneEncoding encoding)
{
    if (encoding == PaneEncoding::Utf8) {
        return decodeUtf8(bytes);
    }
    const Cp1251& table = Cp1251::instance();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        *out++ = QChar(table.toUnicode(static_cast<unsigned char>(byte)));
    }
    return text;
}

QByteArray encodePane(const QString& text, PaneEncoding encoding, const QString& fileName)
{
    return encoding == PaneEncoding::Utf8 ? encodeUtf8(text, fileName) : encodeCp1251(text, fileName);
}

QByteArray normaliseLineBreaks(QByteArray bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    QByteArray out(bytes.size() * 2, Qt::Uninitialized);
    char* put = out.data();
    const char* const end = bytes.constData() + bytes.size();
    for (const char* p = bytes.constData(); p != end; ++p) {
        if (*p == '\r' || *p == '\n') {
            *put++ = '\r';
            *put++ = '\n';
            if (*p == '\r' && p + 1 != end && p[1] == '\n') {
                ++p;
            }
        } else {
            *put++ = *p;
        }
    }
    out.truncate(put - out.constData());
    return out;
}

} // namespace orbelin
