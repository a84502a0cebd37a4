// The checker against the modern page in Chromium, over every fixture and a generated corpus of
// question files with the mistakes teachers make, their lines ending in CR LF, LF, CR or all three: the total the page counts, the bands it lights
// for each score, the questions it shows with a single button must be what the checker's findings
// say (orbelin-convert --check --page modern, in English).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { cleanScratch, converter, here, repo, scratch, startBrowser } from './support.mjs';

// Every finding the generator can provoke shows up within the first 50 files, and within 500 in
// every wording but a gap list of a range and a range (file 1019); more files repeat combinations.
const corpusSize = 500;

// A small deterministic generator, so a failure names a file that comes back on every run.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const bandForms = [
  (a, b) => `=${a}-${b}: fine`,
  (a) => `=${a}: fine`,
  (a, b) => `=${a} \u2013 ${b}: en dash`,
  (a, b) => `=${b}-${a}: backwards`,
  (a, b) => ` =${a}-${b}: a blank before the marker`,
  (a, b) => `= ${a} - ${b} : blanks`,
  () => '=1234567890: ten digits',
  (a) => `=${a} points: no colon`,
  (a) => `=${a}.5: a fraction`,
  () => '=all of them: words',
];

function questionFile(next) {
  const pick = (n) => Math.floor(next() * n);
  const lines = [];
  if (next() < 0.05) lines.push(''); // the title typed on line 2
  lines.push(`Quiz ${pick(1000)}`);
  if (next() < 0.08) lines.push(next() < 0.5 ? '+Loose answer' : 'Loose answer'); // above the first question
  const questions = pick(5);
  for (let q = 1; q <= questions; ++q) {
    if (next() < 0.05) lines.push('=0: a band among the questions');
    lines.push(`?Question ${q}`);
    const answers = pick(5);
    for (let a = 1; a <= answers; ++a) {
      const roll = next();
      lines.push(roll < 0.12 ? String(pick(10)) : roll < 0.45 ? `+Answer ${a}` : `Answer ${a}`);
    }
    if (next() < 0.8) lines.push('');
  }
  const bands = pick(4);
  for (let b = 0; b < bands; ++b) {
    const low = pick(5);
    lines.push(bandForms[pick(bandForms.length)](low, low + pick(3)));
  }
  return lines;
}

// Lines as an editor saves them: CR LF, LF, CR, or the three in turn. A CR, an empty line and a LF
// would make one CR LF, so that line ends in CR LF instead.
const lineEnds = [['\r\n'], ['\n'], ['\r'], ['\r\n', '\n', '\r']];
function withLineEnds(lines, ends) {
  let text = '';
  lines.forEach((line, i) => {
    let end = ends[i % ends.length];
    if (end === '\n' && line === '' && text.endsWith('\r')) end = '\r\n';
    text += line + end;
  });
  return text;
}

// Every question file of the tests, and the corpus, in one folder: one run converts them all.
function writeCorpus(folder) {
  const sources = [path.join(repo, 'examples'), path.join(repo, 'tests', 'check', 'fixtures'), path.join(here, 'fixtures')];
  for (const source of sources.filter((dir) => fs.existsSync(dir))) {
    for (const name of fs.readdirSync(source).filter((n) => n.endsWith('.txt'))) {
      // A UTF-16 file gives no page at all (the converter refuses it, as its own tests show).
      const start = fs.readFileSync(path.join(source, name)).subarray(0, 2).toString('hex');
      if (start === 'fffe' || start === 'feff') continue;
      const prefix = path.relative(repo, source).replaceAll(path.sep, '-');
      fs.copyFileSync(path.join(source, name), path.join(folder, `${prefix}-${name}`));
      if (source.endsWith('examples')) {
        // Each example once more as a Linux or macOS editor saves it.
        const lf = fs.readFileSync(path.join(source, name), 'latin1').replace(/\r\n?/g, '\n');
        fs.writeFileSync(path.join(folder, `${prefix}-lf-${name}`), lf, 'latin1');
      }
    }
  }
  const next = random(21);
  for (let i = 0; i < corpusSize; ++i) {
    const text = withLineEnds(questionFile(next), lineEnds[i % lineEnds.length]);
    fs.writeFileSync(path.join(folder, `generated-${String(i).padStart(4, '0')}.txt`), text, 'latin1');
  }
  return fs.readdirSync(folder).filter((n) => n.endsWith('.txt')).sort();
}

