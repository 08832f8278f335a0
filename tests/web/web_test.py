#!/usr/bin/env python3
"""The game's page in a real browser (headless Chromium, software WebGL 2): the first visit downloads
at most the page's budget (compressed) and shows the town in time; a scripted walk gathers wheat and
sells it at the market; the money shows on the page and is still there after a reload (the browser's
storage); the page is kept by its service worker, and with the network cut a reload still plays. Touch
steers with the first finger only; a name typed with a rare character brings the full font; addresses
with flags the game refuses say so on the page; a worker walks the navigation mesh round a wall; on
phones in portrait and landscape the UI fits the screen. Also takes screenshots and measures the time a
town frame takes.

  tests/web/web_test.py [--page DIR] [--out DIR] [--bench SECONDS]
"""
import argparse
import json
import math
import os
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MONEY = "Money Counter/Amount"
# The walk: boot, the town, south to the wheat field, a full back, north-west to the market, sell.
WALK = "scripts/web_gather_and_sell.json"
STEP = 1.0 / 60.0
SOLD_BY = 34.0  # simulated seconds by which the walk has sold everything
EXPECTED_MONEY = 40  # eight sheaves at the market


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def start_server(page, port=0):
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "web-serve.py"), "--dir", page,
                               "--host", "127.0.0.1", "--port", str(port), "--verbose"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    line = server.stdout.readline()
    check("http://localhost:" in line, "the page's server did not start: " + line)
    port = int(line.rsplit(":", 1)[1].strip().strip("/"))
    return server, "http://127.0.0.1:%d/" % port


def status(browser):
    text = browser.evaluate("typeof Module !== 'undefined' && Module.calledRun ? "
                            "Module.UTF8ToString(Module._qv_web_status()) : ''")
    return json.loads(text) if text else {}


def ui_text(browser, path):
    return browser.evaluate("Module.ccall('qv_web_ui_text', 'string', ['string'], [%s])" % json.dumps(path))


def wait_for(browser, predicate, what, timeout):
    deadline = time.monotonic() + timeout
    last = {}
    while time.monotonic() < deadline:
        try:
            last = status(browser)
        except RuntimeError:  # the page is between documents
            time.sleep(0.1)
            continue
        if last.get("stopped"):
            raise Failure("the game stopped while waiting for %s; console: %s" % (what, browser.console[-10:]))
        if predicate(last):
            return last
        time.sleep(0.1)
    raise Failure("timed out waiting for %s (last status %s); console: %s" % (what, last, browser.console[-10:]))


def in_town(s):
    return s.get("buildIndex") == 1 and s.get("levelFrames", 0) > 0


