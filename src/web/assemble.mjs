// Puts orbelin.html together: the shell with its style, its script, the compiled module and the
// samples inside it, so that the one file works from disk; beside it the manifest, the icon and the
// service worker, which a web server needs to offer it as an installable app. The module's
// WebAssembly (MODULE.wasm beside MODULE.js) goes in gzip-compressed, as base64: less than half
// its size, and the browser inflates it as the page opens.
//   node assemble.mjs MODULE.js OUTPUT_FOLDER VERSION SAMPLE.txt...
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const [modulePath, out, version, ...samples] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(here, name), 'utf8');
const icon = fs.readFileSync(path.join(here, '..', '..', 'data', 'icons', 'orbelin.svg'));

const module = fs.readFileSync(modulePath, 'utf8');
const wasm = fs.readFileSync(modulePath.replace(/\.js$/, '.wasm'));
// No name, no time in the header: the same module gives the same page.
const packed = zlib.gzipSync(wasm, { level: 9, memLevel: 9 });
const script = read('shell.js');
const inflater = read('inflate.js');
for (const [name, text] of [['module', module], ['shell.js', script], ['inflate.js', inflater]]) {
  if (/<\/script|<!--/i.test(text)) throw new Error(`${name} holds text that would end its <script> element`);
}
const sampleList = samples
  .map((file) => ({ name: path.basename(file), bytes: fs.readFileSync(file).toString('base64') }))
  .sort((a, b) => a.name.localeCompare(b.name));
const parts = {
  VERSION: version,
  ICON: icon.toString('base64'),
  STYLE: read('shell.css'),
  SAMPLES: JSON.stringify(sampleList),
  MODULE: module,
  WASM: packed.toString('base64'),
  WASMSIZE: String(wasm.length),
  INFLATE: inflater,
  SCRIPT: script,
};
const html = read('shell.html').replace(/@([A-Z]+)@/g, (all, key) => (key in parts ? parts[key] : all));
if (!html.includes(parts.WASM)) throw new Error('shell.html has no place for the module');
fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'orbelin.html'), html);
fs.writeFileSync(path.join(out, 'manifest.webmanifest'), read('manifest.webmanifest'));
fs.writeFileSync(path.join(out, 'orbelin.svg'), icon);
const build = crypto.createHash('sha256').update(html).digest('hex').slice(0, 12);
fs.writeFileSync(path.join(out, 'sw.js'), read('sw.js').replace('@VERSION@', version).replace('@BUILD@', build));
console.log(`orbelin.html: ${Buffer.byteLength(html)} bytes (the module: ${wasm.length} bytes, ${packed.length} compressed)`);
