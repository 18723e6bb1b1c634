-- wrk script: each request asks for a random bench member's record with that member's own token.
-- Usage: wrk ... -s members.lua URL -- PATH   (PATH ends with "userid="; BENCH_MEMBERS names the member file)
local members = dofile(os.getenv("BENCH_MEMBERS"))
local key = os.getenv("BENCH_API_KEY")
local path

function init(args)
  path = args[1]
  -- Each wrk thread has its own Lua state; seeding by its address keeps their sequences apart.
  math.randomseed(os.time() + tonumber(tostring({}):match("0x(%x+)"), 16))
end

function request()
  local m = members[math.random(#members)]
  return wrk.format("GET", path .. m[1], {["SecretKey"] = key, ["Authorization"] = "Bearer " .. m[2]})
end

-- A refusal would make the figures meaningless: count them.
local refused = 0
function response(status)
  if status ~= 200 then refused = refused + 1 end
end

function done(summary, latency)
  io.write(string.format("non-2xx answers: %d; p50 %.2f ms, p99 %.2f ms\n", summary.errors.status,
                         latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
