#include "convert/check/ByteFactNotes.h"

namespace orbelin::check {

void noteByteFacts(const ByteFacts& facts, Language language, CheckReport& report)
{
    const bool russian = language == Language::Russian;
    auto add = [&](Number line, std::string message) { report.add({line, Severity::Note, std::move(message)}); };
    if (facts.byteOrderMark == ByteOrderMark::Utf16LittleEndian ||
        facts.byteOrderMark == ByteOrderMark::Utf16BigEndian || facts.unmarkedUtf16) {
        // Every other byte is NUL, and the page's reading stops at the first of them; the window
        // shows and saves such a file whole, but cannot make a page of it.
        add(1, russian ? "файл сохранён в UTF-16 («Юникод»): окно Orbelin покажет и сохранит его, но сделать из него "
                         "страницу теста не сможет; сохраните файл в UTF-8 или в ANSI (Windows-1251)"
                       : "the file is saved in UTF-16 (\"Unicode\"): the Orbelin window shows and saves it, but cannot "
                         "make a test page of it; save the file in UTF-8 or in ANSI (Windows-1251)");
        return;
    }
    if (facts.loneLf > 0) {
        const std::string count = str(facts.loneLf);
        add(facts.firstLoneLfLine,
            russian
                ? "строка кончается одиночным LF, а не CR LF, как принято в Windows (таких строк в файле: " + count +
                      "): Orbelin прочтёт файл верно, но программа, которая читает его как есть, увидит вместо "
                      "этих строк одну длинную строку; сохраните файл с концами строк Windows (CR LF)"
                : "the line ends in a lone LF, not in CR LF as is usual on Windows (lines like this in the file: " +
                      count +
                      "): Orbelin reads the file right, but a program that reads it as stored sees one long "
                      "line instead of these lines; save the file with Windows line ends (CR LF)");
    }
    if (facts.loneCr > 0) {
        const std::string count = str(facts.loneCr);
        add(facts.firstLoneCrLine,
            russian
                ? "строка кончается одиночным CR, а не CR LF, как принято в Windows (таких строк в файле: " + count +
                      "): Orbelin прочтёт файл верно, но другие программы могут показать его одной строкой; "
                      "сохраните файл с концами строк Windows (CR LF)"
                : "the line ends in a lone CR, not in CR LF as is usual on Windows (lines like this in the file: " +
                      count +
                      "): Orbelin reads the file right, but other programs may show it as one line; save the "
                      "file with Windows line ends (CR LF)");
    }
    if (facts.nuls > 0) {
        const std::string count = str(facts.nuls);
        add(facts.firstNulLine,
            russian ? "в строке есть байт NUL (0x00; всего в файле: " + count +
                          "): страница теста обрывается на первом из них, и всё, что стоит дальше, в тест не "
                          "попадёт, а окно Orbelin откроет такой файл только для чтения; удалите эти байты"
                    : "the line holds a NUL byte (0x00; in the whole file: " + count +
                          "): the test page ends at the first of them, so nothing after it reaches the test, and "
                          "the Orbelin window opens such a file read-only; delete these bytes");
    }
    if (facts.bytesAfterCtrlZ) {
        add(facts.ctrlZLine, russian ? "символ Ctrl-Z (0x1A) обрывает текст: всё, что стоит после него, в тест не "
                                       "попадёт; удалите этот символ"
                                     : "the character Ctrl-Z (0x1A) cuts the text short: nothing after it reaches "
                                       "the test; delete this character");
    }
}

void noteCodePage(const ByteFacts& facts, CodePage guess, Language language, CheckReport& report)
{
    if (facts.utf8 || guess == CodePage::Windows1251 || facts.byteOrderMark != ByteOrderMark::None) {
        return;
    }
    const std::string name(codePageName(guess));
    report.add({1, Severity::Warning,
                language == Language::Russian
                    ? "файл, похоже, записан в кодировке " + name +
                          ", а страница теста читает его как Windows-1251: буквы на ней будут искажены; сохраните "
                          "файл в UTF-8 или в Windows-1251 (окно Orbelin откроет его в " +
                          name + " и предложит сохранить в UTF-8)"
                    : "the file looks written in the encoding " + name +
                          ", but the test page reads it as Windows-1251, so its letters will come out garbled; save "
                          "the file in UTF-8 or Windows-1251 (the Orbelin window opens it in " +
                          name + " and offers to save it as UTF-8)"});
}

} // namespace orbelin::check
