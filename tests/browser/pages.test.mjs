// Test pages made by the real converter, opened from disk in Chromium and used as a pupil would.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  artefacts,
  checkedAnswers,
  choose,
  chooseButtons,
  cleanScratch,
  convert,
  convertText,
  count,
  decode,
  here,
  openPage,
  readQuestionFile,
  repo,
  startBrowser,
} from './support.mjs';

const examples = path.join(repo, 'examples');
const fixtures = path.join(here, 'fixtures');

let browser;

before(async () => {
  cleanScratch();
  browser = await startBrowser();
});

after(async () => {
  await browser?.stop();
});

const open = (pagePath) => openPage(browser, pagePath);

async function expectScore({ page, errors }, expected, what) {
  const shown = await count(page);
  assert.equal(shown, expected, `${what}: shows "${shown}"; script errors: ${errors.join(' | ') || 'none'}`);
  assert.deepEqual(errors, []);
}

describe('capitals example', () => {
  let pagePath;
  before(() => {
    pagePath = convert(path.join(examples, 'capitals.txt'));
  });

  const choices = [
    { chosen: ['Paris', 'Rome'], shows: '2' },
    { chosen: ['Paris'], shows: '1' },
    { chosen: ['Rome'], shows: '1' },
    { chosen: ['Paris', 'Milan'], shows: '1' },
    { chosen: ['Lyon', 'Milan'], shows: '0' },
    { chosen: [], shows: '0' },
    // One group per question: Lyon takes Paris's place.
    { chosen: ['Paris', 'Lyon', 'Rome'], shows: '1' },
  ];
  for (const { chosen, shows } of choices) {
    test(`${chosen.join(' + ') || 'nothing chosen'} shows ${shows}`, async () => {
      const opened = await open(pagePath);
      await choose(opened.page, chosen);
      await expectScore(opened, shows, `chosen: ${chosen.join(', ')}`);
      await opened.page.close();
    });
  }

  test('the reset button clears the choices and the count', async () => {
    const opened = await open(pagePath);
    const { page } = opened;
    await choose(page, ['Paris', 'Rome']);
    await expectScore(opened, '2', 'chosen: Paris, Rome');
    // By its type: the capitals page names no charset and holds little Cyrillic, so a browser may
    // guess another encoding for its captions; the captions have tests of their own below.
    await page.locator('input[type=reset]').click();
    assert.deepEqual(await checkedAnswers(page), []);
    assert.equal(await page.locator('textarea[name=display]').inputValue(), '');
    await expectScore(opened, '0', 'after the reset');
    await page.close();
  });

  test('leaves a screenshot of the scored page', async () => {
    const { page } = await open(pagePath);
    await choose(page, ['Paris', 'Rome']);
    await count(page);
    const shot = path.join(artefacts, 'capitals.png');
    await page.screenshot({ path: shot, fullPage: true });
    assert.ok(fs.statSync(shot).size > 0);
    await page.close();
  });
});

// The page declares no encoding: Chromium has to recognise it from the bytes.
const russianTests = [
  { file: 'russian-cp1251.txt', encoding: 'windows-1251', firstQuestion: 'Столица России' },
  { file: 'russian-utf8.txt', encoding: 'UTF-8', firstQuestion: 'Столица России' },
];
for (const { file, encoding, firstQuestion } of russianTests) {
  describe(`Russian test in ${encoding}`, () => {
    const source = readQuestionFile(path.join(examples, file));
    let pagePath;
    before(() => {
      pagePath = convert(path.join(examples, file));
    });

    test(`is read as ${encoding}`, async () => {
      const { page } = await open(pagePath);
      assert.equal(await page.evaluate(() => document.characterSet), encoding);
      await page.close();
    });

    test('the buttons read " Подсчитать баллы " and " Сбросить ответы "', async () => {
      const { page } = await open(pagePath);
      assert.equal(await page.locator('input[name=check]').inputValue(), ' Подсчитать баллы ');
      assert.equal(await page.locator('input[type=reset]').inputValue(), ' Сбросить ответы ');
      // What the page shows and reads out, whatever the attributes hold.
      for (const caption of ['Подсчитать баллы', 'Сбросить ответы']) {
        assert.equal(await page.getByRole('button', { name: caption, exact: true }).count(), 1, caption);
      }
      const text = await page.locator('body').innerText();
      assert.match(text, /Нажми на кнопку\s+для завершения теста:/);
      assert.match(text, /Подведем итоги\. Если Вы набрали:/);
      await page.close();
    });

    test('title, questions and answers read as written', async () => {
      const { page } = await open(pagePath);
      assert.equal(await page.title(), decode(source.title, encoding));
      const questions = await page.locator('h3').allInnerTexts();
      assert.equal(questions[0], firstQuestion);
      assert.deepEqual(
        questions,
        source.questions.map((q) => decode(q, encoding)),
      );
      const labels = await page.evaluate(() =>
        [...document.querySelectorAll('input[type=radio]')].map((b) => b.nextSibling?.textContent),
      );
      assert.deepEqual(
        labels,
        source.answers.map((a) => decode(a, encoding)),
      );
      assert.doesNotMatch(await page.locator('body').innerText(), /\uFFFD/);
      await page.close();
    });

    test('every marked answer scores', async () => {
      const opened = await open(pagePath);
      await chooseButtons(opened.page, source.markedButtons);
      await expectScore(opened, String(source.questions.length), 'every marked answer chosen');
      await opened.page.close();
    });
  });
}

