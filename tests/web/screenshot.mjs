// Renders the page's first screen, and the page after an Open, two kinds and
// parameter lists and a Build.
//
//   node tests/web/screenshot.mjs PAGE.html FILE.dll START.png OUT.png
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [pagePath, dllPath, start, out] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: process.env.VINTREL_CHROMIUM || '/usr/bin/chromium',
                                        args: ['--no-sandbox'] });
const page = await browser.newPage({ viewport: { width: 900, height: 560 } });
await page.goto(pathToFileURL(pagePath).href);
await page.waitForSelector('html[data-ready=true]');
await page.screenshot({ path: start });
const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByRole('button', { name: 'Open' }).click()]);
await chooser.setFiles(dllPath);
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
await browser.close();
