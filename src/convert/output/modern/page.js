// The page's behaviour: scoring each kind of question and its attempts, the unanswered questions, the pupil's turn kept
// between visits and cleared for the next pupil. Teachers write HTML into the questions, so the
// script never looks its parts up by an id, class or name a teacher could write: they carry
// data-orbelin attributes, and the ids and radio groups' names it uses hold the page's salt.
// A module of its own, as pure.js is: it hands the scripts after it (a SCORM package's) one object,
// returned at its end. Its body is not indented, so that it reads as the file it is.
var page = (function () {
var hash = pure.hash, fold = pure.fold, decimal = pure.decimal, compare = pure.compare, pupilKey = pure.pupilKey;
var randomOrder = sections.randomOrder, sameValues = sections.sameValues;
var poolsOf = sections.poolsOf, drawPools = sections.drawPools, isDrawn = sections.isDrawn;
var questionOrder = sections.questionOrder;
var P = "o" + S + "-";
var icons = { right: "\u2714", wrong: "\u2718", missing: "\u26A0", unscored: "\u2013" };
// Kept by the test's shape, so the teacher's fixes of its wording keep the pupils' turns. Beside the
// turn, each name's attempts on this computer (and nothing else of the pupil), which the next pupil
// does not clear: the same name again goes on counting.
var store = "orbelin:" + location.pathname + ":" + K;
var attemptsStore = store + ":attempts";

function part(name) { return document.querySelector('[data-orbelin="' + name + '"]'); }
var pupil = part("pupil");
var date = part("date");
var sheet = part("sheet");
var note = part("note");
var live = part("live");
var actions = part("actions");
var result = part("result");
var out = part("score");
var attemptText = part("attempt");
var firstText = part("first");
var codeLine = part("code-line");
var codeOut = part("code");
var copyButton = part("copy");
var copied = part("copied");
var buttons = { check: part("check"), again: part("again"), clear: part("clear"), next: part("next") };
var bandList = part("bands");
var bands = bandList ? Array.prototype.filter.call(bandList.children, function (band) {
  return band.hasAttribute("data-min");
}) : [];

// A question's radio buttons share their name; its boxes are named by it and their number. The
// fields by name, found in one walk over the page: a search of the page per question took a long
// test's start longer than all the rest of the script.
// A Map, since a teacher's field may be named "constructor".
var named = new Map();
Array.prototype.forEach.call(document.getElementsByTagName("input"), function (input) {
  if (!named.has(input.name)) named.set(input.name, []);
  named.get(input.name).push(input);
});
function inputs(name, boxes) {
  if (!boxes) return (named.get(name) || []).slice();
  var found = [];
  for (var box; (box = (named.get(name + "-" + (found.length + 1)) || [])[0]); ) found.push(box);
  return found;
}

// Each question with the parts the script works on, found once.
var questions = Array.prototype.map.call(document.querySelectorAll("[data-orbelin-q]"), function (set) {
  var number = set.getAttribute("data-orbelin-q");
  var places = set.querySelectorAll("[data-orbelin-k]");
  var verdict = places[places.length - 1];
  var keys = verdict.getAttribute("data-orbelin-k");
  var field = document.getElementById(P + "f" + number);
  return {
    set: set,
    number: number,
    kind: set.getAttribute("data-orbelin-kind") || "choice",
    verdict: verdict,
    text: document.getElementById(P + "t" + number),
    inputs: field ? [field] : inputs(P + "q" + number, set.hasAttribute("data-orbelin-kind")),
    keys: keys ? keys.split(" ") : [],
    low: verdict.getAttribute("data-orbelin-min"),
    high: verdict.getAttribute("data-orbelin-max"),
    // The teacher's explanations, each of the question ("0") or of the answer of its value.
    explanations: Array.prototype.slice.call(set.querySelectorAll("[data-orbelin-x]"))
  };
});
function scores(q) { return q.inputs.length > 0 && (q.keys.length > 0 || q.low !== null); }
var scored = questions.filter(scores);
var progress = part("progress");
var shuffled = document.querySelector("main[data-orbelin-order=shuffled]") !== null;
var questionsShuffled = document.querySelector("main[data-orbelin-questions=shuffled]") !== null;
var pools = poolsOf(questions);
// The pupil's questions in the order shown: the questions drawn from each pool, every other one.
var asked = questions;
var questionsEnd = questions.length > 0 ? questions[questions.length - 1].set.nextSibling : null;

// The pupil's turn: what is kept in the browser for this page only.
var state = fresh();
var warned = false;

function fresh() {
  return {
    name: "", answers: {}, attempts: 0, first: null, last: null, locked: false, order: null, wording: wording(),
    drawn: null, questionOrder: null
  };
}
// The sketch of the questions' wording (C's bits after the shape's): a turn kept under the same
// shape for another test at the same place is not taken for this test's.
function wording() { return C.substr(6, 16); }
function otherWording(kept) {
  if (typeof kept !== "string" || kept.length !== 16) return false;
  var differ = 0;
  for (var i = 0; i < 16; i += 4) if (kept.substr(i, 4) !== wording().substr(i, 4)) differ++;
  return differ > 1;
}

// The pupil's answer to a question as one string, kept over reloads; "" for none.
function chosen(q) {
  if (q.kind === "typed" || q.kind === "number") return q.inputs[0].value.trim() === "" ? "" : q.inputs[0].value;
  // A loop, not filter and map: it is asked for every question many times a score.
  var values = "";
  for (var i = 0; i < q.inputs.length; i++) if (q.inputs[i].checked) values += (values ? " " : "") + q.inputs[i].value;
  return values;
}
// Whether a value is one of the question's keys; each value is hashed once, as a score, its verdicts
// and the code all ask.
function keyed(q, value) {
  if (!q.hashed) q.hashed = new Map(); // a Map: a pupil may type "constructor"
  if (!q.hashed.has(value)) q.hashed.set(value, q.keys.indexOf(hash(S + "/" + q.number + "/" + value)) >= 0);
  return q.hashed.get(value);
}
function rightNumber(q) {
  var n = decimal(chosen(q));
  if (n === null) return false;
  if (q.low === null) return keyed(q, n);
  return compare(n, q.low) >= 0 && compare(n, q.high) <= 0;
}
// Every answer marked "+" chosen, and no other.
function rightAll(q) {
  return q.inputs.every(function (input) { return input.checked === keyed(q, input.value); });
}
function right(q) {
  if (q.kind === "typed") return keyed(q, fold(chosen(q)));
  if (q.kind === "number") return rightNumber(q);
  if (q.kind === "all") return rightAll(q);
  return keyed(q, chosen(q));
}
// Puts a kept answer back.
function restoreAnswer(q, answer) {
  if (q.kind === "typed" || q.kind === "number") {
    q.inputs[0].value = typeof answer === "string" ? answer : "";
    return;
  }
  var values = typeof answer === "string" ? answer.split(" ") : [];
  q.inputs.forEach(function (input) { input.checked = values.indexOf(input.value) >= 0; });
}
function clearAnswer(q) { restoreAnswer(q, ""); }
function tally() {
  var count = 0;
  scored.forEach(function (q) { if (chosen(q) && right(q)) count++; });
  return { right: count, total: scored.length };
}
function scoreText(t) {
  return t.right + " " + T.of + " " + t.total + " (" + Math.round((t.right * 100) / t.total) + " %)";
}

function mark(q, kind, text) {
  var icon = document.createElement("span");
  icon.setAttribute("aria-hidden", "true");
  icon.textContent = icons[kind] + " ";
  q.verdict.textContent = "";
  q.verdict.appendChild(icon);
  q.verdict.appendChild(document.createTextNode(text));
  q.verdict.className = "v " + kind;
  q.set.className = "question " + kind;
}
function unmark(q) {
  q.verdict.textContent = "";
  q.verdict.className = "v";
  q.set.className = "question";
}
// Once scored, the question's explanation shows, and an answer's when the pupil chose it or it is
// right; the question's group is then described by them after its verdict.
function explain(q, locked) {
  if (q.explanations.length === 0) return 0;
  var described = [q.verdict.id];
  q.explanations.forEach(function (x) {
    var answer = x.getAttribute("data-orbelin-x");
    var input = q.inputs.filter(function (i) { return i.value === answer; })[0];
    x.hidden = !locked || (answer !== "0" && !(input && (input.checked || keyed(q, answer))));
    if (!x.hidden) described.push(x.id);
  });
  q.set.setAttribute("aria-describedby", described.join(" "));
  return described.length - 1;
}
function judge(q) {
  if (q.inputs.length === 0) return unmark(q);
  if (!scores(q)) return mark(q, "unscored", T.unscored);
  if (!chosen(q)) return mark(q, "wrong", T.unanswered);
  if (right(q)) return mark(q, "right", T.right);
  mark(q, "wrong", T.wrong);
}

// One label per band, made once: scoring again moves nothing in but the highlight.
function highlight(band, on) {
  if (!band.yours) {
    band.yours = document.createElement("span");
    band.yours.className = "yours";
    band.yours.textContent = " \u2190 " + T.yourBand;
  }
  band.className = on ? "hit" : "";
  if (on) {
    band.setAttribute("aria-current", "true");
    band.appendChild(band.yours);
  } else {
    band.removeAttribute("aria-current");
    if (band.yours.parentNode) band.yours.parentNode.removeChild(band.yours);
  }
}

function attemptWords() { return T.attempt + " " + state.attempts; }
function firstWords() { return state.attempts > 1 && state.first ? T.firstAttempt + " " + scoreText(state.first) : ""; }

// Shows the state: the answers locked and judged once scored, open otherwise. The page on paper
// follows the same state through the stylesheet, so printing changes nothing on the screen.
function render() {
  var locked = state.locked && state.last !== null;
  var answered = asked.some(function (q) { return chosen(q) !== ""; });
  var explained = 0;
  asked.forEach(function (q) {
    explained += explain(q, locked);
    q.inputs.forEach(function (input) {
      if (input.type === "text") input.readOnly = locked;
      else input.disabled = locked;
    });
    if (locked) judge(q);
    else if (q.verdict.className !== "v missing" || chosen(q)) unmark(q);
  });
  var hit = locked ? state.last.right : -1;
  bands.forEach(function (band) {
    highlight(band, hit >= Number(band.getAttribute("data-min")) && hit <= Number(band.getAttribute("data-max")));
  });
  // A score shown belongs to the name: a new name is a new pupil ("Next pupil").
  pupil.readOnly = state.attempts > 0;
  buttons.check.hidden = locked || scored.length === 0;
  buttons.again.hidden = !locked;
  buttons.clear.hidden = locked || asked.every(function (q) { return q.inputs.length === 0; });
  result.hidden = !locked;
  out.value = locked ? scoreText(state.last) : "";
  firstText.textContent = locked ? firstWords() : "";
  attemptText.textContent = locked ? ", " + attemptWords() : "";
  var code = locked ? resultCode() : "";
  sheet.textContent = locked ? T.result + " " + scoreText(state.last) + ", " + attemptWords() + (firstWords() ? "; " + firstWords() : "") +
    (code ? "; " + T.code + " " + code : "") : "";
  codeLine.hidden = !locked;
  codeOut.value = code || T.codeNeedsName;
  copyButton.hidden = !code;
  copied.textContent = "";
  showMode(locked ? "scored" : answered ? "answering" : "blank");
  date.textContent = mode() === "blank" ? "" : pure.dateText(new Date(), document.documentElement.lang);
  scrollers(wideBoxes);
  showProgress();
  return explained;
}

// The page's state on its root, which the style sheet follows: set only when it changes, since a
// change restyles the whole page.
function mode() { return document.documentElement.getAttribute("data-orbelin-state"); }
function showMode(wanted) {
  if (mode() === wanted) return false;
  document.documentElement.setAttribute("data-orbelin-state", wanted);
  return true;
}

// A pupil's answer changed (the answers are open): only what it changes is shown again, since
// laying out every question for each key pressed made typing lag on a long test.
function answerChanged(q) {
  if (q.verdict.className === "v missing" && chosen(q)) unmark(q);
  save(q);
  if (showMode(questions.some(function (other) { return chosen(other) !== ""; }) ? "answering" : "blank")) {
    date.textContent = mode() === "blank" ? "" : pure.dateText(new Date(), document.documentElement.lang);
  }
  scrollers(q.boxes);
  showProgress();
}

// Shuffled answers: each pupil's turn has its own order of every choice question's answers, kept with
// the turn, so a reload shows the same sheet. The answers keep their values, so the answers kept,
// the scoring and the verdicts never depend on the order.
function answerRows(q) {
  return Array.prototype.filter.call(q.set.children, function (row) {
    return row.querySelector("input[type=radio],input[type=checkbox]") !== null;
  });
}
// An answer's explanation stands right after its row and moves with it.
function explanationOf(row) {
  var next = row.nextElementSibling;
  return next && next.hasAttribute("data-orbelin-x") ? next : null;
}
function rowValue(row) { return row.querySelector("input").value; }
function arrange(kept) {
  var order = {};
  questions.forEach(function (q) {
    var rows = answerRows(q);
    if (rows.length < 2) return;
    var values = rows.map(rowValue);
    var wanted = kept && sameValues(kept[q.number], values) ? kept[q.number] : randomOrder(values);
    var last = rows[rows.length - 1];
    var after = (explanationOf(last) || last).nextSibling;
    wanted.forEach(function (value) {
      var row = rows[values.indexOf(value)];
      var explanation = explanationOf(row);
      q.set.insertBefore(row, after);
      if (explanation) q.set.insertBefore(explanation, after);
    });
    q.inputs.sort(function (a, b) { return a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1; });
    order[q.number] = wanted;
  });
  return order;
}

// The pupil's questions: each pool's draw and, where asked, their order, kept with the turn; the
// numbers shown follow them, and on paper each question also gives its number in the file.
function settle() {
  state.drawn = pools.length > 0 ? drawPools(pools, state.drawn) : null;
  state.questionOrder = questionsShuffled ? questionOrder(questions, state.questionOrder) : null;
  var byNumber = {};
  questions.forEach(function (q) { byNumber[q.number] = q; });
  var order = state.questionOrder ? ["0"].concat(state.questionOrder) : questions.map(function (q) { return q.number; });
  asked = order.map(function (n) { return byNumber[n]; }).filter(function (q) { return q && isDrawn(state.drawn, q); });
  questions.forEach(function (q) { q.set.hidden = !isDrawn(state.drawn, q); });
  if (state.questionOrder) {
    order.forEach(function (n) { if (byNumber[n]) byNumber[n].set.parentNode.insertBefore(byNumber[n].set, questionsEnd); });
  }
  scored = asked.filter(scores);
  if (pools.length === 0 && !state.questionOrder) return;
  var shown = 0;
  asked.forEach(function (q) {
    if (q.number === "0") return;
    q.shown = String(++shown);
    var n = q.text.firstChild;
    n.textContent = q.shown + ".";
    if (!q.inFile) {
      q.inFile = document.createElement("span");
      q.inFile.className = "fn";
      n.parentNode.insertBefore(q.inFile, n.nextSibling);
    }
    q.inFile.textContent = q.shown === q.number ? "" : " (" + T.inFile + " " + q.number + ")";
  });
}

// How many questions have an answer, always in view; pressing it goes to the first without one.
function showProgress() {
  var open = asked.filter(function (q) { return q.inputs.length > 0; });
  var done = open.filter(function (q) { return chosen(q) !== ""; }).length;
  var text = T.answered.replace("%1", done).replace("%2", open.length);
  if (progress.textContent !== text) progress.textContent = text;
  progress.parentNode.hidden = open.length === 0;
}
function goToUnanswered() {
  var open = asked.filter(function (q) { return q.inputs.length > 0 && !chosen(q); });
  if (state.locked || open.length === 0) {
    (buttons.check.hidden ? buttons.again : buttons.check).focus();
    return;
  }
  // The whole question comes into view below the count, which the style sheet keeps room for.
  open[0].set.scrollIntoView({ block: "start" });
  open[0].inputs[0].focus({ preventScroll: true });
}

// The result code a pupil hands in (pure.js has its layout): every question with something to
// answer, in the file's order, as the pupil answered it.
function codedAnswer(q) {
  if (q.kind === "typed") return { kind: "typed", given: chosen(q), right: chosen(q) !== "" && right(q) };
  if (q.kind === "number") return { kind: "number", given: chosen(q) };
  if (q.kind === "all") {
    // By the answers' numbers, whatever order a shuffled page shows them in.
    var boxes = q.inputs.slice().sort(function (a, b) { return Number(a.value) - Number(b.value); });
    return { kind: "all", ticks: boxes.map(function (input) { return input.checked; }) };
  }
  return { kind: "choice", count: q.inputs.length, chosen: Number(chosen(q)) || 0 };
}
function resultCode() {
  // Which questions each pool gave, a bit for each of its questions; then the answers of those asked.
  var drawn = "";
  pools.forEach(function (pool) {
    pool.questions.forEach(function (n) { drawn += state.drawn[pool.name].indexOf(n) >= 0 ? "1" : "0"; });
  });
  var open = questions.filter(function (q) { return q.inputs.length > 0 && isDrawn(state.drawn, q); });
  return pure.resultCode(C, K, pupil.value, state.attempts, open.map(codedAnswer), drawn);
}
function copyCode() {
  var line = pupilKey(pupil.value) + ": " + codeOut.value;
  var done = function () { copied.textContent = T.copied; };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(line).then(done, function () { selectCode(); });
  } else {
    selectCode();
  }
}
// Where the clipboard is refused, the code is selected for the pupil to copy.
function selectCode() {
  var range = document.createRange();
  range.selectNodeContents(codeOut);
  var selection = window.getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
}

// A wide table scrolls inside its question or answer (pictures shrink to fit); a box that scrolls
// takes the focus, so it can be scrolled from the keyboard too.
var wideBoxes = Array.prototype.slice.call(document.querySelectorAll(".q table, .a table, .q pre, .a pre"));
questions.forEach(function (q) {
  q.boxes = wideBoxes.filter(function (box) { return q.set.contains(box); });
});
function scrollers(boxes) {
  boxes.forEach(function (box) {
    if (box.scrollWidth > box.clientWidth) box.setAttribute("tabindex", "0");
    else box.removeAttribute("tabindex");
  });
}

// Who else keeps the pupil's turn, each told the state as saved (a SCORM package's platform), and
// who is told of each score shown.
var keepers = [];
var scorers = [];

// Keeps the turn; after one question's answer changed (changed), only its answer is read again.
function save(changed) {
  state.name = pupil.value;
  if (changed) {
    delete state.answers[changed.number];
    if (chosen(changed)) state.answers[changed.number] = chosen(changed);
  } else {
    state.answers = givenAnswers();
  }
  var text = JSON.stringify(state);
  try {
    localStorage.setItem(store, text);
  } catch (e) {
    // Storage refused (a private window, a file the browser keeps apart): the turn lasts until the page closes.
  }
  keepers.forEach(function (keep) { keep(text, state); });
}

function givenAnswers() {
  var answers = {};
  questions.forEach(function (q) {
    var answer = chosen(q);
    if (answer) answers[q.number] = answer;
  });
  return answers;
}

function restore() {
  var saved = null;
  try {
    saved = JSON.parse(localStorage.getItem(store) || "null");
  } catch (e) {
    return;
  }
  restoreFrom(saved);
}

// The turn as saved() kept it, checked as it comes from outside the page; {} is a fresh turn.
function restoreFrom(saved) {
  if (!saved || typeof saved !== "object" || otherWording(saved.wording)) return;
  var number = function (n) { return typeof n === "number" && n >= 0 && Math.floor(n) === n; };
  var tallied = function (t) { return t && number(t.right) && number(t.total) && t.total > 0 ? t : null; };
  state.name = typeof saved.name === "string" ? saved.name : "";
  state.attempts = number(saved.attempts) ? saved.attempts : 0;
  state.first = tallied(saved.first);
  state.last = tallied(saved.last);
  state.locked = saved.locked === true && state.last !== null && scored.length > 0;
  state.order = saved.order && typeof saved.order === "object" ? saved.order : null;
  state.drawn = saved.drawn;
  state.questionOrder = saved.questionOrder;
  settle();
  pupil.value = state.name;
  questions.forEach(function (q) {
    restoreAnswer(q, saved.answers && saved.answers[q.number]);
  });
  state.answers = givenAnswers();
  // The score shown is the answers' own, should the kept one disagree with them.
  if (state.locked) state.last = tally();
}

function check() {
  var missing = scored.filter(function (q) { return !chosen(q); });
  if (missing.length > 0 && !warned) {
    missing.forEach(function (q) { mark(q, "missing", T.unanswered); });
    note.textContent = T.missing + " " + missing.map(function (q) { return q.shown || q.number; }).join(", ") + ". " + T.again;
    live.textContent = note.textContent;
    warned = true;
    missing[0].inputs[0].focus();
    return;
  }
  note.textContent = "";
  warned = false;
  var earlier = namedAttempts()[pupilKey(pupil.value)];
  if (earlier && earlier.attempts > state.attempts) {
    state.attempts = earlier.attempts;
    state.first = earlier.first;
  }
  state.attempts++;
  state.last = tally();
  if (state.attempts === 1 || !state.first) state.first = state.last;
  state.locked = true;
  keepAttempts();
  save();
  var explained = render();
  live.textContent = T.result + " " + scoreText(state.last) + ", " + attemptWords() + (explained && T.explained ? ". " + T.explained : "");
  buttons.again.focus();
  scorers.forEach(function (told) { told(state); });
}

// Each name's attempts and first score on this computer.
function namedAttempts() {
  try {
    var kept = JSON.parse(localStorage.getItem(attemptsStore) || "{}");
    return kept && typeof kept === "object" ? kept : {};
  } catch (e) {
    return {};
  }
}
function keepAttempts() {
  var name = pupilKey(pupil.value);
  if (!name) return;
  var kept = namedAttempts();
  kept[name] = { attempts: state.attempts, first: state.first };
  try {
    localStorage.setItem(attemptsStore, JSON.stringify(kept));
  } catch (e) {
    // Storage refused: the count lasts while the page is open.
  }
}

function tryAgain() {
  state.locked = false;
  live.textContent = "";
  save();
  render();
  var wrong = scored.filter(function (q) { return !right(q); });
  var first = wrong.length > 0 ? wrong[0] : scored[0];
  (first.inputs.filter(function (input) { return input.checked; })[0] || first.inputs[0]).focus();
}

function clearAnswers() {
  if (!window.confirm(T.confirmReset)) return;
  questions.forEach(function (q) { clearAnswer(q); unmark(q); });
  note.textContent = "";
  warned = false;
  save();
  render();
}

function nextPupil() {
  if (!window.confirm(T.confirmNextPupil)) return;
  state = fresh();
  settle();
  if (shuffled) state.order = arrange(null);
  warned = false;
  pupil.value = "";
  questions.forEach(function (q) { clearAnswer(q); unmark(q); });
  note.textContent = "";
  live.textContent = "";
  try {
    localStorage.removeItem(store);
  } catch (e) {
    // Nothing was kept.
  }
  render();
  pupil.focus();
}

questions.forEach(function (q) {
  q.inputs.forEach(function (input) {
    input.addEventListener(input.type === "text" ? "input" : "change", function () {
      answerChanged(q);
    });
  });
});
pupil.addEventListener("input", function () {
  save();
  if (state.locked) render();
});
copyButton.addEventListener("click", copyCode);
buttons.check.addEventListener("click", check);
buttons.again.addEventListener("click", tryAgain);
buttons.clear.addEventListener("click", clearAnswers);
buttons.next.addEventListener("click", nextPupil);
progress.addEventListener("click", goToUnanswered);
window.addEventListener("resize", function () { scrollers(wideBoxes); });
// Another tab of this page changed the turn: this one shows it too, so no tab's older state wins.
window.addEventListener("storage", function (event) {
  if (event.key !== store && event.key !== null) return;
  state = fresh();
  questions.forEach(function (q) { clearAnswer(q); });
  pupil.value = "";
  restore();
  settle();
  if (shuffled) state.order = arrange(state.order);
  render();
});
restore();
settle();
if (shuffled) state.order = arrange(state.order);
render();
actions.hidden = false;

// What the scripts after this one may do with the page: go on from a turn kept elsewhere, keep the
// turn there too, and hear of each score.
return {
  resume: function (kept) {
    restoreFrom(kept);
    if (shuffled) state.order = arrange(state.order);
    render();
  },
  save: save,
  onSave: function (keep) { keepers.push(keep); },
  onScore: function (told) { scorers.push(told); }
};
})();
