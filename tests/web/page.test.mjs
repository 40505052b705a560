// The page in the browser, driven in Debian's chromium: every unit it saves
// equals vintrel-cli's for the same inputs, byte for byte; it shows the
// scanner's messages; it makes no request and raises no error.
import { test, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync, rmSync, truncateSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const env = name => {
  const value = process.env[name];
  if (!value)
    throw new Error(`${name} is not set: run this test through ctest`);
  return value;
};
const pageUrl = pathToFileURL(env('VINTREL_PAGE')).href;
const cli = env('VINTREL_CLI');
const fooDll = join(env('VINTREL_CLI_FIXTURES'), 'FOO.DLL');
const fooDecls = join(env('VINTREL_CLI_SOURCE_FIXTURES'), 'foo.decls');
const bigDll = join(env('VINTREL_WEB_FIXTURES'), 'names65535.dll');
const noNamesDll = join(env('VINTREL_WEB_FIXTURES'), 'names0.dll');
// One library for both machines: decorated stdcall names on win32 only,
// PairAdd and PairFast at swapped entries, PairWide on win64 only.
const pair32 = join(env('VINTREL_CLI_FIXTURES'), 'win32', 'Pair.dll');
const pair64 = join(env('VINTREL_CLI_FIXTURES'), 'win64', 'Pair.dll');

let browser;
let context;
let page;
let requests;
let errors;
let scratch;

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.VINTREL_CHROMIUM || '/usr/bin/chromium',
    // Root (as in CI) cannot use chromium's sandbox.
    args: ['--no-sandbox'],
  });
  scratch = mkdtempSync(join(tmpdir(), 'vintrel-web-'));
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

beforeEach(async () => {
  context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1000, height: 700 } });
  page = await context.newPage();
  requests = [];
  errors = [];
  page.on('request', request => requests.push(request.url()));
  page.on('pageerror', error => errors.push(String(error)));
  page.on('console', message => {
    if (message.type() === 'error')
      errors.push(message.text());
  });
  await page.goto(pageUrl);
  await page.waitForSelector('html[data-ready=true]');
});

afterEach(async () => {
  // Loading the page itself is the one request it may cause.
  assert.deepEqual(requests, [pageUrl], 'requests after the page loaded');
  assert.deepEqual(errors, [], 'errors in the page');
  await context.close();
});

// ---- What the user does.

// Until the command a file started is done, or shows a message box.
const settled = () => page.waitForSelector('html:not([data-busy]), dialog[open]');

async function chooseFile(buttonName, path) {
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByRole('button', { name: buttonName, exact: true }).click(),
  ]);
  await chooser.setFiles(path);
  await settled();
}

// A file dropped on the page, as the browser hands it over.
async function dropFile(path, name) {
  const bytes = [...readFileSync(path)];
  const transfer = await page.evaluateHandle(([data, fileName]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], fileName));
    return transfer;
  }, [bytes, name]);
  await page.dispatchEvent('body', 'dragover', { dataTransfer: transfer });
  await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
  await settled();
}

const caption = () => page.locator('#current-dll').textContent();

// The rows drawn: each one's four texts.
async function drawnRows() {
  return page.$$eval('#procs-space .grid-row:not([hidden])', rows =>
    rows.map(row => [...row.children].map(cell => cell.textContent)));
}

function rowByName(name) {
  return page.locator('#procs-space .grid-row:not([hidden])').filter({
    has: page.locator('[data-col="1"]', { hasText: new RegExp(`^${name}$`) }),
  });
}

async function setKind(name, kind) {
  await rowByName(name).locator('[data-col="0"]').click();
  await page.getByRole('menuitem', { name: kind, exact: true }).click();
}

async function setParameters(name, text) {
  await rowByName(name).locator('[data-col="3"]').click();
  await page.keyboard.press('F2');
  await page.locator('#cell-editor').fill(text);
  await page.keyboard.press('Enter');
}

async function setOptions({ external = true, index = false, stdcall = false, fpc = false }) {
  await page.getByRole('checkbox', { name: 'External' }).setChecked(external);
  if (external)
    await page.getByRole('checkbox', { name: 'Index' }).setChecked(index);
  await page.getByRole('checkbox', { name: 'stdcall' }).setChecked(stdcall);
  await page.getByRole('checkbox', { name: 'FPC' }).setChecked(fpc);
}

async function buildAndSave() {
  await build();
  return saveUnit();
}

async function messageBox() {
  const box = page.locator('#message-box');
  await box.waitFor({ state: 'visible' });
  const text = { caption: await box.locator('h1').textContent(), text: await box.locator('#message-text').textContent() };
  await box.getByRole('button', { name: 'OK' }).click();
  // The page shows a queued notice (Build's, one a sentence) in the same task
  // as it closes the box before: the box may never be seen hidden, only
  // holding the next text.
  await page.waitForFunction(shown => !document.getElementById('message-box').open ||
    document.getElementById('message-text').textContent !== shown, text.text);
  return text;
}

// Open with unsaved work asks first: the answer by its button.
async function answerUnsavedWork(name) {
  const box = page.locator('#unsaved-box');
  await box.waitFor({ state: 'visible' });
  await box.getByRole('button', { name, exact: true }).click();
  await settled();
}

function cliUnit(dll, args) {
  return execFileSync(cli, ['unit', dll, ...args], { maxBuffer: 1 << 30 });
}

