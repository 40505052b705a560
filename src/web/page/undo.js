// ---- Undo and redo of the table: a parameter edit, a kind and a whole Read
// are one step each; Open starts afresh. The table is clean while the step
// on top is the one that was on top at the last Save (or Open).

const changes = {
  done: [],
  undone: [],
  cleanTop: null,
  clear() { this.done = []; this.undone = []; this.cleanTop = null; },
  top() { return this.done.length > 0 ? this.done[this.done.length - 1] : null; },
  isClean() { return this.top() === this.cleanTop; },
  setClean() { this.cleanTop = this.top(); },
  record(list) {
    const made = list.filter(change => change.before !== change.after);
    if (made.length === 0)
      return;
    this.done.push(made);
    this.undone = [];
    paneOutOfDate();
  },
  move(from, to, side) {
    const step = from.pop();
    if (!step)
      return;
    for (const change of step)
      core.setCell(change.col, change.row, change[side]);
    to.push(step);
    paneOutOfDate();
    grid.reveal(Math.min(...step.map(change => change.row)));
  },
  undo() { this.move(this.done, this.undone, 'before'); },
  redo() { this.move(this.undone, this.done, 'after'); },
};

// The kind and parameter texts of every data row, to tell what a Read changed.
function userColumns() {
  return { kinds: core.column(KIND_COLUMN), parms: core.column(PARMS_COLUMN) };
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
