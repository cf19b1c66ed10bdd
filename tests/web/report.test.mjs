// Each report is one job the page offers as a download: the file holds
// exactly the bytes the file printer writes.

import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileUrl, fixture, open, startBrowser, typeLines } from './browser.mjs';

const shared = startBrowser();

async function download(page, number) {
  const folder = mkdtempSync(join(tmpdir(), 'rlcalc-downloads-'));
  const session = await shared.browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  // Reports that do not fit beside the latest are folded behind a button.
  if (await page.$eval('#reports-earlier', (button) => !button.hidden)) await page.click('#reports-earlier');
  await page.click(`#report-list li:nth-child(${number}) a`);
  const file = join(folder, `rlcalc-report-${number}.txt`);
  for (let i = 0; i < 200 && !existsSync(file); ++i) await new Promise((done) => setTimeout(done, 25));
  const bytes = readFileSync(file);
  const names = readdirSync(folder);
  rmSync(folder, { recursive: true, force: true });
  await session.detach();
  return { bytes, names };
}

for (const origin of ['http', 'file']) {
  test(`two reports give two files, each the report byte for byte (${origin})`, async () => {
    const page = await open(shared.browser, origin === 'http' ? shared.server.url : fileUrl());
    await typeLines(page, ['', '120', '10', '60', '.8', 'Y']);
    // The report is offered once it is complete, at the next question.
    assert.equal(await page.$$eval('#report-list li', (items) => items.length), 1);
    await typeLines(page, ['Y', '120', '10', '60', '.8', 'y', 'N']);
    const items = await page.$$eval('#report-list li', (list) => list.map((li) => li.textContent));
    assert.deepEqual(items, ['Report 1DownloadPrint', 'Report 2DownloadPrint']);
    const report = fixture('worked_example.report');
    for (const number of [1, 2]) {
      const { bytes, names } = await download(page, number);
      assert.deepEqual(names, [`rlcalc-report-${number}.txt`]);
      assert.ok(bytes.equals(report), `report ${number} equals the fixture`);
    }
    await page.close();
  });
}

test('Print shows the report in the print view and calls print', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, ['', '120', '10', '60', '.8', 'Y']);
  await page.evaluate(() => { window.print = () => { window.printed = true; }; });
  await page.click('#report-list li button');
  const text = await page.$eval('#print-view pre', (pre) => pre.textContent);
  assert.equal(text, fixture('worked_example.report').toString('latin1').replace(/\r\n/g, '\n'));
  assert.equal(await page.evaluate(() => window.printed), true);
  await page.close();
});

// Each of the reports' controls is in the window whole and on top, or not shown.
const reportControls = (page) => page.$$eval('#reports a, #reports button', (controls) => controls.map((control) => {
  const box = control.getBoundingClientRect();
  const shown = control.getClientRects().length > 0;
  const area = control.closest('#reports').getBoundingClientRect();
  const top = shown && document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
  return {
    name: control.getAttribute('aria-label') ?? control.textContent, shown,
    whole: !shown || (box.left >= area.left && box.right <= area.right && box.right <= innerWidth && control.contains(top)),
  };
}));

test('with many reports the latest is in view whole, and the earlier ones fold behind a button', async () => {
  const page = await open(shared.browser, shared.server.url, { width: 1366, height: 768 });
  const one = ['120', '10', '60', '.8', 'Y'];
  await typeLines(page, ['', ...one]);
  for (let i = 1; i < 8; ++i) await typeLines(page, ['Y', ...one]);
  let controls = await reportControls(page);
  for (const { name, whole } of controls) assert.ok(whole, `${name} is cut off or covered`);
  const shown = controls.filter((c) => c.shown).map((c) => c.name);
  assert.ok(shown.includes('Download report 8') && shown.includes('Print report 8'), shown.join());
  assert.match(shown[0], /^Show \d earlier reports$/);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
  // The button shows them all, in a list that scrolls; the latest stays in view.
  await page.click('#reports-earlier');
  controls = await reportControls(page);
  assert.equal(controls.filter((c) => c.shown).length, 16);
  assert.ok(controls.find((c) => c.name === 'Print report 8').whole);
  await page.close();
});

// However many reports are listed, folded or shown all, and at the end, the
// desktop screen keeps its size and place: the list stays in its row.
test('the screen keeps its size and place as reports pile up', async () => {
  for (const viewport of [{ width: 1366, height: 768 }, { width: 1280, height: 800 }, { width: 1440, height: 900 }, { width: 1024, height: 768 }]) {
    const name = `${viewport.width}x${viewport.height}`;
    const page = await open(shared.browser, shared.server.url, viewport);
    const frame = () => page.$eval('#frame', (f) => f.getBoundingClientRect().toJSON());
    const first = await frame();
    const one = ['120', '10', '60', '.8', 'Y'];
    await typeLines(page, ['', ...one]);
    for (let count = 2; count <= 8; ++count) {
      await typeLines(page, ['Y', ...one]);
      assert.deepEqual(await frame(), first, `${name}: with ${count} reports`);
    }
    await page.click('#reports-earlier');
    assert.deepEqual(await frame(), first, `${name}: all reports shown`);
    await typeLines(page, ['N']);
    assert.deepEqual(await frame(), first, `${name}: at the end`);
    for (const { name: control, whole } of await reportControls(page)) {
      assert.ok(whole || control !== 'Print report 8', `${name}: ${control} is cut off or covered`);
    }
    await page.close();
  }
});
