// orbelin.html, the program as one page: every file it makes must be byte for byte what the built
// orbelin-convert writes for the same question file, pictures and options, and its findings the
// lines of --check; over the examples, the fixtures, the page cases of the C++ suite and a generated
// corpus. Then a teacher's work in it: typing, the preview, reloads, class results from pasted
// codes, the service worker's offline start, the two languages, and axe on each state.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { cleanScratch, convert, converter, engines, repo, scratch } from './support.mjs';

const webBuild = process.env.ORBELIN_WEB_BUILD ?? path.join(repo, 'build-web');
const webPage = path.join(webBuild, 'orbelin.html');
if (!fs.existsSync(webPage)) {
  console.log(`browser page tests skipped: ${webPage} missing; make web builds it`);
  process.exit(77);
}
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const fixtures = path.join(repo, 'tests', 'browser', 'fixtures');

// --- The corpus ----------------------------------------------------------------------------------

// The question files of tests/convert/pages.cases: "=== name", the file's lines each ending in CR LF
// unless the line ends in "\$", escapes \r \n \t \z \0 \\ \xHH, then "---" and the page.
function pageCases() {
  const text = fs.readFileSync(path.join(repo, 'tests', 'convert', 'pages.cases'), 'latin1');
  const cases = [];
  let current = null;
  for (const line of text.split('\n')) {
    if (line.startsWith('=== ')) {
      current = { name: line.slice(4).replace(/ \[loaded\]$/, ''), parts: [] };
      cases.push(current);
    } else if (line === '---') {
      current = null;
    } else if (current) {
      const open = line.endsWith('\\$');
      const body = (open ? line.slice(0, -2) : line).replace(/\\(x[0-9A-Fa-f]{2}|.)/g, (all, e) =>
        ({ r: '\r', n: '\n', t: '\t', z: '\x1a', 0: '\0', '\\': '\\' })[e] ?? String.fromCharCode(parseInt(e.slice(1), 16)));
      current.parts.push(body + (open ? '' : '\r\n'));
    }
  }
  return cases.map((c) => ({ name: `case-${c.name.replace(/[^A-Za-z0-9-]+/g, '-')}.txt`, bytes: Buffer.from(c.parts.join(''), 'latin1') }));
}

// A small generated corpus, the same at every run: every kind of line, both encodings, every line end.
function generated(count) {
  let seed = 20260101;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const words = ['Paris', 'Rome', 'Москва', 'Київ', '<b>bold</b>', '3,14 ± 0,01', '1820..1825', 'a|b|', '?', '+', 'ё', '  x  ', '&amp;', '<img src="none.png" alt="x">'];
  const ends = ['\r\n', '\n', '\r'];
  const files = [];
  for (let f = 0; f < count; f++) {
    const end = ends[next(3)];
    const lines = [`Test ${f} ${words[next(words.length)]}`];
    for (let q = 0, n = 1 + next(5); q < n; q++) {
      lines.push((next(4) === 0 ? '??' : '?') + `Question ${q} ${words[next(words.length)]}`);
      for (let a = 0, m = next(5); a < m; a++) lines.push((next(3) === 0 ? '+' : '') + words[next(words.length)]);
      if (next(5) > 0) lines.push('');
    }
    if (next(2)) lines.push('=0: again', `=1-${1 + next(3)}: good`);
    const text = lines.join(end) + (next(2) ? end : '');
    files.push({ name: `generated-${f}.txt`, bytes: next(3) === 0 ? win1251(text) : Buffer.from(text, 'utf8') });
  }
  return files;
}
function win1251(text) {
  const decoder = new TextDecoder('windows-1251');
  const table = new Map();
  for (let b = 0; b < 256; b++) table.set(decoder.decode(Uint8Array.of(b)), b);
  return Buffer.from([...text].map((c) => table.get(c) ?? 0x3f));
}