// foo.decls as rows of kind, name and parameters.
function fooDeclarations() {
  return readFileSync(fooDecls, 'latin1').split('\n')
    .filter(line => line && !line.startsWith('#'))
    .map(line => line.split('\t'));
}

async function typeFooDeclarations() {
  for (const [kind, name, parms = ''] of fooDeclarations()) {
    if (kind)
      await setKind(name, kind);
    if (parms)
      await setParameters(name, parms);
  }
}

const forms = [
  { name: 'external', options: {}, args: [] },
  { name: 'external with index', options: { index: true }, args: ['--index'] },
  { name: 'external with stdcall', options: { stdcall: true }, args: ['--stdcall'] },
  { name: 'loader', options: { external: false }, args: ['--loader'] },
  { name: 'loader with stdcall', options: { external: false, stdcall: true }, args: ['--loader', '--stdcall'] },
  { name: 'external for FPC', options: { fpc: true }, args: ['--fpc'] },
  { name: 'loader for FPC', options: { external: false, fpc: true }, args: ['--loader', '--fpc'] },
];

// ---- The tests.

test('the commands are buttons and check boxes by their names, reachable by keyboard', async () => {
  for (const name of ['Open', 'Read', 'Build', 'Save'])
    await page.getByRole('button', { name, exact: true }).waitFor();
  for (const name of ['External', 'Index', 'stdcall', 'FPC'])
    await page.getByRole('checkbox', { name, exact: true }).waitFor();
  assert.equal(await caption(), '(No DLL)');

  // Waiting starts before the keys: the browser must be told to hand the
  // chooser over before a loaded machine gets to the Enter.
  const chooserShown = page.waitForEvent('filechooser');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Open');
  await page.keyboard.press('Enter');
  const chooser = await chooserShown;
  await chooser.setFiles(fooDll);
  await settled();
  assert.equal(await caption(), 'FOO.DLL');

  // Build by its key (a row given a kind first: a Build without one says
  // so), then Save reachable by Tab from Open.
  await setKind('Alpha', 'Procedure');
  await page.keyboard.press('Control+b');
  await page.locator('#source').waitFor({ state: 'visible' });
  await page.getByRole('button', { name: 'Open', exact: true }).focus();
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Save');
});

test('a DLL opened through the file chooser fills the table as vintrel-cli lists it', async () => {
  await chooseFile('Open', fooDll);
  assert.equal(await caption(), 'FOO.DLL');
  const listed = execFileSync(cli, ['table', fooDll], { encoding: 'latin1' }).replace(/\n$/, '').split('\n')
    .map(line => line.split('\t'));
  assert.deepEqual(await drawnRows(), listed);
  const headers = await page.locator('#procs-header [role=columnheader]').allTextContents();
  assert.deepEqual(headers, ['Proc/Func', 'Name', 'Index', 'Parms']);
});

for (const form of forms) {
  test(`kinds and parameters typed in, built and saved in the ${form.name} form equal vintrel-cli's unit`, async () => {
    await chooseFile('Open', fooDll);
    await typeFooDeclarations();
    await setOptions(form.options);
    const saved = await buildAndSave();
    assert.equal(saved.name, 'FOO.pas');
    assert.ok(saved.bytes.equals(cliUnit(fooDll, ['--decls', fooDecls, ...form.args])), 'the saved unit differs');
  });
}

test('a DLL dropped on the page and a unit read through the chooser give vintrel-cli --read\'s unit', async () => {
  const unit = join(scratch, 'FOO.pas');
  execFileSync(cli, ['unit', fooDll, '--decls', fooDecls, '--loader', '-o', unit]);
  await dropFile(fooDll, 'FOO.DLL');
  assert.equal(await caption(), 'FOO.DLL');
  await chooseFile('Read', unit);
  assert.deepEqual((await rowByName('Alpha').allTextContents()).length, 1);
  for (const form of [forms[0], forms[1], forms[3]]) {
    await setOptions(form.options);
    const saved = await buildAndSave();
    assert.ok(saved.bytes.equals(cliUnit(fooDll, ['--read', unit, ...form.args])), `${form.name}: the saved unit differs`);
  }
});

test('a dropped unit is read, and one that is no unit tells what it lacks', async () => {
  await dropFile(fooDll, 'FOO.DLL');
  const unit = join(scratch, 'Other.pas');
  writeFileSync(unit, 'program Other;\r\nbegin\r\nend.\r\n');
  await dropFile(unit, 'Other.pas');
  assert.deepEqual(await messageBox(), { caption: 'Vintrel', text: 'UNIT not found' });
});

test('a text file opened as a DLL shows the scanner\'s message and the table stays as it was', async () => {
  await chooseFile('Open', fooDll);
  await setKind('Beta', 'Procedure');
  const rowsBefore = await drawnRows();
  const text = join(scratch, 'notes.dll');
  writeFileSync(text, 'This is no library.\n');

  await chooseFile('Open', text);
  await answerUnsavedWork('Discard');
  assert.deepEqual(await messageBox(), { caption: 'Vintrel', text: 'notes.dll is not a DLL: Not a MZ file.' });
  assert.equal(await caption(), 'FOO.DLL');
  assert.deepEqual(await drawnRows(), rowsBefore);

  await dropFile(text, 'notes.dll');
  await answerUnsavedWork('Discard');
  assert.deepEqual(await messageBox(), { caption: 'Vintrel', text: 'notes.dll is not a DLL: Not a MZ file.' });
  assert.deepEqual(await drawnRows(), rowsBefore);
});

