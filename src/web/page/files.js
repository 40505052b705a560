// ---- Files: the chooser, a drop on the page, and Open and Read of what they give.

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

// The largest file the page takes: its bytes are copied into the core's
// memory, which WebAssembly keeps under 2 GB, beside the table built from them.
const LARGEST_FILE = 1024 ** 3;

const sizeText = bytes => (bytes >= 1024 ** 3 ? (bytes / 1024 ** 3).toFixed(1) + ' GB'
                                              : (bytes / 1024 ** 2).toFixed(1) + ' MB');

// Takes a file the user picked or dropped: its bytes, or a failure that
// names it and says why.
async function fileBytes(file) {
  if (file.size > LARGEST_FILE)
    throw new Error(`${file.name} is ${sizeText(file.size)}, more than the ${sizeText(LARGEST_FILE)} the page ` +
                    'can take: vintrel-cli and the window open larger files');
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch (failure) {
    throw new Error(`${file.name} could not be read (${failure.message.replace(/\.$/, '')})`);
  }
}

// The steps of an open that both DLL commands take, as the window takes
// them: the undo steps named rows of the table before, and the pane held
// the unit of the DLL before.
async function showOpenedTable() {
  pane.show(new Uint8Array(0));
  paneOutOfDate();
  $('current-dll').textContent = core.caption();
  $('current-dll').title = core.caption();
  changes.clear();
  grid.reset();
  grid.focus();
  for (const notice of core.notices())
    await showNotice(notice);
}

const openDll = file => whileBusy(async () => {
  const question = 'The table or the unit has changes that are not saved.\nSave them before opening ' + file.name + '?';
  if (!(await unsaved.mayLose(question)))
    return;
  await runCommand(async () => {
    core.open(file.name, await fileBytes(file));
    bindingName = null;
    await showOpenedWork();
  });
});

// The table of a DLL or a binding file: the working area and its controls.
async function showOpenedWork() {
  const c = controls();
  showSourcePanel(false);
  for (const control of [c.build, c.read, c.other, c.external, c.stdcall, c.fpc, c.saveBinding])
    control.disabled = false;
  c.index.disabled = !c.external.checked;
  $('start-hint').hidden = true;
  $('main-panel').hidden = false;
  unsaved.unit = false;
  await showOpenedTable();
}

// The binding file opened or saved last names the next save.
let bindingName = null;

// A binding file with the DLLs and units it names, chosen together: the page
// has no paths, so it finds each by its name among them. Its options set the
// boxes.
const openBinding = files => whileBusy(async () => {
  const file = files.find(f => /\.vintrel$/i.test(f.name));
  if (!file) {
    await showError('Choose a binding file (.vintrel) together with the DLLs and units it names.');
    return;
  }
  const question = 'The table or the unit has changes that are not saved.\nSave them before opening ' + file.name + '?';
  if (!(await unsaved.mayLose(question)))
    return;
  await runCommand(async () => {
    const named = [];
    for (const other of files)
      if (other !== file)
        named.push({ name: other.name, bytes: await fileBytes(other) });
    core.openBinding({ name: file.name, bytes: await fileBytes(file) }, named);
    bindingName = file.name;
    const options = core.bindingOptions();
    const c = controls();
    c.external.checked = options.external;
    c.index.checked = options.index;
    c.stdcall.checked = options.stdcall;
    c.fpc.checked = options.fpc;
    await showOpenedWork();
  });
});

// The same library's DLL for the other machine, beside the open one: the
// rows become the routines of both, and the notice says what differs.
const openOtherDll = file => whileBusy(async () => {
  await runCommand(async () => {
    core.openOther(file.name, await fileBytes(file));
    await showOpenedTable();
  });
});

const readUnit = file => whileBusy(async () => {
  await runCommand(async () => {
    const bytes = await fileBytes(file);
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

function bindMultipleChooser(button, input, open) {
  button.addEventListener('click', () => {
    input.value = '';
    input.click();
  });
  input.addEventListener('change', () => {
    if (input.files.length > 0)
      open([...input.files]);
  });
}

// A dropped file is told by its content: a DLL (as every Windows program)
// starts with "MZ". Any other is read as a unit when its name is a Pascal
// source's, else opened as a DLL, whose refusal says why it is none.
const openDropped = file => whileBusy(async () => {
  let start = new Uint8Array(0);
  try {
    start = new Uint8Array(await file.slice(0, 2).arrayBuffer());
  } catch {
    // Unreadable: Open says so, naming it.
  }
  const isImage = start[0] === 0x4d && start[1] === 0x5a;
  if (!isImage && /\.(pas|pp|p|inc)$/i.test(file.name))
    await readUnit(file);
  else
    await openDll(file);
});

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
