// The page's script: the window's commands over the core's entry points
// (src/web/page_exports.cpp). It runs after emscripten's own script, in the
// same scope, so the entry points are the functions named _vintrel_*.
'use strict';

const ROW_HEIGHT = 18;
// Rows drawn beyond the visible ones, so a short scroll shows no gap.
const EXTRA_ROWS = 8;
const KIND_COLUMN = 0;
const PARMS_COLUMN = 3;

function $(id) { return document.getElementById(id); }

// ---- Texts across the boundary: cells are one byte a character (Latin-1),
// file names UTF-8.

function decodeLatin1(pointer, size) {
  return latin1Text(HEAPU8.subarray(pointer, pointer + size));
}

function latin1Text(bytes) {
  let text = '';
  const chunk = 8192;
  for (let at = 0; at < bytes.length; at += chunk)
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + chunk));
  return text;
}

function encodeLatin1(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i)
    bytes[i] = text.charCodeAt(i);
  return bytes;
}

function hasSingleByteForm(text) {
  return !/[^\u0000-\u00ff]/.test(text);
}

// Runs `call` with a size_t slot for the answer's length; decodes the answer.
function answerText(call, decode) {
  const slot = _malloc(4);
  try {
    const pointer = call(slot);
    const size = HEAPU32[slot >> 2];
    return decode === 'utf8' ? new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + size))
                            : decodeLatin1(pointer, size);
  } finally {
    _free(slot);
  }
}

// Copies bytes into the module's memory for the length of `use`.
function withBytes(bytes, use) {
  const pointer = _malloc(Math.max(bytes.length, 1));
  HEAPU8.set(bytes, pointer);
  try {
    return use(pointer, bytes.length);
  } finally {
    _free(pointer);
  }
}

function withUtf8(text, use) {
  return withBytes(new TextEncoder().encode(text + '\0'), use);
}

const core = {
  rows: () => _vintrel_rows(),
  cell: (col, row) => answerText(slot => _vintrel_cell(col, row, slot)),
  setCell: (col, row, text) => withBytes(encodeLatin1(text), (p, n) => _vintrel_set_cell(col, row, p, n)),
  setKind: (row, kind) => withBytes(encodeLatin1(kind), (p, n) => _vintrel_set_kind(row, p, n)),
  caption: () => answerText(slot => _vintrel_caption(slot), 'utf8'),
  unitName: () => answerText(slot => _vintrel_unit_name(slot), 'utf8'),
  // The unit's bytes, copied out of the module's memory.
  unit() {
    const slot = _malloc(4);
    try {
      const pointer = _vintrel_unit(slot);
      return HEAPU8.slice(pointer, pointer + HEAPU32[slot >> 2]);
    } finally {
      _free(slot);
    }
  },
  failure: () => answerText(slot => _vintrel_failure(slot)),
  notices() {
    const texts = [];
    for (let i = 0; i < _vintrel_notice_count(); ++i)
      texts.push(answerText(slot => _vintrel_notice(i, slot)));
    return texts;
  },
  // Each command returns true, or throws the core's message.
  check(ok) {
    if (!ok)
      throw new Error(core.failure());
    return true;
  },
  open: (name, bytes) => withUtf8(name, n => withBytes(bytes, (p, size) => core.check(_vintrel_open(n, p, size)))),
  read: (name, bytes) => withUtf8(name, n => withBytes(bytes, (p, size) => core.check(_vintrel_read(n, p, size)))),
  build: options => core.check(_vintrel_build(options.external, options.index, options.stdcall, options.fpc)),
};

// ---- The message boxes: one at a time, each waits for its OK.

const boxes = [];

function showBox(caption, text) {
  return new Promise(resolve => {
    boxes.push({ caption, text, resolve });
    if (boxes.length === 1)
      showNextBox();
  });
}

function showNextBox() {
  const box = boxes[0];
  $('message-caption').textContent = box.caption;
  $('message-text').textContent = box.text;
  $('message-box').showModal();
}

function boxClosed() {
  boxes.shift().resolve();
  if (boxes.length > 0)
    showNextBox();
  else
    grid.focus();
}

