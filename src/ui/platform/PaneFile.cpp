#include "PaneFile.h"

#include "PaneText.h"
#include "TextFile.h"
#include "TextFileError.h"

#include <QFile>

namespace orbelin {

namespace {

std::string nativeName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The panes speak of their files in the messages the window has always shown; the code, the
// operation and the path stay as the file layer gave them.
[[noreturn]] void rethrowAs(const TextFileError& error, const QString& message)
{
    throw TextFileError(error.code(), error.operation(), error.path(), message.toStdString());
}

TextFile openForLoad(const QString& path, FileSystem& fs)
{
    try {
        return TextFile::openRead(nativeName(path), fs);
    } catch (const TextFileError& e) {
        rethrowAs(e, QStringLiteral("Cannot open file ") + path);
    }
}

// At most one byte beyond the capacity is read: a larger file is refused without reading it whole.
QByteArray readUpTo(TextFile& file, qsizetype capacity)
{
    QByteArray content;
    try {
        for (std::string_view bytes = file.readRaw(); !bytes.empty(); bytes = file.readRaw()) {
            if (content.size() + static_cast<qsizetype>(bytes.size()) > capacity) {
                throw PaneError::capacity();
            }
            content.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        file.close();
    } catch (const TextFileError& e) {
        rethrowAs(e, QStringLiteral("Stream read error"));
    }
    return content;
}

} // namespace

QByteArray loadPaneFile(const QString& path, qsizetype capacity, FileSystem& fs)
{
    TextFile file = openForLoad(path, fs);
    QByteArray text = normaliseLineBreaks(readUpTo(file, capacity));
    if (text.size() > capacity) {
        throw PaneError::capacity();
    }
    return text;
}

void savePaneFile(const QString& path, const QByteArray& bytes, FileSystem& fs)
{
    const auto size = static_cast<std::size_t>(bytes.size());
    try {
        TextFile file = TextFile::create(nativeName(path), fs, ReplaceMode::Contents, size);
        file.write(std::string_view(bytes.constData(), size));
        file.close();
    } catch (const TextFileError& e) {
        rethrowAs(e, e.operation() == FileOp::Create ? QStringLiteral("Cannot create file ") + path
                                                     : QStringLiteral("Stream write error"));
    }
}

} // namespace orbelin
