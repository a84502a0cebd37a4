// Fails when an arrow between the layers points the wrong way, read from the sources' #include
// lines and the CMake files' link lines:
//  - an output (src/convert/output/) includes the checker (src/convert/check/): which findings
//    concern an output is the driver's table;
//  - the reader (src/convert/read/) or the text layer includes what is above it, or the class's
//    results (src/convert/results/) include the outputs' own headers;
//  - the conversion includes the windows' layers;
//  - the command line (orbelin-convert) links the window commands (orbelin_commands), or its
//    sources include a header of src/commands/ that is not the words library's.
//   node arrows.mjs SOURCE_ROOT
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { basename, join, relative } from 'node:path';

const root = process.argv[2];
const faults = [];

function files(folder, pattern) {
    const found = [];
    for (const name of readdirSync(folder)) {
        const path = join(folder, name);
        if (statSync(path).isDirectory()) found.push(...files(path, pattern));
        else if (pattern.test(name)) found.push(path);
    }
    return found;
}

function includes(path) {
    return [...readFileSync(path, 'utf8').matchAll(/^\s*#\s*include\s*"([^"]+)"/gm)].map((m) => m[1]);
}

// Folder (under src/) -> include prefixes its files must not use.
const forbidden = [
    ['convert/output/', ['convert/check/', 'commands/', 'ui/', 'win32/', 'app/']],
    ['convert/results/', ['convert/output/', 'convert/check/', 'commands/', 'ui/', 'win32/', 'app/']],
    ['convert/read/', ['convert/output/', 'convert/check/', 'convert/results/', 'convert/Conversion.h', 'commands/']],
    ['convert/text/', ['convert/read/', 'convert/output/', 'convert/check/', 'convert/results/', 'commands/']],
    ['convert/files/', ['convert/read/', 'convert/output/', 'convert/check/', 'convert/results/', 'commands/']],
    ['convert/check/', ['convert/output/', 'convert/results/', 'commands/']],
    ['convert/', ['commands/', 'ui/', 'win32/', 'app/']],
];
const src = join(root, 'src');
for (const path of files(join(src, 'convert'), /\.(cpp|h)$/)) {
    const place = relative(src, path);
    const rule = forbidden.find(([folder]) => place.startsWith(folder));
    for (const included of includes(path)) {
        const wrong = rule[1].find((prefix) => included.startsWith(prefix));
        if (wrong) faults.push(`${place}: includes ${included} (${rule[0]} must not include ${wrong})`);
    }
}

// The link lines of every target, from the CMake files under src/.
const links = new Map();
const sources = new Map();
for (const path of files(src, /^CMakeLists\.txt$/)) {
    const text = readFileSync(path, 'utf8').replace(/#.*$/gm, '');
    for (const m of text.matchAll(/target_link_libraries\(\s*([\w-]+)([^)]*)\)/g)) {
        const named = m[2].split(/\s+/).filter((word) => word && !/^(PUBLIC|PRIVATE|INTERFACE)$/.test(word));
        links.set(m[1], [...(links.get(m[1]) || []), ...named]);
    }
    for (const m of text.matchAll(/add_library\(\s*([\w-]+)\s+STATIC([^)]*)\)/g)) {
        const folder = relative(src, join(path, '..'));
        sources.set(m[1], m[2].split(/\s+/).filter((word) => /\.cpp$/.test(word)).map((f) => join(folder, f)));
    }
}
function linked(target, seen = new Set()) {
    for (const next of links.get(target) || []) {
        if (!seen.has(next)) {
            seen.add(next);
            linked(next, seen);
        }
    }
    return seen;
}
if (!links.has('orbelin-convert')) faults.push('src/app/CMakeLists.txt: no link line for orbelin-convert found');
const cli = linked('orbelin-convert');
if (cli.has('orbelin_commands')) {
    faults.push('orbelin-convert links orbelin_commands, the window commands: give the command line its words alone');
}
// What the command line may include of src/commands/: the headers of the libraries it links.
const allowed = new Set();
for (const target of cli) {
    for (const source of sources.get(target) || []) allowed.add(source.replace(/\.cpp$/, '.h'));
}
const appSources = new Set(['convert_main.cpp', 'CommandLine.cpp', ...(sources.get('orbelin_cli') || []).map((f) => basename(f))]);
for (const path of files(join(src, 'app'), /\.(cpp|h)$/)) {
    if (!appSources.has(basename(path)) && !appSources.has(basename(path).replace(/\.h$/, '.cpp')) && basename(path) !== 'Console.h') continue;
    for (const included of includes(path)) {
        if (included.startsWith('commands/') && !allowed.has(included)) {
            faults.push(`${relative(src, path)}: includes ${included}, which belongs to the window commands`);
        }
    }
}

if (faults.length > 0) {
    console.error('Arrows the wrong way:');
    for (const fault of faults) console.error(`  ${fault}`);
    process.exit(1);
}
console.log(`arrows one way: ${cli.size} libraries under orbelin-convert, none of them the window commands`);
