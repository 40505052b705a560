// ---- The kind menu: Function, Procedure, Comment, (Ignore) for the current
// row, or for every selected row when the current one is among them. Ctrl+1
// to Ctrl+4 in the table choose them without the menu.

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
    const list = grid.kindRows().map(row => {
      const before = core.cell(KIND_COLUMN, row);
      core.setKind(row, kind);
      return { col: KIND_COLUMN, row, before, after: core.cell(KIND_COLUMN, row) };
    });
    changes.record(list);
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
