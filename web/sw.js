// Keeps the game's files so that it starts and plays with the network off. The page's files have their
// content's hash in their names and never change; index.html and this script name them. A new build
// gives a new script: the browser installs it in the background while the running game goes on, and the
// next start is the new version. The files of the version before stay one generation more, for a game
// that was running when the new one came (it may still ask for the full font).
"use strict";
var VERSION = "{{{ VERSION }}}";
var FILES = {{{ FILES }}};
var PREFIX = "quorvia-";
var CACHE = PREFIX + VERSION;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    var older = names.filter(function (name) { return name.indexOf(PREFIX) === 0 && name !== CACHE; });
    return Promise.all(older.slice(0, -1).map(function (name) { return caches.delete(name); }));
  }));
});

// Starting the game is always the page this script came with, whatever the address's flags; its files
// come from the kept ones first. Anything else (the publisher's server) is the network's.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match("./").then(function (page) { return page || fetch(request); });
    }));
    return;
  }
  var name = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  var fullFont = name.indexOf("fonts/") === 0;
  if (FILES.indexOf(name) < 0 && !fullFont) return;
  event.respondWith(caches.match(request, { ignoreSearch: true }).then(function (hit) {
    if (hit) return hit;
    return fetch(request).then(function (response) {
      // The full font, once a text needed it, stays for the next time too.
      if (fullFont && response.ok) {
        var copy = response.clone();
        caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
      }
      return response;
    });
  }));
});
