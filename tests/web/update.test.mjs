// A new build served where an old one was installed reaches the user with
// one reload, in every case: the files' dates letting the browser's HTTP
// cache keep the old ones, a build newer still arriving during the notice,
// a build rolled back to older dates, and a tab that stays open. And every
// address a site serves the page under works offline.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { appFiles, launch, pagePath, quit, settle } from './browser.mjs';

const kDay = 24 * 3600 * 1000;

// Build n: the built files with the title "rlcalc build n" (build 1 is the
// page as built) and a cache name of its own.
function build(n) {
  const files = Object.fromEntries(appFiles.map((name) => [name, readFileSync(join(dirname(pagePath), name))]));
  if (n === 1) return files;
  return {
    ...files,
    'rlcalc.html': Buffer.from(files['rlcalc.html'].toString('utf8').replace('<title>rlcalc</title>', `<title>rlcalc build ${n}</title>`)),
    'rlcalc-sw.js': Buffer.from(files['rlcalc-sw.js'].toString('utf8').replace(/'rlcalc-(\w+)'/, `'rlcalc-$1-${n}'`)),
  };
}

// The folder's own page, as the release's web bundle has it.
const kIndex = '<!DOCTYPE html><meta charset="utf-8"><title>rlcalc</title><meta http-equiv="refresh" content="0; url=rlcalc.html">';

// A site left alone for a while: each build's files carry its date and no
// cache rules, and a request that says it has a copy at least as new as the
// file's date is answered 304, as a server that compares dates does.
async function serveBuilds() {
  const served = { build: 1, date: Date.now() - 10 * kDay, requests: [] };
  let files = build(1);
  const server = createServer((request, response) => {
    let name = request.url.slice(1).replace(/\?.*/, '');
    served.requests.push(name);
    if (name === '') name = 'index.html';
    const body = name === 'index.html' ? Buffer.from(kIndex) : files[name];
    if (!body) {
      response.writeHead(404).end();
      return;
    }
    const date = new Date(Math.floor(served.date / 1000) * 1000);
    const since = request.headers['if-modified-since'];
    if (since && new Date(since) >= date) {
      response.writeHead(304).end();
      return;
    }
    const type = name.endsWith('.html') ? 'text/html; charset=utf-8' : name.endsWith('.js') ? 'text/javascript' : name.endsWith('.png') ? 'image/png' : 'application/manifest+json';
    response.writeHead(200, { 'Content-Type': type, 'Last-Modified': date.toUTCString() });
    response.end(body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  served.origin = `http://127.0.0.1:${server.address().port}`;
  served.url = `${served.origin}/rlcalc.html`;
  // Puts build n in place, with files dated `date`.
  served.put = (n, date) => {
    files = build(n);
    served.date = date;
  };
  served.close = () => new Promise((done) => server.close(done));
  return served;
}

const title = (n) => (n === 1 ? 'rlcalc' : `rlcalc build ${n}`);

async function installed(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await settle(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller);
  return page;
}

// The notice of a new build, once its worker has taken over.
const noticeShown = (page) => page.waitForSelector('#update-reload', { visible: true, timeout: 10000 });

async function reloadFromNotice(page) {
  await Promise.all([page.waitForNavigation(), page.click('#update-reload')]);
  await settle(page);
}

test('a new build arrives with one reload, and the page says it is ready', async () => {
  const browser = await launch();
  const served = await serveBuilds();
  try {
    const page = await installed(browser, served.url);
    assert.equal(await page.title(), 'rlcalc');
    await page.keyboard.press('Enter');

    // The next visit shows the kept build while the new one installs; once
    // it has, the page offers to reload, and the reload shows it.
    served.put(2, Date.now() - 5 * kDay);
    await page.reload();
    await settle(page);
    assert.equal(await page.title(), 'rlcalc');
    // The new worker's cache, filled, and the old one gone.
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0].endsWith('-2');
    }, { polling: 100, timeout: 5000 });
    await noticeShown(page);
    assert.match(await page.$eval('#update', (u) => u.textContent), /new version/);
    await reloadFromNotice(page);
    assert.equal(await page.title(), 'rlcalc build 2');
    assert.equal(await page.$eval('#update > span', (s) => s.hidden), true);

    // And so does a new tab.
    const tab = await browser.newPage();
    await tab.goto(served.url);
    await settle(tab);
    assert.equal(await tab.title(), 'rlcalc build 2');

    // A third build put in place while the notice of the second shows: the
    // one reload the notice offers brings the third. Then the site rolls
    // back to the second build, with its older dates: it arrives too.
    served.put(3, Date.now() - 2 * kDay);
    await tab.reload();
    await settle(tab);
    await noticeShown(tab);
    served.put(4, Date.now() - kDay);
    await reloadFromNotice(tab);
    assert.equal(await tab.title(), 'rlcalc build 4');
    served.put(2, Date.now() - 5 * kDay);
    await tab.reload();
    await settle(tab);
    await noticeShown(tab);
    await reloadFromNotice(tab);
    assert.equal(await tab.title(), 'rlcalc build 2');
  } finally {
    await served.close();
    await quit(browser);
  }
});

// Timers the page sets up are noted, so that the test can see the interval
// of the checks and run one.
test('a tab left open looks for a new build when shown again and now and then', async () => {
  const browser = await launch();
  const served = await serveBuilds();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const set = window.setInterval;
      window.intervals = [];
      window.setInterval = (callback, ms, ...rest) => {
        window.intervals.push({ callback, ms });
        return set(callback, ms, ...rest);
      };
    });
    await page.goto(served.url);
    await settle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller);

    // Another tab in front, and this one again.
    served.put(2, Date.now() - 5 * kDay);
    served.requests = [];
    const other = await browser.newPage();
    await other.bringToFront();
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible');
    await noticeShown(page);
    assert.ok(served.requests.includes('rlcalc-sw.js'), served.requests.join());

    // Now and then: at most once an hour, and not more than once a minute.
    const periods = await page.evaluate(() => window.intervals.map((i) => i.ms));
    const checks = periods.filter((ms) => ms >= 60 * 1000 && ms <= 3600 * 1000);
    assert.equal(checks.length, 1, `intervals of ${periods} ms`);
    served.put(3, Date.now() - 2 * kDay);
    served.requests = [];
    await page.evaluate((ms) => window.intervals.find((i) => i.ms === ms).callback(), checks[0]);
    await page.waitForFunction(async () => (await caches.keys()).some((name) => name.endsWith('-3')), { polling: 100, timeout: 5000 });
    assert.ok(served.requests.includes('rlcalc-sw.js'));
    await reloadFromNotice(page);
    assert.equal(await page.title(), 'rlcalc build 3');
  } finally {
    await served.close();
    await quit(browser);
  }
});

test('the folder, its index.html and the page work offline', async () => {
  const browser = await launch();
  const served = await serveBuilds();
  try {
    // The folder's page sends the browser on to the calculator.
    const page = await browser.newPage();
    await page.goto(`${served.origin}/`);
    await page.waitForFunction(() => location.pathname === '/rlcalc.html');
    await settle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller);
    await served.close();
    await page.setOfflineMode(true);
    for (const address of ['/', '/index.html', '/rlcalc.html', '/rlcalc.html?from=home']) {
      await page.goto(`${served.origin}${address}`);
      await settle(page);
      await page.keyboard.press('Enter');
      await settle(page);
      assert.ok((await page.$$eval('#screen > .row', (rows) => rows.map((row) => row.textContent))).some((row) => row.startsWith('ENTER AC RMS VOLTAGE?')), address);
    }
  } finally {
    await quit(browser);
  }
});