const showError = text => showBox('Vintrel', text);
const showNotice = text => showBox('Vintrel', text);

// Runs a command and shows its failure in the error box, with the full stop
// the core's messages leave to the front end.
async function runCommand(command) {
  grid.closeEditor();
  try {
    await command();
  } catch (failure) {
    await showError(String(failure.message || failure) + '.');
  }
}

// ---- Undo and redo of the table: a parameter edit, a kind and a whole Read
// are one step each; Open starts afresh.

const changes = {
  done: [],
  undone: [],
  clear() { this.done = []; this.undone = []; },
  record(list) {
    const made = list.filter(change => change.before !== change.after);
    if (made.length === 0)
      return;
    this.done.push(made);
    this.undone = [];
  },
  move(from, to, side) {
    const step = from.pop();
    if (!step)
      return;
    for (const change of step)
      core.setCell(change.col, change.row, change[side]);
    to.push(step);
    grid.reveal(Math.min(...step.map(change => change.row)));
  },
  undo() { this.move(this.done, this.undone, 'before'); },
  redo() { this.move(this.undone, this.done, 'after'); },
};

// The kind and parameter texts of every data row, to tell what a Read changed.
function userColumns() {
  const rows = core.rows();
  const texts = { kinds: new Array(rows), parms: new Array(rows) };
  for (let row = 1; row <= rows; ++row) {
    texts.kinds[row - 1] = core.cell(KIND_COLUMN, row);
    texts.parms[row - 1] = core.cell(PARMS_COLUMN, row);
  }
  return texts;
}

function changesBetween(before, after) {
  const list = [];
  for (let i = 0; i < after.kinds.length && i < before.kinds.length; ++i) {
    if (before.kinds[i] !== after.kinds[i])
      list.push({ col: KIND_COLUMN, row: i + 1, before: before.kinds[i], after: after.kinds[i] });
    if (before.parms[i] !== after.parms[i])
      list.push({ col: PARMS_COLUMN, row: i + 1, before: before.parms[i], after: after.parms[i] });
  }
  return list;
}

// ---- The table: only the rows in view are in the document, so a DLL of
// tens of thousands of names opens and scrolls as fast as a small one.

