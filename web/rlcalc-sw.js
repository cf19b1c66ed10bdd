'use strict';
// Keeps the page and its app files, so that the installed app starts with no
// network. The cache is named after the build: a new build's worker fills a
// new cache and drops the old one. It fills it from the server, past the
// browser's HTTP cache, which may still hold the files of the build before.
const kCache = 'rlcalc-@BUILD@';
const kFiles = ['rlcalc.html', 'rlcalc.webmanifest', 'rlcalc-192.png', 'rlcalc-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((name) => new Request(name, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The addresses a site serves the page under: its own name, and its
// folder's, as the folder itself or its index.html.
const pageAddresses = () => new Set(['', 'index.html', 'rlcalc.html']
  .map((name) => new URL(name, self.registration.scope).pathname));

// The kept files first, the network for anything else. A visit to any of
// the page's addresses is answered with the kept page.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const page = request.mode === 'navigate' && pageAddresses().has(new URL(request.url).pathname);
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(page ? 'rlcalc.html' : request, { ignoreSearch: true }))
    .then((kept) => kept ?? fetch(request)));
});
