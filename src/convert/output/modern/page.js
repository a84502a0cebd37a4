var form = document.getElementById("test");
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
