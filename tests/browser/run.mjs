// Runs the browser cases with node's test runner, or skips them (exit 77) when Chromium or the
// npm packages are not installed: scripts/install-deps --test installs both. Debian's Firefox ESR
// is optional: the modern page's cases run in it too when it is there.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const chromium = process.env.ORBELIN_CHROMIUM ?? '/usr/bin/chromium';
const missing = [
  [chromium, 'Chromium'],
  [path.join(here, 'node_modules', 'playwright-core'), 'tests/browser/node_modules'],
].filter(([file]) => !fs.existsSync(file));

if (missing.length > 0) {
  for (const [file, what] of missing) {
    console.log(`browser tests skipped: ${what} missing (${file}); run scripts/install-deps --test`);
  }
  process.exit(77);
}

// One file after the other: both make their pages in the same scratch folder.
const files = ['pages.test.mjs', 'modern.test.mjs'].map((name) => path.join(here, name));
const run = spawnSync(process.execPath, ['--test', '--test-concurrency=1', '--test-reporter=tap', ...files], {
  cwd: here,
  stdio: 'inherit',
});
process.exit(run.status ?? 1);
