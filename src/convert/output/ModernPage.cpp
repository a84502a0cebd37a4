#include "convert/output/ModernPage.h"

#include "convert/output/Maker.h"
#include "convert/output/ModernPhrases.h"
#include "convert/output/SourceText.h"
#include "convert/read/QuestionFile.h"
#include "convert/read/QuestionModel.h"
#include "convert/text/ByteSearch.h"
#include "convert/text/Encoding.h"

#include <charconv>
#include <memory>
#include <optional>

namespace orbelin {

namespace {

// Everything the page needs comes with it: no fonts, scripts or pictures from elsewhere.
constexpr std::string_view Style = R"(<style>
:root{color-scheme:light dark;--bg:#fff;--fg:#1b1b1b;--muted:#4a4a4a;--line:#8a8a8a;--accent:#0a58ca;--on-accent:#fff;
--chosen:#e8f0fe;--ok:#1e6b2e;--bad:#b3261e;--hit:#fff1b8}
@media (prefers-color-scheme:dark){:root{--bg:#161616;--fg:#ececec;--muted:#c4c4c4;--line:#7a7a7a;--accent:#8ab4f8;
--on-accent:#161616;--chosen:#1f2d44;--ok:#7ddc8f;--bad:#ffb4ab;--hit:#4a3f00}}
*,::before,::after{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;background:var(--bg);color:var(--fg);font:1.125rem/1.5 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;overflow-wrap:anywhere}
main,footer{max-width:42rem;margin:0 auto;padding:1rem}
h1{font-size:1.6rem;line-height:1.25;margin:.5rem 0 1rem}
h2{font-size:1.25rem}
a{color:var(--accent)}
:focus-visible{outline:3px solid var(--accent);outline-offset:2px}
.pupil input{font:inherit;color:inherit;background:var(--bg);border:1px solid var(--line);border-radius:.375rem;padding:.5rem;width:100%;max-width:24rem;min-height:44px}
.date{display:none}
fieldset{min-width:0;margin:0 0 1rem;padding:.5rem 1rem 1rem;border:2px solid var(--line);border-radius:.5rem}
fieldset.right{border-color:var(--ok)}
fieldset.wrong,fieldset.missing{border-color:var(--bad)}
legend{font-weight:700;padding:0 .25rem}
.a{display:flex;align-items:center;gap:.75rem;min-height:44px;padding:.25rem .5rem;margin:.25rem 0;border-radius:.375rem;cursor:pointer}
.a:hover{background:var(--chosen)}
.a:has(:checked){background:var(--chosen);font-weight:600}
.a:has(:focus-visible){outline:3px solid var(--accent)}
.a input{flex:none;width:1.375rem;height:1.375rem;margin:0;accent-color:var(--accent)}
.v{margin:.5rem 0 0;font-weight:700}
.v:empty{display:none}
.v.right{color:var(--ok)}
.v.wrong,.v.missing{color:var(--bad)}
.actions{display:flex;flex-wrap:wrap;gap:.75rem;margin:1.5rem 0 1rem}
button{font:inherit;min-height:44px;padding:.5rem 1.25rem;border-radius:.375rem;border:2px solid var(--accent);cursor:pointer}
button[type=submit]{background:var(--accent);color:var(--on-accent)}
button[type=button]{background:var(--bg);color:var(--fg)}
.score output{font-weight:700;font-size:1.25rem}
.note{color:var(--bad);font-weight:700}
.note:empty{display:none}
#bands li{padding:.25rem .5rem;border-radius:.375rem}
#bands li.hit{background:var(--hit);font-weight:700;outline:2px solid var(--fg)}
.warn{padding:.75rem;border:2px solid var(--bad)}
footer{color:var(--muted);font-size:1rem}
@media print{
:root{--bg:#fff;--fg:#000;--muted:#000;--line:#000;--ok:#000;--bad:#000;--hit:#fff;--chosen:#fff}
body{font-size:12pt}
main,footer{max-width:none;padding:0}
.actions,.note,footer,noscript{display:none}
.date{display:block}
.pupil input{border:0;border-bottom:1px solid #000;border-radius:0}
fieldset{break-inside:avoid}
.a{min-height:0;margin:0;padding:0 .25rem}
.a:has(:checked){font-weight:700;text-decoration:underline}
}
</style>)";

// The page's behaviour: scoring, the unanswered questions, the reset, the answers kept between visits.
constexpr std::string_view Script = R"JS(var form = document.getElementById("test");
var out = document.getElementById("score");
var note = document.getElementById("note");
var pupil = document.getElementById("pupil");
var sets = Array.prototype.slice.call(form.querySelectorAll("fieldset"));
var bands = Array.prototype.slice.call(document.querySelectorAll("#bands li[data-min]"));
var store = "orbelin:" + location.pathname + ":" + S;
var warned = false;
var scored = false;
var icons = { right: "\u2714", wrong: "\u2718", missing: "\u26A0", unscored: "\u2013" };

function hash(text) {
  var h = 0x811c9dc5;
  for (var i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 0x01000193);
  }
  h ^= h >>> 16;
  h = Math.imul(h, 0x85ebca6b);
  h ^= h >>> 13;
  h = Math.imul(h, 0xc2b2ae35);
  h ^= h >>> 16;
  return ("0000000" + (h >>> 0).toString(16)).slice(-8);
}
function number(set) { return set.id.slice(1); }
function verdict(set) { return set.querySelector(".v"); }
function asks(set) { return set.querySelector("input") !== null; }
function keys(set) { var k = verdict(set).getAttribute("data-k"); return k ? k.split(" ") : []; }
function chosen(set) { var c = set.querySelector("input:checked"); return c ? c.value : ""; }

function mark(set, kind, text) {
  var v = verdict(set);
  var icon = document.createElement("span");
  icon.setAttribute("aria-hidden", "true");
  icon.textContent = icons[kind] + " ";
  v.textContent = "";
  v.appendChild(icon);
  v.appendChild(document.createTextNode(text));
  v.className = "v " + kind;
  set.className = kind;
}
function unmark(set) {
  verdict(set).textContent = "";
  verdict(set).className = "v";
  set.className = "";
}
function clearResult() {
  sets.forEach(unmark);
  bands.forEach(function (band) {
    band.className = "";
    band.removeAttribute("aria-current");
    var label = band.querySelector(".yours");
    if (label) band.removeChild(label);
  });
  out.value = "";
  note.textContent = "";
  scored = false;
}

function score() {
  var right = 0;
  var total = 0;
  sets.forEach(function (set) {
    if (!asks(set)) return;
    var k = keys(set);
    if (k.length === 0) return mark(set, "unscored", T.unscored);
    total++;
    var answer = chosen(set);
    if (!answer) return mark(set, "wrong", T.unanswered);
    if (k.indexOf(hash(S + "/" + number(set) + "/" + answer)) >= 0) {
      right++;
      return mark(set, "right", T.right);
    }
    mark(set, "wrong", T.wrong);
  });
  var percent = total ? Math.round((right * 100) / total) : 0;
  out.value = right + " " + T.of + " " + total + " (" + percent + " %)";
  bands.forEach(function (band) {
    if (right < Number(band.getAttribute("data-min")) || right > Number(band.getAttribute("data-max"))) return;
    band.className = "hit";
    band.setAttribute("aria-current", "true");
    var label = document.createElement("span");
    label.className = "yours";
    label.textContent = " \u2190 " + T.yourBand;
    band.appendChild(label);
  });
  note.textContent = "";
  warned = false;
  scored = true;
}

function unanswered() {
  return sets.filter(function (set) { return asks(set) && keys(set).length > 0 && !chosen(set); });
}

function save() {
  var answers = {};
  sets.forEach(function (set) {
    var answer = chosen(set);
    if (answer) answers[set.id] = answer;
  });
  try {
    localStorage.setItem(store, JSON.stringify({ name: pupil.value, answers: answers }));
  } catch (e) {
    // Storage refused (a private window, a file the browser keeps apart): answers last until the page closes.
  }
}

function restore() {
  var saved = null;
  try {
    saved = JSON.parse(localStorage.getItem(store) || "null");
  } catch (e) {
    return;
  }
  if (!saved) return;
  pupil.value = typeof saved.name === "string" ? saved.name : "";
  sets.forEach(function (set) {
    var answer = saved.answers && saved.answers[set.id];
    if (!/^[0-9]+$/.test(String(answer))) return;
    var radio = set.querySelector('input[value="' + answer + '"]');
    if (radio) radio.checked = true;
  });
}

form.addEventListener("submit", function (event) {
  event.preventDefault();
  var missing = unanswered();
  if (missing.length > 0 && !warned) {
    clearResult();
    missing.forEach(function (set) { mark(set, "missing", T.unanswered); });
    note.textContent = T.missing + " " + missing.map(number).join(", ") + ". " + T.again;
    warned = true;
    missing[0].querySelector("input").focus();
    return;
  }
  score();
});
form.addEventListener("change", function (event) {
  if (scored) clearResult();
  var set = event.target.closest("fieldset");
  if (set) unmark(set);
  save();
});
pupil.addEventListener("input", save);
document.getElementById("clear").addEventListener("click", function () {
  if (!window.confirm(T.confirmReset)) return;
  form.reset();
  clearResult();
  warned = false;
  save();
});
window.addEventListener("beforeprint", function () {
  if (!scored) score();
});
document.getElementById("date").textContent = new Date().toLocaleDateString(document.documentElement.lang);
restore();
)JS";

// The browser tab's title: the title line read once more, on its own, since the page shows it twice
// with the whole style sheet between them.
class TabTitleWriter : public LineConsumer
{
public:
    explicit TabTitleWriter(TextOut& out) : m_out(out) {}
    void title() override { m_out.beginTitle(true); }
    void text(std::string_view piece) override { m_out.write(piece); }
    void lineEnd(const LineFacts&) override { m_out.endTitle(); }

private:
    TextOut& m_out;
};

// The second pass: the page itself, a line of the question file at a time.
class ModernWriter : public LineConsumer
{
public:
    ModernWriter(TextFile& page, const FileFacts& facts)
        : m_page(page), m_facts(facts), m_words(facts.cyrillic ? ModernPhrases::russian() : ModernPhrases::english()),
          m_out(page, facts)
    {}

    // The page up to the tab's title, which the caller writes.
    void beginHead();
    // The rest of the head, up to the main heading, which the pass's title line gives.
    void endHead();

    void title() override;
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void end();

    TextOut& out() { return m_out; }

private:
    // Where the current line's text goes.
    enum class TextGoes { Nowhere, ToTitle, ToQuestion, ToAnswer, ToBands };

    void openQuestion();
    void closeQuestion();
    void answer(const QuestionLine& line);

    TextFile& m_page;
    const FileFacts& m_facts;
    const ModernPhrases& m_words;
    TextOut m_out;
    TextGoes m_textGoes = TextGoes::Nowhere;
    std::string m_bands;
    std::size_t m_bandStart = 0; // where the current score line's text begins in m_bands
    ScoreBandReader m_band;      // the current score line's range, read as the checker reads it
    std::string m_keys;          // the current question's keys, one per answer marked "+"
    bool m_open = false;
    std::uint64_t m_question = 0;
    QuestionTally m_tally; // the current question's answers
};

void ModernWriter::beginHead()
{
    m_page.writeLine("<!DOCTYPE html>");
    m_page.write("<html lang=\"");
    m_page.write(m_words.lang);
    m_page.writeLine("\">");
    m_page.writeLine("<head>");
    m_page.writeLine("<meta charset=\"utf-8\">");
    m_page.writeLine("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    m_page.write("<meta name=\"generator\" content=\"Orbelin ");
    m_page.write(maker::Version);
    m_page.writeLine("\">");
    m_page.write("<title>");
    if (m_facts.tabTitleBlank) {
        m_page.write(m_words.untitled);
    }
}

void ModernWriter::endHead()
{
    m_page.writeLine("</title>");
    writeLines(m_page, Style);
    m_page.writeLine("</head>");
    m_page.writeLine("<body>");
    m_page.writeLine("<main>");
}

void ModernWriter::title()
{
    m_page.write("<h1>");
    if (m_facts.titleBlank) {
        m_page.write(m_words.untitled);
    }
    m_out.beginTitle(false);
    m_textGoes = TextGoes::ToTitle;
}

void ModernWriter::line(const QuestionLine& line)
{
    switch (line.kind) {
    case LineKind::Separator:
        m_textGoes = TextGoes::Nowhere;
        break;
    case LineKind::Question:
        closeQuestion();
        ++m_question;
        openQuestion();
        m_textGoes = TextGoes::ToQuestion;
        break;
    case LineKind::Score:
        m_bands += "<li";
        m_bandStart = m_bands.size();
        m_band = ScoreBandReader();
        m_textGoes = TextGoes::ToBands;
        break;
    case LineKind::CorrectAnswer:
    case LineKind::PlainAnswer:
        if (!m_open) {
            openQuestion(); // answers above the first question: a group of their own, number 0
            m_page.writeLine("</legend>");
        }
        answer(line);
        m_textGoes = TextGoes::ToAnswer;
        break;
    }
}

void ModernWriter::text(std::string_view piece)
{
    if (m_textGoes == TextGoes::ToTitle && m_facts.titleBlank) {
        return; // blanks only, shown as the untitled phrase
    }
    if (m_textGoes == TextGoes::ToBands) {
        m_band.feed(piece);
        m_out.append(piece, m_bands);
    } else if (m_textGoes != TextGoes::Nowhere) {
        m_out.write(piece);
    }
}

void ModernWriter::lineEnd(const LineFacts&)
{
    switch (m_textGoes) {
    case TextGoes::ToTitle:
        m_out.endTitle();
        m_page.writeLine("</h1>");
        m_page.write("<noscript><p class=\"warn\">");
        m_page.write(m_words.noscript);
        m_page.writeLine("</p></noscript>");
        m_page.write("<p class=\"pupil\"><label for=\"pupil\">");
        m_page.write(m_words.pupil);
        m_page.writeLine("</label><br><input id=\"pupil\" name=\"pupil\" type=\"text\" autocomplete=\"name\"></p>");
        m_page.write("<p class=\"date\">");
        m_page.write(m_words.date);
        m_page.writeLine(" <span id=\"date\"></span></p>");
        m_page.writeLine("<form id=\"test\" novalidate>");
        break;
    case TextGoes::ToQuestion:
        m_page.writeLine("</legend>");
        break;
    case TextGoes::ToAnswer:
        m_page.writeLine("</span></label>");
        break;
    case TextGoes::ToBands: {
        // The range goes before the text, which is known only now: it is put in front of it.
        std::string attributes;
        if (const std::optional<ScoreRange> range = m_band.range()) {
            attributes = " data-min=\"" + decimal(range->low) + "\" data-max=\"" + decimal(range->high) + "\"";
        }
        attributes += '>';
        m_bands.insert(m_bandStart, attributes);
        m_bands += "</li>\r\n";
        break;
    }
    case TextGoes::Nowhere:
        break;
    }
    m_textGoes = TextGoes::Nowhere;
}

void ModernWriter::openQuestion()
{
    const std::string number = decimal(m_question);
    m_page.write("<fieldset id=\"f");
    m_page.write(number);
    m_page.writeLine("\">");
    m_page.write("<legend><span class=\"n\">");
    m_page.write(number);
    m_page.write(".</span> ");
    m_open = true;
    m_tally = {};
    m_keys.clear();
}

void ModernWriter::answer(const QuestionLine& line)
{
    ++m_tally.answers;
    if (line.kind == LineKind::CorrectAnswer) {
        if (m_tally.correct++ > 0) {
            m_keys += ' ';
        }
        m_keys += answerKey(m_facts.salt, m_question, m_tally.answers);
    }
    m_page.write("<label class=\"a\"><input type=\"radio\" name=\"q");
    m_page.write(decimal(m_question));
    m_page.write("\" value=\"");
    m_page.write(decimal(m_tally.answers));
    m_page.write("\"> <span>");
}

// The verdict's place, which also holds the question's keys: they are known once its answers are.
void ModernWriter::closeQuestion()
{
    if (!m_open) {
        return;
    }
    m_page.write("<p class=\"v\" data-k=\"");
    m_page.write(m_keys);
    m_page.writeLine("\"></p>");
    m_page.writeLine("</fieldset>");
    m_open = false;
}

void ModernWriter::end()
{
    closeQuestion();
    m_page.writeLine("<div class=\"actions\">");
    m_page.write("<button type=\"submit\">");
    m_page.write(m_words.check);
    m_page.writeLine("</button>");
    m_page.write("<button type=\"button\" id=\"clear\">");
    m_page.write(m_words.reset);
    m_page.writeLine("</button>");
    m_page.writeLine("</div>");
    m_page.write("<p class=\"score\"><span id=\"score-label\">");
    m_page.write(m_words.result);
    m_page.writeLine("</span> <output id=\"score\" aria-labelledby=\"score-label\" aria-live=\"polite\"></output></p>");
    m_page.writeLine("<p id=\"note\" class=\"note\" aria-live=\"polite\"></p>");
    m_page.writeLine("</form>");
    if (!m_bands.empty()) {
        m_page.write("<section aria-labelledby=\"bands-heading\"><h2 id=\"bands-heading\">");
        m_page.write(m_words.bands);
        m_page.writeLine("</h2>");
        m_page.writeLine("<ul id=\"bands\">");
        m_page.write(m_bands);
        m_page.writeLine("</ul></section>");
    }
    m_page.writeLine("</main>");
    m_page.write("<footer><p>");
    m_page.write(m_words.credit);
    m_page.write(" <a href=\"");
    m_page.write(maker::WebPage);
    m_page.writeLine("\">Orbelin</a></p></footer>");
    m_page.writeLine("<script>");
    m_page.writeLine("\"use strict\";");
    m_page.write("const S = \"");
    m_page.write(m_facts.salt);
    m_page.writeLine("\";");
    const auto phrase = [&](std::string_view name, std::string_view words, bool last = false) {
        m_page.write("  ");
        m_page.write(name);
        m_page.write(": \"");
        m_page.write(words);
        m_page.writeLine(last ? "\"" : "\",");
    };
    m_page.writeLine("const T = {");
    phrase("of", m_words.of);
    phrase("right", m_words.right);
    phrase("wrong", m_words.wrong);
    phrase("unanswered", m_words.unanswered);
    phrase("unscored", m_words.unscored);
    phrase("missing", m_words.missing);
    phrase("again", m_words.again);
    phrase("confirmReset", m_words.confirmReset);
    phrase("yourBand", m_words.yourBand, true);
    m_page.writeLine("};");
    writeLines(m_page, Script);
    m_page.writeLine("</script>");
    m_page.writeLine("</body>");
    m_page.writeLine("</html>");
}

} // namespace

std::string answerKey(std::string_view salt, std::uint64_t question, std::uint64_t answer)
{
    const std::string text = std::string(salt) + "/" + decimal(question) + "/" + decimal(answer);
    std::uint32_t h = 0x811C9DC5u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x01000193u;
    }
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return hex(h, 8);
}

namespace {

// The modern page's passes: the facts of the whole file first, since the encoding and the page's
// language depend on every byte of it; then the title line alone for the browser's tab, since the
// page shows the title twice with the whole style sheet between; then the page itself.
class ModernPage : public Output
{
public:
    explicit ModernPage(TextFile& page) : m_page(page) {}

    OutputPass nextPass() override
    {
        switch (m_passes++) {
        case 0:
            return {&m_reader};
        case 1:
            m_facts = m_reader.facts();
            m_writer.emplace(m_page, m_facts);
            m_tab.emplace(m_writer->out());
            m_writer->beginHead();
            if (!m_facts.tabTitleBlank) {
                return {&*m_tab, true};
            }
            ++m_passes;
            [[fallthrough]];
        case 2:
            m_writer->endHead();
            return {&*m_writer};
        default:
            return {};
        }
    }
    void finish() override { m_writer->end(); }

private:
    TextFile& m_page;
    FactsReader m_reader;
    FileFacts m_facts;
    std::optional<ModernWriter> m_writer;
    std::optional<TabTitleWriter> m_tab;
    int m_passes = 0;
};

} // namespace

std::unique_ptr<Output> modernPage(TextFile& page)
{
    return std::make_unique<ModernPage>(page);
}

bool modernPageConcerns(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ModernPage;
}

} // namespace orbelin