const grid = {
  element: null,
  body: null,
  space: null,
  rowCount: 0,
  current: 1,
  pool: [],
  editor: null,
  editedRow: 0,
  textBeforeEdit: '',

  init() {
    this.element = $('procs');
    this.body = $('procs-body');
    this.space = $('procs-space');
    const header = $('procs-header');
    for (let col = 0; col < 4; ++col) {
      const cell = document.createElement('div');
      cell.setAttribute('role', 'columnheader');
      cell.textContent = core.cell(col, 0);
      header.appendChild(cell);
    }
    this.body.addEventListener('scroll', () => this.draw());
    new ResizeObserver(() => this.draw()).observe(this.body);
    this.body.addEventListener('mousedown', event => this.mouseDown(event));
    this.body.addEventListener('dblclick', event => {
      if (this.rowAt(event) > 0 && event.target.dataset.col === String(PARMS_COLUMN))
        this.openEditor();
    });
    this.element.addEventListener('keydown', event => this.keyDown(event));
  },

  focus() {
    if (!$('main-panel').hidden)
      this.element.focus({ preventScroll: true });
  },

  reset() {
    this.closeEditor();
    this.rowCount = core.rows();
    this.current = 1;
    this.element.setAttribute('aria-rowcount', String(this.rowCount + 1));
    this.space.style.height = this.rowCount * ROW_HEIGHT + 'px';
    this.body.scrollTop = 0;
    this.draw();
  },

  // Redraws the rows in view from the core's table.
  draw() {
    const first = Math.max(1, Math.floor(this.body.scrollTop / ROW_HEIGHT) + 1 - EXTRA_ROWS);
    const last = Math.min(this.rowCount, Math.ceil((this.body.scrollTop + this.body.clientHeight) / ROW_HEIGHT) + EXTRA_ROWS);
    const wanted = Math.max(0, last - first + 1);
    while (this.pool.length < wanted)
      this.pool.push(this.makeRow());
    this.pool.forEach((row, i) => {
      if (i >= wanted) {
        row.hidden = true;
        return;
      }
      this.fillRow(row, first + i);
    });
    const scrollbar = this.body.offsetWidth - this.body.clientWidth;
    this.element.style.setProperty('--scrollbar', scrollbar + 'px');
  },

  makeRow() {
    const row = document.createElement('div');
    row.className = 'grid-row';
    row.setAttribute('role', 'row');
    for (let col = 0; col < 4; ++col) {
      const cell = document.createElement('div');
      cell.setAttribute('role', 'gridcell');
      cell.dataset.col = String(col);
      row.appendChild(cell);
    }
    this.space.appendChild(row);
    return row;
  },

  fillRow(row, tableRow) {
    row.hidden = false;
    row.dataset.row = String(tableRow);
    row.setAttribute('aria-rowindex', String(tableRow + 1));
    row.style.top = (tableRow - 1) * ROW_HEIGHT + 'px';
    row.classList.toggle('current', tableRow === this.current);
    for (let col = 0; col < 4; ++col) {
      const text = core.cell(col, tableRow);
      const cell = row.children[col];
      if (cell.textContent !== text)
        cell.textContent = text;
      // Text cut short shows whole in a tooltip.
      cell.title = text;
    }
    row.children[PARMS_COLUMN].setAttribute('aria-selected', String(tableRow === this.current));
  },

  rowAt(event) {
    const row = event.target.closest('.grid-row');
    return row && row.dataset.row ? Number(row.dataset.row) : 0;
  },

  // Only a row's parameter cell becomes current; a press on the kind cell
  // opens the kind menu for that row.
  mouseDown(event) {
    const row = this.rowAt(event);
    if (row === 0 || event.button !== 0 || event.target === this.editor)
      return;
    event.preventDefault();
    this.closeEditor();
    this.select(row);
    this.focus();
    if (event.target.dataset.col === String(KIND_COLUMN))
      kindMenu.open(event.clientX, event.clientY);
  },

  select(row) {
    this.current = Math.min(Math.max(row, 1), this.rowCount);
    this.reveal(this.current);
  },

  // Scrolls the row into view and draws it as current.
  reveal(row) {
    const top = (row - 1) * ROW_HEIGHT;
    if (top < this.body.scrollTop)
      this.body.scrollTop = top;
    else if (top + ROW_HEIGHT > this.body.scrollTop + this.body.clientHeight)
      this.body.scrollTop = top + ROW_HEIGHT - this.body.clientHeight;
    this.draw();
  },

  pageRows() {
    return Math.max(1, Math.floor(this.body.clientHeight / ROW_HEIGHT) - 1);
  },

  keyDown(event) {
    if (event.target === this.editor || this.rowCount === 0)
      return;
    const moves = {
      ArrowUp: () => this.current - 1,
      ArrowDown: () => this.current + 1,
      PageUp: () => this.current - this.pageRows(),
      PageDown: () => this.current + this.pageRows(),
      Home: () => (event.ctrlKey ? 1 : this.current),
      End: () => (event.ctrlKey ? this.rowCount : this.current),
    };
    if (moves[event.key]) {
      event.preventDefault();
      this.select(moves[event.key]());
    } else if (event.key === 'F2' || event.key === 'Enter') {
      event.preventDefault();
      this.openEditor();
    } else if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
      event.preventDefault();
      const cell = this.space.querySelector('.current > div');
      const place = cell ? cell.getBoundingClientRect() : this.element.getBoundingClientRect();
      kindMenu.open(place.left, place.bottom);
    } else if (event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey) {
      // Typing starts an edit that replaces the cell's text.
      event.preventDefault();
      if (hasSingleByteForm(event.key))
        this.openEditor(event.key);
    }
  },

  openEditor(typed) {
    this.closeEditor();
    if (this.rowCount === 0)
      return;
    this.reveal(this.current);
    const editor = document.createElement('input');
    editor.id = 'cell-editor';
    editor.setAttribute('aria-label', 'Parameters of ' + core.cell(1, this.current));
    editor.spellcheck = false;
    const header = $('procs-header').children;
    let left = 0;
    for (let col = 0; col < PARMS_COLUMN; ++col)
      left += header[col].offsetWidth;
    editor.style.left = left + 'px';
    editor.style.width = header[PARMS_COLUMN].offsetWidth + 'px';
    editor.style.top = (this.current - 1) * ROW_HEIGHT + 'px';
    this.editedRow = this.current;
    this.textBeforeEdit = core.cell(PARMS_COLUMN, this.current);
    editor.value = typed === undefined ? this.textBeforeEdit : typed;
    let accepted = editor.value;
    // Characters with no single-byte form are refused as they come, not lost
    // when the text is stored.
    editor.addEventListener('input', () => {
      if (!hasSingleByteForm(editor.value)) {
        const at = Math.max(0, editor.selectionStart - (editor.value.length - accepted.length));
        editor.value = accepted;
        editor.setSelectionRange(at, at);
        return;
      }
      accepted = editor.value;
      core.setCell(PARMS_COLUMN, this.editedRow, accepted);
    });
    editor.addEventListener('keydown', event => this.editorKey(event));
    editor.addEventListener('blur', () => this.closeEditor());
    this.space.appendChild(editor);
    this.editor = editor;
    if (typed !== undefined)
      core.setCell(PARMS_COLUMN, this.editedRow, typed);
    editor.focus({ preventScroll: true });
  },

  // The keys the editor handles go no further: the grid would take Enter
  // for the start of another edit.
  editorKey(event) {
    const moves = { Tab: 1, ArrowDown: 1, ArrowUp: -1 };
    if (event.key === 'Escape')
      core.setCell(PARMS_COLUMN, this.editedRow, this.textBeforeEdit);
    else if (event.key !== 'Enter' && !(event.key in moves && !event.shiftKey))
      return;
    event.preventDefault();
    event.stopPropagation();
    this.closeEditor();
    if (event.key in moves)
      this.select(this.current + moves[event.key]);
    this.focus();
  },

  // The editor's text is already in its cell; closing records the edit as
  // one step.
  closeEditor() {
    const editor = this.editor;
    if (!editor)
      return;
    this.editor = null;
    editor.remove();
    const after = core.cell(PARMS_COLUMN, this.editedRow);
    changes.record([{ col: PARMS_COLUMN, row: this.editedRow, before: this.textBeforeEdit, after }]);
    this.draw();
  },
};

