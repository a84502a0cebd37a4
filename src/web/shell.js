// Orbelin in the browser: the editor, the findings, the preview and the downloads around the
// command line's own code (the module). Every file is made by orbelin-convert's code on the module's
// in-memory file system; this script only moves bytes and shows what it said.
'use strict';

(function () {
  var folder = '/quiz'; // the question file and its pictures
  var codesFolder = '/codes';
  var store = 'orbelin.editor';
  var $ = function (id) { return document.getElementById(id); };
  var text = $('text');
  var fileName = $('fileName');
  var mod = null;
  var words = {};
  var language = 'en';
  // The question file as loaded: its bytes stand while the text is unchanged, so a file is
  // converted exactly as it is on disk; its form (encoding, line end) when the text is edited.
  var loaded = { text: null, bytes: null, encoding: 0, lineEnd: 0 };
  var handle = null; // where Save writes, when the browser lets a page write a file
  var pictures = []; // names beside the question file
  var updates = 0;
  var pending = null;
  var previewUrl = null;

  function saved() {
    try { return JSON.parse(localStorage.getItem(store) || 'null') || {}; } catch (e) { return {}; }
  }
  function keep() {
    try {
      localStorage.setItem(store, JSON.stringify({
        name: fileName.value, text: text.value, modern: $('modern').checked, shuffle: $('shuffle').checked,
        shuffleQuestions: $('shuffleQuestions').checked,
        language: language, encoding: loaded.encoding, lineEnd: loaded.lineEnd,
        original: loaded.text === text.value && loaded.bytes ? base64(loaded.bytes) : null,
      }));
    } catch (e) {
      // Storage refused or full: the text lasts as long as the page.
    }
  }
  function base64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function unbase64(s) {
    var b = atob(s);
    var bytes = new Uint8Array(b.length);
    for (var i = 0; i < b.length; i++) bytes[i] = b.charCodeAt(i);
    return bytes;
  }

  // --- The module's calls ---------------------------------------------------------------------

  function call(name, types, args) {
    return mod.ccall(name, 'string', types, args);
  }
  function withText(s, use) {
    var size = mod.lengthBytesUTF8(s) + 1;
    var at = mod._malloc(size);
    try {
      mod.stringToUTF8(s, at, size);
      return use(at);
    } finally {
      mod._free(at);
    }
  }
  function run(args) {
    return JSON.parse(call('orbelin_run', ['string', 'number'], [args.join('\n'), language === 'ru' ? 0 : 1]));
  }
  function paneOf(bytes) {
    var at = mod._malloc(bytes.length || 1);
    try {
      mod.HEAPU8.set(bytes, at);
      return JSON.parse(call('orbelin_pane', ['number', 'number'], [at, bytes.length]));
    } finally {
      mod._free(at);
    }
  }
  // The bytes of the editor's text, as the window saves its pane; throws the window's message.
  function fileBytes() {
    if (loaded.bytes && loaded.text === text.value) return loaded.bytes;
    var answer = withText(text.value.replace(/\r?\n/g, '\r\n'), function (at) {
      return JSON.parse(mod.ccall('orbelin_file_bytes', 'string', ['number', 'number', 'number', 'string'],
                                  [at, loaded.encoding, loaded.lineEnd, fileName.value]));
    });
    if (answer.error) throw new Error(answer.error);
    return mod.HEAPU8.slice(mod._orbelin_bytes(), mod._orbelin_bytes() + answer.size);
  }

  // --- Files on the module's file system ------------------------------------------------------

  function safeName(name, fallback) {
    name = String(name || '').split(/[\\/]/).pop();
    return name && name !== '.' && name !== '..' ? name : fallback;
  }
  function questionPath() {
    return folder + '/' + safeName(fileName.value, 'test.txt');
  }
  function ensureFolder(path) {
    var parts = path.split('/').filter(Boolean);
    var at = '';
    for (var i = 0; i < parts.length - 1; i++) {
      at += '/' + parts[i];
      try { mod.FS.mkdir(at); } catch (e) { /* already there */ }
    }
  }
  // Removes what earlier runs wrote beside the question file, so that each run's files are its own.
  function clearOutputs() {
    outputFiles().forEach(function (name) { mod.FS.unlink(folder + '/' + name); });
  }
  function writeQuestionFile() {
    clearOutputs();
    mod.FS.readdir(folder).forEach(function (name) {
      var path = folder + '/' + name;
      if (name !== '.' && name !== '..' && pictures.indexOf(name) < 0 && !mod.FS.isDir(mod.FS.stat(path).mode)) {
        mod.FS.unlink(path); // an earlier name of the question file
      }
    });
    var path = questionPath();
    mod.FS.writeFile(path, fileBytes());
    return path;
  }
  function outputFiles() {
    var question = safeName(fileName.value, 'test.txt');
    return mod.FS.readdir(folder).filter(function (name) {
      var path = folder + '/' + name;
      return name !== '.' && name !== '..' && name !== question && pictures.indexOf(name) < 0 &&
             !mod.FS.isDir(mod.FS.stat(path).mode);
    });
  }
  // A picture beside the question file, by its path there; the promise settles as keepPicture's
  // does, on whether the browser keeps it for the next opening too.
  function addPicture(relative, bytes) {
    var parts = relative.split('/').filter(function (p) { return p && p !== '.' && p !== '..'; });
    if (parts.length === 0) return Promise.resolve('kept'); // nothing to keep
    placePicture(parts.join('/'), bytes);
    return keepPicture(parts.join('/'), bytes);
  }
  function placePicture(relative, bytes) {
    var path = folder + '/' + relative;
    ensureFolder(path);
    mod.FS.writeFile(path, bytes);
    var top = relative.split('/')[0];
    if (pictures.indexOf(top) < 0) pictures.push(top);
    showPictures();
  }
  function showPictures() {
    $('pictureList').textContent = pictures.length ? words.picturesHeld.replace('{}', pictures.join(', ')) : '';
    $('forgetPictures').hidden = pictures.length === 0;
  }
  function removeTree(path) {
    if (mod.FS.isDir(mod.FS.stat(path).mode)) {
      mod.FS.readdir(path).forEach(function (name) {
        if (name !== '.' && name !== '..') removeTree(path + '/' + name);
      });
      mod.FS.rmdir(path);
    } else {
      mod.FS.unlink(path);
    }
  }
  function forgetPictures() {
    pictures.forEach(function (name) { removeTree(folder + '/' + name); });
    pictures = [];
    $('pictureNotice').textContent = '';
    showPictures();
    changed();
    forgetKept().then(function () {
      document.body.dataset.forgotten = String(Number(document.body.dataset.forgotten || 0) + 1);
    });
  }

  // --- Pictures kept across a reload ----------------------------------------------------------
  // The pictures go into the browser's IndexedDB as well, by their paths beside the question file,
  // up to a bound that leaves the browser's storage to other pages too; a reload puts them back.
  var keptBound = 32 * 1024 * 1024;
  var kept = { db: null, sizes: {}, total: 0 };

  function openKept() {
    return new Promise(function (resolve) {
      var request;
      try {
        request = indexedDB.open('orbelin', 1);
      } catch (e) {
        resolve(null); // no IndexedDB here (a page from disk in some browsers, a private window)
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore('pictures'); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(null); };
    });
  }
  function restorePictures(db) {
    kept.db = db;
    if (!db) return Promise.resolve();
    return new Promise(function (resolve) {
      var request = db.transaction('pictures').objectStore('pictures').openCursor();
      request.onsuccess = function () {
        var cursor = request.result;
        if (!cursor) {
          resolve();
          return;
        }
        var bytes = new Uint8Array(cursor.value);
        kept.sizes[cursor.key] = bytes.length;
        kept.total += bytes.length;
        placePicture(cursor.key, bytes);
        cursor.continue();
      };
      request.onerror = function () { resolve(); };
    });
  }
  // Settles to 'kept', 'over' (the bound would be passed) or 'refused' (no storage, or it is full).
  function keepPicture(path, bytes) {
    var before = kept.sizes[path] || 0;
    if (!kept.db) return Promise.resolve('refused');
    if (kept.total - before + bytes.length > keptBound) {
      dropKept(path); // an earlier picture of that path must not come back in its place
      return Promise.resolve('over');
    }
    return new Promise(function (resolve) {
      var settled = function (answer) {
        if (answer === 'kept') {
          kept.total += bytes.length - before;
          kept.sizes[path] = bytes.length;
        } else {
          dropKept(path);
        }
        resolve(answer);
      };
      try {
        var transaction = kept.db.transaction('pictures', 'readwrite');
        transaction.oncomplete = function () { settled('kept'); };
        transaction.onabort = function () { settled('refused'); }; // a full storage aborts it
        transaction.objectStore('pictures').put(bytes, path);
      } catch (e) {
        settled('refused');
      }
    });
  }
  function dropKept(path) {
    if (!(path in kept.sizes)) return;
    kept.total -= kept.sizes[path];
    delete kept.sizes[path];
    try { kept.db.transaction('pictures', 'readwrite').objectStore('pictures').delete(path); } catch (e) { /* gone */ }
  }
  function forgetKept() {
    kept.sizes = {};
    kept.total = 0;
    return new Promise(function (resolve) {
      try {
        var transaction = kept.db.transaction('pictures', 'readwrite');
        transaction.oncomplete = transaction.onabort = function () { resolve(); };
        transaction.objectStore('pictures').clear();
      } catch (e) {
        resolve(); // nothing kept
      }
    });
  }
  // What was not kept of the pictures just taken, said beside their list until the next ones.
  function sayNotKept(answers) {
    var over = answers.filter(function (a) { return a.answer === 'over'; }).map(function (a) { return a.path; });
    var refused = answers.filter(function (a) { return a.answer === 'refused'; }).map(function (a) { return a.path; });
    var lines = [];
    if (over.length) lines.push(words.picturesOverBound.replace('{}', keptBound / 1024 / 1024).replace('{}', over.join(', ')));
    if (refused.length) lines.push(words.picturesStorageFull.replace('{}', refused.join(', ')));
    $('pictureNotice').textContent = lines.join(' ');
  }

  // --- What the command line says -------------------------------------------------------------

  function styleArgs() {
    if (!$('modern').checked) return [];
    return ['--page', 'modern'].concat($('shuffle').checked ? ['--shuffle'] : [],
                                       $('shuffleQuestions').checked ? ['--shuffle-questions'] : []);
  }
  // What the findings list shows, so that the same findings of the same text are not drawn again:
  // drawing lays out the editor anew, which takes a while for a long file.
  var shown = { output: null, edits: -1 };
  var edits = 0;
  function showFindings(output, path) {
    if (shown.output === output && shown.edits === edits) return;
    shown = { output: output, edits: edits };
    var list = $('findings');
    var marks = {};
    list.textContent = '';
    var prefix = path + ':';
    output.split('\n').forEach(function (line) {
      if (!line.startsWith(prefix)) return;
      var rest = line.slice(prefix.length);
      var match = /^(\d+): (\S+): /.exec(rest);
      var item = document.createElement('li');
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = rest;
      if (match) {
        var number = Number(match[1]);
        var kind = match[2].replace(/:$/, '');
        item.className = kind;
        marks[number] = marks[number] === 'error' ? 'error' : kind;
        button.addEventListener('click', function () { goToLine(number); });
      }
      item.appendChild(button);
      list.appendChild(item);
    });
    if (!list.firstChild) {
      var none = document.createElement('li');
      none.textContent = words.noFindings;
      list.appendChild(none);
    }
    drawGutter(marks);
  }
  // The gutter numbers the lines in view only, with the findings' marks: a long file keeps typing fast.
  var gutterMarks = {};
  var lineCount = 1;
  function drawGutter(marks) {
    gutterMarks = marks;
    lineCount = 1;
    var value = text.value; // each read of the property copies the whole text
    for (var at = value.indexOf('\n'); at >= 0; at = value.indexOf('\n', at + 1)) lineCount++;
    scrollGutter();
  }
  function scrollGutter() {
    var gutter = $('gutter');
    var first = Math.floor(text.scrollTop / 20);
    var last = Math.min(lineCount, first + Math.ceil(text.clientHeight / 20) + 1);
    var html = [];
    for (var i = first + 1; i <= last; i++) {
      html.push(gutterMarks[i] ? '<span class="' + gutterMarks[i] + '">' + i + '</span>' : String(i));
    }
    gutter.innerHTML = html.join('\n');
    gutter.style.paddingTop = 'calc(.5rem - ' + (text.scrollTop % 20) + 'px)';
  }
  function goToLine(number) {
    var lines = text.value.split('\n');
    var at = 0;
    for (var i = 0; i < number - 1 && i < lines.length; i++) at += lines[i].length + 1;
    text.focus();
    text.setSelectionRange(at, at + (lines[number - 1] || '').length);
    text.scrollTop = Math.max(0, (number - 3) * 20);
  }
  // What a run said beyond the findings listed already.
  function unlisted(output, path) {
    return output.split('\n').filter(function (line) { return line && !/^\d+: /.test(line.slice(path.length + 1)); })
      .join('\n');
  }
  function say(message) {
    $('status').textContent = message;
  }

  // The findings and the preview of the text as it stands.
  function update() {
    pending = null;
    var path;
    try {
      path = writeQuestionFile();
    } catch (e) {
      say(e.message);
      finished();
      return;
    }
    var check = run(['--check'].concat(styleArgs(), [path]));
    showFindings(check.out + check.err, path);
    clearOutputs();
    var made = run(styleArgs().concat([path]));
    if (made.status === 0 || outputFiles().length > 0) {
      var page = outputFiles()[0];
      if (page) showPreview(mod.FS.readFile(folder + '/' + page));
    }
    say(unlisted(made.err, path));
    finished();
  }
  function finished() {
    updates++;
    // When the page was first ready, for the benchmark: from the start of its loading.
    if (updates === 1) document.body.dataset.firstReadyMs = String(Math.round(performance.now()));
    document.body.dataset.updates = String(updates);
    document.body.dataset.state = 'ready';
  }
  function showPreview(bytes) {
    if (previewUrl) URL.revokeObjectURL(previewUrl);
    previewUrl = URL.createObjectURL(new Blob([bytes], { type: 'text/html' }));
    $('frame').src = previewUrl;
  }
  function changed() {
    edits++;
    keep();
    if (pending) clearTimeout(pending);
    document.body.dataset.state = 'busy';
    // Typing goes on at once; the conversion follows when the teacher pauses.
    pending = setTimeout(update, 250);
  }

  // --- Loading and saving the question file ---------------------------------------------------

  function load(name, bytes) {
    var pane = paneOf(bytes);
    fileName.value = safeName(name, 'test.txt');
    text.value = pane.text.replace(/\r\n/g, '\n');
    text.readOnly = pane.notWhole !== 0;
    loaded = { text: text.value, bytes: bytes, encoding: pane.encoding, lineEnd: pane.lineEnd };
    document.body.dataset.loads = String(Number(document.body.dataset.loads || 0) + 1);
    changed();
  }
  function loadFile(file) {
    return file.arrayBuffer().then(function (buffer) { load(file.name, new Uint8Array(buffer)); });
  }
  function fileLink(name, bytes, type) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
    link.download = name;
    link.textContent = name;
    link.dataset.file = name;
    return link;
  }
  function download(name, bytes, type) {
    var link = fileLink(name, bytes, type);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }
  function openFile() {
    if (window.showOpenFilePicker) {
      window.showOpenFilePicker({ types: [{ accept: { 'text/plain': ['.txt'] } }] }).then(function (handles) {
        handle = handles[0];
        return handle.getFile().then(loadFile);
      }).catch(function () { /* the teacher changed their mind */ });
    } else {
      $('openInput').click();
    }
  }
  function saveFile() {
    var bytes;
    try {
      bytes = fileBytes();
    } catch (e) {
      say(e.message);
      return;
    }
    var write = function (h) {
      return h.createWritable().then(function (w) { return w.write(bytes).then(function () { return w.close(); }); });
    };
    if (handle && handle.createWritable) {
      write(handle).catch(function (e) { say(e.message); });
    } else if (window.showSaveFilePicker) {
      window.showSaveFilePicker({ suggestedName: fileName.value }).then(function (h) {
        handle = h;
        return write(h);
      }).catch(function () { /* cancelled */ });
    } else {
      download(safeName(fileName.value, 'test.txt'), bytes, 'text/plain');
    }
  }

  // --- Downloads ------------------------------------------------------------------------------

  var outputArgs = {
    page: function () { return styleArgs(); },
    gift: function () { return ['--to', 'gift']; },
    moodle: function () { return ['--to', 'moodle']; },
    qti: function () { return ['--to', 'qti']; },
    scorm: function () { return ['--to', 'scorm']; },
  };
  // The preview catches up first, so that the export's findings are the last shown.
  function flush() {
    if (!pending) return;
    clearTimeout(pending);
    update();
  }
  // The question file as the editor holds it, for a command the teacher pressed; null when it
  // cannot be written (the reason is said).
  function questionFileForCommand() {
    flush();
    try {
      return writeQuestionFile();
    } catch (e) {
      say(e.message);
      return null;
    }
  }
  // The files of the last run offered as links in `list`, the earlier links let go.
  function offerFiles(list, names, label) {
    list.querySelectorAll('a').forEach(function (a) { URL.revokeObjectURL(a.href); });
    list.textContent = '';
    return names.map(function (name) {
      var link = fileLink(name, mod.FS.readFile(folder + '/' + name));
      if (label) link.textContent = label + ' ' + name;
      list.appendChild(link);
      return link;
    });
  }
  function make(kind) {
    var path = questionFileForCommand();
    if (path === null) return;
    var args = outputArgs[kind]();
    var check = run(['--check'].concat(args, [path]));
    showFindings(check.out + check.err, path);
    clearOutputs();
    var made = run(args.concat([path]));
    say(unlisted(made.err, path));
    var files = outputFiles();
    // Each file is downloaded at once, and stays offered below the buttons until the next one.
    offerFiles($('madeFiles'), files).forEach(function (link) {
      var now = document.createElement('a');
      now.href = link.href;
      now.download = link.download;
      document.body.appendChild(now);
      now.click();
      now.remove();
    });
    document.body.dataset.files = String(files.length);
    document.body.dataset.made = String(Number(document.body.dataset.made || 0) + 1);
  }

  function markCodes(name, bytes) {
    var path = questionFileForCommand();
    if (path === null) return;
    try { mod.FS.mkdir(codesFolder); } catch (e) { /* there */ }
    var codes = codesFolder + '/' + safeName(name, 'codes.txt');
    mod.FS.writeFile(codes, bytes);
    var marked = run(['--results', path, codes]);
    mod.FS.unlink(codes);
    var table = $('classTable');
    table.hidden = !marked.out;
    table.textContent = marked.out.split(folder + '/').join(''); // the files it names are offered below
    var problems = $('codeProblems');
    problems.textContent = '';
    marked.err.split('\n').filter(Boolean).forEach(function (line) {
      var item = document.createElement('li');
      item.textContent = line.startsWith(codesFolder + '/') ? line.slice(codesFolder.length + 1) : line;
      problems.appendChild(item);
    });
    offerFiles($('resultFiles'), outputFiles(), words.download);
    document.body.dataset.marked = String(Number(document.body.dataset.marked || 0) + 1);
  }

  // --- Dropped files and folders --------------------------------------------------------------

  function entryFiles(entry, prefix) {
    return new Promise(function (resolve) {
      if (entry.isFile) {
        entry.file(function (file) { resolve([{ path: prefix + file.name, file: file }]); }, function () { resolve([]); });
        return;
      }
      var reader = entry.createReader();
      var all = [];
      var next = function () {
        reader.readEntries(function (entries) {
          if (entries.length === 0) {
            Promise.all(all).then(function (lists) { resolve([].concat.apply([], lists)); });
            return;
          }
          entries.forEach(function (e) { all.push(entryFiles(e, prefix + entry.name + '/')); });
          next();
        }, function () { resolve([]); });
      };
      next();
    });
  }
  function takeFiles(list) {
    // A top-level .txt file is the question file; everything else goes beside it.
    var work = Promise.resolve();
    var answers = [];
    list.forEach(function (item) {
      work = work.then(function () {
        if (item.path.indexOf('/') < 0 && /\.txt$/i.test(item.path)) return loadFile(item.file);
        return item.file.arrayBuffer().then(function (b) {
          return addPicture(item.path, new Uint8Array(b)).then(function (answer) {
            answers.push({ path: item.path.replace(/^\.\//, ''), answer: answer });
          });
        });
      });
    });
    return work.then(function () {
      if (answers.length) sayNotKept(answers);
      document.body.dataset.taken = String(Number(document.body.dataset.taken || 0) + 1);
      changed();
    });
  }
  function dropped(event) {
    event.preventDefault();
    document.body.classList.remove('dragging');
    var items = event.dataTransfer.items;
    var entries = [];
    for (var i = 0; items && i < items.length; i++) {
      var entry = items[i].webkitGetAsEntry && items[i].webkitGetAsEntry();
      if (entry) entries.push(entryFiles(entry, ''));
    }
    if (entries.length === 0) {
      takeFiles(Array.prototype.map.call(event.dataTransfer.files, function (f) { return { path: f.name, file: f }; }));
      return;
    }
    Promise.all(entries).then(function (lists) { takeFiles([].concat.apply([], lists)); });
  }

  // --- Words and language ---------------------------------------------------------------------

  function chooseLanguage(code) {
    language = code === 'ru' ? 'ru' : 'en';
    words = JSON.parse(call('orbelin_words', ['number'], [language === 'ru' ? 0 : 1]));
    var plain = function (s) { return s.replace(/&(.)/, '$1'); };
    document.documentElement.lang = language;
    document.title = words.pageTitle;
    document.querySelectorAll('[data-word]').forEach(function (el) { el.textContent = plain(words[el.dataset.word]); });
    document.querySelectorAll('[data-words-label]').forEach(function (el) {
      el.setAttribute('aria-label', plain(words[el.dataset.wordsLabel]));
    });
    document.querySelectorAll('[data-words-title]').forEach(function (el) { el.title = plain(words[el.dataset.wordsTitle]); });
    $('language').value = language;
    if (pictures.length) showPictures();
  }
  function browserLanguage() {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    return /^ru\b/i.test(list[0] || '') ? 'ru' : 'en';
  }
  function notice(message) {
    $('noticeText').textContent = message.replace(/\r\n/g, '\n');
    $('notice').showModal();
  }

  // --- Start ----------------------------------------------------------------------------------

  function wire() {
    $('open').addEventListener('click', openFile);
    $('openInput').addEventListener('change', function (e) { if (e.target.files[0]) loadFile(e.target.files[0]); e.target.value = ''; });
    $('save').addEventListener('click', saveFile);
    $('pictures').addEventListener('click', function () { $('picturesInput').click(); });
    $('pictureFolder').addEventListener('click', function () { $('folderInput').click(); });
    $('forgetPictures').addEventListener('click', forgetPictures);
    // Pictures chosen one by one keep their names. A folder chosen goes beside the question file
    // under its own name, unless it is the question file's own folder: then its contents do.
    var picked = function (e) {
      var chosen = Array.prototype.map.call(e.target.files, function (f) {
        return { path: f.webkitRelativePath || f.name, file: f };
      });
      var own = chosen.some(function (item) {
        var parts = item.path.split('/');
        return parts.length === 2 && parts[1] === fileName.value;
      });
      var items = [];
      chosen.forEach(function (item) {
        var path = own ? item.path.split('/').slice(1).join('/') : item.path;
        if (path === fileName.value) return;
        items.push({ path: './' + path, file: item.file });
      });
      e.target.value = '';
      takeFiles(items);
    };
    $('picturesInput').addEventListener('change', picked);
    $('folderInput').addEventListener('change', picked);
    $('sample').addEventListener('change', function (e) {
      var sample = samples.filter(function (s) { return s.name === e.target.value; })[0];
      if (sample) { handle = null; load(sample.name, unbase64(sample.bytes)); }
      e.target.value = '';
    });
    $('modern').addEventListener('change', function () {
      $('shuffle').disabled = $('shuffleQuestions').disabled = !$('modern').checked;
      changed();
    });
    $('shuffle').addEventListener('change', changed);
    $('shuffleQuestions').addEventListener('change', changed);
    $('language').addEventListener('change', function (e) { chooseLanguage(e.target.value); changed(); });
    $('help').addEventListener('click', function () { notice(call('orbelin_help', [], [])); });
    $('licence').addEventListener('click', function () { notice(call('orbelin_licence', [], [])); });
    fileName.addEventListener('change', changed);
    text.addEventListener('input', changed);
    text.addEventListener('scroll', scrollGutter);
    document.querySelectorAll('[data-output]').forEach(function (button) {
      button.addEventListener('click', function () { make(button.dataset.output); });
    });
    $('mark').addEventListener('click', function () { markCodes('codes.txt', new TextEncoder().encode($('codes').value)); });
    $('codesFile').addEventListener('click', function () { $('codesInput').click(); });
    $('codesInput').addEventListener('change', function (e) {
      var file = e.target.files[0];
      if (file) file.arrayBuffer().then(function (b) { markCodes(file.name, new Uint8Array(b)); });
      e.target.value = '';
    });
    document.addEventListener('dragover', function (e) { e.preventDefault(); document.body.classList.add('dragging'); });
    document.addEventListener('dragleave', function () { document.body.classList.remove('dragging'); });
    document.addEventListener('drop', dropped);
  }

  var samples = JSON.parse($('samples').textContent);
  samples.forEach(function (s) {
    var option = document.createElement('option');
    option.value = s.name;
    option.textContent = s.name;
    $('sample').appendChild(option);
  });

  // Installable when served: a page from disk can have neither a manifest nor a service worker.
  if (location.protocol === 'https:' || location.protocol === 'http:') {
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').then(function () {
        return navigator.serviceWorker.ready;
      }).then(function () {
        document.body.dataset.offline = 'ready';
      }).catch(function () { /* served without one: the page works all the same */ });
    }
  }

  // The in-memory file system grows a file of over 1 MiB by an eighth at a time, copying it each
  // time: a page of a few MiB written in 64 KiB pieces is copied dozens of times. Doubling copies it
  // a few times, at the cost of at most twice its size while it is written.
  function growFilesByDoubling(memfs) {
    memfs.expandFileStorage = function (node, wanted) {
      var capacity = node.contents ? node.contents.length : 0;
      if (capacity >= wanted) return;
      var contents = new Uint8Array(Math.max(wanted, capacity * 2, 256));
      if (node.usedBytes > 0) contents.set(node.contents.subarray(0, node.usedBytes), 0);
      node.contents = contents;
    };
  }

  // The module's WebAssembly, carried in the page compressed, for its loader.
  function moduleBinary() {
    return orbelinInflate(unbase64($('wasm').textContent));
  }

  moduleBinary().then(function (binary) {
    return createOrbelin({ wasmBinary: binary });
  }).then(function (module) {
    mod = module;
    growFilesByDoubling(mod.FS.filesystems.MEMFS);
    mod.FS.mkdir(folder);
    var state = saved();
    chooseLanguage(state.language || browserLanguage());
    wire();
    $('modern').checked = !!state.modern;
    $('shuffle').checked = !!state.shuffle;
    $('shuffleQuestions').checked = !!state.shuffleQuestions;
    $('shuffle').disabled = $('shuffleQuestions').disabled = !$('modern').checked;
    if (state.name) fileName.value = safeName(state.name, 'test.txt');
    if (typeof state.text === 'string') {
      text.value = state.text;
      loaded = { text: state.original ? state.text : null, bytes: state.original ? unbase64(state.original) : null,
                 encoding: state.encoding || 0, lineEnd: state.lineEnd || 0 };
    }
    return openKept().then(restorePictures).then(update);
  });
})();
