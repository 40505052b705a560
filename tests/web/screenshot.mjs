// Renders the page's first screen, the page after an Open, two kinds and
// parameter lists and a Build, and then with the other machine's DLL beside
// it, built for both.
//
//   node tests/web/screenshot.mjs PAGE.html FILE.dll START.png OUT.png OTHER.dll BOTH.png
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [pagePath, dllPath, start, out, otherPath, both] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: process.env.VINTREL_CHROMIUM || '/usr/bin/chromium',
                                        args: ['--no-sandbox'] });
const page = await browser.newPage({ viewport: { width: 900, height: 560 } });
await page.goto(pathToFileURL(pagePath).href);
await page.waitForSelector('html[data-ready=true]');
await page.screenshot({ path: start });
await choose('Open', dllPath);
for (const [name, kind, parms] of [['compress', 'Function', '(dest: PByte; destLen: PCardinal; source: PByte; sourceLen: Cardinal): LongInt; cdecl'],
                                   ['adler32', 'Function', '(adler: Cardinal; buf: PByte; len: Cardinal): Cardinal; cdecl']]) {
  const row = page.locator('#procs-space .grid-row').filter({ has: page.locator('[data-col="1"]', { hasText: new RegExp(`^${name}$`) }) });
  await row.locator('[data-col="0"]').click();
  await page.getByRole('menuitem', { name: kind }).click();
  await row.locator('[data-col="3"]').click();
  await page.keyboard.press('F2');
  await page.locator('#cell-editor').fill(parms);
  await page.keyboard.press('Enter');
}
await page.getByRole('button', { name: 'Build' }).click();
await page.screenshot({ path: out });
// Wide enough for the caption that names both DLLs and their machines.
await page.setViewportSize({ width: 1200, height: 720 });
await choose('Other Machine', otherPath);
await dismissNotices();
await page.getByRole('button', { name: 'Build' }).click();
await dismissNotices();
await page.screenshot({ path: both });
await browser.close();

async function choose(command, path) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
                                       page.getByRole('button', { name: command, exact: true }).click()]);
  await chooser.setFiles(path);
}

// Other Machine's report, and any Build notice, each in a box of its own.
async function dismissNotices() {
  await page.waitForTimeout(500);
  while (await page.locator('#message-box').evaluate(box => box.open)) {
    await page.locator('#message-box').getByRole('button', { name: 'OK' }).click();
    await page.waitForTimeout(200);
  }
}
