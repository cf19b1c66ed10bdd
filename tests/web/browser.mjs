// Headless Chromium on the built page, and what the tests ask of it.

import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const pagePath = process.env.RLCALC_PAGE ?? join(root, 'build-web/rlcalc.html');

export function fixture(name) {
  return readFileSync(join(root, 'tests/e2e/fixtures', name));
}

// The files the page is served with: itself, and what installs it as an app.
const kServed = {
  'rlcalc.html': 'text/html; charset=utf-8',
  'rlcalc.webmanifest': 'application/manifest+json',
  'rlcalc-sw.js': 'text/javascript',
  'rlcalc-192.png': 'image/png',
  'rlcalc-512.png': 'image/png',
};
export const appFiles = Object.keys(kServed);

// The page and its app files over HTTP from 127.0.0.1, and any other pages
// given (name: HTML); nothing else is served.
export async function serve(pages = {}) {
  const server = createServer((request, response) => {
    const name = request.url.slice(1);
    if (Object.hasOwn(pages, name)) {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(pages[name]);
      return;
    }
    if (!Object.hasOwn(kServed, name)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kServed[name] });
    response.end(readFileSync(join(dirname(pagePath), name)));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/rlcalc.html`,
    port: server.address().port,
    close: () => new Promise((done) => server.close(done)),
  };
}

export const fileUrl = () => pathToFileURL(pagePath).href;

// One browser and one page server for a test file: started before its first
// test, closed after its last.
export function startBrowser() {
  const shared = {};
  before(async () => {
    shared.browser = await launch();
    shared.server = await serve();
  });
  after(async () => {
    await quit(shared.browser);
    await shared.server?.close();
  });
  return shared;
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'rlcalc-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: false,  // --headless is among the args
    args,
  });
  browser.profile = profile;
  return browser;
}

export async function quit(browser) {
  if (!browser) return;
  await browser.close();
  rmSync(browser.profile, { recursive: true, force: true, maxRetries: 5 });
}

// A page of the browser with the program started and waiting for its first key.
export async function open(browser, url, viewport = { width: 1024, height: 768 }) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  // Everything the page fetches besides itself, its app files, and its own
  // data: and blob: URLs.
  page.fetched = [];
  const own = (address) => address === url || appFiles.some((name) => address === new URL(name, url).href);
  page.on('request', (request) => {
    if (!own(request.url()) && !/^(data|blob):/.test(request.url())) page.fetched.push(request.url());
  });
  await page.setViewport(viewport);
  await page.goto(url);
  await settle(page);
  return page;
}

// Waits until the program waits for a key with nothing queued, or has ended.
export async function settle(page) {
  await page.waitForFunction(() => window.rlcalcPage && rlcalcPage.state() !== 'busy' && rlcalcPage.frames() > 0,
    { polling: 'raf', timeout: 10000 });
}

// Types each line and Enter.
export async function typeLines(page, lines) {
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
  await settle(page);
}

// The screen's 25 rows as text, trailing blanks cut.
export function screenRows(page) {
  return page.$$eval('#screen > .row', (rows) => rows.map((row) => row.textContent.replace(/[ \u00a0]+$/, '')));
}

export function cursor(page) {
  return page.$eval('#screen', (s) => ({
    row: Number(s.dataset.cursorRow), column: Number(s.dataset.cursorColumn), shape: s.dataset.cursorShape,
  }));
}

export function ending(page) {
  return page.$eval('#ending', (e) => (e.hidden ? null : { text: e.textContent, status: Number(e.dataset.status) }));
}
