// A class's results: pupils answer the modern page in Chromium and copy their result codes, the
// teacher's orbelin-convert --results marks the codes against the question file and must give the
// scores the pages showed; codes that were changed on the way are refused by line; the report passes
// html-validate and axe.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { HtmlValidate } from 'html-validate';

import { cleanScratch, convert, converter, repo, scratch, startBrowser } from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const example = path.join(repo, 'examples', 'question-kinds.txt');

// Each pupil's answers to the example's six questions: the choice's answer, the boxes ticked, then
// what is typed into the three fields after the typed answer.
const pupils = [
  { name: 'Иванова Мария', choice: 'Москва', boxes: [0, 2], typed: [' Paris ', '3,14', '1703', '1700'] },
  { name: 'Пётр  Сидоров', choice: 'Казань', boxes: [0], typed: ['Лион', '3.2', '1703', '1600'] },
  { name: 'Ann O\'Neil', choice: 'Москва', boxes: [1, 3], typed: ['париж', '', '1704', '1725'] },
  { name: '=SUM(A1)', choice: null, boxes: [], typed: ['', '', '', ''] },
];

let browser;
let pagePath;
before(async () => {
  cleanScratch();
  pagePath = convert(example, 'class.txt', ['--page', 'modern']);
  browser = await startBrowser();
});
after(async () => {
  await browser?.stop();
});

// One pupil's turn on a fresh page: answers, the score (a second press where the page points out
// unanswered questions), then what the page shows: the score and the code.
async function takeTest(pupil, attempts = 1) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(pathToFileURL(pagePath).href);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  const own = (name) => page.locator(`[data-orbelin=${name}]`);
  const question = (n) => page.locator('[data-orbelin-q]').nth(n);
  await own('pupil').fill(pupil.name);
  for (let attempt = 1; attempt <= attempts; attempt++) {
    if (attempt > 1) await own('again').click();
    if (pupil.choice) await question(0).getByText(pupil.choice, { exact: true }).click();
    for (const b of pupil.boxes) await question(1).getByRole('checkbox').nth(b).check();
    for (const [i, text] of pupil.typed.entries()) await question(2 + i).getByRole('textbox').fill(text);
    await own('check').click();
    if (await own('again').isHidden()) await own('check').click();
  }
  const shown = { score: await own('score').textContent(), code: await own('code').textContent() };
  assert.deepEqual(errors, []);
  await page.close();
  return shown;
}

// The class's codes marked against the question file, or against a copy of it under another name
// (the same bytes make the same test), so that the class's report stays.
function results(codesText, language = 'ru', quiz = 'class.txt') {
  const codes = path.join(scratch, 'codes.txt');
  fs.writeFileSync(codes, codesText);
  if (quiz !== 'class.txt') fs.copyFileSync(path.join(scratch, 'class.txt'), path.join(scratch, quiz));
  const run = spawnSync(converter, ['--results', path.join(scratch, quiz), codes], {
    encoding: 'utf8',
    env: { ...process.env, LANG: language === 'ru' ? 'ru_RU.UTF-8' : 'C.UTF-8', LC_ALL: '', LANGUAGE: '' },
  });
  assert.equal(run.error, undefined);
  return run;
}

// "3,67" and "3.67" alike: the CSV's rows by name.
function table(csv) {
  const rows = csv.replace(/^\uFEFF/, '').trim().split('\r\n').slice(1);
  return Object.fromEntries(
    rows.map((row) => {
      const fields = row.match(/("(?:[^"]|"")*"|[^,]*)(,|$)/g).map((f) => f.replace(/,$/, '').replace(/^"|"$/g, '').replace(/""/g, '"'));
      return [fields[0], { right: Number(fields[1]), total: Number(fields[2]), band: fields[4], attempt: Number(fields[5]) }];
    }),
  );
}

let shown = [];
test("the teacher's marking gives every pupil the score the page showed", async () => {
  shown = [];
  for (const [i, pupil] of pupils.entries()) shown.push(await takeTest(pupil, i === 1 ? 2 : 1));
  for (const { code } of shown) assert.match(code, /^[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{1,4})+$/);
  // As pasted from a chat and from a spreadsheet, with a blank line between.
  const codes = pupils.map((pupil, i) => `${pupil.name}${i % 2 ? '\t' : ': '}${shown[i].code}`).join('\r\n\r\n');
  const run = results(codes + '\r\n');
  assert.equal(run.status, 0, run.stderr);
  assert.equal(run.stderr, '');
  const marked = table(fs.readFileSync(path.join(scratch, 'class-results.csv'), 'utf8'));
  for (const [i, pupil] of pupils.entries()) {
    const [, right, total] = shown[i].score.match(/^(\d+) из (\d+)/);
    const row = marked[pupil.name.startsWith('=') ? "'" + pupil.name : pupil.name.replace(/ +/g, ' ')] ??
      marked[pupil.name];
    assert.ok(row, `${pupil.name} is in the table`);
    assert.equal(row.right, Number(right), pupil.name);
    assert.equal(row.total, Number(total), pupil.name);
    assert.equal(row.attempt, i === 1 ? 2 : 1, pupil.name);
  }
  assert.match(run.stdout, /Иванова Мария\s+6\s+6\s+100\s+1\s+отлично!/);
  assert.match(run.stdout, /^1\. Столица России: верно 2 из 4 \(50 %\); частый неверный ответ: Казань \(1\)$/m);

  // The codes as they go wrong on the way: each line refused, by line, and counted.
  const [first, second] = shown.map((s) => s.code);
  const changed = first.slice(0, 6) + (first[6] === '7' ? '8' : '7') + first.slice(7);
  const swapped = first.slice(5, 10) + first.slice(0, 5) + first.slice(10);
  const bad = [
    `${pupils[0].name}: ${changed}`,
    `${pupils[0].name}: ${swapped}`,
    `Другой Ученик: ${first}`,
    '',
    `${pupils[1].name}: ${second.toLowerCase().replace(/-/g, ' ')}`,
    `Без кода:`,
  ];
  const refused = results(bad.join('\n') + '\n', 'en', 'again.txt');
  assert.equal(refused.status, 1);
  const codesFile = path.join(scratch, 'codes.txt');
  assert.deepEqual(
    refused.stderr.trim().split('\n').map((line) => line.replace(codesFile, 'codes.txt')),
    [
      'codes.txt:2: the name came before, on line 1; the code of this line counts',
      'codes.txt:6: no code after the name (write: Name: CODE)',
      "codes.txt:2: the code is from another test",
      "codes.txt:3: the code does not fit the name: a character is mistyped, or it is another pupil's code",
      'codes.txt: codes not accepted: 2',
    ],
  );
  assert.match(refused.stdout, /Пётр {2}Сидоров\s+\d/, 'a code typed in small letters and blanks still counts');
});