def png_colours(png):
    """How many different colours a PNG screenshot (8-bit RGB or RGBA, as Chromium writes them) has."""
    check(png[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is no PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(png):
        length = int.from_bytes(png[pos:pos + 4], "big")
        kind, data = png[pos + 4:pos + 8], png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(data[0:4], "big"), int.from_bytes(data[4:8], "big")
            channels = {2: 3, 6: 4}[data[9]]
        elif kind == b"IDAT":
            idat += data
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    previous, colours = bytearray(stride), set()
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if y % 8 == 0:
            for x in range(0, stride, channels * 8):
                colours.add(bytes(line[x:x + 3]))
        previous = line
    return len(colours)


def run(args):
    results = {}
    served = ""
    server, url = start_server(args.page)
    browser = Browser()
    # What a player's browser asks them once; a headless one cannot ask.
    browser.command("Browser.grantPermissions", permissions=["wakeLockScreen"], origin=url.rstrip("/"))
    browser.call("Network.enable")
    try:
        # The page's own server stands in for the publisher's: the game's login goes out through the
        # browser's fetch (and is answered 404, which the game takes in its stride).
        query = "?seed=1&fixed-dt=%.9f&input-script=%s&publisher-url=%s" % (STEP, WALK, url.rstrip("/"))
        started = time.monotonic()
        browser.navigate(url + query)
        s = wait_for(browser, in_town, "the town", 120)
        results["first_town_frame_ms"] = round(s["firstLevelFrameMs"], 1)
        print("web: the town is up after %.1f s (first town frame at %.0f ms of the page's clock)"
              % (time.monotonic() - started, s["firstLevelFrameMs"]), flush=True)
        results["first_load"] = first_load(browser)
        check(ui_text(browser, MONEY) == "0", "a fresh page starts with no money, it shows %r" % ui_text(browser, MONEY))

        shot = browser.screenshot()
        with open(os.path.join(args.out, "town.png"), "wb") as f:
            f.write(shot)
        colours = png_colours(shot)
        print("web: screenshot %s (%d colours sampled)" % (os.path.join(args.out, "town.png"), colours), flush=True)
        check(colours >= 20, "the canvas shows no town (only %d colours)" % colours)

        wait_for(browser, lambda s: s.get("time", 0) >= SOLD_BY, "the walk to gather and sell", 600)
        money = ui_text(browser, MONEY)
        print("web: after the walk the page shows money %s" % money, flush=True)
        check(money == str(EXPECTED_MONEY), "the walk should have sold eight sheaves for %d, the page shows %r"
              % (EXPECTED_MONEY, money))
        kept_for_offline(browser)

        if args.bench > 0:
            results.update(bench(browser, args.bench))

        # The tab goes away (the page is left), and comes back: the save is in the browser's storage.
        reload(browser)
        wait_for(browser, in_town, "the town after the reload", 120)
        again = ui_text(browser, MONEY)
        print("web: after the reload the page shows money %s" % again, flush=True)
        check(again == money, "the money was not kept across the reload: %r then %r" % (money, again))

        # Touch, without a script: the first finger steers the joystick, a second one changes nothing.
        # The address is outside input: it may not send the game's requests elsewhere nor read files
        # outside the content. Names every plain object inherits are no flags either.
        browser.navigate(url + "?seed=1&fixed-dt=%.9f&publisher-url=https://elsewhere.example"
                               "&input-script=../data/gamedata.json&no-such-flag=1"
                               "&toString=1&constructor=1&__proto__=1&hasOwnProperty=1&valueOf=" % STEP)
        wait_for(browser, lambda s: in_town(s) and s.get("time", 0) > 3.0, "the town for touch", 120)
        flags = browser.evaluate("Module.arguments")
        check(flags == ["--seed", "1", "--fixed-dt", "%.9f" % STEP],
              "the page took flags from its address that it must not: %s" % flags)
        check(browser.evaluate("window.quorviaFailure || ''") == "", "the page shows a failure")
        check_touch_page(browser)
        moved = touch_walk(browser)
        print("web: a touch dragged up walked the player %.2f north, %.2f east" % (moved[2], moved[0]), flush=True)
        check(moved[2] > 2.0 and abs(moved[0]) < 0.5,
              "the first finger should steer north, the second nothing; moved %s" % (moved,))

        for flags, said in REFUSED:
            shown = refused(browser, url + "?" + flags)
            print("web: ?%s is refused on the page: %s" % (flags, shown), flush=True)
            check(said in shown, "?%s: the page should say %r, it says %r" % (flags, said, shown))

        walked = nav_walk(browser, url)
        print("web: the worker walked round the wall (%.2f from its middle at most), %d steps" % walked, flush=True)

        # The network cut (the server gone, the browser offline): the next start plays from what the
        # page kept, with the save as it was.
        # A walk round the square from the content plays in it.
        browser.navigate(url + "?seed=1&fixed-dt=%.9f&input-script=scripts/walk.json" % STEP)
        wait_for(browser, in_town, "the town before the network is cut", 120)
        server.terminate()
        served += server.communicate()[0]
        server = None
        browser.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
        reload(browser)
        wait_for(browser, lambda s: in_town(s) and s.get("time", 0) > 0.3, "the town with the network off", 120)
        offline_money = ui_text(browser, MONEY)
        start = position(browser, "Player")
        wait_for(browser, lambda s: s.get("time", 0) > 3.5, "the walk with the network off", 60)
        end = position(browser, "Player")
        shot = browser.screenshot()
        with open(os.path.join(args.out, "offline.png"), "wb") as f:
            f.write(shot)
        walked = math.hypot(end[0] - start[0], end[2] - start[2])
        print("web: with the network off the page started again: money %s, the walk took the player %.2f away"
              % (offline_money, walked), flush=True)
        check(offline_money == money, "offline, the money should be %r, the page shows %r" % (money, offline_money))
        check(walked > 2.0, "offline, the game does not play (the player moved %.2f)" % walked)
        check(png_colours(shot) >= 20, "offline, the canvas shows no town")

        # The network back (the same server again), for the full font.
        browser.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
        server, _ = start_server(args.page, int(url.rsplit(":", 1)[1].strip("/")))
        browser.navigate(url + "?seed=1&fixed-dt=%.9f" % STEP)
        wait_for(browser, lambda s: in_town(s) and s.get("time", 0) > 3.0, "the town for typing", 120)
        typed_name(browser)

        browser.navigate(url + "?seed=1&fixed-dt=%.9f" % STEP)
        wait_for(browser, lambda s: in_town(s) and s.get("time", 0) > 1.0, "the town for the phones", 120)
        results["phones"] = phones(browser, args.out)
        browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)

    finally:
        browser.close()
        if server:
            server.terminate()
            served += server.communicate()[0]
    logins = [line for line in served.splitlines() if "GET /v1/user/login?" in line]
    print("web: the publisher's server saw %d login requests" % len(logins), flush=True)
    check(logins, "no login request reached the server through the browser's fetch")
    return results


def reload(browser):
    """Reloads the page and waits for the new document."""
    before = browser.evaluate("performance.timeOrigin")
    browser.reload()
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        try:
            if browser.evaluate("performance.timeOrigin") != before:
                return
        except RuntimeError:
            pass
        time.sleep(0.1)
    raise Failure("the page did not reload")


def first_load(browser):
    """What the first visit downloaded until the town showed (bytes on the wire, as the server sent them)
    and when the town's first frame came: within the page's budget. The full font is not among them."""
    browser.pump()
    files = {}
    for r in browser.requests.values():
        if r["done"] and not r["worker"] and "/v1/" not in r["url"]:
            name = r["url"].split("?", 1)[0].rsplit("/", 1)[-1] or "index.html"
            files[name] = (r["bytes"], r.get("encoding", ""))
    total = sum(b for b, _ in files.values())
    for name, (size, encoding) in sorted(files.items()):
        print("web: first load %-28s %9d bytes %s" % (name, size, encoding), flush=True)
    frame = status(browser)["firstLevelFrameMs"]
    print("web: first load %d bytes in all (at most %d); first town frame at %.0f ms (at most %d)"
          % (total, PAGE_BUDGET, frame, FIRST_FRAME_BUDGET_MS), flush=True)
    check(not any(n.startswith("wqy") for n in files), "the first load fetched the full font")
    check(files and all(e in ("br", "gzip") for n, (_, e) in files.items() if not n.endswith(".png")),
          "a file came uncompressed: %s" % files)
    check(total <= PAGE_BUDGET, "the first load is %d bytes, over %d" % (total, PAGE_BUDGET))
    check(frame <= FIRST_FRAME_BUDGET_MS, "the town's first frame came at %.0f ms, over %d" % (frame, FIRST_FRAME_BUDGET_MS))
    return {"bytes": total, "files": files, "first_town_frame_ms": frame}


def kept_for_offline(browser):
    """The service worker runs and holds every file of the page."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and browser.evaluate("window.quorviaWorker") != "ready":
        time.sleep(0.2)
    check(browser.evaluate("window.quorviaWorker") == "ready",
          "no service worker keeps the page: %s" % browser.evaluate("window.quorviaWorker"))
    kept = browser.evaluate("caches.keys().then(function (names) { return Promise.all(names.map(function (n) {"
                            " return caches.open(n).then(function (c) { return c.keys(); }); })); })"
                            ".then(function (lists) { return [].concat.apply([], lists).map(function (r) {"
                            " return r.url; }); })")
    names = sorted(set(u.rsplit("/", 1)[-1] for u in kept))
    print("web: kept for offline: %s" % ", ".join(n or "./" for n in names), flush=True)
    for wanted in (".wasm", ".data", ".js", "manifest.webmanifest", ""):
        check(any(n.endswith(wanted) for n in names), "the page does not keep its %s" % (wanted or "index"))


# Phones, portrait and landscape: the HUD lies inside the screen, and the view fits the short side, so
# the price tags and labels that landscape shows within its middle square (a short side each way) show
# whole in portrait too.
PHONES = ((360, 640), (390, 844), (412, 915))


def ui_boxes(browser):
    browser.evaluate("Module.UTF8ToString(Module._qv_web_ui_boxes())")
    time.sleep(0.3)
    return json.loads(browser.evaluate("Module.UTF8ToString(Module._qv_web_ui_boxes())"))


def inside(box, x0, y0, x1, y1):
    return box[0] >= x0 - 1 and box[1] >= y0 - 1 and box[2] <= x1 + 1 and box[3] <= y1 + 1


def phones(browser, out):
    """The town on phones in portrait and landscape: the game gets the whole screen at the phone's
    pixels, and its UI fits."""
    results = {}
    for short, long in PHONES:
        middle = None  # the world's tags within landscape's middle square
        for w, h in ((long, short), (short, long)):
            portrait = h > w
            browser.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=3,
                         mobile=True, screenOrientation={"type": "portraitPrimary" if portrait else
                                                         "landscapePrimary", "angle": 0 if portrait else 90})
            wait_for(browser, lambda s: s.get("screen") == [w * 3, h * 3], "the screen at %d x %d" % (w * 3, h * 3), 30)
            time.sleep(0.5)
            shown = ui_boxes(browser)
            check(shown.get("screen") == [w, h], "the UI's screen is %s, the phone's %dx%d" % (shown.get("screen"), w, h))
            hud = [b for b in shown["boxes"] if not b["world"]]
            world = [b for b in shown["boxes"] if b["world"]]
            cut = ["%s %s" % (b["path"], [round(v) for v in b["box"]]) for b in hud if not inside(b["box"], 0, 0, w, h)]
            if not portrait:
                middle = set(b["path"] for b in world if inside(b["box"], (w - short) / 2, 0, (w + short) / 2, h))
            else:
                cut += ["%s %s" % (b["path"], [round(v) for v in b["box"]]) for b in world
                        if b["path"] in middle and not inside(b["box"], 0, 0, w, h)]
                shown_paths = set(b["path"] for b in world)
                cut += ["%s (not shown)" % p for p in middle - shown_paths]
            name = "phone-%dx%d.png" % (w, h)
            with open(os.path.join(out, name), "wb") as f:
                f.write(browser.screenshot())
            print("web: %dx%d (%s): %d HUD boxes, %d in the world (%d in landscape's middle), %d cut (%s)"
                  % (w, h, "portrait" if portrait else "landscape", len(hud), len(world), len(middle), len(cut), name),
                  flush=True)
            check(hud, "no HUD drawn at %dx%d" % (w, h))
            check(len(middle) >= 3, "too few price tags or labels in landscape's middle to judge: %s" % middle)
            check(not cut, "at %dx%d the UI is cut: %s" % (w, h, "; ".join(cut[:8])))
            results["%dx%d" % (w, h)] = {"hud": len(hud), "world": len(world), "middle": len(middle)}
    return results


# A character of a typed name that the page's own font leaves out: the full font comes for it.
RARE = "\u946b"  # xin, common in names, outside GB2312's first level


def tap(browser, box):
    x, y = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    touch(browser, "touchStart", [(x, y)])
    time.sleep(0.15)
    touch(browser, "touchEnd", [])
    time.sleep(0.3)


def find_box(browser, ending):
    for b in ui_boxes(browser)["boxes"]:
        if b["path"].endswith(ending):
            return b["box"]
    raise Failure("nothing drawn at %s" % ending)


def typed_name(browser):
    """A name typed into a field with a character the page's font lacks: the page fetches the full font
    (only then) and the field shows the character."""
    code = ord(RARE)
    check(not browser.evaluate("Module._qv_web_shows_character(%d)" % code), "the page's font already has it")
    check(not browser.evaluate("Module.qvFullFont || ''"), "the full font was fetched before any text needed it")
    # The gift code's button, in the top bar or under its account menu.
    if not any(b["path"].endswith("Gift Button") for b in ui_boxes(browser)["boxes"]):
        tap(browser, find_box(browser, "Account Button"))
    tap(browser, find_box(browser, "Gift Button"))
    field = find_box(browser, "Code")
    tap(browser, field)
    browser.call("Input.dispatchKeyEvent", type="char", text=RARE, unmodifiedText=RARE)
    path = [b["path"] for b in ui_boxes(browser)["boxes"] if b["path"].endswith("Code")][0]
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not browser.evaluate("Module._qv_web_shows_character(%d)" % code):
        time.sleep(0.2)
    typed = ui_text(browser, path)
    print("web: typed %r into %s; the full font: %s" % (typed, path, browser.evaluate("Module.qvFullFont")), flush=True)
    check(RARE in typed, "the field did not take the typed character: %r" % typed)
    check(browser.evaluate("Module._qv_web_shows_character(%d)" % code), "the typed character does not show")


def position(browser, path):
    return json.loads(browser.evaluate("Module.ccall('qv_web_position', 'string', ['string'], [%s])"
                                       % json.dumps(path)))


def touch(browser, kind, points):
    browser.call("Input.dispatchTouchEvent", type=kind,
                 touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 5, "radiusY": 5, "force": 1}
                              for i, (x, y) in enumerate(points)])


def touch_walk(browser):
    """A finger on the screen dragged up and held for a second of game time, a second finger dragged
    left meanwhile: how far the player went (x, y, z)."""
    start = position(browser, "Player")
    touch(browser, "touchStart", [(640, 520)])
    time.sleep(0.1)
    touch(browser, "touchMove", [(640, 440)])
    time.sleep(0.1)
    touch(browser, "touchStart", [(640, 440), (300, 400)])
    time.sleep(0.1)
    touch(browser, "touchMove", [(640, 420), (180, 400)])
    begun = status(browser)["time"]
    wait_for(browser, lambda s: s.get("time", 0) >= begun + 1.0, "a second of touch", 60)
    touch(browser, "touchEnd", [])
    time.sleep(0.3)
    end = position(browser, "Player")
    return [end[i] - start[i] for i in range(3)]


# The page's budget: what the first visit downloads (compressed, as sent) and when the town's first
# frame comes (the page's clock, from the start of the navigation), in headless Chromium here.
PAGE_BUDGET = 2000000
FIRST_FRAME_BUDGET_MS = 1500

# Addresses the game does not start on, and what the page says then.
REFUSED = [("seed=1&seed=2", '"seed" more than once'),
           ("seed=1&fixed-dt=0.02&fixed-dt=0.02", '"fixed-dt" more than once'),
           ("seed=abc", "seed"),  # the game's own flag check
           ("scene=NoSuchScene&skip-boot=", "NoSuchScene")]


def refused(browser, address):
    """Opens the page on an address the game refuses: the reason shows on the page (not the progress bar,
    not "Starting…") and the game never runs. Returns the text shown."""
    browser.navigate(address)
    deadline = time.monotonic() + 60
    shown = ""
    while time.monotonic() < deadline:
        try:
            shown = browser.evaluate("window.quorviaFailure ? document.getElementById('message').textContent : ''")
        except RuntimeError:
            shown = ""
        if shown:
            break
        time.sleep(0.1)
    check(shown, "%s: nothing on the page says why the game did not start; console: %s"
          % (address, browser.console[-5:]))
    visible = browser.evaluate("getComputedStyle(document.getElementById('loading')).opacity")
    check(float(visible) == 1.0, "the message is not visible (opacity %s)" % visible)
    check(not browser.evaluate("!!window.quorviaStarted"), "the game started anyway")
    return shown


def check_touch_page(browser):
    """Touches are the game's: no double-tap zoom, no pull-to-refresh, no scrolling; the screen is kept on."""
    for element in ("document.documentElement", "document.body", "document.getElementById('canvas')"):
        style = browser.evaluate("(function (e) { var s = getComputedStyle(e); return [s.touchAction, "
                                 "s.overscrollBehaviorY]; })(%s)" % element)
        check(style[0] == "none", "%s lets the browser take touches (touch-action %s)" % (element, style[0]))
        check(style[1] == "none", "%s lets the browser pull to refresh (overscroll %s)" % (element, style[1]))
    lock = browser.evaluate("window.quorviaWakeLock")
    print("web: the screen's wake lock: %s" % lock, flush=True)
    check(lock == "held", "the game does not keep the screen on while played: %s" % lock)


# The navigation check's yard: a wall 1 wide and 8 long across the way from the worker to the point it
# is sent to.
WALL_HALF = (0.5, 4.0)
NAV_FROM, NAV_TO = (-5.0, 0.0), (5.0, 0.0)


def nav_walk(browser, url):
    """Real agents on a mesh: the worker sent across the yard goes round the end of the wall, never
    through it, and arrives. Returns how far from the wall's middle it went and how many positions were
    sampled."""
    browser.navigate(url + "?seed=1&fixed-dt=%.9f&scene=NavigationCheck&skip-boot=" % STEP)
    wait_for(browser, lambda s: s.get("scene") == "NavigationCheck" and s.get("levelFrames", 0) > 0,
             "the navigation check's yard", 120)
    start = position(browser, "Worker")
    check(abs(start[0] - NAV_FROM[0]) < 0.2 and abs(start[2] - NAV_FROM[1]) < 0.2, "the worker starts at %s" % start)
    sent = browser.evaluate("Module.ccall('qv_web_send_agent', 'number', ['string', 'number', 'number', 'number'],"
                            " ['Worker', %f, 0, %f])" % NAV_TO)
    check(sent == 1, "the worker found no way across the yard")
    widest, samples, deadline = 0.0, [], time.monotonic() + 60
    while time.monotonic() < deadline:
        p = position(browser, "Worker")
        samples.append(p)
        widest = max(widest, abs(p[2]))
        check(not (abs(p[0]) < WALL_HALF[0] and abs(p[2]) < WALL_HALF[1]), "the worker went through the wall at %s" % p)
        if abs(p[0] - NAV_TO[0]) < 0.3 and abs(p[2] - NAV_TO[1]) < 0.3:
            break
        time.sleep(0.05)
    else:
        raise Failure("the worker did not arrive; last at %s" % samples[-1])
    check(widest > WALL_HALF[1], "the worker never went round the wall's end (at most %.2f from its middle)" % widest)
    return widest, len(samples)


def bench(browser, seconds):
    """The town's frame time: the main thread's share (game and drawing calls) and the frame interval the
    browser delivered (its software WebGL included), over `seconds` of play."""
    first = status(browser)
    t0 = browser.evaluate("performance.now()")
    time.sleep(seconds)
    last = status(browser)
    t1 = browser.evaluate("performance.now()")
    frames = last["levelFrames"] - first["levelFrames"]
    cpu = (last["levelFrameMs"] - first["levelFrameMs"]) / max(frames, 1)
    interval = (t1 - t0) / max(frames, 1)
    print("web: town frames in headless Chromium (software WebGL): %.2f ms on the main thread, one frame every "
          "%.2f ms (%d frames in %.1f s)" % (cpu, interval, frames, (t1 - t0) / 1000), flush=True)
    return {"town_frame_main_thread_ms": round(cpu, 2), "town_frame_interval_ms": round(interval, 2)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web", "apps", "quorvia", "page"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web", "test"))
    parser.add_argument("--bench", type=float, default=0, help="seconds of town frames to measure")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    try:
        results = run(args)
    except Failure as e:
        print("web: FAILED: %s" % e, flush=True)
        print("0 passed, 1 failed")
        return 1
    with open(os.path.join(args.out, "results.json"), "w") as f:
        json.dump(results, f, indent=2)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