describe('a test of 300 questions', () => {
  const questions = 300;
  let pagePath;
  before(() => {
    let text = 'Three hundred questions\r\n';
    for (let q = 1; q <= questions; ++q) {
      text += `?Question ${q}\r\nWrong ${q}a\r\n+Right ${q}\r\nWrong ${q}b\r\n\r\n`;
    }
    text += `=0-${questions}: points\r\n`;
    pagePath = convertText('three-hundred.txt', text);
  });

  const choices = [
    { name: 'every marked answer', button: 1, shows: String(questions) },
    { name: 'every first answer', button: 0, shows: '0' },
  ];
  for (const { name, button, shows } of choices) {
    test(`${name} shows ${shows}`, async () => {
      const opened = await open(pagePath);
      await chooseButtons(
        opened.page,
        Array.from({ length: questions }, (_, q) => q * 3 + button),
      );
      await expectScore(opened, shows, name);
      await opened.page.close();
    });
  }
});

// The answers above the first question form a group of their own, q0, and its marked answer counts.
describe('answers before the first question', () => {
  let pagePath;
  before(() => {
    pagePath = convert(path.join(fixtures, 'answers-before-first-question.txt'));
  });

  test('form a group q0 of their own', async () => {
    const { page } = await open(pagePath);
    const groups = await page.evaluate(() =>
      [...document.querySelectorAll('input[type=radio]')].map((b) => `${b.name}:${b.nextSibling?.textContent}`),
    );
    assert.deepEqual(groups, ['q0:No', 'q0:Yes', 'q1:Lyon', 'q1:Paris']);
    await page.close();
  });

  const choices = [
    { chosen: ['Yes', 'Paris'], shows: '2' },
    { chosen: ['Yes'], shows: '1' },
    { chosen: ['No', 'Paris'], shows: '1' },
    { chosen: ['Yes', 'No', 'Lyon'], shows: '0' },
  ];
  for (const { chosen, shows } of choices) {
    test(`${chosen.join(' + ')} shows ${shows}`, async () => {
      const opened = await open(pagePath);
      await choose(opened.page, chosen);
      await expectScore(opened, shows, `chosen: ${chosen.join(', ')}`);
      await opened.page.close();
    });
  }
});

// Question files named by what they give: clean-*.txt pages score the number of their questions when
// every marked answer is chosen; never-scores-*.txt pages show no score whatever is chosen. Ours sit in
// fixtures/, the question-file checker's in tests/check/fixtures/.
function judgedFiles(prefix) {
  return [fixtures, path.join(repo, 'tests', 'check', 'fixtures')]
    .filter((dir) => fs.existsSync(dir))
    .flatMap((dir) =>
      fs
        .readdirSync(dir)
        .filter((name) => name.startsWith(prefix) && name.endsWith('.txt'))
        .sort()
        .map((name) => path.join(dir, name)),
    );
}

function shortName(file) {
  return path.relative(repo, file);
}

// Each file is converted under its own folder, so same names from two folders do not collide.
function convertJudged(file) {
  const name = shortName(file).replaceAll(path.sep, '--');
  return convert(file, name);
}

describe('clean question files score the number of their questions', () => {
  for (const file of judgedFiles('clean-')) {
    test(shortName(file), async () => {
      const source = readQuestionFile(file);
      const opened = await open(convertJudged(file));
      assert.equal(await opened.page.locator('input[type=radio]').count(), source.answers.length);
      await chooseButtons(opened.page, source.markedButtons);
      await expectScore(opened, String(source.questions.length), 'every marked answer chosen');
      await opened.page.close();
    });
  }
});

describe('"never scores" question files never show a score', () => {
  for (const file of judgedFiles('never-scores-')) {
    test(shortName(file), async () => {
      const source = readQuestionFile(file);
      const pagePath = convertJudged(file);
      const buttons = Array.from({ length: source.answers.length }, (_, i) => i);
      const tries = [[], source.markedButtons, buttons];
      for (const chosen of tries) {
        const { page } = await open(pagePath);
        await chooseButtons(page, chosen);
        assert.equal(await count(page), '', `a score after choosing buttons ${chosen.join(', ') || 'none'}`);
        await page.close();
      }
    });
  }
});
