// Modern pages (orbelin-convert --page modern) used as a pupil would, in Debian's Chromium and, when
// it is installed, Debian's Firefox ESR, which playwright-core drives over WebDriver BiDi.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { HtmlValidate } from 'html-validate';

import { artefacts, browserlessCases, cleanScratch, convert, convertText, decode, engines, here, repo } from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const modern = ['--page', 'modern'];
const examples = path.join(repo, 'examples');
const fixtures = path.join(here, 'fixtures');
const checkFixtures = path.join(repo, 'tests', 'check', 'fixtures');

// A question file as the modern page groups it: every question with the answers under it; answers
// above the first question form a group of their own. Texts stay bytes (latin1 strings).
function readQuestions(file) {
  const bytes = fs.readFileSync(file).toString('latin1');
  const [title, ...rest] = bytes.split(/[\x1a\0]/)[0].split(/\r\n|\r|\n/);
  const questions = [];
  for (const line of rest) {
    if (line.length < 2 || line[0] === '=') continue;
    if (line[0] === '?') {
      questions.push({ text: line.slice(1), answers: [], marked: [], all: line[1] === '?' });
      continue;
    }
    if (questions.length === 0) questions.push({ text: '', answers: [], marked: [] });
    if (line[0] === '!') continue; // an explanation, shown once scored: no answer
    const question = questions.at(-1);
    if (line[0] === '+') question.marked.push(question.answers.length);
    question.answers.push(line[0] === '+' ? line.slice(1) : line);
  }
  for (const q of questions) {
    // "??" asks for all that apply; a question whose one answer is marked gets a field to type it in.
    q.kind = q.all ? 'all' : q.answers.length === 1 && q.marked.length === 1 ? 'field' : 'choice';
  }
  return { title, questions, scored: questions.filter((q) => q.marked.length > 0).length };
}

// What a pupil types for a typed or number answer: its first variant, or the number before its
// tolerance or range.
function typedAnswer(latin1) {
  const bytes = Buffer.from(latin1, 'latin1');
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    text = new TextDecoder('windows-1251').decode(bytes);
  }
  return text.split(/\||±|\+-|\.\./)[0].trim();
}

// Pages of every example and of every fixture whose name says how it scores, converted once.
function judgedFiles() {
  const named = (dir, test) =>
    fs.existsSync(dir) ? fs.readdirSync(dir).filter(test).sort().map((name) => path.join(dir, name)) : [];
  return [
    ...named(examples, (name) => name.endsWith('.txt')),
    ...named(fixtures, (name) => name.endsWith('.txt')),
    ...named(checkFixtures, (name) => /^(clean|never-scores)-.*\.txt$/.test(name)),
  ];
}

const shortName = (file) => path.relative(repo, file);
const pages = new Map();
function modernPage(file) {
  if (!pages.has(file)) {
    pages.set(file, convert(file, 'modern--' + shortName(file).replaceAll(path.sep, '--'), modern));
  }
  return pages.get(file);
}
const capitals = () => modernPage(path.join(examples, 'capitals.txt'));
const russian1251 = () => modernPage(path.join(examples, 'russian-cp1251.txt'));


before(() => cleanScratch());