test('parameter cells take only single-byte characters; Esc puts back the text from before the edit', async () => {
  await chooseFile('Open', fooDll);
  await setParameters('Alpha', '(A: Integer)');
  await rowByName('Alpha').locator('[data-col="3"]').click();
  await page.keyboard.press('F2');
  await page.keyboard.press('End');
  await page.keyboard.type(': Double\u20ac; cdecl');
  assert.equal(await page.locator('#cell-editor').inputValue(), '(A: Integer): Double; cdecl');
  await page.keyboard.press('Escape');
  assert.equal(await rowByName('Alpha').locator('[data-col="3"]').textContent(), '(A: Integer)');
  // Only the parameter cell is ever current.
  await rowByName('Beta').locator('[data-col="1"]').click();
  assert.equal(await page.locator('#procs-space .current [data-col="1"]').textContent(), 'Beta');
  await page.keyboard.type('x');
  assert.equal(await page.locator('#cell-editor').inputValue(), 'x');
  await page.keyboard.press('Enter');
  assert.equal(await rowByName('Beta').locator('[data-col="3"]').textContent(), 'x');
  // Ctrl+Z takes the edit back, Ctrl+Y makes it again.
  await page.keyboard.press('Control+z');
  assert.equal(await rowByName('Beta').locator('[data-col="3"]').textContent(), '');
  await page.keyboard.press('Control+y');
  assert.equal(await rowByName('Beta').locator('[data-col="3"]').textContent(), 'x');
});

test('65,535 names open into a table that draws only the rows in view', async () => {
  await chooseFile('Open', bigDll);
  assert.equal(await caption(), 'names65535.dll');
  const drawn = await drawnRows();
  assert.ok(drawn.length > 10 && drawn.length < 100, `${drawn.length} rows drawn`);
  assert.deepEqual(drawn[0], ['', 'Name00001', '0', '']);
  await page.locator('#procs').focus();
  await page.keyboard.press('Control+End');
  const last = await page.locator('#procs-space .current [data-col="1"]').textContent();
  assert.equal(last, 'Name65535');
  assert.ok((await drawnRows()).length < 100);
  await setParameters('Name65535', '(Last: Integer)');
  await setKind('Name65535', 'Procedure');
  const saved = await buildAndSave();
  const decls = join(scratch, 'last.decls');
  writeFileSync(decls, 'Procedure\tName65535\t(Last: Integer)\n');
  assert.ok(saved.bytes.equals(cliUnit(bigDll, ['--decls', decls])), 'the saved unit differs');
});

test('a unit of 65,535 routines is read, and its loader unit shown by the lines in view', async () => {
  const decls = join(scratch, 'all.decls');
  const names = execFileSync(cli, ['table', bigDll], { encoding: 'latin1', maxBuffer: 1 << 30 }).replace(/\n$/, '').split('\n').map(line => line.split('\t')[1]);
  writeFileSync(decls, names.map(name => `Procedure\t${name}\t(A: Integer)\n`).join(''));
  const unit = join(scratch, 'names65535.pas');
  execFileSync(cli, ['unit', bigDll, '--decls', decls, '-o', unit]);

  await chooseFile('Open', bigDll);
  await chooseFile('Read', unit);
  assert.deepEqual((await drawnRows())[0], ['Procedure', 'Name00001', '0', '(A: Integer);']);
  await setOptions({ external: false });
  const saved = await buildAndSave();
  assert.ok(saved.bytes.equals(cliUnit(bigDll, ['--read', unit, '--loader'])), 'the saved unit differs');
  assert.ok(await page.locator('#source').isHidden());
  const shown = await page.locator('#source-text').textContent();
  const lines = shown.split('\n').length;
  assert.ok(lines > 10 && lines < 200, `${lines} lines drawn`);
  assert.ok(shown.startsWith('{ Interface for names65535.dll }'));
});

// ---- Nothing stale or lost, and the first screen (the window does the same).

const saveDisabled = () => page.getByRole('button', { name: 'Save', exact: true }).isDisabled();
const build = () => page.getByRole('button', { name: 'Build', exact: true }).click();

async function saveUnit() {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save', exact: true }).click(),
  ]);
  const path = join(scratch, 'download-' + download.suggestedFilename());
  await download.saveAs(path);
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

function declsFile(name, lines) {
  const path = join(scratch, name);
  writeFileSync(path, lines.map(line => line.join('\t') + '\n').join(''));
  return path;
}