const corpus = [
  ...fs.readdirSync(path.join(repo, 'examples')).filter((n) => n.endsWith('.txt')).map((name) => ({ name, bytes: fs.readFileSync(path.join(repo, 'examples', name)) })),
  ...fs.readdirSync(fixtures).filter((n) => n.endsWith('.txt')).map((name) => ({ name, bytes: fs.readFileSync(path.join(fixtures, name)) })),
  ...pageCases(),
  ...generated(12),
];

// What each download button makes, as orbelin-convert's arguments.
const outputs = [
  { button: 'page', args: [] },
  { button: 'page', args: ['--page', 'modern'], modern: true },
  { button: 'page', args: ['--page', 'modern', '--shuffle'], modern: true, shuffle: true },
  { button: 'page', args: ['--page', 'modern', '--shuffle-questions'], modern: true, shuffleQuestions: true },
  { button: 'gift', args: ['--to', 'gift'] },
  { button: 'moodle', args: ['--to', 'moodle'] },
  { button: 'qti', args: ['--to', 'qti'] },
  { button: 'scorm', args: ['--to', 'scorm'] },
];

// --- The converter's side ------------------------------------------------------------------------

const englishEnv = { ...process.env, LANG: 'C.UTF-8', LC_ALL: '', LANGUAGE: '' };
const russianEnv = { ...process.env, LANG: 'ru_RU.UTF-8', LC_ALL: '', LANGUAGE: '' };

// The files orbelin-convert writes in a fresh folder holding the question file (and its pictures).
function native(file, args, pictures = null, env = englishEnv) {
  const folder = fs.mkdtempSync(path.join(scratch, 'native-'));
  if (pictures) fs.cpSync(pictures, folder, { recursive: true });
  const question = path.join(folder, file.name);
  fs.writeFileSync(question, file.bytes);
  const before = new Set(fs.readdirSync(folder));
  const run = spawnSync(converter, [...args, question], { env });
  const made = {};
  for (const name of fs.readdirSync(folder)) if (!before.has(name)) made[name] = fs.readFileSync(path.join(folder, name));
  return { made, status: run.status };
}

// The lines of --check about the file, without its path.
function nativeCheck(file, args, pictures = null, env = englishEnv) {
  const folder = fs.mkdtempSync(path.join(scratch, 'check-'));
  if (pictures) fs.cpSync(pictures, folder, { recursive: true });
  const question = path.join(folder, file.name);
  fs.writeFileSync(question, file.bytes);
  const run = spawnSync(converter, ['--check', ...args, question], { env, encoding: 'utf8' });
  return (run.stdout + run.stderr).split('\n').filter((l) => l.startsWith(question + ':')).map((l) => l.slice(question.length + 1));
}

// --- The page's side -----------------------------------------------------------------------------

async function openWeb(context, url = pathToFileURL(webPage).href, init = null) {
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  const errors = [];
  // Firefox reports the previewed pages' own notes too: a classic page names no encoding, as always.
  page.on('pageerror', (error) => {
    if (!/character encoding of the document/.test(error.message)) errors.push(error.message);
  });
  await page.goto(url);
  await page.waitForFunction(() => Number(document.body.dataset.updates) >= 1);
  await page.selectOption('#language', 'en');
  return { page, errors };
}

async function loadInto(page, file) {
  const loads = await page.evaluate(() => Number(document.body.dataset.loads || 0));
  await page.setInputFiles('#openInput', { name: file.name, mimeType: 'text/plain', buffer: file.bytes });
  await page.waitForFunction((n) => Number(document.body.dataset.loads || 0) > n, loads);
}

async function takePictures(page, files) {
  const taken = await page.evaluate(() => Number(document.body.dataset.taken || 0));
  await page.setInputFiles('#picturesInput', files);
  await page.waitForFunction((n) => Number(document.body.dataset.taken || 0) > n, taken);
}

