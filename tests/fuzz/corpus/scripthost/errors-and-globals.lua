setmetatable(_G, {__index = function(_, k) return _G[k .. 'x'] end, __newindex = function(t, k, v) rawset(t, k, v) end})
function onCreate() error(setmetatable({}, {__tostring = function() error('again') end})) end
function onUpdate(e) error(nil) end
function onBeatHit() local co = coroutine.create(function() while true do coroutine.yield() end end)
  for i = 1, 1e7 do coroutine.resume(co) end end