test('Save waits for a Build after Open, an option change, a table edit, Read and undo', async () => {
  assert.ok(await saveDisabled());
  await chooseFile('Open', fooDll);
  await setKind('Alpha', 'Procedure');
  await build();
  assert.ok(!(await saveDisabled()));

  await setOptions({ index: true });
  assert.ok(await saveDisabled(), 'after ticking Index');
  await build();
  const withIndex = await saveUnit();
  assert.ok(withIndex.bytes.equals(cliUnit(fooDll, ['--decls', declsFile('a.decls', [['Procedure', 'Alpha']]), '--index'])));

  await setParameters('Beta', '(A: Integer)');
  assert.ok(await saveDisabled(), 'after a parameter edit');
  await build();
  await setKind('Beta', 'Procedure');
  assert.ok(await saveDisabled(), 'after a kind');
  await build();
  await page.keyboard.press('Control+z');
  assert.ok(await saveDisabled(), 'after an undo');
  await build();
  await page.keyboard.press('Control+y');
  assert.ok(await saveDisabled(), 'after a redo');
  await build();

  const unit = join(scratch, 'FOO.pas');
  execFileSync(cli, ['unit', fooDll, '--decls', fooDecls, '-o', unit]);
  await chooseFile('Read', unit);
  assert.ok(await saveDisabled(), 'after Read');
  await build();

  // zlib1 built, then another DLL opened: its Save never hands over zlib1's unit.
  await chooseFile('Open', bigDll);
  await answerUnsavedWork('Discard');
  assert.ok(await saveDisabled(), 'after Open');
  assert.ok(await page.locator('#source-panel').isHidden());
});

test('the same DLL opened again keeps each row\'s kind as well as its parameters', async () => {
  await chooseFile('Open', fooDll);
  await typeFooDeclarations();
  await chooseFile('Open', fooDll);
  await answerUnsavedWork('Discard');
  const saved = await buildAndSave();
  assert.ok(saved.bytes.equals(cliUnit(fooDll, ['--decls', fooDecls])), 'the saved unit differs');
});

test('a DLL that exports no names lists no row and says so; Build with no routine row says so', async () => {
  await chooseFile('Open', noNamesDll);
  assert.deepEqual(await messageBox(), { caption: 'Vintrel', text: 'names0.dll exports no names.' });
  assert.deepEqual(await drawnRows(), []);
  await page.locator('#procs').focus();
  await page.keyboard.press('Control+1');
  await page.keyboard.press('Shift+F10');
  assert.ok(await page.locator('#kind-menu').isHidden());
  await build();
  const box = await messageBox();
  assert.match(box.text, /^No row is a Function or a Procedure/);
  assert.ok(!(await page.locator('#source').inputValue()).includes("name ''"));
});

test('Build over text typed in the pane leaves an undo step that brings it back', async () => {
  await chooseFile('Open', fooDll);
  await setKind('Alpha', 'Procedure');
  await build();
  const built = await page.locator('#source').inputValue();
  await page.locator('#source').click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type('{ mine }');
  const typed = await page.locator('#source').inputValue();
  assert.notEqual(typed, built);

  await build();
  assert.equal(await page.locator('#source').inputValue(), built);
  await page.locator('#source').focus();
  await page.keyboard.press('Control+z');
  assert.equal(await page.locator('#source').inputValue(), typed);
});

// Closing the tab as the user does: true when the browser asked first (the
// question dismissed keeps the page open); false when the page closed.
async function closeAsks() {
  const asked = page.waitForEvent('dialog', { timeout: 5000 }).then(async dialog => {
    assert.equal(dialog.type(), 'beforeunload');
    await dialog.dismiss();
    return true;
  }, () => false);
  await page.close({ runBeforeUnload: true });
  return asked;
}

// What the page answers the browser before the tab goes, without closing it.
const wouldAsk = () => page.evaluate(() => {
  const leaving = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(leaving);
  return leaving.defaultPrevented;
});

test('closing the tab with a changed table, a built or a typed unit not saved asks first', async () => {
  await chooseFile('Open', fooDll);
  assert.equal(await wouldAsk(), false, 'nothing changed after Open');
  await setKind('Alpha', 'Procedure');
  assert.equal(await closeAsks(), true, 'a kind given');
  assert.ok(!page.isClosed());
  await build();
  assert.equal(await wouldAsk(), true, 'a unit built');
  await saveUnit();
  assert.equal(await wouldAsk(), false, 'after Save');

  await page.locator('#source').click();
  await page.keyboard.type('{ mine }');
  assert.equal(await wouldAsk(), true, 'text typed in the pane');
  await build();
  await saveUnit();
  await setKind('Beta', 'Procedure');
  assert.equal(await wouldAsk(), true, 'a kind given after Save');
  await page.keyboard.press('Control+z');
  // The table is as it was saved again.
  assert.equal(await wouldAsk(), false, 'the change undone');
  await page.keyboard.press('Control+y');
  assert.equal(await wouldAsk(), true, 'the change redone');
  await page.keyboard.press('Control+z');
  assert.equal(await closeAsks(), false, 'nothing left to lose');
  assert.ok(page.isClosed());
});

test('the first screen says what to do; commands that need a DLL wait for one', async () => {
  const hint = page.locator('#start-hint');
  assert.ok(await hint.isVisible());
  assert.match(await hint.textContent(), /Open a DLL \(Ctrl\+O[\s\S]*drop one/);
  for (const name of ['Read', 'Build', 'Save'])
    assert.ok(await page.getByRole('button', { name, exact: true }).isDisabled(), name);
  await chooseFile('Open', fooDll);
  assert.ok(await hint.isHidden());
});

test('the kind column fits its longest kind, no scroll bar is needless, the splitter sizes the pane', async () => {
  await chooseFile('Open', fooDll);
  await setKind('Alpha', 'Procedure');
  await setKind('Beta', '(Ignore)');
  const cut = await page.$$eval('#procs-space [data-col="0"], #procs-header > div:first-child',
    cells => cells.filter(cell => cell.scrollWidth > cell.clientWidth).map(cell => cell.textContent));
  assert.deepEqual(cut, []);
  const sideways = await page.$eval('#procs-body', body => body.scrollWidth - body.clientWidth);
  assert.ok(sideways <= 0, `the table scrolls ${sideways} pixels sideways`);

  await build();
  const handle = page.getByRole('separator', { name: 'Size of the unit pane' });
  const box = await handle.boundingBox();
  assert.ok(box.height >= 5, `a handle of ${box.height} pixels`);
  const before = (await page.locator('#source-panel').boundingBox()).height;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 - 100, { steps: 5 });
  await page.mouse.up();
  const after = (await page.locator('#source-panel').boundingBox()).height;
  assert.ok(Math.abs(after - before - 100) <= 2, `the pane went from ${before} to ${after} pixels`);
});

