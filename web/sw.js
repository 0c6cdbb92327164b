// Keeps the game playable offline: every file of the page is fetched from the network when it can be
// (so a new build is picked up at once) and kept; without a network the kept copy is served.
"use strict";
const kCache = "sleighride-v1";
const kFiles = ["./", "index.html", "sleighride.js", "sleighride.wasm", "sleighride.data",
                "sleighride.sizes.json", "sleighride.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).catch(() => {}));
  self.skipWaiting();
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true}).then((kept) => kept || Response.error())));
});
