// Times the page's Open, and Open, Read and Build, on one DLL and unit in
// headless chromium: the page's own commands, called as its buttons call
// them, up to the frame that shows their result. Prints the medians in ms as
// JSON, with the length of the last unit of each form.
//
//   node bench/web_timing.mjs PAGE.html FILE.dll UNIT.pas RUNS
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { pathToFileURL } from 'node:url';

// The browser tests' playwright-core (scripts/setup-web installs it).
const { chromium } = await import(new URL('../tests/web/node_modules/playwright-core/index.mjs', import.meta.url));
const [pagePath, dllPath, unitPath, runsText] = process.argv.slice(2);
const runs = Number(runsText);
const browser = await chromium.launch({ executablePath: process.env.VINTREL_CHROMIUM || '/usr/bin/chromium',
                                        args: ['--no-sandbox'] });
const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
await page.goto(pathToFileURL(pagePath).href);
await page.waitForSelector('html[data-ready=true]');

const medians = await page.evaluate(async ([dllBytes, dllName, unitBytes, unitName, runs]) => {
  const file = new File([new Uint8Array(dllBytes)], dllName);
  const unit = new File([new Uint8Array(unitBytes)], unitName);
  const build = async external => {
    await openDll(file);
    await readUnit(unit);
    document.getElementById('use-external').checked = external;
    await buildUnit();
  };
  const shown = () => new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const time = async step => {
    const start = performance.now();
    await step();
    await shown();
    return performance.now() - start;
  };
  const median = list => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const result = { table: [], external: [], externalLength: [], loader: [], loaderLength: [] };
  for (let i = 0; i <= runs; ++i) {
    const times = {
      table: await time(() => openDll(file)),
      external: await time(() => build(true)),
      externalLength: pane.built.length,
      loader: await time(() => build(false)),
      loaderLength: pane.built.length,
    };
    // The first round warms up.
    if (i > 0)
      for (const key in times) result[key].push(times[key]);
  }
  return Object.fromEntries(Object.entries(result).map(([key, list]) => [key, median(list)]));
}, [[...readFileSync(dllPath)], basename(dllPath), [...readFileSync(unitPath)], basename(unitPath), runs]);
console.log(JSON.stringify(medians));
await browser.close();