// ---- What the window has: kinds for several rows by keys, Find, wrapping.

const kinds = async () => page.$$eval('#procs-space .grid-row:not([hidden])', rows =>
  rows.map(row => row.children[0].textContent));

test('Ctrl+1 to Ctrl+4 and the kind menu give a kind to every selected row, as one undo step', async () => {
  await chooseFile('Open', fooDll);
  // Alpha, Beta, Delta, Epsilon, Gamma.
  await rowByName('Alpha').locator('[data-col="3"]').click();
  await page.keyboard.press('Shift+ArrowDown');
  await page.keyboard.press('Shift+ArrowDown');
  await page.keyboard.press('Control+2');
  assert.deepEqual(await kinds(), ['Procedure', 'Procedure', 'Procedure', '', '']);
  await rowByName('Gamma').locator('[data-col="3"]').click({ modifiers: ['Control'] });
  await page.keyboard.press('Control+3');
  assert.deepEqual(await kinds(), ['Comment', 'Comment', 'Comment', '', 'Comment']);
  await setKind('Beta', 'Function');
  assert.deepEqual(await kinds(), ['Function', 'Function', 'Function', '', 'Function']);
  await page.keyboard.press('Control+z');
  assert.deepEqual(await kinds(), ['Comment', 'Comment', 'Comment', '', 'Comment']);
  // A plain press leaves one row selected again.
  await rowByName('Epsilon').locator('[data-col="3"]').click();
  await page.keyboard.press('Control+4');
  assert.deepEqual(await kinds(), ['Comment', 'Comment', 'Comment', '(Ignore)', 'Comment']);
  await page.keyboard.press('Control+1');
  assert.deepEqual(await kinds(), ['Comment', 'Comment', 'Comment', 'Function', 'Comment']);
});

test('Find goes to the names holding the text, F3 on round the table, Esc back to the table', async () => {
  await chooseFile('Open', fooDll);
  const current = () => page.locator('#procs-space .current [data-col="1"]').textContent();
  await page.keyboard.press('Control+f');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'find-text');
  await page.keyboard.type('TA');
  assert.equal(await current(), 'Beta');
  await page.keyboard.press('F3');
  assert.equal(await current(), 'Delta');
  await page.keyboard.press('F3');
  assert.equal(await current(), 'Beta');
  assert.equal(await page.locator('#find-outcome').textContent(), 'Went on from the top');
  await page.keyboard.press('Shift+F3');
  assert.equal(await current(), 'Delta');
  assert.equal(await page.locator('#find-outcome').textContent(), 'Went on from the bottom');
  await page.keyboard.press('Escape');
  assert.ok(await page.locator('#find-bar').isHidden());
  assert.equal(await page.evaluate(() => document.activeElement.id), 'procs');
  await page.keyboard.press('Control+f');
  await page.keyboard.press('Control+a');
  await page.keyboard.type('zz');
  assert.equal(await page.locator('#find-outcome').textContent(), 'No match');
  assert.equal(await current(), 'Delta');
});

test('long lines wrap in the pane, and the saved unit keeps them whole', async () => {
  await chooseFile('Open', fooDll);
  const parms = '(' + Array.from({ length: 30 }, (_, i) => `Argument${i}: Integer`).join('; ') + ')';
  await setKind('Alpha', 'Procedure');
  await setParameters('Alpha', parms);
  // Narrower than the unit's longest lines.
  await page.setViewportSize({ width: 480, height: 700 });
  const saved = await buildAndSave();
  const sideways = await page.$eval('#source', source => source.scrollWidth - source.clientWidth);
  assert.ok(sideways <= 0, `the pane scrolls ${sideways} pixels sideways`);
  const screenLines = await page.$eval('#source', source => Math.floor(source.scrollHeight / 16));
  const decls = declsFile('long.decls', [['Procedure', 'Alpha', parms]]);
  const cliBytes = cliUnit(fooDll, ['--decls', decls]);
  const unitLines = cliBytes.toString('latin1').split('\r\n').length;
  assert.ok(screenLines > unitLines, `${unitLines} lines shown on ${screenLines}`);
  assert.ok(saved.bytes.equals(cliBytes), 'the saved unit differs');
});

// The report vintrel-cli gives on standard error, as the window's notice
// shows it: each finding a sentence of its own line.
function cliReport(args) {
  const run = spawnSync(cli, args, { encoding: 'latin1' });
  assert.equal(run.status, 0, run.stderr);
  return run.stderr.replace(/\n$/, '').split('\n').map(line => line.replace(/^vintrel-cli: /, '') + '.').join('\n');
}

