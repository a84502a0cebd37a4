// The browser build's entry points: the page's script calls these through the module, on files it
// has put into the in-memory file system. Each runs the command line's own code, so what the page
// makes is what orbelin-convert makes.

#include "ConvertCommand.h"
#include "WebWords.h"
#include "commands/Notices.h"
#include "commands/PaneText.h"
#include "commands/Words.h"

#include <emscripten/emscripten.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The last answer, kept until the next call so that the script can read it.
std::string g_answer;
// The bytes of the last file made from the editor's text.
std::string g_bytes;

void appendJsonString(std::string& to, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    to += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            to += '\\';
            to += c;
        } else if (byte < 0x20) {
            to += "\\u00";
            to += hex[byte >> 4];
            to += hex[byte & 15];
        } else {
            to += c;
        }
    }
    to += '"';
}

orbelin::Language languageOf(int code)
{
    return code == 0 ? orbelin::Language::Russian : orbelin::Language::English;
}

// The arguments as the script gives them: one to a line.
std::vector<std::string> argumentLines(std::string_view text)
{
    std::vector<std::string> args;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        args.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return args;
}

} // namespace

extern "C" {

// Runs orbelin-convert with these arguments (one to a line) in the language given (0 Russian,
// 1 English): {"status": N, "out": "...", "err": "..."}.
EMSCRIPTEN_KEEPALIVE const char* orbelin_run(const char* args, int language)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = orbelin::runConvertCommand(argumentLines(args), out, err, languageOf(language));
    g_answer = "{\"status\":" + std::to_string(status) + ",\"out\":";
    appendJsonString(g_answer, out.str());
    g_answer += ",\"err\":";
    appendJsonString(g_answer, err.str());
    g_answer += '}';
    return g_answer.c_str();
}

// The page's words in the language given, as one object; the editor's messages follow it.
EMSCRIPTEN_KEEPALIVE const char* orbelin_words(int language)
{
    orbelin::chooseLanguage(languageOf(language));
    g_answer = "{";
    for (const auto& [key, text] : orbelin::web::shellWords(languageOf(language))) {
        if (g_answer.size() > 1) {
            g_answer += ',';
        }
        appendJsonString(g_answer, key);
        g_answer += ':';
        appendJsonString(g_answer, text);
    }
    g_answer += '}';
    return g_answer.c_str();
}

// What the editor shows of a file's bytes, as the window's pane shows it: {"text": "...",
// "encoding": N, "lineEnd": N, "notWhole": N}, the text's lines ending in CR LF.
EMSCRIPTEN_KEEPALIVE const char* orbelin_pane(const char* bytes, int size)
{
    const orbelin::PaneContent content = orbelin::paneContent(std::string_view(bytes, static_cast<std::size_t>(size)));
    g_answer = "{\"text\":";
    appendJsonString(g_answer, content.text);
    g_answer += ",\"encoding\":" + std::to_string(static_cast<int>(content.form.encoding));
    g_answer += ",\"lineEnd\":" + std::to_string(static_cast<int>(content.form.lineEnd));
    g_answer += ",\"notWhole\":" + std::to_string(static_cast<int>(content.notWhole)) + "}";
    return g_answer.c_str();
}

// The file's bytes of the editor's text (lines ending in CR LF) in the file's form, as the window
// saves its pane: {"size": N}, the bytes at orbelin_bytes(); or {"error": "..."}.
EMSCRIPTEN_KEEPALIVE const char* orbelin_file_bytes(const char* text, int encoding, int lineEnd, const char* fileName)
{
    const orbelin::PaneForm form{static_cast<orbelin::PaneEncoding>(encoding), static_cast<orbelin::LineEnd>(lineEnd)};
    try {
        g_bytes = orbelin::paneFileBytes(text, form, fileName);
        g_answer = "{\"size\":" + std::to_string(g_bytes.size()) + "}";
    } catch (const orbelin::PaneError& e) {
        g_bytes.clear();
        g_answer = "{\"error\":";
        appendJsonString(g_answer, e.what());
        g_answer += '}';
    }
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orbelin_bytes()
{
    return g_bytes.data();
}

// The window's help and licence notices, in the language orbelin_words chose last.
EMSCRIPTEN_KEEPALIVE const char* orbelin_help()
{
    g_answer = orbelin::helpNotice();
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orbelin_licence()
{
    g_answer = orbelin::licenceNotice();
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orbelin_version()
{
    return ORBELIN_VERSION;
}
}
