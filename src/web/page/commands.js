// ---- The commands.

const controls = () => ({
  open: $('file-open'), other: $('other-machine'), save: $('file-save'), saveBinding: $('save-binding-file'), read: $('get-source'), build: $('set-source'),
  external: $('use-external'), index: $('use-index'), stdcall: $('use-stdcall'), fpc: $('use-fpc-mode'),
});

function checkedOptions() {
  const c = controls();
  return { external: c.external.checked ? 1 : 0, index: c.index.checked ? 1 : 0, stdcall: c.stdcall.checked ? 1 : 0,
           fpc: c.fpc.checked ? 1 : 0 };
}

// Save writes only what Build would write now: a change of the table or of
// an option disables it until the next Build.
function paneOutOfDate() {
  $('file-save').disabled = true;
}

// Hands the browser a file to save, under `name`.
function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

async function buildUnit() {
  await runCommand(async () => {
    showSourcePanel(true);
    core.build(checkedOptions());
    pane.show(core.unit());
    $('file-save').disabled = false;
    unsaved.unit = true;
    grid.draw();
    for (const notice of core.notices())
      await showNotice(notice);
  });
}

// Save hands the pane's bytes to the browser as a download named after the
// unit: Free Pascal finds a unit only in the file named like it. An edited
// pane's lines end in CR LF, as the unit's do.
async function saveUnit() {
  await runCommand(async () => {
    // Ending an edit (Ctrl+S in the cell editor) may have changed the table.
    if ($('file-save').disabled) {
      await showNotice('The table changed since the last Build: build the unit again to save it.');
      return;
    }
    download(new Blob([pane.bytes()], { type: 'application/octet-stream' }), core.unitName() + '.pas');
    unsaved.saved();
  });
}

// Save Binding hands the binding file of the page's work to the browser as a
// download: named as the one opened, else after the unit.
async function saveBinding() {
  await runCommand(async () => {
    const name = bindingName || core.unitName() + '.vintrel';
    const text = core.bindingText(name, checkedOptions());
    download(new Blob([text], { type: 'text/plain' }), name);
    bindingName = name;
  });
}

// The window's keys: each clicks its button while it is enabled.
function bindKeys() {
  const c = controls();
  const buttons = { o: c.open, r: c.read, b: c.build, s: c.save };
  document.addEventListener('keydown', event => {
    if ($('message-box').open || $('unsaved-box').open)
      return;
    const key = event.key.toLowerCase();
    const button = event.shiftKey ? (key === 'o' ? c.other : undefined) : buttons[key];
    if (event.ctrlKey && !event.altKey && button) {
      event.preventDefault();
      if (!button.disabled)
        button.click();
      return;
    }
    if ((event.key === 'f' || event.key === 'F') && event.ctrlKey && !event.altKey && !event.shiftKey) {
      event.preventDefault();
      findBar.open();
      return;
    }
    if (event.key === 'F3' && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      findBar.step(!event.shiftKey);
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
  bindChooser(c.other, $('open-other-dll'), openOtherDll);
  bindChooser(c.read, $('read-unit'), readUnit);
  c.build.addEventListener('click', buildUnit);
  c.save.addEventListener('click', saveUnit);
  bindMultipleChooser($('open-binding-file'), $('open-binding'), openBinding);
  c.saveBinding.addEventListener('click', saveBinding);
  c.external.addEventListener('change', () => { c.index.disabled = !c.external.checked; });
  for (const option of [c.external, c.index, c.stdcall, c.fpc])
    option.addEventListener('change', paneOutOfDate);
  $('message-box').addEventListener('close', boxClosed);
  // The unit pane holds one byte a character, like the cells.
  $('source').addEventListener('input', () => {
    pane.edited = true;
    unsaved.unit = true;
  });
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
  splitter.init();
  findBar.init();
  unsaved.init();
  bindCommands();
  bindDrop();
  bindKeys();
  document.documentElement.dataset.ready = 'true';
};