test('Other Machine opens the other machine\'s DLL beside the open one, as vintrel-cli --other does', async () => {
  const other = page.getByRole('button', { name: 'Other Machine', exact: true });
  assert.ok(await other.isDisabled(), 'before Open');
  await chooseFile('Open', pair32);
  assert.equal(await caption(), 'Pair.dll');

  // The same machine's DLL is refused with the file's name; nothing changes.
  await chooseFile('Other Machine', pair32);
  assert.deepEqual(await messageBox(), {
    caption: 'Vintrel', text: 'Pair.dll is a DLL for Win32 like Pair.dll; the other machine\'s DLL is one for Win64.',
  });
  assert.equal(await caption(), 'Pair.dll');

  await chooseFile('Other Machine', pair64);
  assert.deepEqual(await messageBox(), { caption: 'Vintrel', text: cliReport(['table', pair32, '--other', pair64]) });
  assert.equal(await caption(), 'Pair.dll (Win32) + Pair.dll (Win64)');
  // The rows are the routines by C name, each with the first DLL's entry.
  const listed = execFileSync(cli, ['table', pair32, '--other', pair64], { encoding: 'latin1' })
    .replace(/\n$/, '').split('\n').map(line => line.split('\t').slice(0, 4));
  assert.deepEqual(await drawnRows(), listed);

  const decls = join(scratch, 'pair.decls');
  writeFileSync(decls, 'Function\tPairAdd\t(A, B: Integer):Integer; stdcall;\n' +
                       'Function\tPairWide\t:Int64; cdecl;\n', 'latin1');
  await setKind('PairAdd', 'Function');
  await setParameters('PairAdd', '(A, B: Integer):Integer; stdcall;');
  await setKind('PairWide', 'Function');
  await setParameters('PairWide', ':Int64; cdecl;');
  for (const form of [forms[0], forms[1], forms[3]]) {
    await setOptions(form.options);
    const saved = await buildAndSave();
    const expected = cliUnit(pair32, ['--other', pair64, '--decls', decls, ...form.args]);
    assert.ok(saved.bytes.equals(expected), `${form.name}: the saved unit differs`);
  }

  // Open of a new DLL drops the other one, keeping kinds and texts by
  // name as any Open does; the other comes back by its key.
  await chooseFile('Open', pair64);
  assert.equal(await caption(), 'Pair.dll');
  const alone = execFileSync(cli, ['table', pair64, '--decls', decls], { encoding: 'latin1' }).replace(/\n$/, '')
    .split('\n').map(line => line.split('\t'));
  assert.deepEqual(await drawnRows(), alone);
  const chooserShown = page.waitForEvent('filechooser');
  await page.locator('#procs').focus();
  await page.keyboard.press('Control+Shift+O');
  await (await chooserShown).setFiles(pair32);
  await settled();
  await messageBox();
  // The DLL open first is named first, as in the window.
  assert.equal(await caption(), 'Pair.dll (Win64) + Pair.dll (Win32)');
});

// ---- Exactly the open DLL's rows after every reload.

// The rows the user sees: drawn in the document and taking room on the screen.
async function rowsOnScreen() {
  return page.$$eval('#procs-space .grid-row', rows => rows
    .filter(row => row.checkVisibility() && row.getBoundingClientRect().height > 0)
    .map(row => [...row.children].map(cell => cell.textContent)));
}

function cliRows(args) {
  const listed = execFileSync(cli, ['table', ...args], { encoding: 'latin1' }).replace(/\n$/, '');
  return listed ? listed.split('\n').map(line => line.split('\t').slice(0, 4)) : [];
}

test('after every Open, Other Machine, Read, undo and redo the page shows exactly the open DLL\'s rows', async () => {
  const unit = join(scratch, 'FOO.pas');
  execFileSync(cli, ['unit', fooDll, '--decls', fooDecls, '-o', unit]);
  const expect = async (args, what) => {
    const rows = cliRows(args);
    assert.deepEqual(await drawnRows(), rows, `${what}: the rows in the document`);
    assert.deepEqual(await rowsOnScreen(), rows, `${what}: the rows on the screen`);
  };

  // Pair.dll for both machines lists more rows than FOO.DLL, FOO.DLL more
  // than names0.dll: each Open must take the rows it does not list away.
  await chooseFile('Open', pair32);
  await chooseFile('Other Machine', pair64);
  await messageBox();
  await expect([pair32, '--other', pair64], 'Other Machine');
  await chooseFile('Open', fooDll);
  await expect([fooDll], 'Open of a DLL with fewer names');
  await chooseFile('Read', unit);
  await expect([fooDll, '--read', unit], 'Read');
  await page.locator('#procs').focus();
  await page.keyboard.press('Control+z');
  await expect([fooDll], 'undo of Read');
  await page.keyboard.press('Control+y');
  await expect([fooDll, '--read', unit], 'redo of Read');
  // Read's step is unsaved work: the page asks first.
  await chooseFile('Open', noNamesDll);
  await answerUnsavedWork('Discard');
  await messageBox();
  await expect([noNamesDll], 'Open of a DLL without names');
  await chooseFile('Open', pair64);
  await expect([pair64], 'Open after a DLL without names');
});

// ---- Open with unsaved work asks first, as the window does.

