// Modern pages (orbelin-convert --page modern) used as a pupil would, in Debian's Chromium and, when
// it is installed, Debian's Firefox ESR, which playwright-core drives over WebDriver BiDi.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { HtmlValidate } from 'html-validate';
import { chromium, firefox } from 'playwright-core';

import { artefacts, chromiumPath, cleanScratch, convert, decode, here, repo } from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const firefoxPath = process.env.ORBELIN_FIREFOX ?? '/usr/bin/firefox-esr';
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
      questions.push({ text: line.slice(1), answers: [], marked: [] });
      continue;
    }
    if (questions.length === 0) questions.push({ text: '', answers: [], marked: [] });
    const question = questions.at(-1);
    if (line[0] === '+') question.marked.push(question.answers.length);
    question.answers.push(line[0] === '+' ? line.slice(1) : line);
  }
  return { title, questions, scored: questions.filter((q) => q.marked.length > 0).length };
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

const engines = [
  {
    name: 'Chromium',
    path: chromiumPath,
    launch: () =>
      chromium.launch({
        executablePath: chromiumPath,
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-sync'],
      }),
    touch: true,
  },
  {
    // No browser of playwright's own: the "moz-firefox" channel speaks WebDriver BiDi to a stock Firefox.
    name: 'Firefox ESR',
    path: firefoxPath,
    launch: () => firefox.launch({ channel: 'moz-firefox', executablePath: firefoxPath, headless: true }),
    touch: false,
  },
];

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
      return { page, errors, close: () => context.close() };
    }
    const radio = (page, question, answer) => page.locator(`fieldset`).nth(question).locator('input[type=radio]').nth(answer);
    const submit = (page) => page.locator('button[type=submit]').click();
    const shown = (page) => page.locator('output#score').textContent();
    const verdicts = (page) =>
      page.locator('fieldset .v').evaluateAll((all) => all.map((v) => v.className.replace(/^v ?/, '')));

    describe('every example and fixture scores as marked', () => {
      for (const file of judgedFiles()) {
        test(shortName(file), async () => {
          const source = readQuestions(file);
          const { page, errors, close } = await open(modernPage(file));
          const russian = (await page.getAttribute('html', 'lang')) === 'ru';
          const of = russian ? 'из' : 'of';
          assert.equal(await page.locator('fieldset').count(), source.questions.length);
          const counts = await page.locator('fieldset').evaluateAll((all) => all.map((f) => f.querySelectorAll('input').length));
          assert.deepEqual(counts, source.questions.map((q) => q.answers.length));

          for (const [q, question] of source.questions.entries()) {
            if (question.marked.length > 0) await radio(page, q, question.marked[0]).check();
          }
          await submit(page);
          const all = source.scored;
          assert.equal(await shown(page), `${all} ${of} ${all} (${all ? 100 : 0} %)`);
          const expected = source.questions.map((q) => (q.answers.length === 0 ? '' : q.marked.length ? 'right' : 'unscored'));
          assert.deepEqual(await verdicts(page), expected);

          // A wrong answer wherever a question has one: nothing counts.
          const wrong = source.questions.map((q) => q.answers.findIndex((_, a) => !q.marked.includes(a)));
          for (const [q, answer] of wrong.entries()) {
            if (answer >= 0) await radio(page, q, answer).check();
          }
          await submit(page);
          const stillRight = source.questions.filter((q, i) => q.marked.length > 0 && wrong[i] < 0).length;
          const percent = all ? Math.round((stillRight * 100) / all) : 0;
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
      assert.equal(await page.locator('input[name=q1][value="2"]').isChecked(), true);
      assert.equal(await page.locator('input[name=q2][value="1"]').isChecked(), true);
      await close();
    });

    test('answers and scores with the keyboard alone', async () => {
      const { page, close } = await open(capitals());
      const focused = () => page.evaluate(() => `${document.activeElement.name}:${document.activeElement.value}`);
      await page.locator('#pupil').focus();
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'q1:1');
      await page.keyboard.press('ArrowDown'); // moves to Paris and selects it
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'q2:1');
      await page.keyboard.press('Space'); // Rome
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.type), 'submit');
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
      const texts = await page.locator('fieldset .v').allInnerTexts();
      assert.deepEqual(texts.map((t) => t.trim()), ['✔ Right', '✘ Wrong']);
      const hit = page.locator('#bands li.hit');
      assert.equal(await hit.count(), 1);
      assert.match(await hit.innerText(), /^1-2: well done ← your result$/);
      assert.equal(await hit.getAttribute('aria-current'), 'true');
      const output = page.locator('output#score');
      assert.equal(await output.getAttribute('aria-live'), 'polite');
      assert.equal(await output.evaluate((o) => o.isContentEditable || o.tagName), 'OUTPUT');
      await close();
    });

    test('unanswered questions are pointed out before the score', async () => {
      const { page, close } = await open(russian1251());
      await page.locator('label.a', { hasText: 'Москва' }).click();
      await submit(page);
      assert.equal(await shown(page), '');
      assert.match(await page.locator('#note').innerText(), /^Нет ответа на вопросы: 2, 3\./);
      assert.deepEqual(await verdicts(page), ['', 'missing', 'missing']);
      assert.equal(await page.evaluate(() => document.activeElement.name), 'q2');
      await submit(page);
      assert.equal(await shown(page), '1 из 3 (33 %)');
      assert.equal(await page.locator('#bands li.hit').innerText(), '0-1: повторите материал ← ваш результат');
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
      await page.locator('#clear').click();
      assert.equal(await page.locator('input:checked').count(), 1, 'kept after "cancel"');
      await page.locator('#clear').click();
      assert.equal(await page.locator('input:checked').count(), 0, 'cleared after "OK"');
      assert.deepEqual(answers, ['Clear all answers?', 'Clear all answers?']);
      await close();
    });

    test('answers and the name survive a reload', async () => {
      const { page, close } = await open(capitals());
      await page.locator('#pupil').fill('Ann Lee');
      await page.locator('label.a', { hasText: 'Nice' }).click();
      await page.reload();
      assert.equal(await page.locator('#pupil').inputValue(), 'Ann Lee');
      assert.equal(await page.locator('input[name=q1][value="3"]').isChecked(), true);
      await close();
    });

    // Playwright emulates print media in Chromium only; over WebDriver BiDi Firefox keeps the screen's.
    const printSkip = !engine.touch && 'print media cannot be emulated in Firefox over WebDriver BiDi';
    test('on paper: the name field, the date, each question with the answer and its result', { skip: printSkip }, async () => {
      const { page, close } = await open(capitals());
      await page.locator('label.a', { hasText: 'Paris' }).click();
      await page.emulateMedia({ media: 'print' });
      await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
      const visible = async (selector) => page.locator(selector).first().isVisible();
      assert.equal(await visible('.actions'), false);
      assert.equal(await visible('#pupil'), true);
      assert.equal(await visible('.date'), true);
      assert.match(await page.locator('#date').innerText(), /\d/);
      assert.deepEqual(await verdicts(page), ['right', 'wrong']);
      assert.equal(await page.locator('fieldset').nth(1).locator('.v').innerText(), '✘ No answer');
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
      const rows = await page.locator('label.a, button').evaluateAll((all) => all.map((e) => e.getBoundingClientRect().height));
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
        const legends = await page.locator('legend').allInnerTexts();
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
      test('without JavaScript a message says so', async () => {
        const { page, close } = await open(capitals(), { javaScriptEnabled: false });
        assert.match(await page.locator('noscript, .warn').first().innerText(), /turn on JavaScript/);
        await close();
      });

      test('leaves a phone-sized screenshot of the scored page', async () => {
        const { page, close } = await open(capitals(), { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
        await page.locator('#pupil').fill('Ann Lee');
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

describe('html-validate with its recommended rules', () => {
  const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });
  for (const file of judgedFiles()) {
    test(`${shortName(file)} has no error`, async () => {
      const report = await validator.validateFile(modernPage(file));
      const errors = report.results.flatMap((r) => r.messages.map((m) => `${m.line}:${m.column} ${m.ruleId}: ${m.message}`));
      assert.deepEqual(errors, []);
    });
  }
});