// ---- The kind menu: Function, Procedure, Comment, (Ignore) for the current row.

const kindMenu = {
  element: null,

  init() {
    this.element = $('kind-menu');
    this.element.addEventListener('mousedown', event => event.preventDefault());
    this.element.addEventListener('click', event => {
      const item = event.target.closest('[role=menuitem]');
      if (item)
        this.choose(item.textContent);
    });
    this.element.addEventListener('keydown', event => this.keyDown(event));
    this.element.addEventListener('focusout', event => {
      if (!this.element.contains(event.relatedTarget))
        this.close();
    });
  },

  items() { return [...this.element.querySelectorAll('[role=menuitem]')]; },

  open(x, y) {
    this.element.hidden = false;
    const width = this.element.offsetWidth;
    const height = this.element.offsetHeight;
    this.element.style.left = Math.min(x, window.innerWidth - width) + 'px';
    this.element.style.top = Math.min(y, window.innerHeight - height) + 'px';
    this.items()[0].focus();
  },

  close() {
    if (this.element.hidden)
      return;
    this.element.hidden = true;
    grid.focus();
  },

  choose(kind) {
    const row = grid.current;
    const before = core.cell(KIND_COLUMN, row);
    core.setKind(row, kind);
    changes.record([{ col: KIND_COLUMN, row, before, after: core.cell(KIND_COLUMN, row) }]);
    this.close();
    grid.draw();
  },

  keyDown(event) {
    const items = this.items();
    const at = items.indexOf(document.activeElement);
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
      items[(at + step) % items.length].focus();
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      if (at >= 0)
        this.choose(items[at].textContent);
    } else if (event.key === 'Escape' || event.key === 'Tab') {
      event.preventDefault();
      this.close();
    }
  },
};

// ---- The commands.

