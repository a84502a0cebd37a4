// The kinds of question of the modern page (all that apply, typed answers, numbers) used as a pupil
// would, in Debian's Chromium and, when it is installed, Debian's Firefox ESR.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';

import { HtmlValidate } from 'html-validate';
import { browserlessCases, cleanScratch, convert, convertText, engines, openFresh, repo } from './support.mjs';

const vectors = JSON.parse(fs.readFileSync(path.join(repo, 'tests', 'vectors', 'folding.json'), 'utf8'));
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const modern = ['--page', 'modern'];
const example = path.join(repo, 'examples', 'question-kinds.txt');

// What the teacher writes as the one answer, what the pupil types, and whether it counts. The page
// hashes the teacher's variants folded in C++ and folds the pupil's answer in its script: each row
// holds them to the same rules.
const typed = [
  ['Париж', '  париж  ', true],
  ['Париж', 'ПАРИЖ', true],
  ['Париж', 'Пари', false],
  ['Ёлка', 'елка', true],
  ['ёлка', 'ЁЛКА', true],
  ['Нью-Йорк', 'нью-йорк', true],
  ['Нью  Йорк', 'нью йорк', true],
  ['Нью Йорк', 'ньюйорк', false],
  ['a\tb', 'A B', true],
  ['10\u00A0км', '10 КМ', true],
  ['École', 'ÉCOLE', true],
  ['Σοφια', 'ΣΟΦΙΑ', true],
  ['Їжак', 'ЇЖАК', true],
  ['Straße', 'STRASSE', false],
  ['Paris|Париж', 'paris', true],
  ['Paris | Париж', 'париж', true],
  ['😀 ok', '😀  OK', true],
  ['Mars', 'Марс', false],
  ['H<sub>2</sub>O', 'H<sub>2</sub>O', false], // the teacher's markup is not what the pupil reads
  // Names every script object has: the page remembers what it hashed, and never takes these for it.
  ['Париж', 'constructor', false],
  ['Париж', '__proto__', false],
  ['Париж', 'hasOwnProperty', false],
  // Every row of the vectors the C++ and the script's own tests share, through a real page.
  ...vectors.typed.map(([line, answer]) => [line, answer, true]),
];
const numbers = [
  ['3,14 ± 0,01', '3,13', true],
  ['3,14 ± 0,01', '3.15', true],
  ['3,14 ± 0,01', ' 3,14 ', true],
  ['3,14 ± 0,01', '3,1400', true],
  ['3,14 ± 0,01', '3,151', false],
  ['3,14 ± 0,01', '3,129', false],
  ['3,14 ± 0,01', 'пи', false],
  ['3.14 +- 0.01', '3,150000000000000001', false],
  ['0,1 +- 0,2', '0,3', true],
  ['0,1 +- 0,2', '-0,1', true],
  ['1820..1825', '1820', true],
  ['1820..1825', '1825', true],
  ['1820..1825', '1825,5', false],
  ['1820..1825', '1819,99', false],
  ['42', '42', true],
  ['42', '42,0', true],
  ['42', '042', true],
  ['42', '+42', true],
  ['42', '41', false],
  ['42', '-42', false],
  ['-5', '-5,0', true],
  ['-5', '5', false],
  ['0 +- 0,5', '-0', true],
  ['0 +- 0,5', '-0,51', false],
  ['12500', '12 500', true],
  ['12500', '12\u00A0500', true],
  ['1 000 000', '1000000', true],
  ['1 000 000', '1 000 000', true],
  ['-5', '\u22125', true],
  ['-5', '\u20135', true],
  ['\u22125', '-5', true],
  ['12500', '1 2500', false],
];
// The "??" question of the table's page: which answers the pupil ticks, and whether it counts.
const ticks = [
  [[0, 2], true],
  [[0], false],
  [[0, 1, 2], false],
  [[1], false],
];
const allThatApply = '??Какие из этих рек впадают в Каспийское море?\r\n+Волга\r\nДнепр\r\n+Урал\r\n';

// One page with every row as a question of its own, "??" questions after them.
function tablePage(name) {
  const rows = [...typed, ...numbers];
  const questions = rows.map(([answer], i) => `?Вопрос ${i + 1}\r\n+${answer}\r\n\r\n`).join('');
  const all = ticks.map(() => allThatApply + '\r\n').join('');
  return convertText(name, Buffer.from(`Таблица\r\n${questions}${all}=0-100: баллов\r\n`, 'utf8'), modern);
}

before(() => cleanScratch());