test('Open with unsaved work asks to Save, Discard or Cancel; Cancel changes nothing', async () => {
  await chooseFile('Open', fooDll);
  await setKind('Alpha', 'Procedure');
  await build();
  const rows = await drawnRows();
  const built = await page.locator('#source').inputValue();
  const box = page.locator('#unsaved-box');
  const answer = answerUnsavedWork;

  await chooseFile('Open', pair32);
  await box.waitFor({ state: 'visible' });
  assert.match(await box.locator('#unsaved-text').textContent(), /not saved[\s\S]*Pair\.dll\?$/);
  await answer('Cancel');
  assert.equal(await caption(), 'FOO.DLL');
  assert.deepEqual(await drawnRows(), rows);
  assert.equal(await page.locator('#source').inputValue(), built);
  assert.ok(!(await saveDisabled()));
  await page.locator('#procs').focus();
  await page.keyboard.press('Control+z');
  assert.equal(await rowByName('Alpha').locator('[data-col="0"]').textContent(), '', 'the kind is still one undo step');
  await page.keyboard.press('Control+y');

  // Save hands over the unit (built again first, the table having changed
  // since the Build), then the Open goes on.
  await setKind('Beta', 'Procedure');
  await chooseFile('Open', pair32);
  const [download] = await Promise.all([page.waitForEvent('download'), answer('Save')]);
  const path = join(scratch, 'asked-' + download.suggestedFilename());
  await download.saveAs(path);
  const decls = declsFile('asked.decls', [['Procedure', 'Alpha'], ['Procedure', 'Beta']]);
  assert.ok(readFileSync(path).equals(cliUnit(fooDll, ['--decls', decls])), 'the saved unit differs');
  await page.waitForFunction(() => document.querySelector('#current-dll').textContent === 'Pair.dll');

  // Nothing left to lose: no question; then Discard lets the work go.
  await chooseFile('Open', fooDll);
  assert.ok(await box.isHidden());
  assert.equal(await caption(), 'FOO.DLL');
  await setKind('Gamma', 'Function');
  await chooseFile('Open', pair32);
  await answer('Discard');
  assert.equal(await caption(), 'Pair.dll');
});

// ---- Every file the page cannot take is named, with the reason.

test('an empty file, a file too large for the page and a text file are named with the reason; nothing changes', async () => {
  await chooseFile('Open', fooDll);
  await setKind('Beta', 'Procedure');
  const rowsBefore = await drawnRows();
  const empty = join(scratch, 'empty.dll');
  writeFileSync(empty, '');
  // A sparse file: 3 GB long, hardly any room on the disk.
  const huge = join(scratch, 'huge.dll');
  writeFileSync(huge, '');
  truncateSync(huge, 3 * 1024 ** 3);
  const cases = [
    [empty, 'empty.dll is not a DLL: The file is empty.'],
    [huge, 'huge.dll is 3.0 GB, more than the 1.0 GB the page can take: vintrel-cli and the window open larger files.'],
  ];
  for (const [path, text] of cases) {
    for (const button of ['Open', 'Other Machine', 'Read']) {
      await chooseFile(button, path);
      if (button === 'Open') {
        // The kind given is unsaved work: the page asks first.
        await answerUnsavedWork('Discard');
      }
      const box = await messageBox();
      if (button === 'Read' && path === empty)
        assert.match(box.text, /^UNIT not found/, 'an empty unit');
      else
        assert.deepEqual(box, { caption: 'Vintrel', text }, `${button} of ${path}`);
      assert.equal(await caption(), 'FOO.DLL');
      assert.deepEqual(await drawnRows(), rowsBefore);
    }
  }
});

test('Read takes Free Pascal\'s units; a dropped file is told by its content, not its name', async () => {
  const accepted = (await page.locator('#read-unit').getAttribute('accept')).split(',');
  for (const suffix of ['.pas', '.pp', '.p', '.inc'])
    assert.ok(accepted.includes(suffix), suffix);

  // A DLL under a unit's name is a DLL.
  await dropFile(pair32, 'Pair.pas');
  assert.equal(await caption(), 'Pair.pas');

  const unit = join(scratch, 'foo.pp');
  execFileSync(cli, ['unit', fooDll, '--decls', fooDecls, '-o', unit]);
  await chooseFile('Open', fooDll);
  await dropFile(unit, 'foo.pp');
  assert.equal(await caption(), 'FOO.DLL');
  assert.deepEqual(await drawnRows(), cliRows([fooDll, '--read', unit]));
  await page.locator('#procs').focus();
  await page.keyboard.press('Control+z');
  assert.deepEqual(await drawnRows(), cliRows([fooDll]));
  await chooseFile('Read', unit);
  assert.deepEqual(await drawnRows(), cliRows([fooDll, '--read', unit]));
});