test('the report passes html-validate and axe, and fetches nothing', async () => {
  const report = path.join(scratch, 'class-results.htm');
  assert.ok(fs.existsSync(report));
  const validation = await new HtmlValidate({ extends: ['html-validate:recommended'] }).validateFile(report);
  assert.deepEqual(
    validation.results.flatMap((r) => r.messages.map((m) => `${m.line}: ${m.ruleId} ${m.message}`)),
    [],
  );
  const page = await browser.context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pathToFileURL(report).href);
  await page.addScriptTag({ content: axeSource });
  const axe = await page.evaluate(async () => (await window.axe.run()).violations.map((v) => v.id));
  assert.deepEqual(axe, []);
  assert.deepEqual(requests, [pathToFileURL(report).href]);
  await page.setViewportSize({ width: 960, height: 600 });
  await page.screenshot({ path: path.join(scratch, 'results-report.png'), fullPage: true });
  await page.close();
});

test('a long name and a long typed answer wrap on a phone-wide report', async () => {
  const pupil = { name: 'Константинопольская-'.repeat(8), choice: 'Казань', boxes: [0], typed: ['ж'.repeat(300), '', '', ''] };
  const { code } = await takeTest(pupil);
  const run = results(`${pupil.name}: ${code}\n`, 'ru', 'phone.txt');
  assert.equal(run.status, 0, run.stderr);
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 375, height: 700 });
  await page.goto(pathToFileURL(path.join(scratch, 'phone-results.htm')).href);
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= 375, `the report is ${width} px wide`);
  await page.close();
});

// The teacher's fixes after the lesson: the question file edited, then the class's codes marked again.
function resultsAfter(edit, language = 'en') {
  const quiz = path.join(scratch, 'fixed.txt');
  fs.writeFileSync(quiz, edit(fs.readFileSync(path.join(scratch, 'class.txt'), 'utf8')));
  const codes = path.join(scratch, 'codes.txt');
  fs.writeFileSync(codes, pupils.map((pupil, i) => `${pupil.name}: ${shown[i].code}`).join('\r\n') + '\r\n');
  const run = spawnSync(converter, ['--results', quiz, codes], {
    encoding: 'utf8',
    env: { ...process.env, LANG: language === 'ru' ? 'ru_RU.UTF-8' : 'C.UTF-8', LC_ALL: '', LANGUAGE: '' },
  });
  return { ...run, stderr: run.stderr.replaceAll(codes, 'codes.txt') };
}

test("the codes survive the teacher's fixes and still know their test", () => {
  assert.equal(shown.length, pupils.length, 'the codes of the first test');
  const fixes = (text) => text
    .replace('География и история', 'География и  история.')   // the title
    .replace('?Столица России', '?Столица  <b>России</b>:')    // the question's spacing, markup, a colon
    .replace('Санкт-Петербург', 'Санкт-Петербург (Ленинград)') // an answer
    .replace('=3-4: хорошо', '=3-4: хорошо, но можно лучше')    // a band
    .replace('+Париж|Paris\r\n', '+Париж|Paris\r\n\r\n');        // an empty line
  const fixed = resultsAfter(fixes);
  assert.equal(fixed.status, 0, fixed.stderr);
  assert.equal(fixed.stderr, '');
  assert.match(fixed.stdout, /Иванова Мария\s+6\s+6\s+100/);

  // Another right answer: every code marked with the new key.
  const rekeyed = resultsAfter((text) => text.replace('+Москва\r\nКазань', 'Москва\r\n+Казань'));
  assert.equal(rekeyed.status, 0, rekeyed.stderr);
  assert.match(rekeyed.stdout, /Иванова Мария\s+5\s+6/);
  assert.match(rekeyed.stdout, /Пётр +Сидоров\s+2\s+6/);

  // A question added, or one answer more: each code refused, saying what changed.
  const added = resultsAfter((text) => text.replace('=0-2:', '?Новый вопрос\r\n+Да\r\nНет\r\n\r\n=0-2:'));
  assert.equal(added.status, 1);
  assert.match(added.stderr, /^codes\.txt:1: the code is this test's, but its questions have changed since \(question 7 is new\)/m);
  const more = resultsAfter((text) => text.replace('Казань\r\n', 'Казань\r\nСочи\r\n'), 'ru');
  assert.match(more.stderr, /у вопроса 1 на странице было ответов: 3, теперь 4/);
  const removed = resultsAfter((text) => text.replace(/\?Столица Франции\r\n\+Париж\|Paris\r\n\r\n/, ''));
  assert.match(removed.stderr, /the page's question 3 was removed/);
});