function run(args) {
  const result = spawnSync(converter, args, {
    encoding: 'utf8',
    maxBuffer: 256 * 1024 * 1024,
    env: { ...process.env, LANG: 'C', LC_ALL: 'C' },
  });
  assert.equal(result.error, undefined, `cannot run ${converter}: ${result.error}`);
  return result;
}

// The checker's findings of each file: "FILE:LINE: severity: message".
function findingsByFile(stdout) {
  const byFile = new Map();
  for (const line of stdout.split('\n')) {
    const match = /^(.*?\.txt):(\d+): (error|warning|note): (.*)$/.exec(line);
    if (!match) continue;
    const [, file, number, severity, message] = match;
    const name = path.basename(file);
    if (!byFile.has(name)) byFile.set(name, []);
    byFile.get(name).push({ line: Number(number), severity, message });
  }
  return byFile;
}

// "1, 3-4 and 6" as the scores it names.
function scoresOf(list) {
  const scores = [];
  for (const item of list.split(/, | and /)) {
    const [low, high = low] = item.split('-').map(Number);
    for (let s = low; s <= high; ++s) scores.push(s);
  }
  return scores;
}

// What the page does, by its own code: the questions it counts, and for each score from 0 to the
// total the bands its scoring lights, the right answers found through its own hash. A typed answer's
// key cannot be turned back into its text, nor an exact number's: such a question is given the key
// of a known one ("x", 0) and the page's script runs again on it, handing back its object, through
// which each set of answers goes in as a scored turn kept elsewhere (a SCORM platform's) would.
function pageBehaviour() {
  /* global S, pure */
  const sets = [...document.querySelectorAll('[data-orbelin-q]')];
  // A typed or number question's field stands for its one answer.
  const radios = (set) => [...set.querySelectorAll('input[type=radio], input[type=checkbox], input[type=text]')];
  const questions = sets.filter((set) => set.getAttribute('data-orbelin-q') !== '0').length;
  const buttons = sets.reduce((sum, set) => sum + radios(set).length, 0);
  const script = [...document.scripts].find((s) => /^\s*"use strict";\s*const S = /.test(s.textContent));
  if (typeof pure !== 'object' || !script) return { scriptLost: true, questions, buttons }; // the teacher's markup swallowed it
  const known = (q, text) => q.verdict.setAttribute('data-orbelin-k', pure.hash(S + '/' + q.number + '/' + text));
  const scored = sets.flatMap((set) => {
    const places = set.querySelectorAll('[data-orbelin-k]');
    const verdict = places[places.length - 1];
    const q = {
      number: set.getAttribute('data-orbelin-q'),
      kind: set.getAttribute('data-orbelin-kind') || 'choice',
      inputs: radios(set),
      verdict,
      keys: (verdict.getAttribute('data-orbelin-k') || '').split(' ').filter(Boolean),
      low: verdict.getAttribute('data-orbelin-min'),
    };
    if (q.inputs.length === 0 || (q.keys.length === 0 && q.low === null)) return [];
    if (q.kind === 'typed') known(q, 'x');
    if (q.kind === 'number' && q.low === null) known(q, '0');
    return [q];
  });
  const page = new Function(script.textContent + '\nreturn page;')();
  const keyed = (q, input) => q.keys.includes(pure.hash(S + '/' + q.number + '/' + input.value));
  const rightAnswer = (q) => {
    if (q.kind === 'typed') return 'x';
    if (q.kind === 'number') return q.low ?? '0';
    return q.inputs.filter((input) => keyed(q, input)).map((input) => input.value).slice(0, q.kind === 'all' ? undefined : 1).join(' ');
  };
  const list = document.querySelector('[data-orbelin="bands"]');
  const bands = list ? [...list.children] : [];
  const lit = [];
  const shown = [];
  // A test with nothing to score shows no score: the bands a score of 0 would light, by their ranges.
  if (scored.length === 0) {
    const zero = (band) => band.hasAttribute('data-min') && Number(band.getAttribute('data-min')) <= 0 && Number(band.getAttribute('data-max')) >= 0;
    lit.push(bands.flatMap((band, index) => (zero(band) ? [index] : [])));
  }
  for (let s = 0; s <= scored.length && scored.length > 0; ++s) {
    const answers = {};
    scored.slice(0, s).forEach((q) => (answers[q.number] = rightAnswer(q)));
    // Scored as the score button scores: the page tallies the answers and shows them locked.
    page.resume({ answers, attempts: 1, locked: true, last: { right: 0, total: 1 } });
    lit.push(bands.flatMap((band, index) => (band.classList.contains('hit') ? [index] : [])));
    shown.push(document.querySelector('[data-orbelin="score"]').value);
    page.resume({});
  }
  return {
    total: scored.length,
    shown,
    questions,
    buttons,
    freePoints: scored.filter((q) => q.kind === 'choice' && q.inputs.length === 1).length,
    bands: bands.map((band) => ({
      range: band.hasAttribute('data-min'),
      high: Number(band.getAttribute('data-max')),
      text: band.firstChild?.textContent ?? '',
    })),
    lit,
  };
}