async function reloaded(page) {
  await page.reload();
  await page.waitForFunction(() => Number(document.body.dataset.updates) >= 1);
}

async function setOptions(page, { modern = false, shuffle = false, shuffleQuestions = false }) {
  await page.setChecked('#modern', modern);
  if (modern) await page.setChecked('#shuffle', shuffle);
  if (modern) await page.setChecked('#shuffleQuestions', shuffleQuestions);
}

// Presses a download button: the files it offers, by name, read from the links it shows them by.
async function downloads(page, button) {
  const before = await page.evaluate(() => Number(document.body.dataset.made || 0));
  // The button's own handler, at once; a click through the input queue may land after the wait.
  await page.locator(`[data-output=${button}]`).dispatchEvent('click');
  await page.waitForFunction((n) => Number(document.body.dataset.made || 0) > n, before);
  return linkedFiles(page, '#madeFiles a');
}

// The files the page offers by these links, by name.
async function linkedFiles(page, selector) {
  const files = await page.evaluate(async (links) => {
    const made = {};
    for (const link of document.querySelectorAll(links)) {
      const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      made[link.download] = btoa(text);
    }
    return made;
  }, selector);
  return Object.fromEntries(Object.entries(files).map(([name, b64]) => [name, Buffer.from(b64, 'base64')]));
}

function findingsOf(page) {
  return page.locator('#findings li button').allTextContents();
}

function sameFiles(web, nativeFiles, what) {
  assert.deepEqual(Object.keys(web).sort(), Object.keys(nativeFiles).sort(), `${what}: the same files`);
  for (const [name, bytes] of Object.entries(nativeFiles)) {
    assert.ok(Buffer.compare(web[name], bytes) === 0, `${what}: ${name} differs (${web[name].length} against ${bytes.length} bytes)`);
  }
}

async function axeClean(page, what) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], what);
}

// --- The cases -----------------------------------------------------------------------------------

before(() => cleanScratch());

