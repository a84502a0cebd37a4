// The SCORM package in a learning platform's place: scorm-again (npm, pinned) is the platform's
// SCORM 1.2 API in a host page served over HTTP, the package's launch page runs in a frame under
// it in Debian's Chromium, a pupil answers and scores, and the values the API received must be the
// score the page shows. xmllint reads the manifest (well formed, then its structure with XPath);
// no Debian or npm package carries the SCORM 1.2 schemas. The same page opened alone from disk
// still scores, without a script error. Run directly with node (exit 77, skipped, without
// Chromium, tests/browser/node_modules, xmllint or unzip).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromiumPath, converter, repo } from './support.mjs';

const require = createRequire(import.meta.url);
let runtime;
try {
  runtime = fs.readFileSync(require.resolve('scorm-again/scorm12'), 'utf8');
} catch {
  console.log('SCORM tests skipped: tests/browser/node_modules missing; run scripts/install-deps --test');
  process.exit(77);
}
if (!fs.existsSync(chromiumPath)) {
  console.log(`SCORM tests skipped: Chromium missing (${chromiumPath}); run scripts/install-deps --test`);
  process.exit(77);
}
for (const tool of ['xmllint', 'unzip']) {
  if (spawnSync(tool, ['-h']).error) {
    console.log(`SCORM tests skipped: ${tool} missing; run scripts/install-deps --test`);
    process.exit(77);
  }
}
const { startBrowser } = await import('./support.mjs');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelin-scorm-'));

function run(tool, args) {
  const done = spawnSync(tool, args, { encoding: 'utf8' });
  assert.equal(done.status, 0, `${tool} ${args.join(' ')}: ${done.stderr}`);
  return done.stdout;
}

// The example as a package, unzipped into a folder of its own.
function unpack(example) {
  const name = path.basename(example, '.txt');
  const file = path.join(scratch, `${name}.txt`);
  fs.copyFileSync(path.join(repo, 'examples', example), file);
  const written = run(converter, ['--to', 'scorm', file]).trim();
  assert.equal(written, path.join(scratch, `${name}.scorm.zip`));
  run('unzip', ['-t', '-q', written]);
  const folder = path.join(scratch, name);
  run('unzip', ['-q', '-o', written, '-d', folder]);
  return { folder, entries: run('unzip', ['-Z1', written]).trim().split('\n') };
}

// The platform's side: the runtime as window.API, a mastery score when the case sets one, the calls
// the package makes counted, and the package's launch page in a frame.
const host = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Platform</title>
<script src="/scorm-again.js"></script>
<script>
  var calls = [];
  window.API = new Scorm12API({ logLevel: 5 });
  var query = new URLSearchParams(location.search);
  var mastery = query.get("mastery");
  if (mastery) window.API.cmi.student_data.mastery_score = mastery;
  // The turn a platform kept from an earlier launch.
  if (query.get("resume")) window.API.cmi.suspend_data = query.get("resume");
  // The last value the package set of each element, write-only ones included.
  var values = {};
  window.API.on("LMSSetValue.cmi.*", function (element, value) { values[element] = value; });
  ["LMSInitialize", "LMSCommit", "LMSFinish"].forEach(function (name) {
    window.API.on(name, function () { calls.push(name); });
  });
