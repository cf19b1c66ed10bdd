// A new build served where an old one was installed reaches the user, even
// when the files' dates let the browser's HTTP cache keep the old ones.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { appFiles, launch, pagePath, quit, settle } from './browser.mjs';

// The built files as build 1, and build 2 made from them with a new title
// and a new cache name; each sent with a file date ten days old and no
// cache rules, as a site left alone for a while serves them.
function builds() {
  const files = Object.fromEntries(appFiles.map((name) => [name, readFileSync(join(dirname(pagePath), name))]));
  const second = { ...files };
  second['rlcalc.html'] = Buffer.from(files['rlcalc.html'].toString('utf8').replace('<title>rlcalc</title>', '<title>rlcalc build 2</title>'));
  second['rlcalc-sw.js'] = Buffer.from(files['rlcalc-sw.js'].toString('utf8').replace(/'rlcalc-(\w+)'/, "'rlcalc-$1-2'"));
  return [files, second];
}

async function serveBuilds() {
  const [first, second] = builds();
  const served = { files: first, requests: [] };
  const lastModified = new Date(Date.now() - 10 * 24 * 3600 * 1000).toUTCString();
  const server = createServer((request, response) => {
    const name = request.url.slice(1);
    served.requests.push(name);
    if (!Object.hasOwn(served.files, name)) {
      response.writeHead(404).end();
      return;
    }
    const type = name.endsWith('.html') ? 'text/html; charset=utf-8' : name.endsWith('.js') ? 'text/javascript' : name.endsWith('.png') ? 'image/png' : 'application/manifest+json';
    response.writeHead(200, { 'Content-Type': type, 'Last-Modified': lastModified });
    response.end(served.files[name]);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  served.url = `http://127.0.0.1:${server.address().port}/rlcalc.html`;
  served.next = () => { served.files = second; };
  served.close = () => new Promise((done) => server.close(done));
  return served;
}

test('a new build arrives with one reload, and the page says it is ready', async () => {
  const browser = await launch();
  const served = await serveBuilds();
  try {
    const page = await browser.newPage();
    await page.goto(served.url);
    await settle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller);
    assert.equal(await page.title(), 'rlcalc');
    await page.keyboard.press('Enter');

    // The next visit shows the kept build while the new one installs; once
    // it has, the page offers to reload, and the reload shows it.
    served.next();
    await page.reload();
    await settle(page);
    assert.equal(await page.title(), 'rlcalc');
    // The new worker's cache, filled, and the old one gone.
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0].endsWith('-2');
    }, { polling: 100, timeout: 5000 });
    await page.waitForSelector('#update-reload', { visible: true, timeout: 5000 });
    assert.match(await page.$eval('#update', (u) => u.textContent), /new version/);
    await Promise.all([page.waitForNavigation(), page.click('#update-reload')]);
    await settle(page);
    assert.equal(await page.title(), 'rlcalc build 2');
    assert.equal(await page.$eval('#update > span', (s) => s.hidden), true);

    // And so does a new tab.
    const tab = await browser.newPage();
    await tab.goto(served.url);
    await settle(tab);
    assert.equal(await tab.title(), 'rlcalc build 2');
  } finally {
    await served.close();
    await quit(browser);
  }
});
