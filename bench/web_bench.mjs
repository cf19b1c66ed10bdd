// The browser edition's figures, each beside an anchor measured in the same
// headless Chromium in the same run:
// - the page's size, whole and gzipped;
// - load to first screen, beside a plain page that draws 25 rows of 80
//   characters from a script (no WebAssembly, no font): the time its content
//   is on the page (before the browser lays it out), and the browser's first
//   contentful paint;
// - key press to new frame, beside a plain page that echoes each key into a
//   row of text.
// Usage: node bench/web_bench.mjs build-web/rlcalc.html

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, quit } from '../tests/web/browser.mjs';

const pagePath = resolve(process.argv[2] ?? 'build-web/rlcalc.html');
const kLoads = 20;
const kKeys = 2000;

const anchorPage = `<!doctype html><meta charset="utf-8"><body style="background:#a00">
<div id="screen" style="font:16px monospace;white-space:pre;background:#00a;color:#fff;width:80ch"></div>
<script>
const screen = document.getElementById('screen');
const rows = Array.from({ length: 25 }, () => screen.appendChild(document.createElement('div')));
rows.forEach((row, i) => { row.textContent = (i === 23 ? 'PRESS ANY KEY TO CONTINUE? ' : '').padEnd(80); });
window.firstFrameAt = performance.now();
let line = '';
document.addEventListener('keydown', (e) => {
  line = e.key === 'Escape' ? '' : line + e.key;
  rows[23].textContent = ('ENTER AC RMS VOLTAGE? ' + line).padEnd(80);
  window.frameShownAt = performance.now();
});
</script>`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// One load of each page in turn, so that what else the machine does meanwhile
// weighs on both alike.
async function loadTimes(browser, pages) {
  const painted = () => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? 0;
  const results = pages.map(() => ({ times: [], paints: [] }));
  for (let i = 0; i < kLoads; ++i) {
    for (const [n, { url, firstFrame }] of pages.entries()) {
      const page = await browser.newPage();
      await page.goto(url);
      await page.waitForFunction(firstFrame, { polling: 'raf' });
      results[n].times.push(await page.evaluate(firstFrame));
      await page.waitForFunction(painted, { polling: 'raf' });
      results[n].paints.push(await page.evaluate(painted));
      await page.close();
    }
  }
  return results;
}

// Each key goes in as a DOM key event, and the next waits until the frame it
// caused is on the page (the anchor draws within its handler). The clock of a
// page is coarse (0.1 ms), so the figure is the mean over a run of keys.
async function keyTime(page) {
  await page.bringToFront();
  return page.evaluate(async (count) => {
    const start = performance.now();
    for (let i = 0; i < count; ++i) {
      const key = i % 50 === 49 ? 'Escape' : String(i % 10);
      const frame = window.rlcalcPage?.nextFrame();
      document.dispatchEvent(new KeyboardEvent('keydown', { key }));
      await frame;
    }
    return (performance.now() - start) / count;
  }, kKeys);
}

const browser = await launch();
const folder = mkdtempSync(join(tmpdir(), 'rlcalc-bench-'));
try {
  const anchorPath = join(folder, 'anchor.html');
  writeFileSync(anchorPath, anchorPage);
  const pageUrl = pathToFileURL(pagePath).href;
  const anchorUrl = pathToFileURL(anchorPath).href;

  const file = readFileSync(pagePath);
  const gzipped = gzipSync(file, { level: 9 }).length;
  console.log(`page size: ${(file.length / 1024).toFixed(1)} KB, gzipped ${(gzipped / 1024).toFixed(1)} KB`);

  const [pageLoads, anchorLoads] = await loadTimes(browser, [
    { url: pageUrl, firstFrame: () => window.rlcalcPage?.timing().firstFrameAt || 0 },
    { url: anchorUrl, firstFrame: () => window.firstFrameAt || 0 },
  ]);
  for (const [what, key] of [['load to first screen', 'times'], ['load to first paint', 'paints']]) {
    const [ours, plain] = [median(pageLoads[key]), median(anchorLoads[key])];
    console.log(`${what}, median of ${kLoads}: ${ours.toFixed(1)} ms; plain page ${plain.toFixed(1)} ms; ratio ${(ours / plain).toFixed(2)}`);
  }

  const page = await browser.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => rlcalcPage.state() === 'waiting');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => rlcalcPage.state() === 'waiting');
  const pageKey = await keyTime(page);
  const anchor = await browser.newPage();
  await anchor.goto(anchorUrl);
  const anchorKey = await keyTime(anchor);
  console.log(`key to new frame, mean of ${kKeys}: ${pageKey.toFixed(3)} ms; ` +
    `plain page ${anchorKey.toFixed(3)} ms; ratio ${(pageKey / anchorKey).toFixed(2)}`);
} finally {
  await quit(browser);
  rmSync(folder, { recursive: true, force: true });
}