</script></head>
<body><iframe src="index.html" title="Test" width="800" height="900"></iframe></body></html>`;

function serve(folder) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const types = { '.html': 'text/html', '.js': 'text/javascript' };
    let body;
    if (url.pathname === '/host.html') body = host;
    else if (url.pathname === '/scorm-again.js') body = runtime;
    else if (url.pathname === '/index.html') body = fs.readFileSync(path.join(folder, 'index.html'));
    if (body === undefined) {
      response.writeHead(url.pathname === '/favicon.ico' ? 204 : 404); // the browser's own asking is no fault

      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': `${types[path.extname(url.pathname)]}; charset=utf-8` });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let browser;
before(async () => {
  browser = await startBrowser();
});
after(async () => {
  await browser?.stop();
  fs.rmSync(scratch, { recursive: true, force: true });
});

function watch(page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  return errors;
}

async function answer(frame, answers) {
  for (const text of answers) {
    await frame.locator('label.a', { hasText: text }).click();
  }
  await frame.locator('[data-orbelin="check"]').click();
  return frame.locator('[data-orbelin="score"]').innerText();
}

test('the manifest names one SCO, the page, as its launch file', () => {
  const { folder, entries } = unpack('capitals.txt');
  assert.deepEqual(entries, ['imsmanifest.xml', 'index.html']);
  const manifest = path.join(folder, 'imsmanifest.xml');
  run('xmllint', ['--noout', manifest]);
  const value = (xpath) => run('xmllint', ['--xpath', `string(${xpath})`, manifest]).trim();
  const local = (name) => `*[local-name()="${name}"]`;
  assert.equal(value(`/${local('manifest')}/${local('metadata')}/${local('schema')}`), 'ADL SCORM');
  assert.equal(value(`/${local('manifest')}/${local('metadata')}/${local('schemaversion')}`), '1.2');
  const organization = `/${local('manifest')}/${local('organizations')}/${local('organization')}`;
  assert.equal(value(`${organization}/@identifier`), value(`/${local('manifest')}/${local('organizations')}/@default`));
  assert.equal(value(`${organization}/${local('title')}`), 'Capitals');
  assert.equal(value(`count(${organization}/${local('item')})`), '1');
  assert.equal(value(`${organization}/${local('item')}/${local('title')}`), 'Capitals');
  const resource = `//${local('resource')}[@identifier=${organization}/${local('item')}/@identifierref]`;
  assert.equal(value(`${resource}/@*[local-name()="scormtype"]`), 'sco');
  assert.equal(value(`${resource}/@href`), 'index.html');
  assert.equal(value(`${resource}/${local('file')}/@href`), 'index.html');
});

// What the platform receives: the percentage the page shows as the raw score of 0 to 100, and
// passed or failed against the mastery score the platform sets, completed without one.
const platformCases = [
  { mastery: null, status: 'completed' },
  { mastery: '50', status: 'passed' },
  { mastery: '60', status: 'failed' },
].map((c) => ({ ...c, example: 'capitals.txt', answers: ['Paris', 'Milan'], shown: '1 of 2 (50 %)', raw: '50' }));
platformCases.push({
  example: 'russian-cp1251.txt',
  answers: ['Москва', 'Волга', '56'],
  shown: '3 из 3 (100 %)',
  raw: '100',
  mastery: null,
  status: 'completed',
});

for (const c of platformCases) {
  test(`${c.example}, mastery ${c.mastery}: the platform records ${c.raw}, ${c.status}`, async () => {
    const { folder } = unpack(c.example);
    const server = await serve(folder);
    const page = await browser.context.newPage();
    const errors = watch(page);
    try {
      const query = c.mastery ? `?mastery=${c.mastery}` : '';
      await page.goto(`http://127.0.0.1:${server.address().port}/host.html${query}`);
      const frame = page.frameLocator('iframe');
      await page.waitForFunction(() => window.calls.includes('LMSInitialize'));
      assert.equal(await page.evaluate(() => window.API.cmi.core.lesson_status), 'incomplete');
      assert.equal(await answer(frame, c.answers), c.shown);
      await page.waitForFunction(() => window.API.cmi.core.lesson_status !== 'incomplete');
      const core = await page.evaluate(() => {
        const { score, lesson_status: status } = window.API.cmi.core;
        return { raw: score.raw, min: score.min, max: score.max, status, calls: window.calls };
      });
      const calls = ['LMSInitialize', 'LMSCommit', 'LMSCommit'];
      assert.deepEqual(core, { raw: c.raw, min: '0', max: '100', status: c.status, calls });
      // Leaving the page ends the session.
      await page.evaluate(() => {
        document.querySelector('iframe').src = 'about:blank';
      });
      await page.waitForFunction(() => window.calls.includes('LMSFinish'));
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
      server.close();
    }
  });
}