const controls = () => ({
  open: $('file-open'), save: $('file-save'), read: $('get-source'), build: $('set-source'),
  external: $('use-external'), index: $('use-index'), stdcall: $('use-stdcall'), fpc: $('use-fpc-mode'),
});

// Marks the page busy from a file's pick to the end of its command, for the
// wait cursor (and for whoever drives the page to know when it is done).
async function whileBusy(work) {
  const root = document.documentElement;
  root.dataset.busy = String(Number(root.dataset.busy || 0) + 1);
  try {
    await work();
  } finally {
    const left = Number(root.dataset.busy) - 1;
    if (left > 0)
      root.dataset.busy = String(left);
    else
      delete root.dataset.busy;
  }
}

// Takes a file the user picked or dropped: its name and bytes.
async function fileBytes(file) {
  return new Uint8Array(await file.arrayBuffer());
}

const openDll = file => whileBusy(async () => {
  const bytes = await fileBytes(file);
  await runCommand(() => {
    core.open(file.name, bytes);
    // The steps of a successful open, as the window takes them.
    const c = controls();
    $('source-panel').hidden = true;
    for (const control of [c.build, c.read, c.external, c.stdcall, c.fpc])
      control.disabled = false;
    c.index.disabled = !c.external.checked;
    $('current-dll').textContent = core.caption();
    $('current-dll').title = core.caption();
    $('main-panel').hidden = false;
    changes.clear();
    grid.reset();
    grid.focus();
  });
});

const readUnit = file => whileBusy(async () => {
  const bytes = await fileBytes(file);
  await runCommand(async () => {
    const before = userColumns();
    let notices = [];
    try {
      try {
        core.read(file.name, bytes);
      } finally {
        notices = core.notices();
        // Rows that a failing read changed stay changed, and are one step too.
        changes.record(changesBetween(before, userColumns()));
        grid.draw();
      }
    } finally {
      for (const notice of notices)
        await showNotice(notice);
    }
  });
});

function checkedOptions() {
  const c = controls();
  return { external: c.external.checked ? 1 : 0, index: c.index.checked ? 1 : 0, stdcall: c.stdcall.checked ? 1 : 0,
           fpc: c.fpc.checked ? 1 : 0 };
}

// The unit pane. A unit is edited in a text area, as in the window, up to
// LONG_UNIT_LINES lines; a longer one (a loader unit of 65,535 routines has
// 720,000 lines) would take a text area many seconds to lay out, so it is
// shown read-only, drawn like the table: only the lines in view, each
// decoded when it comes into view. Save writes the unit's bytes as Build made
// them while the pane is not edited: a text area shows every CR LF, lone CR
// and lone LF as one line break.
const LONG_UNIT_LINES = 20000;
const LINE_HEIGHT = 16;
const CR = 13;
const LF = 10;

const pane = {
  built: new Uint8Array(0),
  edited: false,
  lineStarts: [0],

  show(unit) {
    this.built = unit;
    this.edited = false;
    this.lineStarts = [0];
    let longest = 0;
    for (let at = unit.indexOf(CR); at >= 0; at = unit.indexOf(CR, at + 1)) {
      if (unit[at + 1] === LF) {
        longest = Math.max(longest, at - this.lineStarts[this.lineStarts.length - 1]);
        this.lineStarts.push(at + 2);
      }
    }
    const long = this.lineStarts.length >= LONG_UNIT_LINES;
    $('source').hidden = long;
    $('source-view').hidden = !long;
    $('source').value = long ? '' : latin1Text(unit);
    $('source').scrollTop = 0;
    if (long) {
      $('source-lines').style.height = this.lineStarts.length * LINE_HEIGHT + 'px';
      $('source-lines').style.width = longest + 2 + 'ch';
      $('source-view').scrollTop = 0;
      this.draw();
    }
  },

  // The lines in view, with a few beyond.
  draw() {
    const view = $('source-view');
    const first = Math.min(this.lineStarts.length - 1, Math.max(0, Math.floor(view.scrollTop / LINE_HEIGHT) - EXTRA_ROWS));
    const last = Math.min(this.lineStarts.length, Math.ceil((view.scrollTop + view.clientHeight) / LINE_HEIGHT) + EXTRA_ROWS);
    const end = last < this.lineStarts.length ? this.lineStarts[last] : this.built.length;
    const text = $('source-text');
    text.style.top = first * LINE_HEIGHT + 'px';
    text.textContent = latin1Text(this.built.subarray(this.lineStarts[first], end)).replace(/\r\n/g, '\n');
  },

  bytes() {
    return this.edited ? encodeLatin1($('source').value.replace(/\n/g, '\r\n')) : this.built;
  },
};