let browser;
before(async () => {
  browser = await startBrowser();
});
after(async () => {
  await browser?.stop();
});

test('the checker says what the modern page does, for every fixture and a generated corpus', async () => {
  cleanScratch();
  const folder = path.join(scratch, 'differential');
  fs.mkdirSync(folder);
  const names = writeCorpus(folder);
  const converted = run(['--page', 'modern', folder]);
  assert.equal(converted.status, 0, converted.stderr);
  const findings = findingsByFile(run(['--check', '--page', 'modern', folder]).stdout);
  // A page whose markup swallows the rest shows fewer buttons than it has answers, and the checker
  // says so: such files are judged by that finding alone, and the totals are counted without them.
  const broken = names.filter((name) => (findings.get(name) ?? []).some((f) => /breaks the page/.test(f.message)));
  for (const name of broken) {
    fs.renameSync(path.join(folder, name), path.join(scratch, name));
  }
  const checked = run(['--check', '--page', 'modern', folder]);
  const summary = /Total: files (\d+), questions (\d+), answers (\d+)/.exec(checked.stdout);
  assert.ok(summary, checked.stdout.slice(-500));

  // A few tabs side by side: most of a page's time is waiting for the browser, not working.
  let questions = 0;
  let buttons = 0;
  const queue = names.filter((name) => !broken.includes(name));
  const judge = async (page, name) => {
    const html = path.join(folder, name.slice(0, -3) + 'htm');
    await page.goto(pathToFileURL(html).href);
    const seen = await page.evaluate(pageBehaviour);
    const said = findings.get(name) ?? [];
    const saying = (pattern) => said.filter((f) => pattern.test(f.message));
    const where = `${name}: page ${JSON.stringify(seen)}\nchecker ${JSON.stringify(said)}`;
    assert.ok(!seen.scriptLost, where);
    questions += seen.questions;
    buttons += seen.buttons;
    seen.shown.forEach((text, s) => assert.ok(text.startsWith(`${s} `) && text.includes(` ${seen.total} (`), where));
    assert.equal(saying(/left with one answer/).length, seen.freePoints, where);

    const unlightable = seen.bands.filter((band) => !band.range);
    assert.equal(saying(/begins with a number/).length, unlightable.filter((b) => /^[ \t]*\d/.test(b.text)).length, where);
    // The checker judges the bands when the file has questions and every band is meant as numbers.
    const judged = seen.questions > 0 && unlightable.length < seen.bands.length;
    if (!judged || unlightable.some((b) => !/^[ \t]*\d/.test(b.text))) {
      assert.equal(saying(/no score band names|the highest score is/).length, 0, where);
      return;
    }
    const dark = seen.lit.flatMap((bands, s) => (bands.length === 0 ? [s] : []));
    const missing = saying(/no score band names the score (.*?), and scores run from 0 to (\d+)/);
    if (dark.length === 0) {
      assert.equal(missing.length, 0, where);
    } else {
      assert.equal(missing.length, 1, where);
      const [, list, most] = /names the score (.*?), and scores run from 0 to (\d+)/.exec(missing[0].message);
      assert.deepEqual(scoresOf(list), dark, where);
      assert.equal(Number(most), seen.total, where);
    }
    const beyond = seen.bands.filter((band) => band.range && band.high > seen.total).length;
    assert.equal(saying(/the highest score is (\d+)/).length, beyond, where);
    for (const finding of saying(/the highest score is (\d+)/)) {
      assert.equal(Number(/the highest score is (\d+)/.exec(finding.message)[1]), seen.total, where);
    }
  };
  const worker = async () => {
    const page = await browser.context.newPage();
    for (let name = queue.shift(); name; name = queue.shift()) {
      await judge(page, name);
    }
    await page.close();
  };
  await Promise.all([worker(), worker(), worker(), worker()]);
  assert.equal(Number(summary[1]), names.length - broken.length);
  assert.equal(Number(summary[2]), questions, 'questions the checker counts and the pages show');
  assert.equal(Number(summary[3]), buttons, 'answers the checker counts and buttons the pages show');
});
