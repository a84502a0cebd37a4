// What the browser cases share: the converter, one Chromium, and a pupil's hands on a test page.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromium, firefox } from 'playwright-core';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '..', '..');

export const converter = process.env.ORBELIN_CONVERT ?? path.join(repo, 'build-tests', 'src', 'app', 'orbelin-convert');
export const chromiumPath = process.env.ORBELIN_CHROMIUM ?? '/usr/bin/chromium';
export const scratch = process.env.ORBELIN_SCRATCH ?? path.join(os.tmpdir(), 'orbelin-browser-scratch');
export const artefacts = process.env.ORBELIN_ARTEFACTS ?? scratch;

// Debian's Chromium as root on a machine without network; the profile is a fresh folder.
const chromiumFlags = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelin-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumFlags,
  });
  // A button that is not there fails in seconds rather than at the runner's timeout.
  context.setDefaultTimeout(15000);
  return {
    context,
    async stop() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The browsers the modern page is used in. No browser of playwright's own: the "moz-firefox" channel
// speaks WebDriver BiDi to a stock Firefox; its cases are skipped when it is not installed.
export const firefoxPath = process.env.ORBELIN_FIREFOX ?? '/usr/bin/firefox-esr';
const everyEngine = [
  {
    key: 'chromium',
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
    key: 'firefox',
    name: 'Firefox ESR',
    path: firefoxPath,
    launch: () => firefox.launch({ channel: 'moz-firefox', executablePath: firefoxPath, headless: true }),
    touch: false,
  },
];

// ORBELIN_ENGINE=chromium or =firefox keeps one browser, so that CTest runs each browser's cases as
// a test of its own; the cases that need no browser (html-validate) go with Chromium's.
const onlyEngine = process.env.ORBELIN_ENGINE;
export const engines = everyEngine.filter((engine) => !onlyEngine || engine.key === onlyEngine);
export const browserlessCases = !onlyEngine || onlyEngine === 'chromium';

export function cleanScratch() {
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
}

// The converter writes the page beside the question file, so it works on a copy in the scratch folder.
// `options` go before the file: ['--page', 'modern'] for the modern page.
export function convert(questionFile, name = path.basename(questionFile), options = []) {
  const copy = path.join(scratch, name);
  fs.copyFileSync(questionFile, copy);
  return convertInPlace(copy, options);
}

export function convertText(name, bytes, options = []) {
  const file = path.join(scratch, name);
  fs.writeFileSync(file, bytes);
  return convertInPlace(file, options);
}

function convertInPlace(file, options) {
  const run = spawnSync(converter, [...options, file], { encoding: 'utf8' });
  assert.equal(run.error, undefined, `cannot run ${converter}: ${run.error}`);
  assert.equal(run.status, 0, `${converter} ${file} failed:\n${run.stderr}`);
  const page = run.stdout.trim();
  assert.equal(page, file.slice(0, -3) + 'htm');
  return page;
}

// A page opened from disk, with the script errors it raises collected.
export async function openPage(browser, pagePath) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(pagePath).href);
  return { page, errors };
}

// A page opened from disk in a context of its own (a fresh storage), dialogs accepted, with the
// script errors it raises collected; `init` runs in the page before its own script.
export async function openFresh(browser, pagePath, { contextOptions = {}, init, initArg } = {}) {
  const context = await browser.newContext(contextOptions);
  context.setDefaultTimeout(15000);
  if (init) {
    await context.addInitScript(init, initArg);
  }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(pathToFileURL(pagePath).href);
  return { page, errors, close: () => context.close() };
}

// Clicks the radio button shown next to each answer text, as a pupil would.
export async function choose(page, answers) {
  for (const answer of answers) {
    const index = await page.evaluate((text) => {
      const buttons = [...document.querySelectorAll('input[type=radio]')];
      return buttons.findIndex((b) => b.nextSibling?.textContent === text);
    }, answer);
    assert.notEqual(index, -1, `no button labelled "${answer}"`);
    await page.locator('input[type=radio]').nth(index).check();
  }
}

// Clicks the radio buttons by their place on the page (0 is the first button), in that order. The
// clicks are the page's own, in one go: hundreds of them through the mouse take half a minute.
export async function chooseButtons(page, indexes) {
  const missing = await page.evaluate((wanted) => {
    const buttons = document.querySelectorAll('input[type=radio]');
    for (const index of wanted) {
      buttons[index]?.click();
    }
    return wanted.filter((index) => !buttons[index]);
  }, indexes);
  assert.deepEqual(missing, [], 'buttons missing from the page');
}

// Presses the counting button and returns what the box then shows.
export async function count(page) {
  await page.locator('input[name=check]').click();
  return page.locator('textarea[name=display]').inputValue();
}

export function checkedAnswers(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('input[type=radio]')].filter((b) => b.checked).map((b) => b.nextSibling?.textContent),
  );
}

// A question file as the converter reads it without the window: a lone LF ends a line too, Ctrl-Z
// and NUL end the input, the first line is the title. Texts stay bytes (latin1 strings).
export function readQuestionFile(file) {
  const bytes = fs.readFileSync(file).toString('latin1');
  const [title, ...rest] = bytes.split(/[\x1a\0]/)[0].split(/\r\n|\r|\n/);
  if (rest.length > 0 && rest.at(-1) === '') {
    rest.pop(); // the terminator after the last line adds no line
  }
  const lines = rest.map((line) => {
    if (line.length < 2) return { kind: 'separator' };
    if (line[0] === '?') return { kind: 'question', text: line.slice(1) };
    if (line[0] === '=') return { kind: 'score', text: line.slice(1) };
    if (line[0] === '+') return { kind: 'answer', correct: true, text: line.slice(1) };
    return { kind: 'answer', correct: false, text: line };
  });
  const answers = lines.filter((line) => line.kind === 'answer');
  return {
    title,
    questions: lines.filter((line) => line.kind === 'question').map((line) => line.text),
    answers: answers.map((line) => line.text),
    // Every answer line gets one button, in file order.
    markedButtons: answers.flatMap((line, index) => (line.correct ? [index] : [])),
  };
}

export function decode(latin1, encoding) {
  return new TextDecoder(encoding).decode(Buffer.from(latin1, 'latin1'));
}