// A pupil leaves unfinished and comes back on another computer (another origin: none of the first
// one's storage): the platform was told "suspend", the time spent and the turn, and the page goes
// on from it. A turn beyond SCORM 1.2's 4,096 characters keeps what fits.
async function launch(folder, query, work) {
  const server = await serve(folder);
  const page = await browser.context.newPage();
  const errors = watch(page);
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/host.html${query}`);
    await page.waitForFunction(() => window.calls.includes('LMSInitialize'));
    const result = await work(page, page.frameLocator('iframe'));
    await page.evaluate(() => {
      document.querySelector('iframe').src = 'about:blank';
    });
    await page.waitForFunction(() => window.calls.includes('LMSFinish'));
    const core = await page.evaluate(() => ({
      exit: window.values['cmi.core.exit'],
      time: window.values['cmi.core.session_time'],
      kept: window.API.cmi.suspend_data,
    }));
    assert.deepEqual(errors, []);
    return { ...core, result };
  } finally {
    await page.close();
    server.close();
  }
}

test('an unfinished turn is suspended with its time and resumed from the platform on another computer', async () => {
  const { folder } = unpack('capitals.txt');
  const first = await launch(folder, '', async (page, frame) => {
    await frame.locator('label.a', { hasText: 'Paris' }).click();
    await page.waitForFunction(() => window.API.cmi.suspend_data.includes('answers'));
  });
  assert.equal(first.exit, 'suspend');
  assert.match(first.time, /^\d{4}:\d{2}:\d{2}\.\d{2}$/);
  assert.equal(JSON.parse(first.kept).answers['1'] !== undefined, true);
  const second = await launch(folder, `?resume=${encodeURIComponent(first.kept)}`, async (page, frame) => {
    const paris = await frame.locator('label.a', { hasText: 'Paris' }).locator('input').isChecked();
    return { paris, score: await answer(frame, ['Milan']) };
  });
  assert.deepEqual(second.result, { paris: true, score: '1 of 2 (50 %)' });
  assert.equal(second.exit, '', 'a score shown ends the turn');
  assert.equal(JSON.parse(second.kept).attempts, 1);
});

test('a turn longer than SCORM 1.2 keeps is cut to what fits, its attempts kept', async () => {
  const file = path.join(scratch, 'long.txt');
  let text = 'Long answers\r\n';
  for (let q = 1; q <= 40; q++) text += `?Question ${q}\r\n+answer ${q}\r\n\r\n`;
  fs.writeFileSync(file, text);
  const written = run(converter, ['--to', 'scorm', file]).trim();
  const folder = path.join(scratch, 'long');
  run('unzip', ['-q', '-o', written, '-d', folder]);
  const long = 'x'.repeat(150);
  const { kept } = await launch(folder, '', async (page, frame) => {
    for (const field of await frame.locator('input[type="text"]:not([data-orbelin])').all()) await field.fill(long);
    await page.waitForFunction(() => window.API.cmi.suspend_data.length > 3000);
  });
  assert.ok(kept.length <= 4096, `${kept.length} characters`);
  const turn = JSON.parse(kept);
  const answered = Object.keys(turn.answers).map(Number);
  assert.ok(answered.length > 0 && answered.length < 40, `${answered.length} answers kept`);
  assert.deepEqual(answered, answered.map((_, i) => i + 1), 'the first questions keep theirs');
});

test('the package page opened alone from disk scores as the modern page, without an error', async () => {
  const { folder } = unpack('capitals.txt');
  const page = await browser.context.newPage();
  const errors = watch(page);
  try {
    await page.goto(pathToFileURL(path.join(folder, 'index.html')).href);
    assert.equal(await answer(page, ['Paris', 'Rome']), '2 of 2 (100 %)');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