for (const engine of engines) {
  const missing = !fs.existsSync(engine.path);
  describe(`modern page in ${engine.name}`, { skip: missing && `${engine.path} missing` }, () => {
    let browser;
    before(async () => {
      browser = await engine.launch();
    });
    after(async () => {
      await browser?.close();
    });

    // A page in a fresh context: its own storage, the script errors collected.
    async function open(pagePath, options = {}) {
      const context = await browser.newContext(options);
      context.setDefaultTimeout(15000);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(pathToFileURL(pagePath).href);
      return { page, context, errors, close: () => context.close() };
    }
    const radio = (page, question, answer) =>
      page.locator('[data-orbelin-q]').nth(question).locator('input[type=radio], input[type=checkbox]').nth(answer);
    // The page's own parts carry data-orbelin attributes; its ids and radio names hold the salt.
    const own = (page, name) => page.locator(`[data-orbelin=${name}]`);
    const submit = (page) => own(page, 'check').click();
    const shown = (page) => own(page, 'score').textContent();
    const unsalted = (name) => name.replace(/^o[0-9a-f]{16}-/, '');
    const verdicts = (page) =>
      page.locator('[data-orbelin-k]').evaluateAll((all) => all.map((v) => v.className.replace(/^v ?/, '')));

    describe('every example and fixture scores as marked', () => {
      for (const file of judgedFiles()) {
        test(shortName(file), async () => {
          const source = readQuestions(file);
          const { page, errors, close } = await open(modernPage(file));
          const russian = (await page.getAttribute('html', 'lang')) === 'ru';
          const of = russian ? 'из' : 'of';
          assert.equal(await page.locator('[data-orbelin-q]').count(), source.questions.length);
          const counts = await page
            .locator('[data-orbelin-q]')
            .evaluateAll((all) => all.map((f) => f.querySelectorAll('input[type=radio], input[type=checkbox]').length));
          assert.deepEqual(counts, source.questions.map((q) => (q.kind === 'field' ? 0 : q.answers.length)));

          for (const [q, question] of source.questions.entries()) {
            if (question.kind === 'field') {
              await page.locator('[data-orbelin-q]').nth(q).getByRole('textbox').fill(typedAnswer(question.answers[0]));
            } else {
              for (const marked of question.kind === 'all' ? question.marked : question.marked.slice(0, 1)) {
                await radio(page, q, marked).check();
              }
            }
          }
          const all = source.scored;
          if (all === 0) {
            // Nothing to score: no button offers it, no "0 of 0" appears.
            assert.equal(await own(page, 'check').isVisible(), false);
            assert.equal(await own(page, 'result').isVisible(), false);
            assert.deepEqual(errors, []);
            return close();
          }
          await submit(page);
          assert.equal(await shown(page), `${all} ${of} ${all} (100 %)`);
          const expected = source.questions.map((q) => (q.answers.length === 0 ? '' : q.marked.length ? 'right' : 'unscored'));
          assert.deepEqual(await verdicts(page), expected);

          // Another attempt, a wrong answer wherever a question has one: nothing counts.
          await own(page, 'again').click();
          const wrong = source.questions.map((q) => q.answers.findIndex((_, a) => !q.marked.includes(a)));
          for (const [q, answer] of wrong.entries()) {
            if (answer >= 0) await radio(page, q, answer).check();
          }
          await submit(page);
          const stillRight = source.questions.filter((q, i) => q.marked.length > 0 && wrong[i] < 0).length;
          const percent = Math.round((stillRight * 100) / all);
          assert.equal(await shown(page), `${stillRight} ${of} ${all} (${percent} %)`);
          assert.deepEqual(errors, []);
          await close();
        });
      }
    });

    test('tapping or clicking anywhere on an answer row selects it', async () => {
      const { page, close } = await open(capitals(), { viewport: { width: 390, height: 844 }, hasTouch: engine.touch });
      const paris = page.locator('label.a', { hasText: 'Paris' });
      const rome = page.locator('label.a', { hasText: 'Rome' });
      if (engine.touch) {
        await paris.locator('span').tap();
      } else {
        await paris.locator('span').click();
      }
      const box = await rome.boundingBox();
      await page.mouse.click(box.x + box.width - 5, box.y + box.height / 2); // the row's empty right end
      assert.equal(await radio(page, 0, 1).isChecked(), true);
      assert.equal(await radio(page, 1, 0).isChecked(), true);
      await close();
    });

    test('answers and scores with the keyboard alone', async () => {
      const { page, close } = await open(capitals());
      const focused = async () =>
        unsalted(await page.evaluate(() => `${document.activeElement.name}:${document.activeElement.value}`));
      await own(page, 'pupil').focus();
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'q1:1');
      await page.keyboard.press('ArrowDown'); // moves to Paris and selects it
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'q2:1');
      await page.keyboard.press('Space'); // Rome
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.orbelin), 'check');
      await page.keyboard.press('Enter');
      assert.equal(await shown(page), '2 of 2 (100 %)');
      await close();
    });

    test('the score, the verdicts and the score band in effect', async () => {
      const { page, close } = await open(capitals());
      await page.locator('label.a', { hasText: 'Paris' }).click();
      await page.locator('label.a', { hasText: 'Milan' }).click();
      await submit(page);
      assert.equal(await shown(page), '1 of 2 (50 %)');
      const texts = await page.locator('[data-orbelin-k]').allInnerTexts();
      assert.deepEqual(texts.map((t) => t.trim()), ['✔ Right', '✘ Wrong']);
      const hit = page.locator('[data-orbelin=bands] li.hit');
      assert.equal(await hit.count(), 1);
      assert.match(await hit.innerText(), /^1-2: well done ← your result$/);
      assert.equal(await hit.getAttribute('aria-current'), 'true');
      const output = own(page, 'score');
      assert.equal(await output.evaluate((o) => o.isContentEditable || o.tagName), 'OUTPUT');
      assert.equal(await own(page, 'live').innerText(), 'Score: 1 of 2 (50 %), attempt 1', 'announced');
      // Each verdict describes its own question to screen readers.
      const described = await page.locator('[data-orbelin-q]').evaluateAll((all) =>
        all.map((f) => document.getElementById(f.getAttribute('aria-describedby'))?.innerText.trim()),
      );
      assert.deepEqual(described, ['✔ Right', '✘ Wrong']);
      await close();
    });

    test('unanswered questions are pointed out before the score', async () => {
      const { page, close } = await open(russian1251());
      await page.locator('label.a', { hasText: 'Москва' }).click();
      await submit(page);
      assert.equal(await shown(page), '');
      assert.match(await own(page, 'note').innerText(), /^Нет ответа на вопросы: 2, 3\./);
      assert.deepEqual(await verdicts(page), ['', 'missing', 'missing']);
      assert.equal(unsalted(await page.evaluate(() => document.activeElement.name)), 'q2');
      await submit(page);
      assert.equal(await shown(page), '1 из 3 (33 %)');
      assert.equal(await page.locator('[data-orbelin=bands] li.hit').innerText(), '0-1: повторите материал ← ваш результат');
      await close();
    });

    test('reset asks first', async () => {
      const { page, close } = await open(capitals());
      await page.locator('label.a', { hasText: 'Paris' }).click();
      const answers = [];
      page.on('dialog', (dialog) => {
        answers.push(dialog.message());
        return answers.length === 1 ? dialog.dismiss() : dialog.accept();
      });
      await own(page, 'clear').click();
      assert.equal(await page.locator('input:checked').count(), 1, 'kept after "cancel"');
      await own(page, 'clear').click();
      assert.equal(await page.locator('input:checked').count(), 0, 'cleared after "OK"');
      assert.deepEqual(answers, ['Clear all answers?', 'Clear all answers?']);
      await close();
    });

    test('answers and the name survive a reload', async () => {
      const { page, close } = await open(capitals());
      await own(page, 'pupil').fill('Ann Lee');
      await page.locator('label.a', { hasText: 'Nice' }).click();
      await page.reload();
      assert.equal(await own(page, 'pupil').inputValue(), 'Ann Lee');
      assert.equal(await radio(page, 0, 2).isChecked(), true);
      // An answer changed after the reload keeps the answers it brought back.
      await page.locator('label.a', { hasText: 'Rome' }).click();
      await page.reload();
      assert.equal(await radio(page, 0, 2).isChecked(), true);
      assert.equal(await radio(page, 1, 0).isChecked(), true);
      await close();
    });

    // Accepts the page's question after checking its words.
    const accept = (page, words) =>
      page.once('dialog', (dialog) => {
        assert.equal(dialog.message(), words);
        dialog.accept();
      });

    test('shared computer: "Next pupil" leaves nothing of the pupil before, reload included', async () => {
      const { page, close } = await open(capitals());
      await own(page, 'pupil').fill('Ann Lee');
      await page.locator('label.a', { hasText: 'Paris' }).click();
      await page.locator('label.a', { hasText: 'Milan' }).click();
      await submit(page);
      accept(page, "Start the test for the next pupil? The name and the answers will be cleared; each name's attempts on this computer are kept.");
      await own(page, 'next').click();
      for (const state of ['after "Next pupil"', 'after a reload']) {
        assert.equal(await own(page, 'pupil').inputValue(), '', state);
        assert.equal(await own(page, 'pupil').isEditable(), true, state);
        assert.equal(await page.locator('input:checked').count(), 0, state);
        assert.equal(await page.locator('input:disabled').count(), 0, state);
        assert.equal(await own(page, 'result').isVisible(), false, state);
        assert.deepEqual(await verdicts(page), ['', ''], state);
        // Only each name's count of attempts stays.
        const kept = await page.evaluate(() => Object.keys(localStorage).map((k) => JSON.parse(localStorage.getItem(k))));
        assert.deepEqual(kept, [{ 'Ann Lee': { attempts: 1, first: { right: 1, total: 2 } } }], state);
        await page.reload();
      }
      // The next pupil's first score is attempt 1; the same name again goes on counting.
      await own(page, 'pupil').fill('Bo');
      await page.locator('label.a', { hasText: 'Paris' }).click();
      await page.locator('label.a', { hasText: 'Rome' }).click();
      await submit(page);
      assert.equal(await own(page, 'result').innerText(), 'Score: 2 of 2 (100 %), attempt 1');
      accept(page, "Start the test for the next pupil? The name and the answers will be cleared; each name's attempts on this computer are kept.");
      await own(page, 'next').click();
      await own(page, 'pupil').fill('Ann  Lee ');
      await page.locator('label.a', { hasText: 'Paris' }).click();
      await page.locator('label.a', { hasText: 'Rome' }).click();
      await submit(page);
      assert.equal(await own(page, 'result').innerText(), 'Score: 2 of 2 (100 %), attempt 2\nfirst attempt: 1 of 2 (50 %)');
      await close();
    });

    test('a score shown locks the name: a new name is a new pupil', async () => {
      const { page, close } = await open(capitals());
      await own(page, 'pupil').fill('Ann Lee');
      await page.locator('label.a', { hasText: 'Paris' }).click();
      await page.locator('label.a', { hasText: 'Rome' }).click();
      await submit(page);
      const code = await own(page, 'code').textContent();
      assert.equal(await own(page, 'pupil').isEditable(), false, 'scored');
      await own(page, 'again').click();
      assert.equal(await own(page, 'pupil').isEditable(), false, 'trying again');
      await page.reload();
      assert.equal(await own(page, 'pupil').isEditable(), false, 'after a reload');
      assert.equal(await own(page, 'pupil').inputValue(), 'Ann Lee');
      await submit(page);
      assert.notEqual(await own(page, 'code').textContent(), code, 'the second attempt has a code of its own');
      await close();
    });

    test('two tabs of one page share one turn', async () => {
      const { page, context, close } = await open(capitals());
      const other = await context.newPage();
      await other.goto(page.url());
      await own(page, 'pupil').fill('Ann Lee');
      await page.locator('label.a', { hasText: 'Paris' }).click();
      await page.locator('label.a', { hasText: 'Milan' }).click();
      await submit(page);
      // The other tab shows the score the first gave, so its own older state cannot overwrite it.
      await own(other, 'result').waitFor({ state: 'visible' });
      assert.equal(await own(other, 'result').innerText(), 'Score: 1 of 2 (50 %), attempt 1');
      await own(other, 'again').click();
      await other.locator('label.a', { hasText: 'Rome' }).click();
      await submit(other);
      assert.equal(await own(other, 'result').innerText(), 'Score: 2 of 2 (100 %), attempt 2\nfirst attempt: 1 of 2 (50 %)');
      await page.waitForFunction(() => document.querySelector('[data-orbelin=attempt]').textContent === ', attempt 2');
      assert.equal(await own(page, 'result').innerText(), 'Score: 2 of 2 (100 %), attempt 2\nfirst attempt: 1 of 2 (50 %)');
      await close();
    });

    test('attempts: scored answers are locked until "Try again", every score counts, one label', async () => {
      const { page, close } = await open(capitals());
      assert.equal(await own(page, 'result').isVisible(), false, 'no empty "Score:" before scoring');
      await page.locator('label.a', { hasText: 'Paris' }).click();
      await page.locator('label.a', { hasText: 'Milan' }).click();
      await submit(page);
      assert.equal(await own(page, 'result').innerText(), 'Score: 1 of 2 (50 %), attempt 1');
      assert.equal(await page.locator('input[type=radio]:enabled').count(), 0, 'locked');
      assert.equal(await own(page, 'check').isVisible(), false);
      await page.locator('label.a', { hasText: 'Rome' }).click({ force: true });
      assert.equal(await radio(page, 1, 1).isChecked(), true, 'a locked answer does not change');

      for (const attempt of [2, 3]) {
        await own(page, 'again').click();
        assert.equal(await own(page, 'result').isVisible(), false);
        await page.locator('label.a', { hasText: attempt === 2 ? 'Rome' : 'Milan' }).click();
        await submit(page);
      }
      const expected = 'Score: 1 of 2 (50 %), attempt 3\nfirst attempt: 1 of 2 (50 %)';
      assert.equal(await own(page, 'result').innerText(), expected);
      assert.equal(await page.locator('.yours').count(), 1, 'one "your result" label after three scores');
      await page.reload();
      assert.equal(await own(page, 'result').innerText(), expected, 'a reload keeps the lock and the count');
      assert.equal(await page.locator('input[type=radio]:enabled').count(), 0);
      await own(page, 'again').click();
      await page.locator('label.a', { hasText: 'Rome' }).click();
      await submit(page);
      assert.equal(await own(page, 'result').innerText(), 'Score: 2 of 2 (100 %), attempt 4\nfirst attempt: 1 of 2 (50 %)');
      await close();
    });

    test("the teacher's ids, classes, fields and </form> in the questions do not stop the scoring", async () => {
      const file = convertText(
        `teacher-markup-${engine.touch ? 'c' : 'f'}.txt`,
        [
          '<span id="test" class="actions">Capitals</span> <i data-min="0" data-max="9">and</i> <span id="pupil">rivers</span> <input name="constructor" hidden>',
          '?Capital of <b class="v">France</b> <span id="score" class="score">?</span></form>',
          'Lyon',
          '+<span class="v">Paris</span></form>',
          '?Capital of <i class="a">Italy</i> <output id="note" name="q2">x</output>',
          '+Rome',
          'Milan',
          '=0-1: <span class="hit">again</span>',
          '=2: well done',
          '',
        ].join('\r\n'),
        modern,
      );
      const { page, errors, close } = await open(file);
      await radio(page, 0, 1).check();
      await radio(page, 1, 0).check();
      await submit(page);
      assert.equal(await shown(page), '2 of 2 (100 %)');
      assert.deepEqual(await verdicts(page), ['right', 'right']);
      assert.equal(await page.locator('li.hit').innerText(), '2: well done ← your result');
      assert.deepEqual(errors, []);
      await close();
    });

    test('tables and wide pictures stay inside a 320 px screen, and the radio sits by the first line', async () => {
      const file = path.join(fixtures, 'clean-block-content.txt');
      const { page, errors, close } = await open(modernPage(file), { viewport: { width: 320, height: 640 } });
      const sideways = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.equal(sideways, 0, 'the page scrolls sideways');
      const names = await page.locator('[data-orbelin-q]').evaluateAll((all) =>
        all.map((f) => document.getElementById(f.getAttribute('aria-labelledby')).innerText.includes('People')),
      );
      assert.deepEqual(names, [true, false, false], 'the table is part of the question that labels the group');
      const row = page.locator('label.a').last();
      const [rowBox, radioBox] = [await row.boundingBox(), await row.locator('input').boundingBox()];
      assert.ok(rowBox.height > 200, `a tall answer (${rowBox.height} px)`);
      assert.ok(radioBox.y - rowBox.y < 20, `the radio ${radioBox.y - rowBox.y} px below the answer's top`);
      await page.addScriptTag({ content: axeSource });
      const violations = await page.evaluate(async () => {
        const result = await window.axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21aa', 'wcag22aa'] } });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      });
      assert.deepEqual(violations, []);
      assert.deepEqual(errors, []);
      await close();
    });

    test('a test without questions offers no score', async () => {
      const { page, errors, close } = await open(convertText(`no-questions-${engine.touch ? 'c' : 'f'}.txt`, 'Title only\r\n=0: none\r\n', modern));
      assert.equal(await own(page, 'check').isVisible(), false);
      assert.equal(await own(page, 'result').isVisible(), false);
      assert.doesNotMatch(await page.locator('body').innerText(), /0 of 0/);
      assert.deepEqual(errors, []);
      await close();
    });

    test('phone sizes: one column, 16 px text, 44 px rows, no sideways scrolling at 320 px', async () => {
      const { page, close } = await open(russian1251(), { viewport: { width: 320, height: 640 } });
      const sideways = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.equal(sideways, 0, 'the page scrolls sideways');
      const smallest = await page.evaluate(() =>
        Math.min(...[...document.querySelectorAll('body *')].filter((e) => e.innerText?.trim()).map((e) => parseFloat(getComputedStyle(e).fontSize))),
      );
      assert.ok(smallest >= 16, `smallest text ${smallest} px`);
      const rows = await page
        .locator('label.a, button')
        .evaluateAll((all) => all.filter((e) => e.getClientRects().length > 0).map((e) => e.getBoundingClientRect().height));
      assert.ok(Math.min(...rows) >= 44, `lowest row ${Math.min(...rows)} px`);
      await close();
    });

    for (const colorScheme of ['light', 'dark']) {
      test(`axe-core finds no WCAG 2.2 AA violation (${colorScheme}, before and after scoring)`, async () => {
        for (const pagePath of [capitals(), russian1251()]) {
          const { page, close } = await open(pagePath, { colorScheme });
          await page.addScriptTag({ content: axeSource });
          const audit = () =>
            page.evaluate(async () => {
              const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
              const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
              return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
            });
          assert.deepEqual(await audit(), [], `${pagePath} before scoring`);
          await page.locator('input[type=radio]').first().check();
          await submit(page);
          await submit(page);
          assert.deepEqual(await audit(), [], `${pagePath} after scoring`);
          await close();
        }
      });
    }

    test('served over HTTP without a charset, Windows-1251 Cyrillic reads right', async () => {
      const body = fs.readFileSync(russian1251());
      const server = http.createServer((request, response) => {
        response.writeHead(200, { 'Content-Type': 'text/html' });
        response.end(body);
      });
      await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
      const context = await browser.newContext();
      try {
        const page = await context.newPage();
        await page.goto(`http://127.0.0.1:${server.address().port}/test.htm`);
        assert.equal(await page.evaluate(() => document.characterSet), 'UTF-8');
        assert.equal(await page.locator('h1').innerText(), 'Столицы и реки');
        const source = readQuestions(path.join(examples, 'russian-cp1251.txt'));
        const legends = await page.locator('[data-orbelin-q] .q').allInnerTexts();
        assert.deepEqual(legends, source.questions.map((q, i) => `${i + 1}. ${decode(q.text, 'windows-1251')}`));
        // No crypto.subtle over plain HTTP: scoring must not need it.
        await page.locator('label.a', { hasText: 'Москва' }).click();
        await page.locator('label.a', { hasText: 'Волга' }).click();
        await page.locator('label.a', { hasText: '56' }).click();
        await submit(page);
        assert.equal(await shown(page), '3 из 3 (100 %)');
      } finally {
        await context.close();
        server.close();
      }
    });

    if (engine.touch) {
      test('without JavaScript a message says so, and nothing submits or loses the answers', async () => {
        const { page, close } = await open(capitals(), { javaScriptEnabled: false });
        assert.match(await page.locator('noscript, .warn').first().innerText(), /turn on JavaScript/);
        const url = page.url();
        await radio(page, 0, 1).check();
        await radio(page, 1, 0).check();
        assert.equal(await page.locator('button').filter({ visible: true }).count(), 0, 'no button to press');
        await radio(page, 1, 0).press('Enter');
        await own(page, 'pupil').fill('Ann Lee');
        await own(page, 'pupil').press('Enter');
        await page.locator('button').evaluateAll((all) => all.forEach((b) => b.click()));
        assert.equal(page.url(), url);
        assert.equal(await radio(page, 0, 1).isChecked(), true);
        assert.equal(await radio(page, 1, 0).isChecked(), true);
        await close();
      });

      // Chromium prints the page as it would on paper; pdftotext reads the sheet back. Playwright
      // emulates print media in Chromium only.
      const printed = async (page) => {
        const pdf = path.join(artefacts, 'printed.pdf');
        await page.pdf({ path: pdf, format: 'A4' });
        const text = spawnSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
        assert.equal(text.status, 0, `pdftotext: ${text.error ?? text.stderr}`);
        return text.stdout.replace(/[ \t]+/g, ' ');
      };
      const screenState = (page) => page.evaluate(() => document.body.innerHTML + document.documentElement.getAttribute('data-orbelin-state'));
      const sheetShot = async (page, name) => {
        await page.emulateMedia({ media: 'print' });
        await page.screenshot({ path: path.join(artefacts, name), fullPage: true });
        await page.emulateMedia({ media: 'screen' });
      };

      test('printed unanswered: a blank worksheet with name and date lines, no verdict, no score', async () => {
        const { page, close } = await open(capitals(), { viewport: { width: 560, height: 800 } });
        const before = await screenState(page);
        const text = await printed(page);
        assert.match(text, /Capitals\n[\s\S]*Name\n[\s\S]*Date:\n[\s\S]*1\. Capital of France[\s\S]*Paris[\s\S]*2\. Capital of Italy/);
        assert.doesNotMatch(text, /Right|Wrong|No answer|Score|of 2|Show my score|Next pupil/);
        assert.equal(await screenState(page), before, 'printing changed the screen');
        await sheetShot(page, 'page-worksheet.png');
        await close();
      });

      test('printed scored: the name, the date, the score and the attempt head the sheet', async () => {
        const { page, close } = await open(capitals(), { viewport: { width: 560, height: 800 } });
        await own(page, 'pupil').fill('Ann Lee');
        await page.locator('label.a', { hasText: 'Paris' }).click();
        await page.locator('label.a', { hasText: 'Milan' }).click();
        await submit(page);
        await own(page, 'again').click();
        await page.locator('label.a', { hasText: 'Rome' }).click();
        await submit(page);
        const before = await screenState(page);
        const text = await printed(page);
        const top = text.slice(0, text.indexOf('1. Capital of France'));
        assert.match(top, /Date: \d/);
        assert.match(top, /Score: 2 of 2 \(100 %\), attempt 2; first attempt: 1 of 2 \(50 %\)/);
        assert.match(text, /✔ Right[\s\S]*✔ Right/);
        assert.equal(await screenState(page), before, 'printing changed the screen');
        // The name is the field's own text, which pdftotext may not extract: the screenshot shows it.
        assert.equal(await own(page, 'pupil').inputValue(), 'Ann Lee');
        await sheetShot(page, 'page-result-sheet.png');
        await close();
      });

      test('leaves a phone-sized screenshot of the scored page', async () => {
        const { page, close } = await open(capitals(), { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
        await own(page, 'pupil').fill('Ann Lee');
        await page.locator('label.a', { hasText: 'Paris' }).click();
        await page.locator('label.a', { hasText: 'Milan' }).click();
        await submit(page);
        const shot = path.join(artefacts, 'page-modern.png');
        await page.screenshot({ path: shot, fullPage: true });
        assert.ok(fs.statSync(shot).size > 0);
        await close();
      });
    }
  });
}

describe('html-validate with its recommended rules', { skip: !browserlessCases }, () => {
  const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });
  for (const file of judgedFiles()) {
    test(`${shortName(file)} has no error`, async () => {
      const report = await validator.validateFile(modernPage(file));
      const errors = report.results.flatMap((r) => r.messages.map((m) => `${m.line}:${m.column} ${m.ruleId}: ${m.message}`));
      assert.deepEqual(errors, []);
    });
  }
});
