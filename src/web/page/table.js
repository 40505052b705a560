// ---- The table: only the rows in view are in the document, so a DLL of
// tens of thousands of names opens and scrolls as fast as a small one.

const ROW_HEIGHT = 18;
// Rows drawn beyond the visible ones, so a short scroll shows no gap.
const EXTRA_ROWS = 8;

const grid = {
  element: null,
  body: null,
  space: null,
  rowCount: 0,
  current: 1,
  // Rows selected together for one kind (Shift or Ctrl with a press or a
  // key), from `anchor`; empty while only the current row is.
  anchor: 1,
  selected: new Set(),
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
    this.fitKindColumn();
    this.body.addEventListener('scroll', () => this.draw());
    new ResizeObserver(() => this.draw()).observe(this.body);
    this.body.addEventListener('mousedown', event => this.mouseDown(event));
    this.body.addEventListener('dblclick', event => {
      if (this.rowAt(event) > 0 && event.target.dataset.col === String(PARMS_COLUMN))
        this.openEditor();
    });
    this.element.addEventListener('keydown', event => this.keyDown(event));
  },

  // The kind column as wide as its widest kind (and its header) in the
  // grid's font, with the cell's padding and border.
  fitKindColumn() {
    const style = getComputedStyle(this.element);
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const kinds = [...$('kind-menu').querySelectorAll('[role=menuitem]')].map(item => item.textContent);
    const texts = [...kinds, core.cell(KIND_COLUMN, 0)];
    const widest = Math.max(...texts.map(text => measure.measureText(text).width));
    this.element.style.setProperty('--kind', Math.ceil(widest) + 3 + 3 + 1 + 2 + 'px');
  },

  focus() {
    if (!$('main-panel').hidden)
      this.element.focus({ preventScroll: true });
  },

  reset() {
    this.closeEditor();
    this.rowCount = core.rows();
    this.current = 1;
    this.anchor = 1;
    this.selected = new Set();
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
        // Out of use: it names no row of the table a press could reach.
        row.hidden = true;
        delete row.dataset.row;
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
    row.classList.toggle('selected', this.selected.has(tableRow));
    for (let col = 0; col < 4; ++col) {
      const text = core.cell(col, tableRow);
      const cell = row.children[col];
      if (cell.textContent !== text)
        cell.textContent = text;
      // Text cut short shows whole in a tooltip; a name, with both machines
      // open, each machine's export name and ordinal too.
      const machines = col === 1 ? core.machineExports(tableRow) : '';
      cell.title = machines ? text + '\n' + machines : text;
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
    // A press inside a selection of several rows keeps it, for the kind menu
    // to mark them all.
    const how = event.shiftKey ? 'extend' : event.ctrlKey ? 'toggle' : this.inSelectionOfSeveral(row) ? 'keep' : 'move';
    this.select(row, how);
    this.focus();
    if (event.target.dataset.col === String(KIND_COLUMN))
      kindMenu.open(event.clientX, event.clientY);
  },

  // Makes `row` current: alone ('move'), with the rows from the anchor
  // ('extend'), added to or taken from the selection ('toggle'), or inside
  // the selection as it is ('keep').
  select(row, how = 'move') {
    const previous = this.current;
    this.current = Math.min(Math.max(row, 1), this.rowCount);
    if (how === 'move') {
      this.anchor = this.current;
      this.selected = new Set();
    } else if (how === 'extend') {
      this.selected = new Set();
      const [from, to] = [Math.min(this.anchor, this.current), Math.max(this.anchor, this.current)];
      for (let at = from; at <= to; ++at)
        this.selected.add(at);
    } else if (how === 'toggle') {
      if (this.selected.size === 0)
        this.selected.add(previous);
      if (!this.selected.delete(this.current))
        this.selected.add(this.current);
      this.anchor = this.current;
    }
    this.reveal(this.current);
  },

  inSelectionOfSeveral(row) {
    return this.selected.size > 1 && this.selected.has(row);
  },

  // The rows a kind goes to: the selected ones when the current row is
  // among them, else the current row; none in an empty table.
  kindRows() {
    if (this.rowCount === 0)
      return [];
    if (!this.inSelectionOfSeveral(this.current))
      return [this.current];
    return [...this.selected].sort((a, b) => a - b);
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
    const kindKeys = { 1: 'Function', 2: 'Procedure', 3: 'Comment', 4: '(Ignore)' };
    if (moves[event.key]) {
      event.preventDefault();
      this.select(moves[event.key](), event.shiftKey ? 'extend' : 'move');
    } else if (event.ctrlKey && !event.altKey && !event.shiftKey && kindKeys[event.key]) {
      event.preventDefault();
      kindMenu.choose(kindKeys[event.key]);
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
