// Fails on a user-visible string literal outside the word tables. A literal counts as user-visible
// when it holds a Cyrillic letter (anywhere in src/), or when it reads as English words (in the
// windows' and the command line's folders, where the program's words would otherwise creep in):
// a capital or small letter, then at least two words of letters with blanks between them. The
// tables, and the few literals that are words but are not shown (font names and the like), are
// listed below.
//   node strings-outside-tables.mjs SOURCE_ROOT
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';

const root = process.argv[2];

// Where the words are kept: one table per language each.
const tables = new Set([
    'src/commands/Words.cpp',                // the windows and the command line
    'src/commands/Words.h',                  // the platform's own messages
    'src/convert/files/TextFileError.cpp',   // the platform's file-error messages
    'src/convert/output/PagePhrases.cpp',    // the classic page
    'src/convert/output/ModernPhrases.cpp',  // the modern page
    'src/convert/results/ClassResults.cpp',  // the class report and table of --results
    'src/web/WebWords.cpp',                  // the browser page's own words
    // The exports name an untitled test or question in the question file's own script.
    'src/convert/output/QuestionBankWriter.cpp',
    'src/convert/output/QtiExport.cpp',
]);
// The checker's findings, in both languages beside the rule that finds them.
const tableFolders = ['src/convert/check/'];
// Folders whose English literals are checked too.
const wordFolders = ['src/commands/', 'src/ui/', 'src/win32/', 'src/app/'];
// Literals that look like words but are no user's text.
const notWords = new Set([
    'MS Sans Serif', 'Microsoft Sans Serif', 'Liberation Sans', 'DejaVu Sans', // fonts
    'Orbelin ver 1.00', // the window's caption, the same in every language
    'ёйцукенгшщзхъфывапролджэячсмитьбю', // the Russian keyboard's letter keys, for access keys by key
]);

function files(folder) {
    const found = [];
    for (const name of readdirSync(folder)) {
        const path = join(folder, name);
        if (statSync(path).isDirectory()) found.push(...files(path));
        else if (/\.(cpp|h)$/.test(name)) found.push(path);
    }
    return found;
}

// The string literals of a C++ source, comments and character literals skipped.
function literals(text) {
    const found = [];
    let i = 0;
    let line = 1;
    while (i < text.length) {
        const c = text[i];
        if (c === '\n') { line++; i++; continue; }
        if (text.startsWith('//', i)) { i = text.indexOf('\n', i); if (i < 0) break; continue; }
        if (text.startsWith('/*', i)) {
            const end = text.indexOf('*/', i + 2);
            line += (text.slice(i, end).match(/\n/g) || []).length;
            i = end + 2;
            continue;
        }
        const raw = /^(?:u8|u|U|L)?R"([^(\s]*)\(/.exec(text.slice(i, i + 24));
        if (raw && (i === 0 || !/\w/.test(text[i - 1]))) {
            const close = ')' + raw[1] + '"';
            const start = i + raw[0].length;
            const end = text.indexOf(close, start);
            found.push({ line, value: text.slice(start, end) });
            line += (text.slice(i, end).match(/\n/g) || []).length;
            i = end + close.length;
            continue;
        }
        if (c === '"' || (c === "'" && !/[0-9a-fA-F]/.test(text[i - 1] || ''))) {
            let j = i + 1;
            while (j < text.length && text[j] !== c) j += text[j] === '\\' ? 2 : 1;
            if (c === '"') found.push({ line, value: text.slice(i + 1, j) });
            i = j + 1;
            continue;
        }
        i++;
    }
    return found;
}

const cyrillic = /[\u0400-\u04FF]/;
const englishWords = /^[A-Za-z][a-z']*(?: [A-Za-z][A-Za-z']*)+/;
const stray = [];
for (const path of files(join(root, 'src'))) {
    const name = relative(root, path).split('\\').join('/');
    if (tables.has(name) || tableFolders.some((folder) => name.startsWith(folder))) continue;
    const checkEnglish = wordFolders.some((folder) => name.startsWith(folder));
    for (const { line, value } of literals(readFileSync(path, 'utf8'))) {
        if (notWords.has(value)) continue;
        if (cyrillic.test(value) || (checkEnglish && englishWords.test(value))) {
            stray.push(`${name}:${line}: "${value}"`);
        }
    }
}
if (stray.length > 0) {
    console.error('User-visible strings outside the word tables (src/commands/Words.cpp):');
    for (const line of stray) console.error('  ' + line);
    process.exit(1);
}
console.log('No user-visible string outside the word tables');
