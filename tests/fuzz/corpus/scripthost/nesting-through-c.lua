local m = {}
m.__tostring = function(v) return string.format('%s', v) end
local t = setmetatable({}, {__index = function(_, k) return ('a'):gsub('a', t) end})
function sorter() local x = {3, 2, 1} table.sort(x, function(a, b) sorter() return a < b end) end
function wrapper() return coroutine.wrap(wrapper)() end
function onCreate()
  pcall(tostring, setmetatable({}, m))
  pcall(function() return ('a'):gsub('a', t) end)
  pcall(sorter)
  pcall(wrapper)
  pcall(load, function() return load(function() end) end)
end
function onBeatHit() print(setmetatable({}, m)) end
