-- wrk script: signed login requests read from a file of request targets (made and signed by the load
-- driver), shared out between wrk's threads and taken in turn; the driver stops wrk (SIGINT) once the
-- server has answered them all, and done() prints one JSON line with the figures.
local paths = dofile(os.getenv("QV_LOAD_PATHS"))
local threads = {}
-- With a pause between a connection's requests the load is offered at a rate rather than as fast as the
-- server answers (QV_LOAD_DELAY_MS, whole milliseconds; none when 0).
local pause = tonumber(os.getenv("QV_LOAD_DELAY_MS") or "0")
if pause > 0 then
   function delay()
      return pause
   end
end

function setup(thread)
   thread:set("index", #threads)
   thread:set("count", tonumber(os.getenv("QV_LOAD_THREADS")))
   table.insert(threads, thread)
end

function init(args)
   sent = 0
   answered = 0
   refused = 0
end

function request()
   local path = paths[((index + sent * count) % #paths) + 1]
   sent = sent + 1
   return wrk.format("GET", path)
end

function response(status, headers, body)
   answered = answered + 1
   if status ~= 200 or not string.find(body, '"errno":0', 1, true) then
      refused = refused + 1
   end
end

function done(summary, latency, requests)
   local answered, refused = 0, 0
   for _, t in ipairs(threads) do
      answered = answered + t:get("answered")
      refused = refused + t:get("refused")
   end
   local e = summary.errors
   io.write(string.format(
      '{"answered":%d,"refused":%d,"socket_errors":%d,"status_errors":%d,"seconds":%.3f,' ..
      '"p50_ms":%.3f,"p99_ms":%.3f,"max_ms":%.3f}\n',
      answered, refused, e.connect + e.read + e.write + e.timeout, e.status, summary.duration / 1e6,
      latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency.max / 1000))
end
