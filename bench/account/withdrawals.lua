-- wrk script: each request is a withdrawal of 1 by a random bench member with that member's own token.
-- Usage: wrk ... -s withdrawals.lua URL   (BENCH_MEMBERS names the member file, BENCH_API_KEY the key)
local members = dofile(os.getenv("BENCH_MEMBERS"))
local key = os.getenv("BENCH_API_KEY")

function init()
  -- Each wrk thread has its own Lua state; seeding by its address keeps their sequences apart.
  math.randomseed(os.time() + tonumber(tostring({}):match("0x(%x+)"), 16))
end

function request()
  local m = members[math.random(#members)]
  return wrk.format("POST", "/api/BankTransferDetails/Withdral_click",
                    {["SecretKey"] = key, ["Authorization"] = "Bearer " .. m[2],
                     ["Content-Type"] = "application/x-www-form-urlencoded", ["Cache-Control"] = "no-cache"},
                    "userid=" .. m[1] .. "&requestAmt=1")
end

function done(summary, latency)
  io.write(string.format("non-2xx answers: %d; p50 %.2f ms, p99 %.2f ms\n", summary.errors.status,
                         latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
