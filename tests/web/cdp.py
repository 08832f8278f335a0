"""A headless Chromium driven through its DevTools protocol over a pipe (--remote-debugging-pipe): no
socket, no third-party client. One page, commands sent and answered in order."""
import json
import os
import shutil
import subprocess
import tempfile
import time


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no Chromium found (Debian package: chromium)")


class Browser:
    def __init__(self, width=1280, height=720, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="qv-chromium-")
        args = [find_chromium(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
                # WebGL 2 on the CPU (SwiftShader), since there is no GPU.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=1",
                "--autoplay-policy=user-gesture-required", "about:blank"]
        if os.getuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        args.extend(extra_args)
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Chromium reads commands on descriptor 3 and writes replies and events on descriptor 4.
        shell = 'exec "$0" "$@" 3<&%d 4>&%d' % (to_browser_r, from_browser_w)
        self.process = subprocess.Popen(
            ["/bin/sh", "-c", shell] + args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, pass_fds=(to_browser_r, from_browser_w))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None
        self.console = []
        self.requests = {}  # the page's network requests (Network.enable): id -> url, bytes, where from
        target = self.command("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.command("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)

    def close(self):
        try:
            self.command("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("Chromium did not answer")
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium went away")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def command(self, method, timeout=60, session=None, **params):
        self._next_id += 1
        request = {"id": self._next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = session
        os.write(self._to_browser, json.dumps(request).encode() + b"\0")
        while True:
            message = self._read_message(timeout)
            if message.get("id") == self._next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._event(message)

    def _event(self, message):
        method = message.get("method", "")
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                         for a in message["params"]["args"]))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            thrown = details.get("exception", {}).get("description", details.get("text", ""))
            self.console.append("exception: " + thrown[:1000])
        elif method == "Network.requestWillBeSent":
            p = message["params"]
            self.requests[p["requestId"]] = {"url": p["request"]["url"], "bytes": 0, "done": False,
                                             "worker": False, "status": 0}
        elif method == "Network.responseReceived":
            p = message["params"]
            entry = self.requests.setdefault(p["requestId"], {"url": p["response"]["url"], "bytes": 0,
                                                              "done": False, "worker": False, "status": 0})
            entry["worker"] = bool(p["response"].get("fromServiceWorker"))
            entry["status"] = p["response"].get("status", 0)
            entry["encoding"] = {k.lower(): v for k, v in p["response"].get("headers", {}).items()}.get(
                "content-encoding", "")
        elif method == "Network.loadingFinished":
            p = message["params"]
            if p["requestId"] in self.requests:
                self.requests[p["requestId"]].update(bytes=p.get("encodedDataLength", 0), done=True)
        self.events.append(method)

    def call(self, method, **params):
        return self.command(method, session=self.session, **params)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page error: " + json.dumps(result["exceptionDetails"])[:500])
        return result["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload")

    def pump(self):
        """Reads the events that arrived meanwhile."""
        self.evaluate("0")

    def screenshot(self):
        import base64
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
