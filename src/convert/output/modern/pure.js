// The page's pure rules, which orbelin-convert keeps too: the hash of the answer keys and codes, the
// folding of typed answers, the reading of typed numbers and the result code. They touch no page, so
// node's test runner checks them on the test vectors the C++ tests read (tests/vectors/*.json).
// A module of its own: the page's other scripts see only what it returns. Its body is not indented,
// so that it reads as the file it is.
var pure = (function () {

// A string's UTF-8 bytes, one character per byte; a lone surrogate (which has no UTF-8) as U+FFFD.
function utf8(text) {
  return unescape(encodeURIComponent(text.replace(/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, "\ufffd")));
}

// 32-bit FNV-1a over the text's UTF-8 bytes, then a mixing step: eight hexadecimal digits.
function hash(text) {
  var bytes = utf8(text);
  var h = 0x811c9dc5;
  for (var i = 0; i < bytes.length; i++) {
    h ^= bytes.charCodeAt(i);
    h = Math.imul(h, 0x01000193);
  }
  h ^= h >>> 16;
  h = Math.imul(h, 0x85ebca6b);
  h ^= h >>> 13;
  h = Math.imul(h, 0xc2b2ae35);
  h ^= h >>> 16;
  return ("0000000" + (h >>> 0).toString(16)).slice(-8);
}

function isBlank(c) {
  return c === 32 || c === 9 || c === 10 || c === 13 || c === 0xa0 || c === 0x1680 || (c >= 0x2000 && c <= 0x200a) ||
    c === 0x2028 || c === 0x2029 || c === 0x202f || c === 0x205f || c === 0x3000;
}
// A soft hyphen, zero-width spaces, a byte-order mark: nothing shows.
function isInvisible(c) { return c === 0xad || c === 0x200b || c === 0x2060 || c === 0xfeff; }

// A typed answer as it is compared: Unicode's composed form (NFC); blanks trimmed and collapsed,
// invisible characters left out; Latin, Latin-1, Greek and Cyrillic capitals in lower case, "ё" as
// "е". The teacher's variants were folded by the same rules.
function fold(text) {
  var out = "";
  var space = false;
  for (var ch of text.normalize("NFC")) {
    var c = ch.codePointAt(0);
    if (isBlank(c)) {
      space = out !== "";
      continue;
    }
    if (isInvisible(c) || (c >= 0xd800 && c <= 0xdfff)) continue;
    if ((c >= 65 && c <= 90) || (c >= 0xc0 && c <= 0xde && c !== 0xd7) || (c >= 0x391 && c <= 0x3a9 && c !== 0x3a2) ||
        (c >= 0x410 && c <= 0x42f)) c += 0x20;
    else if (c >= 0x400 && c <= 0x40f) c += 0x50;
    if (c === 0x451) c = 0x435;
    out += (space ? " " : "") + String.fromCodePoint(c);
    space = false;
  }
  return out;
}

// A typed number as the page writes numbers ("3.14", "-5", "0"): a comma or a dot, the Unicode minus
// or a dash for "-", whole digits in groups of three after a blank ("12 500", a no-break or thin
// space too); null for no number.
function decimal(text) {
  var m = /^([+\-\u2010-\u2015\u2212]?)(\d{1,3}(?:[ \u00a0\u2009\u202f]\d{3})+|\d*)(?:[.,](\d*))?$/.exec(text.trim());
  if (!m || m[2] + (m[3] || "") === "") return null;
  var whole = m[2].replace(/[^0-9]/g, "").replace(/^0+/, "") || "0";
  var fraction = (m[3] || "").replace(/0+$/, "");
  var sign = m[1] !== "" && m[1] !== "+" && (whole !== "0" || fraction !== "") ? "-" : "";
  return sign + whole + (fraction ? "." + fraction : "");
}
// Compares two such numbers exactly, digit by digit: no rounding puts 3.15 outside 3.14 ± 0.01.
function compare(a, b) {
  var negative = a[0] === "-";
  if (negative !== (b[0] === "-")) return negative ? -1 : 1;
  var x = a.replace("-", "").split(".");
  var y = b.replace("-", "").split(".");
  var width = Math.max((x[1] || "").length, (y[1] || "").length);
  var xs = x[0] + (x[1] || "").padEnd(width, "0");
  var ys = y[0] + (y[1] || "").padEnd(width, "0");
  var p = x[0].length - y[0].length || (xs < ys ? -1 : xs > ys ? 1 : 0);
  return negative ? -p : p;
}

// A code's bits, one character each ("0" or "1"), and their characters: Crockford's base 32.
var codeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
function bits(value, count) {
  var text = "";
  for (var i = count - 1; i >= 0; i--) text += Math.floor(value / Math.pow(2, i)) % 2 ? "1" : "0";
  return text;
}
// A count 3 bits at a time, lowest first, each group led by a bit saying whether more follow.
function countBits(value) {
  var text = "";
  do {
    var group = value % 8;
    value = Math.floor(value / 8);
    text += (value ? "1" : "0") + bits(group, 3);
  } while (value);
  return text;
}
// The day as the page's languages write it ("05.01.2027", "1/5/2027"): the browser's own formatting
// takes tens of milliseconds the first time on a slow phone, in the middle of showing the score.
function dateText(date, lang) {
  var d = date.getDate(), m = date.getMonth() + 1, y = date.getFullYear();
  if (lang === "ru") return ("0" + d).slice(-2) + "." + ("0" + m).slice(-2) + "." + y;
  if (lang === "en") return m + "/" + d + "/" + y;
  return date.toLocaleDateString(lang);
}
function pupilKey(name) { return name.replace(/^[ \t]+|[ \t]+$/g, "").replace(/[ \t]+/g, " "); }

// The result code a pupil hands in: the answers as given, the attempt and the test, with a check
// value made with the pupil's name, so that orbelin-convert --results can mark it against the
// question file, fixed since or not. The bits, one character each, then Crockford's base 32 in
// groups of four: the layout's version (3 bits), C (the shape's, the wording's and the key's prints,
// 26 bits), the attempt; for a test with pools, a bit per pool question (1: drawn for the pupil), pool
// by pool; per question with something to answer that the pupil got, a choice's number (0 for none) in as
// few bits as hold its count of answers, a box per all-that-apply answer (the last answer first), a
// typed answer as 0 for none, or 1 and then 1 and its hash's top 6 bits when right, or 0, whether it
// is cut, its first characters folded (at most 7, 6 bits each, see results/ResultCode.h) and, when
// cut, its hash's top 8 bits; a number as its symbols,
// 4 bits each after their count; the check value (27 bits). A count goes 3 bits at a time, lowest
// first, each led by a bit saying whether more follow.
var numberSymbols = "0123456789.-";
function keptIndex(c) {
  if (c >= 0x430 && c <= 0x44f) return c - 0x430;
  if (c >= 97 && c <= 122) return 32 + c - 97;
  var more = " -.,'".indexOf(String.fromCodePoint(c));
  return more < 0 ? -1 : 58 + more;
}
function typedBits(given, right) {
  if (given === "") return "0";
  var folded = fold(given);
  var h = parseInt(hash(folded), 16);
  if (right) return "11" + bits(h >>> 26, 6);
  var characters = Array.from(folded);
  var kept = "";
  var count = 0;
  while (count < characters.length && count < 7 && keptIndex(characters[count].codePointAt(0)) >= 0) {
    kept += bits(keptIndex(characters[count].codePointAt(0)), 6);
    count++;
  }
  var cut = count < characters.length;
  return "10" + (cut ? "1" : "0") + bits(count, 3) + kept + (cut ? bits(h >>> 24, 8) : "");
}
function numberBits(given) {
  var n = given === "" ? null : decimal(given);
  var text = n === null ? "" : n;
  var out = countBits(text.length);
  for (var i = 0; i < text.length; i++) out += bits(numberSymbols.indexOf(text[i]), 4);
  return out;
}
// One question's answer, as the page gives it: { kind: "choice", count, chosen } (chosen from 1,
// 0 for none), { kind: "all", ticks } (one per answer, the first first), { kind: "typed", given,
// right } or { kind: "number", given } (given as typed, "" for none).
function answerBits(answer) {
  if (answer.kind === "typed") return typedBits(answer.given, answer.right);
  if (answer.kind === "number") return numberBits(answer.given);
  if (answer.kind === "all") {
    return answer.ticks.slice().reverse().map(function (ticked) { return ticked ? "1" : "0"; }).join("");
  }
  return bits(answer.chosen, answer.count.toString(2).length);
}
// The code of these answers, one per question with something to answer in the file's order, for
// the test of prints C and shape K, with the bits of a test's pools' draws; "" without a name, which
// the check value is made with.
function resultCode(C, K, name, attempts, answers, drawn) {
  var key = pupilKey(name);
  if (!key) return "";
  var text = "010" + C + countBits(attempts) + (drawn || "");
  answers.forEach(function (answer) { text += answerBits(answer); });
  text += bits(parseInt(hash(K + "/" + key + "/" + text), 16) >>> 5, 27);
  while (text.length % 5) text += "0";
  var code = "";
  for (var i = 0; i < text.length; i += 5) {
    if (i > 0 && (i / 5) % 4 === 0) code += "-";
    code += codeAlphabet[parseInt(text.substr(i, 5), 2)];
  }
  return code;
}

return {
  hash: hash, fold: fold, decimal: decimal, compare: compare, pupilKey: pupilKey, resultCode: resultCode, dateText: dateText
};
})();