for (const engine of engines) {
  let browser;
  let context;
  // The browser, started by the first case that needs it.
  const started = async (t) => {
    if (!fs.existsSync(engine.path)) {
      t.skip(`${engine.path} missing`);
      return false;
    }
    if (!browser) {
      browser = await engine.launch();
      context = await browser.newContext({ acceptDownloads: true });
    }
    return true;
  };

  test(`${engine.name}: the page's files and findings are orbelin-convert's`, async (t) => {
    if (!(await started(t))) return;
    const { page, errors } = await openWeb(context);
    // Firefox takes the examples, the fixtures and a few generated files; Chromium the whole corpus. The
    // last file Firefox opens ends its lines in CR LF, as the typing test after it expects of the pane.
    const files = engine.key === 'chromium' ? corpus : corpus.filter((f) => !f.name.startsWith('case-')).slice(0, 15);
    for (const file of files) {
      await loadInto(page, file);
      for (const output of outputs) {
        await setOptions(page, output);
        const web = await downloads(page, output.button);
        sameFiles(web, native(file, output.args).made, `${file.name} ${output.args.join(' ') || 'classic'}`);
        assert.deepEqual(await findingsOf(page), nativeCheck(file, output.args), `${file.name}: the findings of --check ${output.args.join(' ')}`);
      }
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${engine.name}: pictures beside the question file are carried as on the desktop`, async (t) => {
    if (!(await started(t))) return;
    if (engine.key !== 'chromium') return t.skip("playwright's Firefox channel chooses no folders");
    const { page } = await openWeb(context);
    const pictures = path.join(fixtures, 'pictures');
    const file = { name: 'pictures.txt', bytes: fs.readFileSync(path.join(pictures, 'pictures.txt')) };
    await loadInto(page, file);
    const taken = await page.evaluate(() => Number(document.body.dataset.taken || 0));
    await page.setInputFiles('#folderInput', pictures);
    await page.waitForFunction((n) => Number(document.body.dataset.taken || 0) > n, taken);
    const beside = fs.mkdtempSync(path.join(scratch, 'pictures-'));
    fs.cpSync(pictures, beside, { recursive: true });
    fs.rmSync(path.join(beside, 'pictures.txt'));
    for (const output of outputs) {
      await setOptions(page, output);
      const web = await downloads(page, output.button);
      sameFiles(web, native(file, output.args, beside).made, `pictures ${output.args.join(' ') || 'classic'}`);
      assert.deepEqual(await findingsOf(page), nativeCheck(file, output.args, beside), `pictures: --check ${output.args.join(' ')}`);
    }
    await page.close();
  });

  test(`${engine.name}: typing shows the findings and the preview, and a reload keeps the text`, async (t) => {
    if (!(await started(t))) return;
    const { page, errors } = await openWeb(context);
    await setOptions(page, { modern: true });
    const updates = await page.evaluate(() => Number(document.body.dataset.updates));
    await page.fill('#text', 'Capitals\n?Capital of France\nLyon\n+Paris\n\n?Capital of Italy\n+Rome\n');
    await page.waitForFunction((n) => Number(document.body.dataset.updates) > n && document.body.dataset.state === 'ready', updates);
    const findings = await findingsOf(page);
    assert.ok(findings.some((f) => /^8: error: /.test(f) || /^1: warning: /.test(f)), findings.join('\n'));
    await page.frameLocator('#frame').getByText('Capital of France').waitFor();
    await axeClean(page, 'the editor with findings');
    await page.reload();
    await page.waitForFunction(() => Number(document.body.dataset.updates) >= 1);
    assert.match(await page.inputValue('#text'), /Capital of Italy\n\+Rome/);
    assert.equal(await page.isChecked('#modern'), true);
    // The language: Russian words from the same tables as the window's.
    await page.selectOption('#language', 'ru');
    assert.equal(await page.locator('#open').textContent(), 'Открыть');
    assert.equal(await page.locator('[data-output=gift]').textContent(), 'Экспорт для Moodle (GIFT)…');
    const ruFile = { name: 'test.txt', bytes: Buffer.from('Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n?Capital of Italy\r\n+Rome\r\n') };
    await downloads(page, 'page');
    assert.deepEqual(await findingsOf(page), nativeCheck(ruFile, ['--page', 'modern'], null, russianEnv));
    await axeClean(page, 'the editor in Russian');
    // Keyboard only: the editor's first control takes the focus from the page's start.
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'open');
    // A question file and a picture dropped on the page: the file opens, the picture goes beside it.
    const loads = await page.evaluate(() => Number(document.body.dataset.loads || 0));
    await page.evaluate(() => {
      const dropped = new DataTransfer();
      dropped.items.add(new File(['Dropped\r\n?Q\r\n+<img src="dot.svg" alt="dot">\r\nno\r\n\r\n'], 'dropped.txt', { type: 'text/plain' }));
      dropped.items.add(new File(['<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>'], 'dot.svg', { type: 'image/svg+xml' }));
      document.getElementById('text').dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction((n) => Number(document.body.dataset.loads || 0) > n, loads);
    assert.equal(await page.inputValue('#fileName'), 'dropped.txt');
    await page.waitForFunction(() => /dot\.svg/.test(document.getElementById('pictureList').textContent));
    await page.selectOption('#language', 'en');
    const page2 = await downloads(page, 'page');
    assert.match(page2['dropped.htm'].toString('utf8'), /data:image\/svg\+xml;base64,/);

    // A phone: one column, nothing wider than the screen, and still axe clean.
    await page.setViewportSize({ width: 320, height: 640 });
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth),
              'no sideways scrolling at 320 px');
    await axeClean(page, 'the editor on a phone');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${engine.name}: without DecompressionStream the page inflates its module itself`, async (t) => {
    if (!(await started(t))) return;
    const { page, errors } = await openWeb(context, undefined, () => { delete window.DecompressionStream; });
    assert.equal(await page.evaluate(() => typeof DecompressionStream), 'undefined');
    const file = corpus.find((f) => f.name === 'capitals.txt');
    await loadInto(page, file);
    sameFiles(await downloads(page, 'scorm'), native(file, ['--to', 'scorm']).made, 'SCORM by the page\'s own inflater');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${engine.name}: the pictures beside the question file outlast a reload, up to their bound`, async (t) => {
    if (!(await started(t))) return;
    const own = await browser.newContext({ acceptDownloads: true }); // a storage of its own
    const { page, errors } = await openWeb(own);
    const file = { name: 'kept.txt', bytes: Buffer.from('Kept\r\n?Q\r\n+<img src="dot.svg" alt="dot">\r\nno\r\n\r\n') };
    const svg = Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>');
    await loadInto(page, file);
    await takePictures(page, [{ name: 'dot.svg', mimeType: 'image/svg+xml', buffer: svg }]);
    assert.equal(await page.textContent('#pictureNotice'), '');
    await reloaded(page);
    const beside = fs.mkdtempSync(path.join(scratch, 'kept-'));
    fs.writeFileSync(path.join(beside, 'dot.svg'), svg);
    sameFiles(await downloads(page, 'page'), native(file, [], beside).made, 'the page after a reload');

    // One byte over the bound: used now, not kept, and said so; the picture kept before stays.
    const big = path.join(scratch, 'big.png');
    fs.writeFileSync(big, '');
    fs.truncateSync(big, 32 * 1024 * 1024 + 1);
    await takePictures(page, [big]);
    assert.match(await page.textContent('#pictureNotice'), /big\.png/);
    assert.match(await page.textContent('#pictureNotice'), /32 MB/);
    assert.match(await page.textContent('#pictureList'), /dot\.svg, big\.png/);
    await axeClean(page, 'a picture not kept');
    await reloaded(page);
    assert.equal(await page.textContent('#pictureList'), 'Pictures beside the file: dot.svg');

    // Removed pictures stay removed.
    const forgotten = await page.evaluate(() => Number(document.body.dataset.forgotten || 0));
    await page.click('#forgetPictures');
    await page.waitForFunction((n) => Number(document.body.dataset.forgotten || 0) > n, forgotten);
    await reloaded(page);
    assert.equal(await page.textContent('#pictureList'), '');
    assert.equal(await page.isHidden('#forgetPictures'), true);
    assert.deepEqual(errors, []);
    await page.close();

    // A storage that refuses the picture (as a full one aborts the write): said, and gone after a reload.
    const refusing = () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        this.transaction.abort();
        return request;
      };
    };
    const full = await openWeb(own, undefined, refusing);
    await takePictures(full.page, [{ name: 'dot.svg', mimeType: 'image/svg+xml', buffer: svg }]);
    assert.match(await full.page.textContent('#pictureNotice'), /storage is full.*dot\.svg/);
    assert.match(await full.page.textContent('#pictureList'), /dot\.svg/);
    await reloaded(full.page);
    assert.equal(await full.page.textContent('#pictureList'), '');
    assert.deepEqual(full.errors, []);
    await own.close();
  });

  test(`${engine.name}: class results from pasted codes are the converter's`, async (t) => {
    if (!(await started(t))) return;
    const example = path.join(repo, 'examples', 'capitals.txt');
    const quizPage = convert(example, 'capitals.txt', ['--page', 'modern']);
    const pupil = await context.newPage();
    pupil.on('dialog', (dialog) => dialog.accept());
    await pupil.goto(pathToFileURL(quizPage).href);
    await pupil.locator('[data-orbelin=pupil]').fill('Иванова Мария');
    await pupil.locator('[data-orbelin-q]').nth(0).getByText('Paris', { exact: true }).click();
    await pupil.locator('[data-orbelin=check]').click();
    if (await pupil.locator('[data-orbelin=again]').isHidden()) await pupil.locator('[data-orbelin=check]').click();
    const code = await pupil.locator('[data-orbelin=code]').textContent();
    await pupil.close();
    const codes = `Иванова Мария: ${code}\nПётр: 2T5K-8QXM-4G0B\n`;

    const { page } = await openWeb(context);
    const file = { name: 'capitals.txt', bytes: fs.readFileSync(example) };
    await loadInto(page, file);
    await page.fill('#codes', codes);
    const marked = await page.evaluate(() => Number(document.body.dataset.marked || 0));
    await page.click('#mark');
    await page.waitForFunction((n) => Number(document.body.dataset.marked || 0) > n, marked);

    const folder = fs.mkdtempSync(path.join(scratch, 'results-'));
    fs.writeFileSync(path.join(folder, 'capitals.txt'), file.bytes);
    fs.writeFileSync(path.join(folder, 'codes.txt'), codes);
    const run = spawnSync(converter, ['--results', path.join(folder, 'capitals.txt'), path.join(folder, 'codes.txt')], { env: englishEnv, encoding: 'utf8' });
    assert.equal(await page.locator('#classTable').textContent(), run.stdout.replaceAll(folder + '/', ''));
    assert.deepEqual(await page.locator('#codeProblems li').allTextContents(),
                     run.stderr.split('\n').filter(Boolean).map((l) => l.slice(folder.length + 1)));
    const offered = await linkedFiles(page, '#resultFiles a');
    // Whatever the converter wrote beside the inputs (the results and the kept codes), the page offers.
    const written = fs.readdirSync(folder).filter((name) => name !== 'capitals.txt' && name !== 'codes.txt');
    assert.deepEqual(written.sort(), ['capitals-codes.txt', 'capitals-results.csv', 'capitals-results.htm']);
    assert.deepEqual(Object.keys(offered).sort(), written);
    for (const [name, bytes] of Object.entries(offered)) {
      assert.ok(Buffer.compare(bytes, fs.readFileSync(path.join(folder, name))) === 0, `${name} is the converter's`);
    }
    // A real download, under its own name (playwright's Firefox channel reports no downloads).
    if (engine.key === 'chromium') {
      const downloaded = page.waitForEvent('download');
      await page.click('[data-file="capitals-results.csv"]');
      const download = await downloaded;
      assert.equal(download.suggestedFilename(), 'capitals-results.csv');
      assert.ok(Buffer.compare(fs.readFileSync(await download.path()), offered['capitals-results.csv']) === 0);
    }
    await axeClean(page, 'the class results');
    await page.close();
  });

  test(`${engine.name}: served from a web server, the page installs and starts offline`, async (t) => {
    if (!(await started(t))) return;
    if (engine.key !== 'chromium') return t.skip('the service worker is checked in Chromium');
    const server = http.createServer((request, response) => {
      const name = path.basename(new URL(request.url, 'http://localhost').pathname) || 'orbelin.html';
      const file = path.join(webBuild, name);
      if (!fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      const types = { html: 'text/html', js: 'text/javascript', webmanifest: 'application/manifest+json', svg: 'image/svg+xml' };
      response.writeHead(200, { 'content-type': types[name.split('.').pop()] ?? 'application/octet-stream' });
      response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const url = `http://localhost:${server.address().port}/orbelin.html`;
    const served = await browser.newContext();
    const { page } = await openWeb(served, url);
    await page.waitForFunction(() => document.body.dataset.offline === 'ready');
    assert.equal(await page.locator('link[rel=manifest]').count(), 1);
    await new Promise((resolve) => server.close(resolve));
    server.closeAllConnections?.();
    await served.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => Number(document.body.dataset.updates) >= 1);
    await served.close();
  });

  test(`${engine.name}: done`, async () => {
    await browser?.close();
  });
}