test('Build names the Procedure rows whose text gives a result type and the Function rows whose text gives none', async () => {
  await chooseFile('Open', fooDll);
  await setKind('Alpha', 'Procedure');
  await setParameters('Alpha', '(A: Integer):Word; stdcall;');
  await setKind('Beta', 'Function');
  await setParameters('Beta', '(A: Integer); stdcall;');
  await setKind('Delta', 'Function');
  await setParameters('Delta', ':Int64;');
  await build();
  // The CLI's report of the same table, each line a notice of its own.
  const decls = declsFile('mismatch.decls', [['Procedure', 'Alpha', '(A: Integer):Word; stdcall;'],
    ['Function', 'Beta', '(A: Integer); stdcall;'], ['Function', 'Delta', ':Int64;']]);
  const expected = cliReport(['unit', fooDll, '--decls', decls, '-o', join(scratch, 'mismatch.pas')]).split('\n');
  assert.equal(expected.length, 2);
  assert.match(expected[0], /^Procedure rows .*: 1: Alpha\.$/);
  assert.match(expected[1], /^Function rows .*: 1: Beta\.$/);
  assert.deepEqual(await messageBox(), { caption: 'Vintrel', text: expected[0] });
  assert.deepEqual(await messageBox(), { caption: 'Vintrel', text: expected[1] });
});

test('with both machines open each name\'s tooltip gives both machines\' export names and ordinals', async () => {
  await chooseFile('Open', pair32);
  await chooseFile('Other Machine', pair64);
  await messageBox();
  const tip = name => rowByName(name).locator('[data-col="1"]').getAttribute('title');
  // As the window's tooltip: PairAdd is the win32 DLL's entry 1 and the win64
  // DLL's entry 0, both with ordinal base 1; PairWide is win64's alone.
  assert.equal(await tip('PairAdd'), 'PairAdd\nWin32: PairAdd@8, ordinal 2\nWin64: PairAdd, ordinal 1');
  assert.equal(await tip('PairWide'), 'PairWide\nWin32: not exported\nWin64: PairWide, ordinal 5');
  await chooseFile('Open', pair64);
  assert.equal(await tip('PairAdd'), 'PairAdd');
});

// ---- Binding files: what the unit is made from, saved and opened again.

async function saveBinding() {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save Binding', exact: true }).click(),
  ]);
  const path = join(scratch, 'binding-' + download.suggestedFilename());
  await download.saveAs(path);
  return { name: download.suggestedFilename(), path, text: readFileSync(path, 'utf8') };
}

test('Save Binding then Open Binding gives the same table and unit, which vintrel-cli build makes too', async () => {
  await chooseFile('Open', fooDll);
  await typeFooDeclarations();
  await setOptions({ external: false, stdcall: true });
  const unit = await buildAndSave();
  const rows = await drawnRows();
  const binding = await saveBinding();
  assert.equal(binding.name, 'FOO.vintrel');
  // Only the rows typed are choices in the file: FOO.DLL gives no kind or text.
  const typed = fooDeclarations().filter(([kind, , parms]) => kind || parms).length;
  assert.equal(binding.text.split('[routines.').length - 1, typed, binding.text);

  // The file names FOO.DLL beside it: vintrel-cli builds the same unit from it.
  const folder = mkdtempSync(join(scratch, 'build-'));
  copyFileSync(binding.path, join(folder, 'FOO.vintrel'));
  copyFileSync(fooDll, join(folder, 'FOO.DLL'));
  execFileSync(cli, ['build', join(folder, 'FOO.vintrel')]);
  assert.ok(readFileSync(join(folder, 'FOO.pas')).equals(unit.bytes), 'vintrel-cli build made another unit');

  // Another DLL and options, then the file with the DLL it names.
  await chooseFile('Open', pair32);
  await setOptions({});
  await chooseFile('Open Binding', [binding.path, fooDll]);
  assert.equal(await caption(), 'FOO.DLL');
  assert.deepEqual(await drawnRows(), rows);
  assert.equal(await page.getByRole('checkbox', { name: 'External' }).isChecked(), false);
  assert.equal(await page.getByRole('checkbox', { name: 'stdcall' }).isChecked(), true);
  assert.ok((await buildAndSave()).bytes.equals(unit.bytes), 'the unit differs after Open Binding');
});

test('a binding file\'s header entries are kept and named, and a file it names and not given is named', async () => {
  const folder = mkdtempSync(join(scratch, 'headers-'));
  const file = join(folder, 'foo.vintrel');
  writeFileSync(file, 'unit = "foo"\n\n[win32]\ndll = "lib/FOO.DLL"\n\n' +
                      '[header]\nfiles = ["include/foo.h"]\ndefines = ["FOO_API="]\n\n' +
                      '[routines.Beta]\nkind = "Procedure"\nparms = "(A: Integer); cdecl;"\n');
  await chooseFile('Open Binding', [file]);
  assert.deepEqual(await messageBox(),
                   { caption: 'Vintrel', text: 'foo.vintrel names lib/FOO.DLL: give FOO.DLL with it.' });
  assert.equal(await caption(), '(No DLL)');

  await chooseFile('Open Binding', [file, fooDll]);
  assert.deepEqual(await messageBox(), {
    caption: 'Vintrel',
    text: 'The page cannot read C headers: foo.h kept in foo.vintrel as it is; ' +
          'the window or vintrel-cli fills the rows from it.',
  });
  const beta = await rowByName('Beta').locator('[data-col="0"]').textContent();
  assert.equal(beta, 'Procedure');
  const saved = await saveBinding();
  assert.equal(saved.name, 'foo.vintrel');
  for (const line of ["files = [ 'include/foo.h' ]", "defines = [ 'FOO_API=' ]", "dll = 'lib/FOO.DLL'",
                      "unit = 'foo'", "kind = 'Procedure'"])
    assert.ok(saved.text.includes(line), `${line} in\n${saved.text}`);
});