for (const engine of engines) {
  describe(`kinds of question in ${engine.name}`, { skip: !fs.existsSync(engine.path) && `${engine.path} missing` }, () => {
    let browser;
    let examplePage;
    before(async () => {
      browser = await engine.launch();
      examplePage = convert(example, `kinds-${engine.name.replace(/\W/g, '')}.txt`, modern);
    });
    after(async () => {
      await browser?.close();
    });

    const open = (pagePath, contextOptions = {}) => openFresh(browser, pagePath, { contextOptions });
    const own = (page, name) => page.locator(`[data-orbelin=${name}]`);
    const question = (page, n) => page.locator('[data-orbelin-q]').nth(n);
    const field = (page, n) => question(page, n).getByRole('textbox');
    const box = (page, n, a) => question(page, n).getByRole('checkbox').nth(a);
    const verdicts = (page) =>
      page.locator('[data-orbelin-k]').evaluateAll((all) => all.map((v) => v.className.replace(/^v ?/, '')));

    test('typed answers and numbers count by the same rules in C++ and in the script', async () => {
      const { page, errors, close } = await open(tablePage(`table-${engine.name.replace(/\W/g, '')}.txt`));
      const rows = [...typed, ...numbers];
      for (const [i, [, typing]] of rows.entries()) await field(page, i).fill(typing);
      for (const [i, [chosen]] of ticks.entries()) {
        for (const a of chosen) await box(page, rows.length + i, a).check();
      }
      await own(page, 'check').click();
      const expected = [...rows.map(([, , right]) => right), ...ticks.map(([, right]) => right)];
      const seen = await verdicts(page);
      const wrongly = expected.flatMap((right, i) =>
        seen[i] === (right ? 'right' : 'wrong') ? [] : [`${i < rows.length ? rows[i].join(' / ') : 'ticks ' + ticks[i - rows.length][0]}: ${seen[i]}`],
      );
      assert.deepEqual(wrongly, []);
      const right = expected.filter(Boolean).length;
      assert.match(await own(page, 'score').textContent(), new RegExp(`^${right} из ${expected.length} `));
      assert.deepEqual(errors, []);
      await close();
    });

    test('every kind scored right, then wrong, with its answers kept over a reload and cleared', async () => {
      const { page, errors, close } = await open(examplePage);
      const kinds = await page.locator('[data-orbelin-q]').evaluateAll((all) => all.map((q) => q.dataset.orbelinKind ?? 'choice'));
      assert.deepEqual(kinds, ['choice', 'all', 'typed', 'number', 'number', 'number']);
      await question(page, 0).getByText('Москва').click();
      await box(page, 1, 0).check();
      await box(page, 1, 2).check();
      await field(page, 2).fill(' paris ');
      await field(page, 3).fill('3,15');
      await field(page, 4).fill('1703');
      await field(page, 5).fill('1700');
      await page.reload();
      assert.equal(await field(page, 2).inputValue(), ' paris ');
      assert.equal(await box(page, 1, 2).isChecked(), true);
      await own(page, 'check').click();
      assert.equal(await own(page, 'score').textContent(), '6 из 6 (100 %)');
      assert.deepEqual(await verdicts(page), ['right', 'right', 'right', 'right', 'right', 'right']);
      assert.equal(await field(page, 2).isEditable(), false, 'a scored answer is locked');

      await own(page, 'again').click();
      await box(page, 1, 1).check();
      await field(page, 2).fill('Лион');
      await field(page, 3).fill('3,16');
      await field(page, 4).fill('1704');
      await field(page, 5).fill('1726');
      await own(page, 'check').click();
      assert.equal(await own(page, 'score').textContent(), '1 из 6 (17 %)');
      assert.deepEqual(await verdicts(page), ['right', 'wrong', 'wrong', 'wrong', 'wrong', 'wrong']);

      await own(page, 'again').click();
      await own(page, 'clear').click();
      for (const n of [2, 3, 4, 5]) assert.equal(await field(page, n).inputValue(), '');
      assert.equal(await page.getByRole('checkbox', { checked: true }).count(), 0);
      await page.reload();
      assert.equal(await field(page, 2).inputValue(), '');
      assert.deepEqual(errors, []);
      await close();
    });

    test('an unanswered field or box is pointed out before the score', async () => {
      const { page, close } = await open(examplePage);
      await question(page, 0).getByText('Москва').click();
      await own(page, 'check').click();
      assert.match(await own(page, 'note').textContent(), /2, 3, 4, 5, 6/);
      assert.equal(await page.evaluate(() => document.activeElement.type), 'checkbox');
      await close();
    });

    test('answered and scored with the keyboard alone', async () => {
      const { page, close } = await open(examplePage);
      await own(page, 'pupil').focus();
      await page.keyboard.press('Tab');
      await page.keyboard.press('ArrowDown'); // Москва
      await page.keyboard.press('Tab');
      await page.keyboard.press('Space'); // Волга
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Space'); // Урал
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      await page.keyboard.type('Париж');
      await page.keyboard.press('Tab');
      await page.keyboard.type('3.14');
      await page.keyboard.press('Tab');
      await page.keyboard.type('1703');
      await page.keyboard.press('Tab');
      await page.keyboard.type('1725');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.orbelin), 'check');
      await page.keyboard.press('Enter');
      assert.equal(await own(page, 'score').textContent(), '6 из 6 (100 %)');
      await close();
    });

    test('every field and box has a name for screen readers, and axe-core finds no violation', async () => {
      const { page, close } = await open(examplePage);
      // Each field is named by its question first.
      assert.equal(await page.getByRole('textbox', { name: '3. Столица Франции Ваш ответ', exact: true }).count(), 1);
      assert.equal(await page.getByRole('textbox', { name: /^5\. В каком году основан Санкт-Петербург\? Ваш ответ \(число\)$/ }).count(), 1);
      assert.equal(await page.getByRole('textbox', { name: /Ваш ответ \(число\)$/ }).count(), 3);
      assert.equal(await page.getByRole('checkbox', { name: 'Урал' }).count(), 1);
      assert.equal(await page.getByRole('group', { name: /Каспийское/ }).getByRole('checkbox').count(), 4);
      await page.addScriptTag({ content: axeSource });
      const audit = () =>
        page.evaluate(async () => {
          const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
          const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
          return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        });
      assert.deepEqual(await audit(), [], 'before scoring');
      await field(page, 2).fill('Париж');
      await own(page, 'check').click();
      await own(page, 'check').click();
      assert.deepEqual(await audit(), [], 'after scoring');
      await close();
    });
  });
}

test('html-validate finds no error on a page with every kind', { skip: !browserlessCases }, async () => {
  const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });
  const report = await validator.validateFile(convert(example, 'kinds-validated.txt', modern));
  const errors = report.results.flatMap((r) => r.messages.map((m) => `${m.line}:${m.column} ${m.ruleId}: ${m.message}`));
  assert.deepEqual(errors, []);
});