async function buildUnit() {
  await runCommand(async () => {
    $('source-panel').hidden = false;
    $('file-save').disabled = false;
    core.build(checkedOptions());
    pane.show(core.unit());
    grid.draw();
    for (const notice of core.notices())
      await showNotice(notice);
  });
}

// Save hands the pane's bytes to the browser as a download named after the
// unit: Free Pascal finds a unit only in the file named like it. An edited
// pane's lines end in CR LF, as the unit's do.
async function saveUnit() {
  await runCommand(() => {
    const blob = new Blob([pane.bytes()], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = core.unitName() + '.pas';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });
}

// A file chooser's pick goes to `open`; a cancelled chooser does nothing.
function bindChooser(button, input, open) {
  button.addEventListener('click', () => {
    input.value = '';
    input.click();
  });
  input.addEventListener('change', () => {
    if (input.files.length > 0)
      open(input.files[0]);
  });
}

// A dropped ".pas" file is read, any other opened as a DLL.
function openDropped(file) {
  if (/\.pas$/i.test(file.name))
    readUnit(file);
  else
    openDll(file);
}

function bindDrop() {
  const hint = $('drop-hint');
  const carriesFiles = event => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  document.addEventListener('dragover', event => {
    if (!carriesFiles(event))
      return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    hint.hidden = false;
  });
  document.addEventListener('dragleave', event => {
    if (event.relatedTarget === null)
      hint.hidden = true;
  });
  document.addEventListener('drop', event => {
    hint.hidden = true;
    if (!carriesFiles(event))
      return;
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file)
      openDropped(file);
  });
}

// The window's keys: each clicks its button while it is enabled.
function bindKeys() {
  const c = controls();
  const buttons = { o: c.open, r: c.read, b: c.build, s: c.save };
  document.addEventListener('keydown', event => {
    if ($('message-box').open)
      return;
    const key = event.key.toLowerCase();
    if (event.ctrlKey && !event.altKey && buttons[key] && !event.shiftKey) {
      event.preventDefault();
      if (!buttons[key].disabled)
        buttons[key].click();
      return;
    }
    const inPane = event.target === $('source');
    if (!event.ctrlKey || inPane || event.target === grid.editor)
      return;
    if (key === 'z' && !event.shiftKey) {
      event.preventDefault();
      runCommand(() => changes.undo());
    } else if ((key === 'z' && event.shiftKey) || key === 'y') {
      event.preventDefault();
      runCommand(() => changes.redo());
    }
  });
}

function bindCommands() {
  const c = controls();
  bindChooser(c.open, $('open-dll'), openDll);
  bindChooser(c.read, $('read-unit'), readUnit);
  c.build.addEventListener('click', buildUnit);
  c.save.addEventListener('click', saveUnit);
  c.external.addEventListener('change', () => { c.index.disabled = !c.external.checked; });
  $('message-box').addEventListener('close', boxClosed);
  // The unit pane holds one byte a character, like the cells.
  $('source').addEventListener('input', () => { pane.edited = true; });
  $('source-view').addEventListener('scroll', () => pane.draw());
  new ResizeObserver(() => pane.draw()).observe($('source-view'));
  $('source').addEventListener('beforeinput', event => {
    const text = event.data ?? (event.dataTransfer ? event.dataTransfer.getData('text/plain') : '');
    if (text && !hasSingleByteForm(text))
      event.preventDefault();
  });
}

function reportStartFailure(error) {
  document.body.textContent = 'Vintrel could not start: ' + error;
}

Module['onRuntimeInitialized'] = () => {
  grid.init();
  kindMenu.init();
  bindCommands();
  bindDrop();
  bindKeys();
  document.documentElement.dataset.ready = 'true';
};
