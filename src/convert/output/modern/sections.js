// Groups and pools, as the page was written: each question of one carries data-orbelin-s, its
// section's number, and a pool's questions data-orbelin-draw, how many of them each pupil gets.
// The pupil's draw and order are kept with the turn, so a reload shows the same test. A module of
// its own, as pure.js is, with the shuffling the answers' order shares.
var sections = (function () {
function randomOrder(values) {
  var order = values.slice();
  for (var i = order.length - 1; i > 0; i--) {
    var j = Math.floor(Math.random() * (i + 1));
    var swap = order[i];
    order[i] = order[j];
    order[j] = swap;
  }
  return order;
}
function sameValues(a, b) {
  return Array.isArray(a) && a.length === b.length && a.slice().sort().join(" ") === b.slice().sort().join(" ");
}
function sectionOf(q) { return q.set.getAttribute("data-orbelin-s"); }
function poolsOf(questions) {
  var found = {};
  var pools = [];
  questions.forEach(function (q) {
    var s = sectionOf(q);
    if (!s || !q.set.hasAttribute("data-orbelin-draw")) return;
    if (!found[s]) {
      found[s] = { name: s, draw: Number(q.set.getAttribute("data-orbelin-draw")), questions: [] };
      pools.push(found[s]);
    }
    found[s].questions.push(q.number);
  });
  return pools;
}
function byNumber(a, b) { return Number(a) - Number(b); }
function distinct(values) { return values.every(function (v, i) { return values.indexOf(v) === i; }); }
// Each pool's drawn questions, by their numbers in the file; a kept draw stands while it still fits.
function drawPools(pools, kept) {
  var drawn = {};
  pools.forEach(function (pool) {
    var count = Math.min(pool.draw, pool.questions.length);
    var was = kept && typeof kept === "object" ? kept[pool.name] : null;
    var fits = Array.isArray(was) && was.length === count && distinct(was) &&
      was.every(function (n) { return pool.questions.indexOf(n) >= 0; });
    drawn[pool.name] = fits ? was.slice() : randomOrder(pool.questions).slice(0, count).sort(byNumber);
  });
  return drawn;
}
function isDrawn(drawn, q) {
  var s = sectionOf(q);
  if (!drawn || !s || !drawn[s]) return true;
  return drawn[s].indexOf(q.number) >= 0;
}
// The questions in a new order: the answers above the first question stay first, a group's questions
// stay together and in their order, every other question (a pool's too) moves on its own.
function questionOrder(questions, kept) {
  var units = [];
  var groups = {};
  questions.forEach(function (q) {
    if (q.number === "0") return;
    var s = sectionOf(q);
    if (s && !q.set.hasAttribute("data-orbelin-draw")) {
      if (!groups[s]) units.push((groups[s] = []));
      groups[s].push(q.number);
    } else {
      units.push([q.number]);
    }
  });
  var all = [].concat.apply([], units);
  if (sameValues(kept, all)) return kept;
  return [].concat.apply([], randomOrder(units));
}

return {
  randomOrder: randomOrder, sameValues: sameValues, poolsOf: poolsOf, drawPools: drawPools, isDrawn: isDrawn,
  questionOrder: questionOrder
};
})();
