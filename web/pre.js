// Runs before the game's module starts: the browser's storage as the data folder, the game's flags from
// the page's address, the first touch that lets sound play, and the loading progress for the page.
// (Emscripten places it inside the module, where `Module` is already the page's object.)

(function () {
  // Flags the address may set (?seed=3&fixed-dt=0.0166667&input-script=scripts/walk.json): only these
  // (a map of its own: no inherited names such as "toString" pass), each at most once, an input script
  // only from the game's content, and a publisher server only on the page's own origin (anyone can send
  // a link: none may send the game's login elsewhere). Other names are not the game's and are left out.
  var takesValue = new Map([["seed", true], ["fixed-dt", true], ["input-script", true], ["scene", true],
                            ["skip-boot", false], ["log-level", true], ["publisher-url", true]]);
  var args = [];
  var given = new Set();
  var refused = "";
  new URLSearchParams(window.location.search).forEach(function (value, name) {
    if (refused || !takesValue.has(name)) return;
    if (given.has(name)) {
      refused = "The address gives \"" + name + "\" more than once: say which one you mean.";
      return;
    }
    given.add(name);
    if (name === "input-script") {
      if (value.split("/").indexOf("..") >= 0 || value.charAt(0) === "/") return;
      value = "/content/" + value;
    }
    if (name === "publisher-url" && value.replace(/\/+$/, "") !== window.location.origin) return;
    args.push("--" + name);
    if (takesValue.get(name)) args.push(value);
  });
  Module.arguments = args;
  if (refused) {
    // The game does not start on flags it cannot read; the page says why.
    Module.noInitialRun = true;
    if (Module.onStartFailed) Module.onStartFailed(refused);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The data folder is the browser's IndexedDB: read it in before the game looks for its save.
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("quorvia-storage");
    FS.syncfs(true, function (error) {
      if (error) console.error("Quorvia: the browser's storage could not be read: " + error);
      removeRunDependency("quorvia-storage");
    });
  });

  // The full CJK font, fetched the first time a text needs a character the page's own font lacks; the
  // game sees it at the path it looks for it (the page says where, and under which name it is served).
  Module.qvFetchFullFont = function () {
    var font = window.quorviaPage && window.quorviaPage.fullFont;
    if (!font || Module.qvFullFont) return;
    Module.qvFullFont = "fetching";
    fetch(font.url).then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      FS.mkdirTree(font.path.substring(0, font.path.lastIndexOf("/")));
      FS.writeFile(font.path, new Uint8Array(bytes));
      Module.qvFullFont = "arrived";
    }).catch(function (error) {
      Module.qvFullFont = "failed: " + error;
      console.warn("Quorvia: the full font could not be fetched: " + error);
    });
  };

  // Browsers keep sound off until the player first touches the page: the game opens its sound then
  // (the page's onUserGesture), and a browser's audio suspended meanwhile is resumed.
  Module.qvUserGesture = false;
  var unlock = function () {
    Module.qvUserGesture = true;
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
    if (Module.onUserGesture) Module.onUserGesture();
  };
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });
})();
